# A first look at a DELTA data set with Pellux, on the bundled oaks (Quercus).
# Run it with
#   Rscript -e 'source(system.file("scripts", "tour.R", package = "Pellux"))'

library(Pellux)

example_file <- function(name) {
  path <- system.file("extdata", "quercus", name, package = "Pellux")
  if (!nzchar(path)) stop("the bundled data set is missing: ", name)
  path
}

heading <- function(text) {
  cat("\n", text, "\n", strrep("-", nchar(text)), "\n", sep = "")
}

# Cuts a text to width characters, marking the cut with "...".
shorten <- function(text, width) {
  long <- nchar(text) > width
  text[long] <- paste0(substr(text[long], 1, width - 3), "...")
  text
}

# Prints a table in at most 100 columns, without row names.
print_table <- function(frame) {
  old <- options(width = 100)
  on.exit(options(old))
  print(frame, row.names = FALSE, right = FALSE)
}

chars <- example_file("chars")
items <- example_file("items")
specs <- example_file("specs")
p <- new(DeltaParser, chars, items, specs)

heading("Data set")
cat("Characters file:     ", basename(p$get_filename()), "\n")
cat("Items file:          ", basename(p$get_items_filename()), "\n")
cat("Specifications file: ", basename(p$specs_filename()), "\n")
cat("\n")
print(summary(p))

heading("Characters")
char_nums <- seq_len(p$char_count())
characters <- data.frame(
  character = char_nums,
  feature = shorten(vapply(char_nums, p$char_feature, ""), 50),
  type = vapply(char_nums, p$char_type_name, ""),
  unit = vapply(char_nums, p$char_unit, ""),
  states = vapply(char_nums, p$state_count, 0L)
)
print_table(characters)

margin <- 12L
heading(sprintf("States of character %d, %s (%s)", margin, p$char_feature(margin),
                p$char_type_name(margin)))
margin_states <- p$states(margin)
cat(sprintf("  %d. %s\n", seq_along(margin_states), margin_states), sep = "")

heading("Items")
item_nums <- seq_len(p$item_count())
print_table(data.frame(
  item = item_nums,
  name = trimws(p$item_names_comments(FALSE)),
  "as written" = p$item_names(),
  check.names = FALSE
))

taxon <- 2L
heading(sprintf("Attributes of item %d, %s", taxon, p$item_name(taxon)))
attributes <- p$item_attributes(taxon)
# A character number that cannot be read comes back as NA: no feature then.
known <- attributes$character %in% char_nums
attributes$feature <- ""
attributes$feature[known] <- shorten(vapply(attributes$character[known], p$char_feature, ""), 24)
print_table(data.frame(char = attributes$character, feature = attributes$feature,
                       attribute = attributes$attribute, comment = attributes$comment))

# An identification: which oaks agree with what was seen on a specimen?
# Unknown values ('U') and missing attributes do not agree (exclude_unknown
# TRUE); ranges reach their extreme values (use_extremes TRUE).
heading("Identification")
item_labels <- trimws(p$item_names_comments(FALSE))
show_taxa <- function(label, found) {
  cat(label, "\n", sep = "")
  if (length(found) == 0) {
    cat("    (none)\n")
  } else {
    cat(sprintf("    %2d  %s\n", found, item_labels[found]), sep = "")
  }
}
observations <- list(
  list(char = 12L, values = 3, what = "leaves lobed"),
  list(char = 21L, values = 30, what = "acorn 30 mm long"),
  list(char = 19L, values = 2, what = "acorns maturing in the second year")
)
found <- lapply(observations, function(o) {
  taxa <- p$find_all_matching(o$char, o$values, TRUE, TRUE)
  show_taxa(sprintf("Character %d (%s): %s", o$char, p$char_feature(o$char), o$what), taxa)
  taxa
})
show_taxa("All three observations together:", Reduce(intersect, found))
show_taxa("Acorn 30 mm long, extreme values set aside:",
          p$find_all_matching(21L, 30, TRUE, FALSE))

heading("Implicit values")
# The state assumed when an item leaves the character out; a second value,
# when given, follows after a slash.
primary <- p$implicit_values(1L)
secondary <- p$implicit_values(2L)
for (ch in which(primary != 0)) {
  value <- p$state_name(ch, primary[ch])
  if (secondary[ch] != 0) value <- paste(value, "/", p$state_name(ch, secondary[ch]))
  cat(sprintf("  %2d %-40s %s\n", ch, shorten(p$char_feature(ch), 40), value))
}

heading("Dependent characters")
dependencies <- p$get_all_dependencies()
for (rule in names(dependencies)) {
  controlling <- as.integer(strsplit(rule, ",", fixed = TRUE)[[1]])
  cat(sprintf("  %d %s = %s: inapplicable\n", controlling[1], p$char_feature(controlling[1]),
              p$state_name(controlling[1], controlling[2])))
  dependents <- dependencies[[rule]]
  cat(sprintf("      %2d %s\n", dependents, vapply(dependents, p$char_feature, "")), sep = "")
}
