# write_delta_key_html: one self-contained page, whose embedded data cannot
# break out of their script element, and the errors of its arguments. What
# the page answers is tested in a browser (tests/browser).

oaks <- function() {
  file <- function(name) system.file("extdata", "quercus", name, package = "Pellux")
  read_delta(file("chars"), file("items"), file("specs"))
}

key_page <- function(p, ...) {
  file <- tempfile(fileext = ".html")
  write_delta_key_html(p, file, ...)
  rawToChar(readBin(file, "raw", file.size(file)))
}

# The data of the page: the text of its JSON element.
key_page_data <- function(html) {
  start <- regexpr("<script type=\"application/json\" id=\"key-data\">", html, fixed = TRUE)
  rest <- substring(html, start + attr(start, "match.length"))
  substring(rest, 1L, regexpr("</script>", rest, fixed = TRUE) - 1L)
}

test_that("the page holds everything it needs and loads nothing", {
  file <- tempfile(fileext = ".html")
  expect_identical(withVisible(write_delta_key_html(oaks(), file))$visible, FALSE)
  html <- readLines(file, encoding = "UTF-8")
  expect_identical(html[1], "<!DOCTYPE html>")
  page <- paste(html, collapse = "\n")
  for (outside in c("http:", "https:", "src=", "<link", "@import", "url(")) {
    expect_false(grepl(outside, page, fixed = TRUE), label = outside)
  }
  # Two script elements: the data, then the page's script.
  expect_identical(lengths(regmatches(page, gregexpr("<script", page, fixed = TRUE))), 2L)
  expect_match(page, "<title>Identification key</title>", fixed = TRUE)
  data <- key_page_data(page)
  expect_match(data, "\"items\":[\"Quercus robur L.\",\"Quercus petraea (Matt.) Liebl.\"",
               fixed = TRUE)
  expect_match(data, "\"matrix\":{\"items\":12,\"words\":1,", fixed = TRUE)
})

test_that("texts of the data set cannot end the script element or add markup", {
  hostile <- "</script><script>alert(1)</script><!--"
  p <- fixture_parser(
    chars = c("*CHARACTER LIST", sprintf("#1. shape %s/ 1. round %s/ 2. flat/", hostile, hostile),
              "#2. length/ mm/"),
    items = c("*ITEM DESCRIPTIONS", sprintf("# Carex %s/ 1,1<%s> 2,3", hostile, "a & b"),
              "# Poa/ 1,2 2,4"),
    specs_lines = "*CHARACTER TYPES 2,RN")
  html <- key_page(p, title = "Sedges & <grasses>")
  # The two script elements end where the page ends them, and nowhere else.
  expect_identical(lengths(regmatches(html, gregexpr("</script", html, fixed = TRUE))), 2L)
  expect_false(grepl("<!--", key_page_data(html), fixed = TRUE))
  expect_match(html, "<title>Sedges &amp; &lt;grasses&gt;</title>", fixed = TRUE)
  data <- key_page_data(html)
  expect_match(data, "\"full\":\"shape \\u003c/script\\u003e\\u003cscript\\u003ealert(1)",
               fixed = TRUE)
  expect_match(data, "\"texts\":[\"1\\u003ca \\u0026 b\\u003e\",\"2\"]", fixed = TRUE)
})

test_that("texts reach the page as UTF-8, Windows-1252 bytes included", {
  p <- fixture_parser(
    chars = c("*CHARACTER LIST", "#1. leaf \x96 shape/ 1. ovate/ 2. \xe9troit/"),
    items = c("*ITEM DESCRIPTIONS", "# Carex \xe9l\xe9gans/ 1,2", "# Poa/ 1,1"),
    specs = FALSE)
  data <- key_page_data(key_page(p))
  Encoding(data) <- "UTF-8"
  expect_match(data, "\"Carex \u00e9l\u00e9gans\"", fixed = TRUE)
  expect_match(data, "\"leaf \u2013 shape\"", fixed = TRUE)
  expect_match(data, "\"\u00e9troit\"", fixed = TRUE)
  expect_true(validUTF8(data))
})

test_that("each character's values text goes once, and comments of attributes beside them", {
  data <- key_page_data(key_page(fixture_parser()))
  # Character 1 of the fixture: 1, 2/3, nothing, 2, 3: four texts, item 3 without one.
  expect_match(data, "\"values\":[{\"texts\":[\"1\",\"2/3\",\"2\",\"3\"],\"width\":1,\"index\":\"AQIAAwQ=\"}",
               fixed = TRUE)
  # The comment of character 2 of item 1, and of 4 (a text character) of item 1.
  expect_match(data, "\"comments\":[1,2,\"approx\",1,4,\"tufted\"]", fixed = TRUE)
  # Character 1's phrases of the descriptions: items 2 and 4 say the same.
  expect_match(data, paste0("\"descriptions\":[{\"texts\":[\"(1) Leaf shape ovate. \",",
                            "\"(1) Leaf shape lanceolate, or linear. \",",
                            "\"(1) Leaf shape lanceolate. \",\"(1) Leaf shape linear. \"],",
                            "\"width\":1,\"index\":\"AQIAAwQ=\"}"),
               fixed = TRUE)
})

# Each taxon's phrases, joined as the page joins them when it is opened.
joined_phrases <- function(columns, items_nb) {
  vapply(seq_len(items_nb), function(i) {
    said <- unlist(lapply(columns, function(column) {
      if (column$numbers[i] > 0L) column$phrases[column$numbers[i]]
    }))
    if (length(said) == 0L) "" else paste0("<p>", paste(said, collapse = ""), "</p>")
  }, "")
}

test_that("the page's phrases, joined, are the descriptions delta_describe writes in HTML", {
  marked <- fixture_parser(
    chars = c("*CHARACTER LIST", "#1. \\i{}culm\\i0{} \x96 habit/ 1. erect/ 2. \xe9tal\xe9/",
              "#2. leaf & sheath length/ mm/", "#3. notes/"),
    items = c("*ITEM DESCRIPTIONS", "# Carex/ 1,1 2,3-5<in <dry> places>",
              "# Poa/ 1,2 3<\"seen\" once.>", "# Bare/ 1,U", "# Juncus/ 2,7"),
    specs_lines = "*CHARACTER TYPES 2,RN 3,TE")
  sets <- list(oaks = oaks(), fixture = fixture_parser(), marked = marked)
  for (name in c("sample", "ponerini", "inapplicable")) {
    files <- tryCatch(data_set_files(name), condition = function(e) NULL)
    if (!is.null(files)) sets[[name]] <- read_delta(files[1], files[2], files[3])
  }
  for (name in names(sets)) {
    p <- sets[[name]]
    columns <- Pellux:::description_phrases(p)
    expect_length(columns, p$char_count())
    expect_identical(joined_phrases(columns, p$item_count()),
                     unname(delta_describe(p, format = "html")), label = name)
    # Each phrase goes once per character.
    for (column in columns) expect_false(anyDuplicated(column$phrases) > 0L, label = name)
  }
  expect_identical(joined_phrases(Pellux:::description_phrases(marked), 4L)[1:2], c(
    paste("<p>(1) <i>Culm</i> \u2013 habit erect. (2) Leaf &amp; sheath length 3\u20135 mm",
          "&lt;in &lt;dry&gt; places&gt;.</p>"),
    "<p>(1) <i>Culm</i> \u2013 habit \u00e9tal\u00e9. (3) Notes &quot;seen&quot; once.</p>"))
  # A style a text leaves open ends with its phrase, where the whole text of
  # delta_describe runs it on.
  open_style <- fixture_parser(
    chars = c("*CHARACTER LIST", "#1. \\i{}culm habit/ 1. erect/ 2. bent/",
              "#2. ligule/ 1. absent/ 2. present/"),
    items = c("*ITEM DESCRIPTIONS", "# Poa/ 1,1 2,2"), specs = FALSE)
  expect_identical(joined_phrases(Pellux:::description_phrases(open_style), 1L),
                   "<p>(1) <i>Culm habit erect. </i>(2) Ligule present.</p>")
  expect_identical(unname(delta_describe(open_style, format = "html")),
                   "<p>(1) <i>Culm habit erect. (2) Ligule present.</i></p>")
})

test_that("the page's data refuse descriptions unlike those the package makes", {
  p <- fixture_parser()
  texts <- Pellux:::key_page_texts(p, "t")
  routine <- get("pellux_key_page_data", envir = asNamespace("Pellux"))
  with_descriptions <- function(change) {
    texts$descriptions <- change(texts$descriptions)
    outcome(.Call(routine, p, texts))$error
  }
  cases <- list(
    list(function(d) d[-1], "The page's texts lack a valid descriptions"),
    list(function(d) NULL, "The page's texts lack a valid descriptions"),
    list(function(d) { d[[2]] <- "x"; d }, "The page's descriptions must be lists"),
    list(function(d) { d[[1]]$numbers <- 1:3; d }, "The page's texts lack a valid numbers"),
    list(function(d) { d[[1]]$numbers[2] <- 9L; d },
         "A number of the page's descriptions names no phrase"),
    list(function(d) { d[[1]]$numbers[2] <- -1L; d },
         "A number of the page's descriptions names no phrase"),
    list(function(d) { d[[1]]$phrases[1] <- NA; d }, "A phrase of the page's descriptions is NA"),
    list(function(d) { d[[1]]$phrases <- 1; d }, "The page's texts lack a valid phrases")
  )
  for (case in cases) expect_identical(with_descriptions(case[[1]]), case[[2]])
  expect_type(.Call(routine, p, texts), "raw")
})

test_that("wrong arguments are refused with a message naming them", {
  p <- oaks()
  file <- tempfile(fileext = ".html")
  cases <- list(
    list(quote(write_delta_key_html("oaks", file)), "p must be a DeltaParser (see read_delta()), not \"oaks\""),
    list(quote(write_delta_key_html(p, NA_character_)), "file must be one file name, not NA_character_"),
    list(quote(write_delta_key_html(p, c("a", "b"))), "file must be one file name, not c(\"a\", \"b\")"),
    list(quote(write_delta_key_html(p, file, title = 3)),
         "title must be one string, or NULL for \"Identification key\", not 3"),
    list(quote(write_delta_key_html(p, file, title = NA_character_)),
         "title must be one string, or NULL for \"Identification key\", not NA_character_")
  )
  for (case in cases) {
    expect_identical(error_message(eval(case[[1]])), case[[2]], label = deparse(case[[1]]))
  }
  expect_false(file.exists(file))
  empty <- fixture_parser(items = "*ITEM DESCRIPTIONS", specs = FALSE)
  expect_identical(error_message(write_delta_key_html(empty, file)), "There is no item to identify")
})

test_that("a parser restored from a saved session is refused", {
  saved <- tempfile(fileext = ".rds")
  saveRDS(oaks(), saved)
  expect_identical(
    error_message(write_delta_key_html(readRDS(saved), tempfile())),
    paste0("This DeltaParser was restored from a saved session and holds no data set; ",
           "read the files again with read_delta()"))
})

test_that("the page's script and style contain nothing that would end their elements", {
  for (name in c("key.js", "key.css")) {
    text <- paste(readLines(system.file("webkey", name, package = "Pellux")), collapse = "\n")
    expect_false(grepl("</script", text, fixed = TRUE), label = name)
    expect_false(grepl("</style", text, fixed = TRUE), label = name)
    expect_false(grepl("<!--", text, fixed = TRUE), label = name)
  }
})
