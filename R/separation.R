# What sets taxa apart, found in C++ on the coded matrix by the match rules
# of delta_identify(): diagnoses, the characters that separate one taxon from
# others, the taxa most alike, and the pairs that nothing separates. Here the
# arguments are checked and the results made data frames.

#' Diagnostic descriptions: the few characters that set each taxon apart
#'
#' For each taxon, a short set of characters whose values, observed, rule
#' out every other taxon at least `level` times, reliable characters first.
#' @noRd
delta_diagnose <- function(p, items = NULL, level = 2, characters = NULL, reliabilities = NULL,
                           from = NULL, match = c("overlap", "subset", "exact"), unknown = TRUE,
                           inapplicable = TRUE, use_extremes = FALSE, describe = FALSE) {
  check_parser(p)
  n_items <- p$item_count()
  items <- check_items(items, n_items)
  check_level(level)
  characters <- check_characters(characters, p$char_count())
  reliabilities <- check_reliabilities(reliabilities, p$char_count())
  from <- check_numbers(from, n_items, "item", "from")
  rules <- check_match_rules(match, unknown, inapplicable, use_extremes)
  check_flag(describe, "describe")
  found <- .Call(pellux_diagnose, p, items, characters, reliabilities, from, as.integer(level),
                 rules$match, unknown, inapplicable, use_extremes)
  result <- data.frame(item = found$item, name = item_plain_names(p, found$item),
                       stringsAsFactors = FALSE)
  result$characters <- found$characters
  result$complete <- lengths(found$unresolved) == 0L
  result$unresolved <- found$unresolved
  result$unresolved_by <- found$unresolved_by
  result$observed <- found$observed
  if (describe) {
    result$description <- vapply(seq_along(found$item), function(k) {
      unname(describe_items(p, found$item[k], found$characters[[k]], "text"))
    }, "")
  }
  attr(result, "level") <- as.integer(level)
  result
}

#' The characters that set one taxon apart from others, best first
#' @noRd
delta_separate <- function(p, item, from = NULL, observed = NULL, characters = NULL,
                           match = c("overlap", "subset", "exact"), unknown = TRUE,
                           inapplicable = TRUE, use_extremes = FALSE, tolerance = 0) {
  check_parser(p)
  n_items <- p$item_count()
  item <- check_one_item(item, n_items)
  characters <- check_characters(characters, p$char_count())
  rules <- check_match_rules(match, unknown, inapplicable, use_extremes)
  check_count(tolerance, "tolerance", 0L, "Inf for every item")
  if (!is.null(from) && !is.null(observed)) {
    stop("Give from (the taxa to set the item apart from) or observed (whose taxa left are those), not both",
         call. = FALSE)
  }
  if (!is.null(from)) {
    from <- check_numbers(from, n_items, "item", "from")
  } else if (!is.null(observed)) {
    observations <- resolve_observed(p, observed)
    most <- as.integer(min(tolerance, length(observations$characters)))
    from <- .Call(pellux_identify, p, observations$characters, observations$values, rules$match,
                  unknown, inapplicable, most, use_extremes)$item
  } else {
    from <- seq_len(n_items)
  }
  found <- .Call(pellux_separate, p, item, characters, as.integer(from), rules$match, unknown,
                 inapplicable, use_extremes)
  others <- length(setdiff(from, item))
  data.frame(
    character = found$character,
    feature = to_utf8(vapply(found$character, p$char_feature, ""), parser_encoding(p)),
    separated = found$ruled_out,
    left = others - found$ruled_out,
    stringsAsFactors = FALSE
  )
}

#' The taxa most like one taxon
#' @noRd
delta_similar <- function(p, item, n = 10, characters = NULL, items = NULL,
                          match = c("overlap", "subset", "exact"), unknown = TRUE,
                          inapplicable = TRUE, use_extremes = FALSE) {
  check_parser(p)
  n_items <- p$item_count()
  item <- check_one_item(item, n_items)
  check_count(n, "n", 1L, "Inf for every item")
  characters <- check_characters(characters, p$char_count())
  items <- check_items(items, n_items)
  rules <- check_match_rules(match, unknown, inapplicable, use_extremes)
  found <- .Call(pellux_similar, p, item, characters, items, as.integer(min(n, n_items)),
                 rules$match, unknown, inapplicable, use_extremes)
  compared <- found$differences + found$agreements
  data.frame(
    item = found$item,
    name = item_plain_names(p, found$item),
    differences = found$differences,
    agreements = found$agreements,
    unweighted = ifelse(compared > 0L, found$differences / compared, NaN),
    distance = found$distance,
    stringsAsFactors = FALSE
  )
}

#' The pairs of taxa that no character separates
#' @noRd
delta_inseparable <- function(p, characters = NULL, items = NULL,
                              match = c("overlap", "subset", "exact"), unknown = TRUE,
                              inapplicable = TRUE, use_extremes = FALSE) {
  check_parser(p)
  characters <- check_characters(characters, p$char_count())
  items <- check_items(items, p$item_count())
  rules <- check_match_rules(match, unknown, inapplicable, use_extremes)
  found <- .Call(pellux_inseparable, p, characters, items, rules$match, unknown, inapplicable,
                 use_extremes)
  result <- data.frame(
    item_1 = found$first,
    item_2 = found$second,
    name_1 = item_plain_names(p, found$first),
    name_2 = item_plain_names(p, found$second),
    group = found$group,
    stringsAsFactors = FALSE
  )
  result$unknown_1 <- found$score_first
  result$unknown_2 <- found$score_second
  result
}

# The match rules of delta_identify(), checked.
check_match_rules <- function(match, unknown, inapplicable, use_extremes) {
  match <- check_choice(match, c("overlap", "subset", "exact"), "match")
  check_flag(unknown, "unknown")
  check_flag(inapplicable, "inapplicable")
  check_flag(use_extremes, "use_extremes")
  list(match = match)
}

# One item number of the data set.
check_one_item <- function(item, n_items) {
  if (!is.numeric(item) || is.object(item) || length(item) != 1L || is.na(item) ||
      item != round(item)) {
    stop(sprintf("item must be one item number, not %s", show_value(item)), call. = FALSE)
  }
  check_numbers(item, n_items, "item", "item")
}

check_level <- function(level) {
  if (!is.numeric(level) || length(level) != 1L || is.na(level) || !is.finite(level) ||
      level < 1 || level != round(level)) {
    stop(sprintf("level must be one whole number, 1 or more (the characters that must tell each other taxon apart), not %s",
                 show_value(level)), call. = FALSE)
  }
  level
}

# The reliabilities as the parser takes them: none (each character 5), or
# one per character, from a full vector or one named by character numbers
# (the others 5).
check_reliabilities <- function(reliabilities, n_chars) {
  if (is.null(reliabilities)) return(numeric(0))
  accepted <- sprintf("NULL, or numbers from 0 to 10: one per character (%d), or named by character numbers such as c(\"2\" = 7, \"25\" = 0)",
                      n_chars)
  if (!is.numeric(reliabilities) || is.object(reliabilities) || anyNA(reliabilities) ||
      any(reliabilities < 0 | reliabilities > 10)) {
    stop(sprintf("reliabilities must be %s, not %s", accepted, show_value(reliabilities)),
         call. = FALSE)
  }
  keys <- names(reliabilities)
  if (is.null(keys)) {
    if (length(reliabilities) != n_chars) {
      stop(sprintf("reliabilities must be %s, not %d unnamed numbers", accepted,
                   length(reliabilities)), call. = FALSE)
    }
    return(as.numeric(reliabilities))
  }
  numbers <- suppressWarnings(as.integer(keys))
  wrong <- which(!grepl("^[0-9]+$", keys) | is.na(numbers) | numbers < 1L | numbers > n_chars)
  if (length(wrong) > 0L) {
    stop(sprintf("reliabilities must be %s: %s names no character", accepted,
                 show_value(keys[wrong[1]])), call. = FALSE)
  }
  full <- rep(5, n_chars)
  full[numbers] <- as.numeric(reliabilities)
  full
}
