# A picture of what a DELTA data set codes: one cell per item and character,
# coloured by the kind of cell of the parser's coded matrix.

# The kinds of cells, in the order of the codes the parser gives them (1 to 7).
cell_kinds <- c("not coded", "coded", "implicit", "inapplicable", "inapplicable by rule",
                "unknown", "variable")

# The kinds in legend order, and their colours (Okabe-Ito palette, readable
# with the common colour-vision deficiencies, and greys).
coding_colours <- c("coded" = "#0072B2", "implicit" = "#56B4E9", "inapplicable" = "#404040",
                    "inapplicable by rule" = "#999999", "unknown" = "#D55E00",
                    "variable" = "#CC79A7", "not coded" = "#F0F0F0")

#' Picture of What a DELTA Data Set Codes
#'
#' @description Draws an item by character image of a DELTA data set, one cell per item
#' and character, coloured by what the item says about the character, with
#' a legend. `plot(p)` does the same.
#'
#' @param p a [`DeltaParser`], for example from [read_delta()].
#' @param items the item numbers to show, top to bottom; `NULL` (the
#'   default) shows every item.
#' @param characters the character numbers to show, left to right;
#'   `NULL` (the default) shows every character.
#' @param main a title, or `NULL` for none.
#' @param x a [`DeltaParser`].
#' @param y not used.
#' @param ... `items`, `characters` and `main`, passed on
#'   to `delta_plot`.
#'
#' @details The kinds of cells come from the parser's coded matrix, which reads the
#' first attribute of an item for a character as DELTA means it; the legend
#' names those that occur, in this order:
#' \describe{
#'   \item{coded}{values: states, numbers, or a text character's text;}
#'   \item{implicit}{no attribute, and the character's implicit value
#'   applies (specifications \samp{*IMPLICIT VALUES});}
#'   \item{inapplicable}{coded \samp{-};}
#'   \item{inapplicable by rule}{no attribute, and a dependency rule
#'   (\samp{*DEPENDENT CHARACTERS}) makes the character inapplicable for
#'   what the item codes for the controlling character, or the
#'   controlling character is inapplicable itself;}
#'   \item{unknown}{coded \samp{U}, or an attribute comment without a
#'   value (\samp{7<not seen>});}
#'   \item{variable}{coded \samp{V};}
#'   \item{not coded}{no attribute, no rule and no implicit value.}
#' }
#' Beside values, \samp{U} and \samp{-} add nothing (\samp{1/U} is coded);
#' \samp{V} makes the cell variable, and among the other pseudo-values
#' \samp{U} counts before \samp{-}. A coded value counts before the rules.
#' Only base graphics are used. Item names label the rows when there are
#' at most 40 items, item numbers otherwise; the image is drawn as a raster
#' for large data sets, so that a few hundred items and characters stay
#' readable. A device shows no more cells than it has pixels: beyond that,
#' the image shows rows and columns taken at even steps, as the device
#' would sample them itself.
#'
#' @return Invisibly, a character matrix of the kinds above, items in rows and
#' characters in columns, with the item names and character numbers as
#' dimension names.
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' kinds <- delta_plot(p, main = "Oaks")
#' table(kinds)
#' plot(p)
#' delta_plot(p, items = 1:6, characters = 2:15)
#'
#' @keywords hplot
#' @export
delta_plot <- function(p, items = NULL, characters = NULL, main = NULL) {
  check_parser(p)
  items <- check_items(items, p$item_count())
  characters <- check_characters(characters, p$char_count())
  check_string(main, "main", "for none")
  if (length(items) == 0L || length(characters) == 0L) {
    raise_error("data", "There is nothing to plot: the data set has no items or no characters",
                file = NA_character_)
  }
  codes <- run_core(.Call(pellux_cell_kinds, p, characters))
  if (!identical(items, seq_len(nrow(codes)))) codes <- codes[items, , drop = FALSE]
  n_items <- length(items)
  n_chars <- length(characters)
  item_labels <- plain_names(p, parser_encoding(p))[items]

  show_names <- n_items <= 40L
  left <- if (show_names) min(max(nchar(item_labels, type = "width")), 30L) * 0.45 + 1.5 else 4
  legend_width <- max(nchar(names(coding_colours))) * 0.5 + 3
  old <- graphics::par(mar = c(4, left, if (is.null(main)) 1.5 else 3, legend_width))
  on.exit(graphics::par(old))
  # Item 1 at the top, characters from left to right. A device shows no more
  # cells than it has pixels: beyond that, rows and columns are taken at
  # even steps, as the device itself would sample them.
  legend_position <- match(cell_kinds, names(coding_colours))
  pixels <- grDevices::dev.size("px")
  rows <- sampled_positions(n_items, pixels[2])
  columns <- sampled_positions(n_chars, pixels[1])
  shown <- matrix(legend_position[codes[rows, columns, drop = FALSE]], length(rows))
  graphics::image(even_steps(columns, n_chars), n_items + 1 - rev(even_steps(rows, n_items)),
                  t(shown[rev(seq_along(rows)), , drop = FALSE]), col = coding_colours,
                  breaks = seq(0.5, length(coding_colours) + 0.5),
                  zlim = c(1, length(coding_colours)), axes = FALSE, xlab = "Characters",
                  ylab = if (show_names) "" else "Items", main = if (is.null(main)) "" else main,
                  useRaster = length(shown) > 10000L, xlim = c(0.5, n_chars + 0.5),
                  ylim = c(0.5, n_items + 0.5))
  if (n_items <= 60L && n_chars <= 60L) {
    graphics::abline(v = seq(0.5, n_chars + 0.5), h = seq(0.5, n_items + 0.5), col = "white",
                     lwd = 0.5)
  }
  graphics::box()
  at_chars <- axis_positions(n_chars)
  graphics::axis(1, at = at_chars, labels = characters[at_chars], cex.axis = 0.8)
  if (show_names) {
    labels <- ifelse(nchar(item_labels) > 30L, paste0(substr(item_labels, 1L, 28L), "..."),
                     item_labels)
    graphics::axis(2, at = rev(seq_len(n_items)), labels = labels, las = 1, cex.axis = 0.7,
                   tick = FALSE, line = -0.5)
  } else {
    at_items <- axis_positions(n_items)
    graphics::axis(2, at = n_items + 1L - at_items, labels = items[at_items], las = 1,
                   cex.axis = 0.8)
  }
  # The legend names the kinds that occur.
  occurring <- tabulate(codes, nbins = length(cell_kinds)) > 0L
  listed <- names(coding_colours) %in% cell_kinds[occurring]
  usr <- graphics::par("usr")
  graphics::legend(usr[2] + 0.01 * (usr[2] - usr[1]), usr[4],
                   legend = names(coding_colours)[listed], fill = coding_colours[listed],
                   border = "grey50", bty = "n", xpd = NA, cex = 0.8)
  kinds <- cell_kinds[codes]
  dim(kinds) <- dim(codes)
  dimnames(kinds) <- list(item_labels, as.character(characters))
  invisible(kinds)
}

# The positions 1..n to draw on an axis of the given number of pixels: all
# of them when they fit, else evenly spaced ones.
sampled_positions <- function(n, pixels) {
  if (!is.finite(pixels) || n <= pixels) return(seq_len(n))
  unique(as.integer(round(seq(1, n, length.out = max(1, floor(pixels))))))
}

# Where to draw the sampled positions: themselves when they are all of 1..n,
# else evenly from 1 to n (a raster needs even steps).
even_steps <- function(positions, n) {
  if (length(positions) == n || length(positions) < 2L) return(positions)
  seq(1, n, length.out = length(positions))
}

# Positions 1..n to label on an axis: all of them when few, else round ones.
axis_positions <- function(n) {
  if (n <= 30L) return(seq_len(n))
  at <- pretty(c(1, n), n = 8L)
  at <- at[at >= 1 & at <= n]
  unique(as.integer(c(1, at)))
}

# plot(p) for a parser: a method of the base generic, so that attaching the
# package masks nothing.
#' @rdname delta_plot
#' @export
plot.Rcpp_DeltaParser <- function(x, y, ...) delta_plot(x, ...)
