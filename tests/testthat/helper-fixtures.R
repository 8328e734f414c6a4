# Small DELTA data sets written from inline text to temporary files.

write_delta_file <- function(lines) {
  path <- tempfile()
  writeLines(lines, path)
  path
}

fixture_chars <- c(
  "*CHARACTER LIST",
  "#1. leaf shape/",
  "   1. ovate/",
  "   2. lanceolate/",
  "   3. linear/",
  "#2. leaf length/",
  "   mm/",
  "#3. flower colour/ 1. white/ 2. yellow/",
  "#4. notes <free text>/",
  "#5. petal number/",
  "   1. four/",
  "   2. five/",
  "#6. fruit/",
  "   1. capsule/",
  "   2. berry/"
)

# Items 2 and 4 agree with state 2 of character 1; item 3 has no attributes.
fixture_items <- c(
  "*ITEM DESCRIPTIONS",
  "# Carex <sedge>/",
  "1,1 2<approx>,10-12 3,1<a<b>c> 4<tufted> 5,1<x>/2<y>",
  "# Poa annua/ 1,2/3 2,(1-)2-4(-7) 3,U 5,1",
  "# Bare/",
  "# Festuca <fescue> rubra/ 1,2 2,5 3,1&2 6,1>2<z>",
  "# Juncus/ 1,3 3,2"
)

fixture_specs <- c(
  "*CHARACTER TYPES 3,OM",
  "*IMPLICIT VALUES 3,1 5,2:1",
  "*DEPENDENT CHARACTERS 1,1/3/4:2:4-6 3,2:5:5"
)

# A parser on the fixture, with or without its specifications file.
fixture_parser <- function(specs = TRUE, chars = fixture_chars, items = fixture_items,
                           specs_lines = fixture_specs) {
  chars_file <- write_delta_file(chars)
  items_file <- write_delta_file(items)
  if (specs) {
    new(DeltaParser, chars_file, items_file, write_delta_file(specs_lines))
  } else {
    new(DeltaParser, chars_file, items_file)
  }
}

# The message of the error that expr raises, or NULL when it raises none.
error_message <- function(expr) {
  tryCatch({
    force(expr)
    NULL
  }, error = conditionMessage)
}

# What a call gives: its value, or its error message.
outcome <- function(expr) {
  tryCatch(list(value = expr), error = function(e) list(error = conditionMessage(e)))
}
