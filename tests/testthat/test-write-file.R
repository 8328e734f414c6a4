# Every writer writes its file whole or not at all: a failure raises an
# error of class "pellux_write_error" naming the file and the cause, leaves
# the old file as it was and no temporary file beside it.

oaks_files <- function() {
  file.path(system.file("extdata", "quercus", package = "Pellux"), c("chars", "items", "specs"))
}

# Each writer of the package, called on the oaks and a file name.
writers <- list(
  nexus = function(p, file) suppressWarnings(write_delta_nexus(p, file)),
  tnt = function(p, file) write_delta_tnt(p, file),
  describe = function(p, file) delta_describe(p, file = file),
  describe_rtf = function(p, file) delta_describe(p, format = "rtf", file = file),
  key_html = function(p, file) write_delta_key_html(p, file),
  sdd = function(p, file) suppressWarnings(write_delta_sdd(p, file, overwrite = TRUE))
)

# Each writer of several files, called on the oaks and a folder.
folder_writers <- list(
  delta = function(p, dir) write_delta(p, dir, overwrite = TRUE),
  delta_tables = function(p, dir) {
    tables <- list(characters = delta_characters(p), states = delta_states(p),
                   matrix = delta_matrix(p))
    write_delta(tables, dir, overwrite = TRUE)
  },
  describe_pages = function(p, dir) delta_describe(p, format = "html", file = dir)
)

# What each of writers (named functions of a parser and a path) raises when
# called on the oaks in a child R process whose files may hold 1 KB (each
# writer's file is larger), with SIGXFSZ ignored so that the write fails as
# on a full disk: one line per writer, "name|class|message|".
under_file_size_limit <- function(writers, targets) {
  files <- oaks_files()
  script <- tempfile(fileext = ".R")
  writeLines(c(
    "library(Pellux)",
    sprintf("p <- read_delta('%s', '%s', '%s')", files[1], files[2], files[3]),
    sprintf("writers <- %s", paste(deparse(writers), collapse = "\n")),
    sprintf("targets <- c(%s)", paste0("'", targets, "'", collapse = ", ")),
    "for (k in seq_along(writers)) {",
    "  e <- tryCatch({ writers[[k]](p, targets[k]); NULL }, error = identity)",
    "  cat(names(writers)[k], class(e)[1], conditionMessage(e), '\\n', sep = '|')",
    "}"
  ), script)
  system2(Sys.which("bash"),
          c("-c", shQuote(sprintf("ulimit -f 1; trap '' XFSZ; exec '%s' --vanilla '%s'",
                                  file.path(R.home("bin"), "Rscript"), script))),
          stdout = TRUE, stderr = FALSE,
          env = paste0("R_LIBS=", paste(.libPaths(), collapse = .Platform$path.sep)))
}

test_that("a file in a folder that does not exist raises an error naming it", {
  files <- oaks_files()
  p <- read_delta(files[1], files[2], files[3])
  for (name in names(writers)) {
    target <- file.path(tempfile(), "out")
    error <- tryCatch(writers[[name]](p, target), error = identity)
    expect_s3_class(error, "pellux_write_error")
    expect_identical(conditionMessage(error),
                     sprintf("Cannot write the file %s: there is no folder %s", target,
                             dirname(target)), label = name)
    expect_identical(error$file, target)
  }
})

test_that("a write beyond the file size limit keeps the old file and removes the temporary one", {
  skip_on_os("windows")
  bash <- Sys.which("bash")
  skip_if(!nzchar(bash), "no bash")
  folder <- tempfile()
  dir.create(folder)
  targets <- file.path(folder, names(writers))
  for (target in targets) writeLines("old", target)
  output <- under_file_size_limit(writers, targets)
  for (k in seq_along(writers)) {
    expect_identical(output[k],
                     sprintf("%s|pellux_write_error|Cannot write the file %s: File too large|",
                             names(writers)[k], targets[k]))
  }
  expect_identical(sort(list.files(folder, all.files = TRUE, no.. = TRUE)), sort(names(writers)))
  for (target in targets) expect_identical(readLines(target), "old")
})

test_that("writers of several files beyond the file size limit leave the folder as it was", {
  skip_on_os("windows")
  bash <- Sys.which("bash")
  skip_if(!nzchar(bash), "no bash")
  folders <- file.path(tempfile(), names(folder_writers))
  old <- c("chars", "items", "specs", "Quercus_robur_L.html")
  for (folder in folders) {
    dir.create(folder, recursive = TRUE)
    for (name in old) writeLines("old", file.path(folder, name))
  }
  output <- under_file_size_limit(folder_writers, folders)
  expect_identical(sub("^([^|]*\\|[^|]*\\|).*(File too large\\|)$", "\\1\\2", output),
                   sprintf("%s|pellux_write_error|File too large|", names(folder_writers)))
  for (folder in folders) {
    # Pages written before the failure are whole; no temporary file is left.
    left <- list.files(folder, all.files = TRUE, no.. = TRUE)
    expect_true(all(old %in% left), label = folder)
    expect_false(any(grepl("^\\.|tmp|~", left)), label = folder)
    for (name in old[1:3]) expect_identical(readLines(file.path(folder, name)), "old")
  }
})
