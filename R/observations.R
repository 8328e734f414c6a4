# Observations of a specimen, as delta_identify() and delta_best() take them:
# a list named by character numbers or features, holding state numbers or
# state texts of multistate characters, and one value or a range of numeric
# ones. Names and state texts are resolved here, against the plain texts of
# the features and states; the values go to the parser as numbers.

observed_example <- "list(\"12\" = 3, \"leaf blade length\" = c(9, 11))"

# The observed characters and, for each, its values as numbers: state numbers
# of a multistate character, one or two numbers of a numeric one.
resolve_observed <- function(p, observed) {
  if (!is.list(observed) || is.object(observed)) {
    refuse_argument("observed", paste("a list of observations named by character numbers or",
                                      "features, such as", observed_example), observed)
  }
  if (length(observed) == 0L) return(list(characters = integer(0), values = list()))
  keys <- names(observed)
  if (is.null(keys)) keys <- rep("", length(observed))
  keys[is.na(keys)] <- ""
  unnamed <- which(!nzchar(trimws(keys)))
  if (length(unnamed) > 0L) {
    raise_error("argument",
                sprintf("Every observation must be named by a character number or feature, such as %s: observation %d, %s, has no name",
                        observed_example, unnamed[1], show_value(observed[[unnamed[1]]])),
                argument = "observed")
  }
  labels <- sprintf("In observed, %s = %s", vapply(keys, show_value, ""),
                    vapply(observed, show_value, ""))
  characters <- resolve_characters(p, keys, labels)
  twice <- anyDuplicated(characters)
  if (twice > 0L) {
    first <- match(characters[twice], characters)
    raise_error("argument",
                sprintf("%s: character %d is observed twice, also as %s; give all its values in one vector",
                        labels[twice], characters[twice], show_value(keys[first])),
                argument = "observed")
  }
  values <- lapply(seq_along(observed), function(k) {
    observed_values(p, characters[k], observed[[k]], labels[k])
  })
  list(characters = characters, values = values)
}

# The character of each name: a character number, or a feature text.
resolve_characters <- function(p, keys, labels) {
  n_chars <- p$char_count()
  trimmed <- trimws(keys)
  numbered <- grepl("^[0-9]+$", trimmed)
  characters <- integer(length(keys))
  characters[numbered] <- suppressWarnings(as.integer(trimmed[numbered]))
  outside <- numbered & (is.na(characters) | characters < 1L | characters > n_chars)
  if (any(outside)) {
    k <- which(outside)[1]
    raise_error("argument",
                sprintf("%s: there is no character %s; the data set has characters 1 to %d",
                        labels[k], trimmed[k], n_chars),
                argument = "observed")
  }
  if (all(numbered)) return(characters)
  features <- feature_texts(p)
  for (k in which(!numbered)) {
    characters[k] <- find_text(keys[k], features, labels[k], "character", "feature")
  }
  characters
}

# The plain feature texts, numbered.
feature_texts <- function(p) {
  plain_label(to_utf8(vapply(seq_len(p$char_count()), p$char_feature, ""), parser_encoding(p)))
}

# The number of the text among texts (plain texts, numbered from 1): the one
# it equals, else the one it begins, case and runs of blanks aside. what and
# part ("character" and "feature", "state" and "state text") word the error
# an unknown or ambiguous text raises, which lists the candidates.
find_text <- function(text, texts, label, what, part) {
  key <- comparable_text(text)
  candidates <- comparable_text(texts)
  found <- which(candidates == key)
  if (length(found) == 0L && nzchar(key)) found <- which(startsWith(candidates, key))
  if (length(found) == 1L) return(found)
  if (length(found) > 1L) {
    raise_error("argument",
                sprintf("%s: %s names %d %ss: %s; give more of the %s or the %s number",
                        label, show_value(text), length(found), what, list_texts(found, texts),
                        part, what),
                argument = "observed")
  }
  nearest <- nearest_texts(key, candidates)
  raise_error("argument",
              sprintf("%s: no %s matches %s; the nearest: %s", label, part, show_value(text),
                      list_texts(utils::head(nearest, 5L), texts)),
              argument = "observed")
}

# The candidates in order of their distance to key, nearest first. The
# approximate matching takes key for a pattern, which it cannot compile when
# long ("regcomp error: 'Out of memory'"): its first 100 characters are
# near enough.
nearest_texts <- function(key, candidates) {
  distances <- tryCatch(utils::adist(substr(key, 1L, 100L), candidates, partial = TRUE)[1, ],
                        error = function(e) rep(0, length(candidates)))
  order(distances, seq_along(candidates))
}

# Texts as they are compared: plain, lower case, runs of blanks as one.
comparable_text <- function(x) {
  gsub("[[:space:]]+", " ", trimws(tolower(plain_text(x))))
}

# Numbered texts for a message: 8 "leaf blade length", 9 "leaf blade width".
list_texts <- function(numbers, texts) {
  shown <- utils::head(numbers, 10L)
  listed <- paste(sprintf("%d %s", shown, vapply(texts[shown], show_value, "")), collapse = ", ")
  if (length(numbers) > length(shown)) {
    listed <- sprintf("%s and %d more", listed, length(numbers) - length(shown))
  }
  listed
}

# The values of an observation as numbers, checked against the character.
observed_values <- function(p, character, value, label) {
  states_nb <- p$state_count(character)
  numeric <- states_nb == 0L && bitwAnd(p$char_type(character), 4L) != 0L
  if (states_nb == 0L && !numeric) {
    raise_error("argument",
                sprintf("%s: character %d is a text character; only multistate and numeric characters can be observed",
                        label, character),
                argument = "observed")
  }
  accepted <- if (numeric) "one number or a range c(low, high)" else "state numbers or state texts"
  if (length(value) == 0L || anyNA(value) || is.object(value) ||
      !(is.numeric(value) || is.character(value))) {
    raise_error("argument", sprintf("%s: the values must be %s, without NA", label, accepted),
                argument = "observed")
  }
  if (numeric) {
    if (!is.numeric(value) || length(value) > 2L || !all(is.finite(value))) {
      raise_error("argument",
                  sprintf("%s: character %d is numeric: its value must be one finite number or a range c(low, high) of two",
                          label, character),
                  argument = "observed")
    }
    return(as.numeric(value))
  }
  if (is.character(value)) value <- observed_states(p, character, value, label)
  wrong <- value != round(value) | value < 1 | value > states_nb
  if (any(wrong)) {
    raise_error("argument",
                sprintf("%s: character %d has no state %s; its states are 1 to %d, given by their numbers or texts",
                        label, character, format(value[wrong][1]), states_nb),
                argument = "observed")
  }
  as.numeric(value)
}

# State texts (or state numbers written as text) as state numbers.
observed_states <- function(p, character, texts, label) {
  states <- NULL
  vapply(texts, function(text) {
    if (grepl("^[[:space:]]*[0-9]+[[:space:]]*$", text)) return(as.numeric(text))
    if (is.null(states)) states <<- plain_label(to_utf8(p$states(character), parser_encoding(p)))
    as.numeric(find_text(text, states, sprintf("%s, character %d", label, character), "state",
                         "state text"))
  }, 0, USE.NAMES = FALSE)
}

