# A picture of what a DELTA data set codes: one cell per item and character,
# coloured by the kind of value the item gives the character.

# The kinds of cells, in legend order, and their colours (Okabe-Ito palette,
# readable with the common colour-vision deficiencies).
coding_kinds <- c("states", "numeric", "text", "variable", "unknown", "inapplicable",
                  "not coded")
coding_colours <- c("#0072B2", "#009E73", "#E69F00", "#CC79A7", "#D55E00", "#404040", "#F0F0F0")

delta_plot <- function(p, items = NULL, characters = NULL, main = NULL) {
  check_parser(p)
  items <- check_items(items, p$item_count())
  characters <- check_characters(characters, p$char_count())
  if (length(items) == 0L || length(characters) == 0L) {
    stop("There is nothing to plot: the data set has no items or no characters", call. = FALSE)
  }
  coding <- delta_coding(p)[items, characters, drop = FALSE]
  codes <- matrix(match(coding, coding_kinds), nrow(coding), ncol(coding))
  n_items <- length(items)
  n_chars <- length(characters)

  item_labels <- rownames(coding)
  show_names <- n_items <= 40L
  left <- if (show_names) min(max(nchar(item_labels, type = "width")), 30L) * 0.45 + 1.5 else 4
  legend_width <- max(nchar(coding_kinds)) * 0.5 + 3
  old <- graphics::par(mar = c(4, left, if (is.null(main)) 1.5 else 3, legend_width))
  on.exit(graphics::par(old))
  # Item 1 at the top, characters from left to right.
  graphics::image(seq_len(n_chars), seq_len(n_items), t(codes[rev(seq_len(n_items)), , drop = FALSE]),
                  col = coding_colours, breaks = seq(0.5, length(coding_kinds) + 0.5),
                  zlim = c(1, length(coding_kinds)), axes = FALSE, xlab = "Characters",
                  ylab = if (show_names) "" else "Items", main = if (is.null(main)) "" else main,
                  useRaster = n_items * n_chars > 10000L)
  if (n_items <= 60L && n_chars <= 60L) {
    graphics::abline(v = seq(0.5, n_chars + 0.5), h = seq(0.5, n_items + 0.5), col = "white",
                     lwd = 0.5)
  }
  graphics::box()
  at_chars <- axis_positions(n_chars)
  graphics::axis(1, at = at_chars, labels = characters[at_chars], cex.axis = 0.8)
  if (show_names) {
    shown <- ifelse(nchar(item_labels) > 30L, paste0(substr(item_labels, 1L, 28L), "..."),
                    item_labels)
    graphics::axis(2, at = rev(seq_len(n_items)), labels = shown, las = 1, cex.axis = 0.7,
                   tick = FALSE, line = -0.5)
  } else {
    at_items <- axis_positions(n_items)
    graphics::axis(2, at = n_items + 1L - at_items, labels = items[at_items], las = 1,
                   cex.axis = 0.8)
  }
  usr <- graphics::par("usr")
  graphics::legend(usr[2] + 0.01 * (usr[2] - usr[1]), usr[4], legend = coding_kinds,
                   fill = coding_colours, border = "grey50", bty = "n", xpd = NA, cex = 0.8)
  invisible(coding)
}

# Positions 1..n to label on an axis: all of them when few, else round ones.
axis_positions <- function(n) {
  if (n <= 30L) return(seq_len(n))
  at <- pretty(c(1, n), n = 8L)
  at <- at[at >= 1 & at <= n]
  unique(as.integer(c(1, at)))
}

# Character numbers: all of them for NULL, else distinct numbers between 1 and n_chars
# (also for write_delta_nexus); an error names at most five numbers out of range.
check_characters <- function(characters, n_chars) {
  if (is.null(characters)) return(seq_len(n_chars))
  if (!is.numeric(characters) || is.object(characters) || anyNA(characters) ||
      any(characters != round(characters))) {
    stop("characters must be a vector of character numbers", call. = FALSE)
  }
  outside <- characters < 1 | characters > n_chars
  if (any(outside)) {
    stop(sprintf("Character number%s out of range in characters: %s (the data set has %d characters)",
                 if (sum(outside) > 1L) "s" else "",
                 paste(characters[outside][seq_len(min(5L, sum(outside)))], collapse = ", "),
                 n_chars), call. = FALSE)
  }
  unique(as.integer(characters))
}

# The kind of every cell of the item by character matrix: "states" or
# "numeric" when the item gives the character at least one value (of a
# multistate or a numeric character), "text" for a text character or an
# attribute with a comment only (or empty alternatives), else "variable" (V), "unknown" (U),
# "inapplicable" (-) in that order of precedence, and "not coded" when the
# item has no attribute for the character. Rows are items, columns characters.
delta_coding <- function(p) {
  values <- delta_matrix(p)
  types <- vapply(seq_len(ncol(values)), p$char_type, 0L)
  coding <- matrix("not coded", nrow(values), ncol(values), dimnames = dimnames(values))
  coded <- which(!is.na(values))
  column <- (coded - 1L) %/% nrow(values) + 1L
  type <- types[column]
  kind <- rep("text", length(coded))
  valued <- bitwAnd(type, 2L) != 0L | bitwAnd(type, 4L) != 0L
  split <- split_alternatives(values[coded[valued]])
  first <- substr(split$alternatives, 1L, 1L)
  has <- function(which) tabulate(split$text[which], nbins = sum(valued)) > 0L
  value <- has(!first %in% c("U", "V", "-", ""))
  inner <- rep("text", sum(valued))
  inner[has(first == "-")] <- "inapplicable"
  inner[has(first == "U")] <- "unknown"
  inner[has(first == "V")] <- "variable"
  inner[value] <- ifelse(bitwAnd(type[valued][value], 2L) != 0L, "states", "numeric")
  kind[valued] <- inner
  coding[coded] <- kind
  coding
}

# plot(p) for a parser: a method of the base generic, so that attaching the
# package masks nothing.
plot.Rcpp_DeltaParser <- function(x, y, ...) delta_plot(x, ...)
