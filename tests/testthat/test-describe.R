# Descriptions of a hand-written data set against the sentences a
# taxonomist would write, in each format; the file; argument errors.

describe_chars <- c(
  "#1. <longevity of plants>/ 1. annual/ 2. perennial/",
  "#2. <mature> culms <maximum height>/ cm/",
  "#3. leaf blade shape <in outline>/ 1. linear <narrow>/ 2. lanceolate/ 3. ovate/",
  "#4. spikelets/ 1. solitary/ 2. paired/ 3. in threes/",
  "#5. distribution/",
  "#6. ligule/ 1. absent/ 2. present/",
  "#7. \\i{}awn\\i0{} length/ mm/",
  "#8. glume colour/ 1. green/ 2. purple/"
)
describe_specs <- c("*CHARACTER TYPES 2,RN 3,OM 5,TE 7,RN", "*IMPLICIT VALUES 8,1")
describe_items_text <- c(
  "# \\i{}Alpha\\i0{} <first>/ 1,2 2,(3-)5-10(-12) 3,1/2<rarely> 4,1&2 5<Europe <mainly south>> 6,- 7,V",
  "# Beta/ 1,1 2,20 3,1-3 4,U 6,2 7,2.5/4<hairy> 8,2",
  "# Gamma & Co/ 3<leaves rare>,2 2,5-8/10 6,1",
  "# Delta/ 4,U 6,-"
)

describe_parser <- function() {
  fixture_parser(chars = describe_chars, items = describe_items_text,
                 specs_lines = describe_specs)
}

test_that("descriptions read as a taxonomist writes them", {
  p <- describe_parser()
  expect_identical(delta_describe(p), c(
    "Alpha" = "Perennial; culms (3\u2013)5\u201310(\u201312) cm; leaf blade shape linear or lanceolate (rarely); spikelets solitary and paired; distribution Europe (mainly south); awn length variable.",
    "Beta" = "Annual; culms 20 cm; leaf blade shape linear to ovate; ligule present; awn length 2.5 or 4 mm (hairy); glume colour purple.",
    "Gamma & Co" = "Culms 5\u20138 or 10 cm; leaf blade shape (leaves rare) lanceolate; ligule absent.",
    "Delta" = ""
  ))
})

test_that("implicit values, the items and the characters asked are followed", {
  p <- describe_parser()
  cases <- list(
    list(args = list(items = 1, characters = 8, implicit = TRUE), want = "Glume colour green."),
    list(args = list(items = 1, characters = 8), want = ""),
    list(args = list(items = 2:1, characters = c(6, 1)),
         want = c("Ligule present; annual.", "Perennial.")),
    list(args = list(items = 3, characters = 3:2),
         want = "Leaf blade shape (leaves rare) lanceolate; culms 5\u20138 or 10 cm.")
  )
  for (case in cases) {
    got <- do.call(delta_describe, c(list(p), case$args))
    expect_identical(unname(got), case$want, info = deparse(case$args))
  }
})

test_that("many items, described in two halves at once, each get their own description", {
  # The four items again and again, in an order asked that is not the file's.
  p <- fixture_parser(chars = describe_chars, items = rep(describe_items_text, 50),
                      specs_lines = describe_specs)
  one <- unname(delta_describe(describe_parser()))
  order <- c(200:101, 1:100)
  expect_identical(unname(delta_describe(p, items = order)), one[(order - 1L) %% 4L + 1L])
})

test_that("markdown and HTML write the marks and escape the text", {
  p <- describe_parser()
  expect_identical(unname(delta_describe(p, items = 2, characters = 7, format = "markdown")),
                   "*Awn* length 2.5 or 4 mm (hairy).")
  expect_identical(unname(delta_describe(p, items = 2, characters = 7, format = "html")),
                   "<i>Awn</i> length 2.5 or 4 mm (hairy).")
  html <- delta_describe(p, items = 1, characters = 5, format = "html")
  expect_identical(unname(html), "Distribution Europe (mainly south).")
})

test_that("the file holds every description in its format", {
  p <- describe_parser()
  path <- tempfile()
  on.exit(unlink(path))
  delta_describe(p, items = 2:3, characters = 6, file = path)
  expect_identical(readLines(path, encoding = "UTF-8"),
                   c("Beta", "Ligule present.", "", "Gamma & Co", "Ligule absent."))
  delta_describe(p, items = c(1, 3), characters = 6:7, format = "markdown", file = path)
  expect_identical(readLines(path, encoding = "UTF-8"),
                   c("## *Alpha*", "", "*Awn* length variable.", "", "## Gamma \\& Co", "",
                     "Ligule absent."))
  delta_describe(p, items = c(1, 3), characters = 6, format = "html", file = path)
  page <- paste(readLines(path, encoding = "UTF-8"), collapse = "\n")
  expect_true(startsWith(page, "<!DOCTYPE html>"))
  expect_true(grepl("<h2><i>Alpha</i></h2>\n<p></p>\n<h2>Gamma &amp; Co</h2>\n<p>Ligule absent.</p>",
                    page, fixed = TRUE))
})

test_that("the oaks read as descriptions", {
  dir <- system.file("extdata", "quercus", package = "Pellux")
  p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"), file.path(dir, "specs"))
  texts <- delta_describe(p)
  expect_length(texts, p$item_count())
  expect_true(all(endsWith(texts, ".")))
  expect_false(any(grepl("<|>|\\\\", texts)))
  first <- delta_describe(p, items = 1, characters = c(2, 3, 6, 10))
  expect_identical(unname(first), paste0(
    "Habit tree; height (15\u2013)25\u201335(\u201345) m; leaf persistence deciduous or ",
    "marcescent (young trees); petiole length 2\u20137 mm (short)."))
})

test_that("arguments are checked", {
  p <- describe_parser()
  expect_error(delta_describe(p, format = "rtf"),
               "format must be one of \"text\", \"markdown\", \"html\", not \"rtf\"", fixed = TRUE)
  expect_error(delta_describe(p, implicit = NA), "implicit must be TRUE or FALSE, not NA",
               fixed = TRUE)
  expect_error(delta_describe(p, items = 9),
               "Item number out of range in items: 9 (the data set has 4 items)", fixed = TRUE)
  expect_error(delta_describe(p, characters = 0),
               "Character number out of range in characters: 0 (the data set has 8 characters)",
               fixed = TRUE)
  expect_error(delta_describe(p, file = 1), "file must be NULL or one file name, not 1",
               fixed = TRUE)
})

test_that("a variant item is described by its main item with its own attributes in their place", {
  p <- fixture_parser(chars = describe_chars,
                      items = c(describe_items_text[1:2], "#+ Beta nana/ 2,5 6,1",
                                describe_items_text[3:4]),
                      specs_lines = describe_specs)
  expect_identical(delta_describe(p, items = 3), c(
    "Beta nana" = "Annual; culms 5 cm; leaf blade shape linear to ovate; ligule absent; awn length 2.5 or 4 mm (hairy); glume colour purple."
  ))
})
