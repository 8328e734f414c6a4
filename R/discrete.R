# What the exports to phylogenetic programs share: which characters they
# write as discrete states (multistate characters, and numeric characters
# cut into key states), how many states each has, and the labels of those
# states. The cells themselves come from the parser's coded matrix.

# The characters to write as discrete states, from those asked for (NULL:
# every multistate and numeric character): a numeric character without key
# states and one with more states than most_states are left out
# (left_out_hint says where key states come from, too_many_reason why too
# many states cannot be written; verb what is done with the characters).
# Left out by default, they are a routine fact of the result; asked for by
# number, they are also a warning. A list of the characters, their numbers of
# discrete states, their key states (NULL where none), the character table
# and left_out, a data frame of the characters left out and why.
discrete_characters <- function(p, characters, key_states, most_states, too_many_reason,
                                left_out_hint, numeric = TRUE, verb = "written") {
  info <- delta_characters(p)
  keys <- run_core(.Call(pellux_key_states, p, key_states))
  keyed <- !vapply(keys, is.null, TRUE)
  is_numeric <- info$type %in% c("integer_numeric", "real_numeric")
  writable <- info$states > 0L | (numeric & is_numeric)
  asked <- !is.null(characters)
  if (!asked) {
    characters <- info$character[writable]
  } else {
    characters <- check_characters(characters, nrow(info))
    other <- characters[!writable[characters]]
    if (length(other) > 0L) {
      raise_error("argument",
                  sprintf("Only multistate %scharacters can be %s; %s %s not",
                          if (numeric) "and numeric " else "", verb, paste(other, collapse = ", "),
                          if (length(other) > 1L) "are" else "is"),
                  argument = "characters")
    }
  }
  unkeyed <- characters[is_numeric[characters] & !keyed[characters]]
  if (asked && length(unkeyed) > 0L) {
    raise_warning("left_out",
                  sprintf("Numeric character%s %s left out: %s no key states (%s)",
                          if (length(unkeyed) > 1L) "s" else "", paste(unkeyed, collapse = ", "),
                          if (length(unkeyed) > 1L) "they have" else "it has", left_out_hint),
                  characters = unkeyed)
  }
  characters <- setdiff(characters, unkeyed)
  states <- ifelse(keyed, lengths(lapply(keys, `[[`, "low")), info$states)
  too_many <- characters[states[characters] > most_states]
  if (asked && length(too_many) > 0L) {
    raise_warning("left_out",
                  sprintf("Character%s %s left out: more than %d states %s",
                          if (length(too_many) > 1L) "s" else "", paste(too_many, collapse = ", "),
                          most_states, too_many_reason),
                  characters = too_many)
  }
  characters <- setdiff(characters, too_many)
  left_out <- data.frame(
    character = c(unkeyed, too_many),
    reason = c(rep("numeric, without key states", length(unkeyed)),
               rep(sprintf("more than %d states, which %s", most_states, too_many_reason),
                   length(too_many))),
    stringsAsFactors = FALSE
  )
  list(characters = characters, states = states[characters], keys = keys[characters],
       info = info, left_out = left_out[order(left_out$character), , drop = FALSE])
}

# What an export gives back: the path of the file written (as given), with
# the attributes "characters", the data frame of the characters written, and
# "left_out", the characters left out and why. Its print lists them.
export_result <- function(file, format, characters, left_out) {
  rownames(left_out) <- NULL
  structure(file, format = format, characters = characters, left_out = left_out,
            class = "delta_export")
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
