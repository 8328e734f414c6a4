# The problems of a data set that a taxonomist fixes before publishing, as
# the parser's data check finds them: one row per finding, those about the
# whole data set first, then by item and character.

check_severities <- c("error", "warning", "note")

delta_check <- function(p, encoding = NULL, inseparable = TRUE) {
  check_parser(p)
  encoding <- parser_encoding(p, encoding)
  check_flag(inseparable, "inseparable")
  columns <- .Call(pellux_data_check, p, inseparable)
  columns$attribute <- to_utf8(columns$attribute, encoding)
  columns$problem <- to_utf8(columns$problem, encoding)
  found <- new_data_frame(columns)
  class(found) <- c("delta_check", "data.frame")
  found
}

# A count per kind of problem, errors first, then the first n rows, one line each.
print.delta_check <- function(x, n = 20L, ...) {
  shown <- c("severity", "item", "character", "attribute", "problem")
  if (!all(c(shown, "kind") %in% names(x))) return(NextMethod())
  rows <- nrow(x)
  if (rows == 0L) {
    cat("DELTA data check: no problems found\n")
    return(invisible(x))
  }
  per_severity <- table(factor(x$severity, check_severities))
  per_severity <- per_severity[per_severity > 0L]
  cat(sprintf("DELTA data check: %s (%s)\n\n", plural(rows, "problem"),
              paste(mapply(plural, per_severity, names(per_severity)), collapse = ", ")))

  kinds <- unique(x[c("severity", "kind")])
  counts <- vapply(seq_len(nrow(kinds)), function(k) {
    sum(x$severity == kinds$severity[k] & x$kind == kinds$kind[k])
  }, 0L)
  ranked <- order(match(kinds$severity, check_severities), -counts, kinds$kind)
  cat(text_columns(list(count = formatC(counts[ranked], format = "d", big.mark = ","),
                        severity = kinds$severity[ranked], problem = kinds$kind[ranked]),
                   right = "count"), sep = "\n")
  cat("\n")

  n <- as.integer(min(rows, max(0, n)))
  if (n > 0L) {
    first <- lapply(unclass(x)[shown], `[`, seq_len(n))
    cat(text_columns(first, right = c("item", "character")), sep = "\n")
  }
  if (n < rows) {
    cat(sprintf("... and %s; print(x, n = Inf) shows them all\n", plural(rows - n, "more row")))
  }
  invisible(x)
}

# The lines of a table: a header, then one line per row, the columns padded
# to their widths (the last one not), those named in right aligned on the
# right; NA shows as nothing, and control characters escaped.
text_columns <- function(columns, right = character(0)) {
  cells <- mapply(function(column, name) {
    text <- encodeString(as.character(column))
    text[is.na(column)] <- ""
    c(name, text)
  }, columns, names(columns), SIMPLIFY = FALSE)
  last <- length(cells)
  for (k in seq_len(last - 1L)) {
    widths <- nchar(cells[[k]], type = "width")
    padding <- strrep(" ", max(widths) - widths)
    cells[[k]] <- if (names(cells)[k] %in% right) {
      paste0(padding, cells[[k]])
    } else {
      paste0(cells[[k]], padding)
    }
  }
  paste0(" ", do.call(paste, c(cells, sep = "  ")))
}

# "1 error", "3 errors".
plural <- function(count, word) {
  sprintf("%s %s%s", formatC(count, format = "d", big.mark = ","), word,
          if (count == 1L) "" else "s")
}
