# Printing a DeltaParser: a short summary of the data set. The method is set
# when the namespace loads, once the module has defined the class.

type_labels <- c(unordered_multistate = "unordered multistate",
                 ordered_multistate = "ordered multistate",
                 integer_numeric = "integer numeric", real_numeric = "real numeric",
                 text = "text", unknown = "of unknown type")

# The lines of the summary; never raises.
describe_parser <- function(p) {
  if (!parser_alive(p)) {
    return(c("<DeltaParser without its data set>",
             "It was restored from a saved session; read the files again with read_delta()."))
  }
  tryCatch(describe_data_set(p), error = function(e) {
    c("<DeltaParser>", paste("It cannot be summarised:", conditionMessage(e)))
  })
}

describe_data_set <- function(p) {
  count <- function(n, what) paste(n, if (n == 1L) what[1L] else what[2L])
  unparsed <- function(parsed) if (parsed) "" else " (not parsed)"
  n_chars <- p$char_count()
  types <- table(factor(vapply(seq_len(n_chars), p$char_type_name, ""),
                        levels = names(type_labels)))
  types <- types[types > 0L]
  lines <- c(
    "<DeltaParser> a DELTA data set",
    paste0("  characters file:     ", p$get_filename(), unparsed(p$is_parsed())),
    paste0("  items file:          ", p$get_items_filename(), unparsed(p$is_items_parsed())),
    if (p$has_specifications()) {
      paste0("  specifications file: ", p$specs_filename(), unparsed(p$specs_parsed()))
    },
    strwrap(paste0(count(n_chars, c("character", "characters")),
                   if (length(types) > 0L) paste0(": ", paste(types, type_labels[names(types)],
                                                              collapse = ", "))),
            width = 78L, indent = 2L, exdent = 4L),
    paste0("  ", count(p$item_count(), c("item", "items")))
  )
  specs <- if (p$has_specifications()) {
    implicit <- sum(p$implicit_values(1L) != 0L)
    rules <- count_rules(p$get_all_dependencies())
    paste0("  specifications: ", count(implicit, c("implicit value", "implicit values")),
           ", ", count(rules, c("dependency rule", "dependency rules")))
  } else {
    "  no specifications"
  }
  encoding <- attr(p, "delta_encoding", exact = TRUE)
  if (identical(encoding, "auto")) encoding <- "auto (UTF-8, else Windows-1252)"
  c(lines, specs, if (!is.null(encoding)) paste0("  encoding: ", encoding))
}

# The rules as a specifications file writes them, "12,1/2:13:14-15": the
# states of one character that make the same characters inapplicable.
count_rules <- function(dependencies) {
  controlling <- sub(",.*", "", names(dependencies))
  dependents <- vapply(dependencies, paste, "", collapse = " ")
  length(unique(paste(controlling, dependents)))
}

show_parser <- function(object) {
  cat(describe_parser(object), sep = "\n")
  invisible(object)
}

setLoadAction(function(ns) {
  setMethod("show", "Rcpp_DeltaParser", show_parser, where = ns)
})
