# What a set of taxa records of each character, counted in C++ from the
# kinds of the cells of the coded matrix.

delta_summary <- function(p, items = NULL, characters = NULL) {
  check_parser(p)
  items <- check_items(items, p$item_count())
  characters <- check_characters(characters, p$char_count())
  found <- .Call(pellux_item_summary, p, items, characters)
  result <- data.frame(
    character = found$character,
    feature = to_utf8(vapply(found$character, p$char_feature, ""), parser_encoding(p)),
    type = vapply(found$character, p$char_type_name, ""),
    recorded = found$recorded,
    implicit = found$implicit,
    unknown = found$unknown,
    inapplicable = found$inapplicable,
    not_coded = found$not_coded,
    minimum = found$minimum,
    maximum = found$maximum,
    mean = found$mean,
    stringsAsFactors = FALSE
  )
  result$states <- found$states
  result$not_coded_items <- found$not_coded_items
  result
}
