# The conditions the package signals: every error of class pellux_error and
# of one kind, every warning of class pellux_warning, each with its fields.

# The condition that expr signals first (an error, else a warning), or NULL.
condition_of <- function(expr) {
  tryCatch({
    force(expr)
    NULL
  }, error = identity, warning = identity)
}

test_that("every kind of condition has its classes, its fields and its message", {
  p <- fixture_parser()
  no_folder <- file.path(tempfile("pellux-"), "x.nex")
  folder <- tempfile("pellux-")
  dir.create(folder)
  specs_keyed <- write_delta_file(c("*CHARACTER TYPES 2,RN", "*KEY STATES 9,1"))
  keyed <- new(DeltaParser, write_delta_file(fixture_chars), write_delta_file(fixture_items),
               specs_keyed)
  undefined <- tempfile()
  writeBin(c(charToRaw("*CHARACTER LIST\n#1. leaf "), as.raw(0x81), charToRaw("/ 1. a/ 2. b/\n")),
           undefined)
  odd_bytes <- new(DeltaParser, undefined, write_delta_file(c("*ITEM DESCRIPTIONS", "# A/ 1,1")))
  images <- write_delta_file(c("*CHARACTER IMAGES", "#1. leaf.png"))
  cases <- list(
    "a parser that is none" = list(
      quote(delta_items("oaks")), "pellux_argument_error", "argument", "p",
      "p must be a DeltaParser (see read_delta()), not \"oaks\""),
    "a parser restored from a saved session" = list(
      quote(delta_items(unserialize(serialize(p, NULL)))), "pellux_argument_error", "argument", "p",
      "This DeltaParser was restored from a saved session and holds no data set; read the files again with read_delta()"),
    "a flag" = list(
      quote(delta_matrix(p, implicit = NA)), "pellux_argument_error", "argument", "implicit",
      "implicit must be TRUE or FALSE, not NA"),
    "a number out of range" = list(
      quote(delta_describe(p, items = 9)), "pellux_argument_error", "argument", "items",
      "Item number out of range in items: 9 (the data set has 5 items)"),
    "an observation" = list(
      quote(delta_identify(p, list("99" = 1))), "pellux_argument_error", "argument", "observed",
      "In observed, \"99\" = 1: there is no character 99; the data set has characters 1 to 6"),
    "key states given" = list(
      quote(delta_best(p, key_states = "9,1")), "pellux_argument_error", "argument", "key_states",
      "key_states: Key states: character number 9 out of range (the data set has 6 characters)"),
    "an encoding" = list(
      quote(read_delta("chars", "items", encoding = "no-such-encoding")), "pellux_argument_error",
      "argument", "encoding",
      "encoding must be \"auto\" or an encoding that iconvlist() names, not \"no-such-encoding\""),
    "a missing file" = list(
      quote(read_delta(no_folder, no_folder)), "pellux_read_error", "file", c(no_folder, no_folder),
      sprintf("DELTA files not found: '%s', '%s'\nIn the characters file: %s\nIn the items file: %s",
              no_folder, no_folder, no_folder, no_folder)),
    "a folder that does not exist" = list(
      quote(write_delta_nexus(p, no_folder)), "pellux_write_error", "file", no_folder,
      sprintf("Cannot write the file %s: there is no folder %s", no_folder, dirname(no_folder))),
    "a folder for a file" = list(
      quote(delta_describe(p, file = folder)), "pellux_write_error", "file", folder,
      sprintf("Cannot write the file %s: it is a folder", folder)),
    "nothing to work on" = list(
      quote(delta_plot(p, items = integer(0))), "pellux_data_error", "file", NA_character_,
      "There is nothing to plot: the data set has no items or no characters"),
    "key states of the specifications file" = list(
      quote(delta_key(keyed)), "pellux_data_error", "file", specs_keyed,
      sprintf("Error parsing %s : Key states: character number 9 out of range (the data set has 6 characters)",
              specs_keyed)),
    "bytes the encoding does not define" = list(
      quote(delta_characters(odd_bytes)), "pellux_encoding_warning", "encoding", "Windows-1252",
      "Some texts hold bytes that are not Windows-1252; they are shown as <xx>"),
    "images that the page shows as their captions" = list(
      quote(write_delta_key_html(p, tempfile(), directives = images, images = tempdir())),
      "pellux_image_warning", "files", "leaf.png",
      sprintf("Some images are shown as their captions, their files not found in %s: leaf.png",
              normalizePath(tempdir()))),
    "characters asked for and left out" = list(
      quote(write_delta_nexus(p, tempfile(), characters = c(2, 1))), "pellux_left_out_warning",
      "characters", 2L,
      "Numeric character 2 left out: it has no key states (give them with key_states or a *KEY STATES directive)")
  )
  for (name in names(cases)) {
    case <- cases[[name]]
    found <- condition_of(eval(case[[1]]))
    type <- if (endsWith(case[[2]], "_warning")) "warning" else "error"
    expect_identical(class(found), c(case[[2]], paste0("pellux_", type), type, "condition"),
                     label = name)
    expect_identical(found[[case[[3]]]], case[[4]], label = name)
    expect_identical(conditionMessage(found), case[[5]], label = name)
    expect_null(conditionCall(found), label = name)
  }
})

test_that("a read error is caught by the class every error of the package has", {
  items <- write_delta_file(c("*ITEM DESCRIPTIONS", "# A/ 1,1"))
  found <- tryCatch(read_delta(items, items), pellux_error = identity)
  expect_s3_class(found, "pellux_read_error")
  expect_identical(found$which, "characters")
  expect_identical(found$line, 2L)
})

test_that("an error of the compiled code keeps its message and takes the package's class", {
  run_core <- get("run_core", envir = asNamespace("Pellux"))
  rich_text <- get("pellux_rich_text", envir = asNamespace("Pellux"))
  refused <- condition_of(run_core(.Call(rich_text, "x", "latex")))
  expect_s3_class(refused, "pellux_argument_error")
  expect_identical(conditionMessage(refused),
                   "format must be \"text\", \"markdown\", \"html\", \"plain\" or \"label\"")
  expect_identical(refused$argument, NA_character_)
  # An error of R's own passes as it is.
  own <- condition_of(run_core(.Call(rich_text, "x")))
  expect_false(inherits(own, "pellux_error"))
  expect_identical(conditionMessage(own), conditionMessage(condition_of(.Call(rich_text, "x"))))
})

test_that("as_phyDat without phangorn says which package to install", {
  skip_on_os("windows")  # links to the packages
  # A library of every package but phangorn, as links to the installed ones.
  library <- tempfile("pellux-library-")
  dir.create(library)
  installed <- utils::installed.packages()
  installed <- installed[!duplicated(installed[, "Package"]) & installed[, "Package"] != "phangorn", ]
  file.symlink(file.path(installed[, "LibPath"], installed[, "Package"]),
               file.path(library, installed[, "Package"]))
  script <- tempfile(fileext = ".R")
  writeLines(c(
    "dir <- system.file('extdata', 'quercus', package = 'Pellux')",
    "p <- Pellux::read_delta(file.path(dir, 'chars'), file.path(dir, 'items'))",
    "e <- tryCatch(Pellux::as_phyDat(p), error = identity)",
    "cat(class(e)[1:2], e$package, conditionMessage(e), sep = '\\n')"
  ), script)
  out <- system2(file.path(R.home("bin"), "Rscript"), c("--vanilla", script), stdout = TRUE,
                 env = c(paste0("R_LIBS=", library), paste0("R_LIBS_SITE=", library)))
  expect_identical(out, c("pellux_package_error", "pellux_error", "phangorn",
                          "as_phyDat() makes objects of the package phangorn, which is not installed: install.packages(\"phangorn\") (on Debian: apt-get install r-cran-phangorn)"))
})
