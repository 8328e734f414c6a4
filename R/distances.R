# Distances between the items of a DELTA data set, computed in C++ from the
# coded matrix, as a dist object for hclust, ape::nj or cmdscale.

delta_dist <- function(p, characters = NULL, items = NULL) {
  check_parser(p)
  characters <- check_characters(characters, p$char_count())
  items <- check_items(items, p$item_count())
  distances <- .Call(pellux_item_distances, p, characters, items)
  structure(distances, Size = length(items), Labels = export_item_labels(p)[items],
            Diag = FALSE, Upper = FALSE, method = "delta", call = match.call(), class = "dist")
}
