# Texts of a DELTA file reach R as the file's bytes. The table functions turn
# them into UTF-8 strings marked as such; "auto" keeps a text that is valid
# UTF-8 and reads any other as Windows-1252, the usual encoding of DELTA files.

# The encoding a table function uses: the one given, else the one read_delta
# stored with the parser, else "auto".
parser_encoding <- function(p, encoding = NULL) {
  if (is.null(encoding)) encoding <- attr(p, "delta_encoding", exact = TRUE)
  if (is.null(encoding)) encoding <- "auto"
  check_encoding(encoding)
}

# The texts x (the file's bytes, unmarked) as UTF-8 strings, marked as UTF-8
# where they are not ASCII, decoded by the compiled core as every text of
# the package is (src/binding/text_decoding.h). Bytes that the encoding does
# not define are kept as "<xx>" (their hexadecimal code), with a warning.
to_utf8 <- function(x, encoding) {
  if (length(x) == 0L) return(x)
  converted <- .Call(pellux_decoded_texts, as.character(x), encoding)
  warn_undefined_bytes_of(converted, encoding)
  x[] <- as.vector(converted)
  x
}

# The warning of warn_undefined_bytes when the core's result says that a
# text it converted from encoding held such bytes.
warn_undefined_bytes_of <- function(result, encoding) {
  if (isTRUE(attr(result, "undefined_bytes"))) {
    warn_undefined_bytes(if (identical(encoding, "auto")) "CP1252" else encoding)
  }
}

warn_undefined_bytes <- function(from) {
  encoding <- if (from == "CP1252") "Windows-1252" else from
  raise_warning("encoding",
                sprintf("Some texts hold bytes that are not %s; they are shown as <xx>", encoding),
                encoding = encoding)
}

# The texts of a result of the parser's column functions (a list of
# columns, or a matrix) as UTF-8 strings. With "auto" the parser made them
# so, and marked the result when it met bytes that Windows-1252 does not
# define; any other encoding is converted here.
as_utf8_texts <- function(result, encoding, columns = NULL) {
  undefined <- isTRUE(attr(result, "undefined_bytes"))
  attr(result, "undefined_bytes") <- NULL
  if (identical(encoding, "auto")) {
    if (undefined) warn_undefined_bytes("CP1252")
  } else {
    # One warning for the result, not one per column.
    warned <- FALSE
    convert <- function(x) {
      withCallingHandlers(to_utf8(x, encoding), warning = function(w) {
        warned <<- TRUE
        invokeRestart("muffleWarning")
      })
    }
    if (is.null(columns)) {
      result[] <- convert(result)
    } else {
      for (name in columns) result[[name]] <- convert(result[[name]])
    }
    if (warned) warn_undefined_bytes(encoding)
  }
  result
}
