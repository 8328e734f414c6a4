# write_delta_sdd and read_sdd: SDD 1.1 documents valid against the schema,
# read back to the same coded matrix; SDD from elsewhere read with what DELTA
# cannot hold told.

sdd_reference <- function() {
  dir <- shared_data_dir()
  if (is.null(dir)) skip("the shared reference files are absent")
  reference <- file.path(dirname(dir), "reference", "sdd-1.1")
  if (!file.exists(file.path(reference, "SDD.xsd"))) skip("the SDD schema is absent")
  reference
}

# xmllint's verdict on a file against the SDD schema (libxml2-utils).
schema_verdict <- function(file) {
  xmllint <- Sys.which("xmllint")
  if (!nzchar(xmllint)) skip("xmllint (libxml2-utils) is absent")
  out <- suppressWarnings(system2(xmllint, c("--noout", "--schema",
                                             shQuote(file.path(sdd_reference(), "SDD.xsd")),
                                             shQuote(file)), stdout = TRUE, stderr = TRUE))
  out[length(out)]
}

# The cells of a data set as the coded matrix reads them, by character: the
# states each item may show, its unknown and inapplicable items, its ranges.
coding <- function(p) {
  n <- p$char_count()
  list(states = .Call(Pellux:::pellux_state_sets, p, seq_len(n)),
       ranges = .Call(Pellux:::pellux_continuous_rows, p, which(vapply(seq_len(n), function(c)
         p$char_type_name(c) %in% c("integer_numeric", "real_numeric"), TRUE))),
       types = delta_characters(p)$type)
}

test_that("written SDD is valid against the schema and reads back to the same coded matrix", {
  sets <- c(list(oaks = oaks(), fixture = fixture_parser()), real_data_parsers())
  for (name in names(sets)) {
    file <- tempfile(fileext = ".sdd.xml")
    # The sample joins values by both '&' and '/' once: told in a warning tested below.
    expect_identical(suppressWarnings(write_delta_sdd(sets[[name]], file)), file)
    expect_identical(schema_verdict(file), paste(file, "validates"), label = name)
    q <- read_sdd(file)
    expect_identical(coding(q), coding(sets[[name]]), label = name)
    expect_identical(delta_dependencies(q), delta_dependencies(sets[[name]]), label = name)
    expect_identical(delta_items(q)$plain_name, delta_items(sets[[name]])$plain_name, label = name)
  }
})

test_that("the document says what DELTA says, element by element", {
  p <- oaks()
  file <- tempfile(fileext = ".sdd.xml")
  write_delta_sdd(p, file, title = "Oaks & acorns")
  lines <- readLines(file, encoding = "UTF-8")
  expected <- c(
    "<Dataset xml:lang=\"en\">",
    "<Representation><Label>Oaks &amp; acorns</Label></Representation>",
    "<CategoricalCharacter id=\"c2\"><Representation><Label>habit</Label></Representation>",
    "<StateDefinition id=\"c2s1\"><Representation><Label>tree &lt;with a single trunk&gt;</Label></Representation></StateDefinition>",
    "<Assumptions><MeasurementScale>Ordinal</MeasurementScale></Assumptions>",
    "<MeasurementUnit><Label role=\"Abbrev\">m</Label></MeasurementUnit>",
    "<Node id=\"n1\"><DependencyRules><InapplicableIf><State ref=\"c4s1\"/><State ref=\"c4s2\"/><State ref=\"c4s3\"/></InapplicableIf></DependencyRules></Node>",
    "<CharNode><Parent ref=\"n1\"/><Character ref=\"c5\"/></CharNode>",
    "<Quantitative ref=\"c3\"><Measure type=\"Min\" value=\"15\"/><Measure type=\"UMethLower\" value=\"25\"/><Measure type=\"UMethUpper\" value=\"35\"/><Measure type=\"Max\" value=\"45\"/></Quantitative>",
    "<Quantitative ref=\"c5\"><Status code=\"NotApplicable\"/></Quantitative>",
    "<Categorical ref=\"c6\"><State ref=\"c6s1\"/><State ref=\"c6s2\"><Note>young trees</Note></State></Categorical>",
    "<TextChar ref=\"c25\"><Content>Europe to the Caucasus</Content></TextChar>"
  )
  for (line in expected) expect_true(line %in% lines, label = line)
})

test_that("values that SDD cannot hold as DELTA writes them are told in one warning", {
  p <- fixture_parser(items = c("# A/ 1,1&2/3 2,V", "# B/ 2,3"))
  expect_warning(write_delta_sdd(p, tempfile()),
                 paste("SDD holds some of the data set otherwise than the DELTA files:",
                       "- 1 attributes join their values by both '&' and '/': SDD holds one of the two for a character, and they are written as alternatives (OrSet)",
                       "- 1 attributes of numeric characters give 'V', which SDD cannot hold: they are written as unknown (DataUnavailable)",
                       sep = "\n"), fixed = TRUE)
})

test_that("the schema's examples are read, with what DELTA cannot hold told in one warning", {
  examples <- file.path(sdd_reference(), "examples")
  expect_warning(p <- read_sdd(file.path(examples, "SDD-Test-Simple.sdd11.xml")),
                 paste("- 1 measures of type N, which DELTA values do not hold",
                       "- 1 measures of type SD, which DELTA values do not hold", sep = "\n"),
                 fixed = TRUE)
  expect_identical(delta_characters(p)$type,
                   c("unordered_multistate", "unordered_multistate", "real_numeric", "text"))
  expect_identical(delta_characters(p)$unit[3], "mm")
  expect_identical(unname(delta_matrix(p)[1, ]),
                   c("2", "1/2", "2.3-5.1-7.9", "Free form text"))
  expect_warning(reptiles <- read_sdd(file.path(examples, "SDD_reptiles.xml")),
                 "- NaturalLanguageDescriptions: 24 NaturalLanguageDescription elements, which DELTA files do not hold",
                 fixed = TRUE)
  expect_identical(dim(reptiles), c(24L, 20L))
})

test_that("a file that is no SDD, a missing one and a folder that holds files raise errors naming them", {
  not_xml <- tempfile()
  writeLines("#1. a DELTA file/", not_xml)
  not_sdd <- tempfile()
  writeLines("<html><body/></html>", not_sdd)
  missing <- tempfile()
  cases <- list(
    list(file = not_xml, class = "pellux_read_error",
         message = sprintf("Cannot read %s as SDD: line 1: ", not_xml)),
    list(file = not_sdd, class = "pellux_read_error",
         message = sprintf("Cannot read %s as SDD: it holds no Datasets element with a Dataset", not_sdd)),
    list(file = missing, class = "pellux_read_error",
         message = sprintf("SDD file not found: '%s'", missing))
  )
  for (case in cases) {
    error <- tryCatch(read_sdd(case$file), error = identity)
    expect_s3_class(error, case$class)
    expect_identical(substr(conditionMessage(error), 1L, nchar(case$message)), case$message)
  }
  file <- tempfile(fileext = ".sdd.xml")
  write_delta_sdd(oaks(), file)
  error <- tryCatch(write_delta_sdd(oaks(), file), error = identity)
  expect_s3_class(error, "pellux_write_error")
  expect_identical(conditionMessage(error),
                   sprintf("The file %s exists already: overwrite = TRUE replaces it", file))
  expect_silent(write_delta_sdd(oaks(), file, overwrite = TRUE))
  dir <- tempfile()
  read_sdd(file, dir)
  expect_s3_class(tryCatch(read_sdd(file, dir), error = identity), "pellux_write_error")
  expect_true(methods::is(read_sdd(file, dir, overwrite = TRUE), "Rcpp_DeltaParser"))
})

test_that("the folder's images are SDD media of their characters, states and taxa, and come back", {
  dir <- shared_data_dir()
  if (is.null(dir)) skip("the shared DELTA data sets are absent")
  p <- suppressWarnings(read_delta(file.path(dir, "sample")))
  # Image, character and item of each image of a directive file.
  images_of <- function(x, file, by) {
    a <- suppressWarnings(delta_directives(x, file))
    a <- a$arguments[[which(a$name == if (by == "character") "CHARACTER IMAGES" else "TAXON IMAGES")]]
    a[order(a[[by]], a$file), c(by, "file")]
  }
  cases <- list(
    folder = list(directives = NULL, media = 15L, cimages = TRUE, timages = TRUE),
    characters_only = list(directives = "cimages", media = 5L, cimages = TRUE, timages = FALSE),
    none = list(directives = character(0), media = 0L, cimages = FALSE, timages = FALSE)
  )
  for (name in names(cases)) {
    case <- cases[[name]]
    file <- tempfile(fileext = ".sdd.xml")
    suppressWarnings(write_delta_sdd(p, file, directives = case$directives))
    expect_identical(schema_verdict(file), paste(file, "validates"), label = name)
    sdd <- readLines(file, encoding = "UTF-8")
    expect_identical(sum(grepl("<MediaObject id=", sdd, fixed = TRUE)), case$media, label = name)
    out <- tempfile()
    q <- suppressWarnings(read_sdd(file, out))
    expect_identical(file.exists(file.path(out, c("cimages", "timages"))),
                     c(case$cimages, case$timages), label = name)
    if (case$cimages) {
      expect_identical(images_of(q, "cimages", "character"), images_of(p, "cimages", "character"),
                       ignore_attr = TRUE, label = name)
    }
    if (case$timages) {
      expect_identical(images_of(q, "timages", "item"), images_of(p, "timages", "item"),
                       ignore_attr = TRUE, label = name)
    }
  }
  # A state whose @state overlay stands in an image shows that image.
  file <- tempfile(fileext = ".sdd.xml")
  suppressWarnings(write_delta_sdd(p, file))
  sdd <- paste(readLines(file, encoding = "UTF-8"), collapse = "\n")
  expect_match(sdd, "<StateDefinition id=\"c6s1\"><Representation><Label>pseudopetiolate</Label><MediaObject ref=\"m1\"/><MediaObject ref=\"m2\"/></Representation>",
               fixed = TRUE)
  expect_match(sdd, "<Type>Image</Type><Source href=\"pet01.gif\"/>", fixed = TRUE)
  expect_warning(read_sdd(file),
                 "- 2 media other than images (Sound), which DELTA image lists do not hold",
                 fixed = TRUE)
  # The images of a folder are not written over unless asked.
  expect_s3_class(tryCatch(read_sdd(file, out), error = identity), "pellux_write_error")
})
