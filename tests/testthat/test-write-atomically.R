# Files are written whole or not at all, by every writer of the package.

oaks_writers <- list(
  "describe" = function(p, file) delta_describe(p, items = 1:2, file = file),
  "NEXUS" = function(p, file) write_delta_nexus(p, file),
  "TNT" = function(p, file) write_delta_tnt(p, file),
  "identification page" = function(p, file) write_delta_key_html(p, file)
)

test_that("a writer returns the path invisibly, prints nothing and leaves no temporary file", {
  p <- oaks()
  for (name in names(oaks_writers)) {
    folder <- tempfile("pellux-")
    dir.create(folder)
    file <- file.path(folder, "out")
    writeLines("the file before", file)
    Sys.chmod(file, "640")
    expect_silent(written <- withVisible(oaks_writers[[name]](p, file)))
    expect_false(written$visible, label = name)
    expect_identical(as.character(written$value), file, label = name)
    expect_identical(list.files(folder, all.files = TRUE, no.. = TRUE), "out", label = name)
    expect_false(identical(readLines(file, n = 1L), "the file before"), label = name)
    expect_identical(format(file.mode(file)), "640", label = name)
  }
})

test_that("a write that fails leaves the file there as it was", {
  write_file_whole <- get("write_file_whole", envir = asNamespace("Pellux"))
  folder <- tempfile("pellux-")
  dir.create(folder)
  file <- file.path(folder, "page.html")
  writeLines("the file before", file)
  # Half a page written, then a piece the writer cannot take.
  expect_error(write_file_whole(file, list(charToRaw("half a page"), 42)),
               "pieces must be raw or character vectors", fixed = TRUE)
  expect_identical(readLines(file), "the file before")
  expect_identical(list.files(folder, all.files = TRUE, no.. = TRUE), "page.html")
})

test_that("a symbolic link is written through", {
  skip_on_os("windows")
  folder <- tempfile("pellux-")
  dir.create(folder)
  target <- file.path(folder, "target.nex")
  link <- file.path(folder, "link.nex")
  writeLines("old", target)
  file.symlink(target, link)
  write_delta_nexus(oaks(), link, characters = 12)
  expect_true(nzchar(Sys.readlink(link)))
  expect_identical(readLines(target, n = 1L), "#NEXUS")
})
