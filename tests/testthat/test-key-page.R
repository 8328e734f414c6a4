# write_delta_key_html: one self-contained page, whose embedded data cannot
# break out of their script elements, the directive files and images it
# takes, and the errors of its arguments. What the page answers is tested in
# a browser (tests/browser).

oaks <- function() read_delta(system.file("extdata", "quercus", package = "Pellux"))

key_page <- function(p, ...) {
  file <- tempfile(fileext = ".html")
  write_delta_key_html(p, file, ...)
  rawToChar(readBin(file, "raw", file.size(file)))
}

# The text of one of the page's script elements.
script_text <- function(html, id) {
  start <- regexpr(sprintf("<script type=\"[a-z/]+\" id=\"%s\">", id), html)
  rest <- substring(html, start + attr(start, "match.length"))
  text <- substring(rest, 1L, regexpr("</script>", rest, fixed = TRUE) - 1L)
  Encoding(text) <- "UTF-8"
  text
}

# The page's data, and its lines read when needed, as the page reads them.
page_data <- function(html) {
  skip_if_not_installed("jsonlite")
  lines <- strsplit(script_text(html, "key-lazy"), "\n", fixed = TRUE)[[1L]]
  # A deflated block of descriptions stays its base64 text.
  read_line <- function(line) {
    if (grepl("^[[0-9]", line)) jsonlite::fromJSON(line, simplifyVector = FALSE) else line
  }
  list(data = jsonlite::fromJSON(script_text(html, "key-data"), simplifyVector = FALSE),
       lazy = lapply(lines, read_line))
}

# The descriptions of the page, one per item, as the page reads its blocks.
page_descriptions <- function(parts) {
  blocks <- parts$lazy[seq(parts$data$lazy$descriptions + 1L, length(parts$lazy))]
  unlist(lapply(blocks, function(block) {
    if (is.character(block)) {
      block <- jsonlite::fromJSON(rawToChar(memDecompress(jsonlite::base64_dec(block), "gzip")),
                                  simplifyVector = FALSE)
    }
    unlist(block)
  }))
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
  # Three script elements: the data read at once, the data read when needed,
  # the page's script; only the page's own script and style may run.
  expect_identical(lengths(regmatches(page, gregexpr("<script", page, fixed = TRUE))), 3L)
  nonce <- regmatches(page, regexpr("script-src 'nonce-[0-9a-f]{32}'", page))
  expect_length(nonce, 1L)
  nonce <- sub(".*nonce-([0-9a-f]+).*", "\\1", nonce)
  expect_match(page, sprintf("<script nonce=\"%s\">", nonce), fixed = TRUE)
  expect_match(page, sprintf("<style nonce=\"%s\">", nonce), fixed = TRUE)
  expect_match(page, "default-src 'none'", fixed = TRUE)
  expect_false(grepl(nonce, key_page(oaks()), fixed = TRUE), label = "a fresh nonce each page")
  expect_match(page, "<title>Identification key</title>", fixed = TRUE)
  parts <- page_data(page)
  expect_identical(unlist(parts$data$items$names)[1:2],
                   c("Quercus robur L.", "Quercus petraea (Matt.) Liebl."))
  expect_identical(parts$data$matrix$items, 12L)
  # A line of ranges per character, and the twelve descriptions in one block.
  expect_length(parts$lazy, 25L + 1L)
})

test_that("texts of the data set cannot end the script elements or add markup", {
  hostile <- "</script><script>alert(1)</script><!--"
  p <- fixture_parser(
    chars = c("*CHARACTER LIST", sprintf("#1. shape %s/ 1. round %s/ 2. flat/", hostile, hostile),
              "#2. length/ mm/"),
    items = c("*ITEM DESCRIPTIONS", sprintf("# Carex %s/ 1<%s>,1 2,3", hostile, "a & b"),
              "# Poa/ 1,2 2,4"),
    specs_lines = "*CHARACTER TYPES 2,RN")
  html <- key_page(p, title = "Sedges & <grasses>")
  # The script elements end where the page ends them, and nowhere else.
  expect_identical(lengths(regmatches(html, gregexpr("</script", html, fixed = TRUE))), 3L)
  for (id in c("key-data", "key-lazy")) {
    expect_false(grepl("[<>]", script_text(html, id)), label = id)
  }
  expect_match(html, "<title>Sedges &amp; &lt;grasses&gt;</title>", fixed = TRUE)
  parts <- page_data(html)
  expect_identical(parts$data$title, "Sedges & <grasses>")
  expect_identical(parts$data$characters[[1]]$label, paste(
    "shape <span class=\"comment\">&lt;/script&gt;</span>",
    "<span class=\"comment\">&lt;script&gt;alert(1)&lt;/script&gt;</span>",
    "<span class=\"comment\">&lt;!--&gt;</span>"))
  expect_match(page_descriptions(parts)[1], "&lt;a &amp; b&gt; round", fixed = TRUE)
})

test_that("texts reach the page as UTF-8, Windows-1252 bytes included", {
  p <- fixture_parser(
    chars = c("*CHARACTER LIST", "#1. leaf \x96 shape/ 1. ovate/ 2. \xe9troit/"),
    items = c("*ITEM DESCRIPTIONS", "# Carex \xe9l\xe9gans/ 1,2", "# Poa/ 1,1"),
    specs = FALSE)
  parts <- page_data(key_page(p))
  expect_identical(parts$data$items$names[[1]], "Carex \u00e9l\u00e9gans")
  expect_identical(parts$data$characters[[1]]$label, "leaf \u2013 shape")
  expect_identical(parts$data$characters[[1]]$states[[2]], "\u00e9troit")
  # A byte that Windows-1252 does not define is shown as its code, with a warning.
  odd <- fixture_parser(chars = c("*CHARACTER LIST", "#1. odd \x81 leaf/ 1. a/ 2. b/"),
                        items = c("*ITEM DESCRIPTIONS", "# Poa/ 1,1"), specs = FALSE)
  expect_warning(page <- key_page(odd), class = "pellux_encoding_warning")
  expect_identical(page_data(page)$data$characters[[1]]$label, "odd &lt;81&gt; leaf")
})

test_that("the page's descriptions are those delta_describe writes in HTML, blocks deflated", {
  marked <- fixture_parser(
    chars = c("*CHARACTER LIST", "#1. \\i{}culm\\i0{} \x96 habit/ 1. erect/ 2. \xe9tal\xe9/",
              "#2. leaf & sheath length/ mm/", "#3. notes/"),
    items = c("*ITEM DESCRIPTIONS", "# Carex/ 1,1 2,3-5<in <dry> places>",
              "# Poa/ 1,2 3<\"seen\" once.>", "# Bare/ 1,U", "# Juncus/ 2,7"),
    specs_lines = "*CHARACTER TYPES 2,RN 3,TE")
  # The oaks 25 times over: blocks long enough to be deflated.
  quercus <- function(name) {
    readLines(system.file("extdata", "quercus", name, package = "Pellux"))
  }
  items <- quercus("items")
  many <- fixture_parser(
    chars = quercus("chars"),
    items = c("*ITEM DESCRIPTIONS", rep(items[seq(grep("^#", items)[1], length(items))], 25)),
    specs_lines = sub("^\\*MAXIMUM NUMBER OF ITEMS .*", "*MAXIMUM NUMBER OF ITEMS 300",
                      quercus("specs")))
  sets <- list(oaks = oaks(), fixture = fixture_parser(), marked = marked, many = many)
  for (name in c("sample", "ponerini", "inapplicable")) {
    files <- tryCatch(data_set_files(name), condition = function(e) NULL)
    if (!is.null(files)) sets[[name]] <- read_delta(files[1], files[2], files[3])
  }
  for (name in names(sets)) {
    parts <- page_data(key_page(sets[[name]]))
    expect_identical(page_descriptions(parts),
                     unname(delta_describe(sets[[name]], format = "html")), label = name)
  }
  blocks <- page_data(key_page(many))$lazy[-seq_len(25L)]
  expect_identical(vapply(blocks, is.character, TRUE), c(TRUE, FALSE),
                   label = "a block of 256 taxa deflated, the last, of 44, as it is")
  expect_identical(page_descriptions(page_data(key_page(marked)))[1:2], c(
    paste("<p>(1) <i>Culm</i> \u2013 habit erect. (2) Leaf &amp; sheath length 3\u20135 mm",
          "&lt;in &lt;dry&gt; places&gt;.</p>"),
    "<p>(1) <i>Culm</i> \u2013 habit \u00e9tal\u00e9. (3) Notes &quot;seen&quot; once.</p>"))
  # With directive files, the descriptions take the first one's layout, as
  # delta_describe(directives) does.
  folder <- tempfile("layout-")
  dir.create(folder)
  layout <- file.path(folder, "toint")
  writeLines(c("*OMIT CHARACTER NUMBERS", "*LINK CHARACTERS 1-2"), layout)
  expect_identical(page_descriptions(page_data(key_page(marked, directives = layout))),
                   unname(delta_describe(marked, format = "html", directives = layout)))
})

test_that("the oaks' directive files give the page its title, notes, reliabilities and keywords", {
  parts <- page_data(key_page(oaks(), directives = c("toint", "intkey.ink")))
  data <- parts$data
  expect_identical(data$title, "Oaks of Europe and North America")
  expect_match(data$characters[[12]]$note, "^A toothed margin has small, regular teeth; .* bristles \\(character 15\\)\\.$")
  expect_identical(data$characters[[8]]$note, paste(
    "Measure a <i>fully grown</i> leaf from the middle of a shoot, without its petiole:",
    "the leaves of vigorous shoots are larger."))
  expect_identical(data$characters[[21]]$note, data$characters[[20]]$note)
  reliabilities <- vapply(data$characters, function(c) c$reliability, 0)
  expect_identical(reliabilities[c(1, 2, 12, 25)], c(0, 5, 8, 0))
  expect_identical(vapply(data$groups$characters, function(g) g$name, ""),
                   c("tree", "leaves", "acorns"))
  expect_identical(unlist(data$groups$taxa[[2]]$members), c(7L, 8L, 11L, 12L))
  # The directives' own title gives way to the one given.
  expect_identical(page_data(key_page(oaks(), title = "Mine", directives = "toint"))$data$title,
                   "Mine")
})

test_that("directive files that cannot be read, or leave something unread, say so", {
  p <- oaks()
  folder <- tempfile("directives-")
  dir.create(folder)
  bad <- file.path(folder, "bad.ink")
  writeLines(c("*SHOW x", "*SET MATCH OVERLAP fuzzy"), bad)
  e <- tryCatch(write_delta_key_html(p, tempfile(), directives = bad), error = identity)
  expect_s3_class(e, "pellux_read_error")
  expect_identical(conditionMessage(e), sprintf(paste(
    "Error parsing %s, line 2, *SET MATCH: \"fuzzy\" is not a match setting: OVERLAP, SUBSET or",
    "EXACT, UNKNOWNS, INAPPLICABLES"), normalizePath(bad)))
  expect_identical(e$file, normalizePath(bad))
  missing <- tryCatch(write_delta_key_html(p, tempfile(), directives = "nothing-here"),
                      error = identity)
  expect_s3_class(missing, "pellux_read_error")
  expect_identical(conditionMessage(missing), sprintf(
    "Cannot read the directives file %s: there is no such file",
    file.path(attr(p, "delta_folder"), "nothing-here")))
  partial <- file.path(folder, "partial")
  writeLines(c("*INPUT FILE ofonts", "*CHARACTER RELIABILITIES 2,7"), partial)
  expect_warning(write_delta_key_html(p, tempfile(), directives = partial),
                 "Some directives were left unread:", fixed = TRUE)
})

# A PNG image's first bytes, enough for the page to take the file for one.
png_bytes <- function() {
  as.raw(c(0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52))
}

test_that("images are embedded from the data set's folders, and a missing one named in a warning", {
  folder <- tempfile("oaks-")
  dir.create(file.path(folder, "images"), recursive = TRUE)
  invisible(file.copy(list.files(system.file("extdata", "quercus", package = "Pellux"),
                                 full.names = TRUE), folder))
  writeBin(png_bytes(), file.path(folder, "images", "margin.png"))
  writeLines("not an image", file.path(folder, "notes.png"))
  writeLines(c("*CHARACTER IMAGES", "#12. margin.png <@subject Margins> notes.png",
               "#19. cups.gif <@subject Cups>", "#20. margin.png"), file.path(folder, "cimages"))
  p <- read_delta(folder)
  w <- NULL
  page <- withCallingHandlers(key_page(p, directives = "cimages"), warning = function(x) {
    w <<- x
    invokeRestart("muffleWarning")
  })
  expect_s3_class(w, "pellux_image_warning")
  expect_identical(conditionMessage(w), sprintf(paste(
    "Some images are shown as their captions, their files not found in %s, %s: cups.gif;",
    "and not a PNG, GIF, JPEG, BMP or WebP image: notes.png"),
    normalizePath(folder), normalizePath(file.path(folder, "images"))))
  expect_identical(w$files, c("cups.gif", "notes.png"))
  data <- page_data(page)$data
  files <- vapply(data$files, function(f) f$name, "")
  expect_identical(files, c("margin.png", "notes.png", "cups.gif"))
  expect_match(data$files[[1]]$src, "^data:image/png;base64,iVBORw0KGgo")
  expect_identical(vapply(data$files[2:3], function(f) f$src, ""), c("", ""))
  expect_identical(data$characters[[20]]$images[[1]]$file, 0L)
  # Images looked for in the folder given alone.
  elsewhere <- tempfile("images-")
  dir.create(elsewhere)
  writeBin(png_bytes(), file.path(elsewhere, "cups.gif"))
  expect_warning(page <- key_page(p, directives = "cimages", images = elsewhere),
                 class = "pellux_image_warning")
  data <- page_data(page)$data
  expect_match(data$files[[3]]$src, "^data:image/png;base64,")
  expect_identical(data$files[[1]]$src, "")
})

test_that("wrong arguments are refused with a message naming them", {
  p <- oaks()
  file <- tempfile(fileext = ".html")
  cases <- list(
    list(quote(write_delta_key_html("oaks", file)), "p must be a DeltaParser (see read_delta()), not \"oaks\""),
    list(quote(write_delta_key_html(p, NA_character_)), "file must be one file name, not NA_character_"),
    list(quote(write_delta_key_html(p, c("a", "b"))), "file must be one file name, not c(\"a\", \"b\")"),
    list(quote(write_delta_key_html(p, file, title = 3)),
         "title must be one string, or NULL for the directives' HEADING, not 3"),
    list(quote(write_delta_key_html(p, file, title = NA_character_)),
         "title must be one string, or NULL for the directives' HEADING, not NA_character_"),
    list(quote(write_delta_key_html(p, file, directives = NA_character_)),
         "directives must be NULL or the names of directive files, such as \"toint\", not NA_character_"),
    list(quote(write_delta_key_html(p, file, directives = 1)),
         "directives must be NULL or the names of directive files, such as \"toint\", not 1"),
    list(quote(write_delta_key_html(p, file, images = "no/such/folder")),
         "images must be NULL or the paths of folders that hold the images, not \"no/such/folder\"")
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
