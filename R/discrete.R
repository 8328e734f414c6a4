# What the exports to phylogenetic programs share: which characters they
# write as discrete states (multistate characters, and numeric characters
# cut into key states), how many states each has, and the labels of those
# states. The cells themselves come from the parser's coded matrix.

# The characters to write as discrete states, from those asked for (NULL:
# every multistate and numeric character): a numeric character without key
# states and one with more states than most_states are left out with a
# warning each (left_out_hint says where key states come from; verb what
# is done with them). A list of
# the characters, their numbers of discrete states, their key states (NULL
# where none) and the character table.
discrete_characters <- function(p, characters, key_states, most_states, too_many_reason,
                                left_out_hint, numeric = TRUE, verb = "written") {
  info <- delta_characters(p)
  keys <- .Call(pellux_key_states, p, key_states)
  keyed <- !vapply(keys, is.null, TRUE)
  is_numeric <- info$type %in% c("integer_numeric", "real_numeric")
  writable <- info$states > 0L | (numeric & is_numeric)
  if (is.null(characters)) {
    characters <- info$character[writable]
  } else {
    characters <- check_characters(characters, nrow(info))
    other <- characters[!writable[characters]]
    if (length(other) > 0L) {
      stop(sprintf("Only multistate %scharacters can be %s; %s %s not",
                   if (numeric) "and numeric " else "", verb, paste(other, collapse = ", "),
                   if (length(other) > 1L) "are" else "is"), call. = FALSE)
    }
  }
  unkeyed <- characters[is_numeric[characters] & !keyed[characters]]
  if (length(unkeyed) > 0L) {
    warning(sprintf("Numeric character%s %s left out: %s no key states (%s)",
                    if (length(unkeyed) > 1L) "s" else "", paste(unkeyed, collapse = ", "),
                    if (length(unkeyed) > 1L) "they have" else "it has", left_out_hint),
            call. = FALSE)
    characters <- setdiff(characters, unkeyed)
  }
  states <- ifelse(keyed, lengths(lapply(keys, `[[`, "low")), info$states)
  too_many <- characters[states[characters] > most_states]
  if (length(too_many) > 0L) {
    warning(sprintf("Character%s %s left out: more than %d states %s",
                    if (length(too_many) > 1L) "s" else "", paste(too_many, collapse = ", "),
                    most_states, too_many_reason), call. = FALSE)
    characters <- setdiff(characters, too_many)
  }
  list(characters = characters, states = states[characters], keys = keys[characters],
       info = info)
}

# The labels of the discrete states of each character of a discrete_characters
# result, a vector per character: the state texts, or the labels the parser
# gives key states ("up to 199 mm", "white or yellow"), as keys and
# descriptions show them, in UTF-8 with their RTF marks.
discrete_state_labels <- function(p, chosen) {
  states <- delta_states(p)
  texts <- split(states$text, factor(states$character, levels = chosen$info$character))
  encoding <- parser_encoding(p)
  Map(function(c, keys) {
    if (is.null(keys)) texts[[c]] else to_utf8(keys$labels, encoding)
  }, chosen$characters, chosen$keys)
}

# Item labels as the exports show them: plain names, an empty one replaced
# by "item n", and a name that occurs twice with its item number added.
export_item_labels <- function(p) {
  n_items <- p$item_count()
  fallback <- sprintf("item %d", seq_len(n_items))
  names <- plain_names(p, parser_encoding(p))
  names[is.na(names) | !nzchar(names)] <- fallback[is.na(names) | !nzchar(names)]
  make_distinct(names, fallback)
}
