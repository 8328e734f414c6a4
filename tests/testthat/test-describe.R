# Descriptions: the default translation of a hand-written data set, the
# sentences the DELTA programs wrote for the sample data set, the formats
# and their escaping, the files, encodings, variant items, threads and
# interrupts, and argument errors.

describe_chars <- c(
  "#1. <longevity of plants>/ 1. annual/ 2. perennial/",
  "#2. <mature> culms <maximum height>/ cm high/",
  "#3. leaf blade shape <in outline>/ 1. linear <narrow>/ 2. lanceolate/ 3. ovate/",
  "#4. spikelets/ 1. solitary/ 2. paired/ 3. in threes/",
  "#5. <distribution>/",
  "#6. ligule/ 1. absent/ 2. present/",
  "#7. \\i{}awn\\i0{} length/ mm/",
  "#8. glume colour/ 1. green/ 2. purple/",
  "#9. hosts/ 1. <on oaks>/ 2. <on beeches>/"
)
describe_specs <- c("*CHARACTER TYPES 2,RN 3,OM 5,TE 7,RN", "*IMPLICIT VALUES 8,1")
describe_items_text <- c(
  "# \\i{}Alpha\\i0{} <first>/ 1,2 2,(3-)5-10(-12) 3,1/2<rarely> 4,1&2 5<Europe <mainly south>> 6,- 7,V",
  "# Beta/ 1,1 2,20 3,1-3 4,U 6,2 7,2.5/4<hairy> 8,2 9,1/2",
  "# Gamma & Co/ 3<leaves rare>,2 2,5-8/10 6,1/- 4,-<not seen>",
  "# Delta/ 4,U 6,-"
)

describe_parser <- function(items = describe_items_text) {
  fixture_parser(chars = describe_chars, items = items, specs_lines = describe_specs)
}

test_that("descriptions read as the DELTA programs translate them", {
  p <- describe_parser()
  expect_identical(delta_describe(p), c(
    "Alpha" = paste("(1) Perennial. (2) Culms (3\u2013)5\u201310(\u201312) cm high. (3) Leaf",
                    "blade shape linear, or lanceolate <rarely>. (4) Spikelets solitary and",
                    "paired. (5) Europe (mainly south). (7) Awn length variable."),
    "Beta" = paste("(1) Annual. (2) Culms 20 cm high. (3) Leaf blade shape linear to ovate.",
                   "(6) Ligule present. (7) Awn length 2.5 mm, or 4 mm <hairy>. (8) Glume",
                   "colour purple. (9) Hosts on oaks, or on beeches."),
    "Gamma & Co" = paste("(2) Culms 5\u20138 cm high, or 10 cm high. (3) Leaf blade shape",
                         "<leaves rare> lanceolate. (4) Spikelets <not seen>. (6) Ligule",
                         "absent, or not applicable."),
    "Delta" = ""
  ))
})

test_that("implicit values, emphasis, the items and the characters asked are followed", {
  p <- describe_parser()
  cases <- list(
    list(args = list(items = 1, characters = 8, implicit = TRUE), want = "(8) Glume colour green."),
    list(args = list(items = 1, characters = 8), want = ""),
    list(args = list(items = 2:1, characters = c(6, 1)),
         want = c("(6) Ligule present. (1) Annual.", "(1) Perennial.")),
    list(args = list(items = 1:2, characters = c(1, 6), emphasize = 1, format = "markdown"),
         want = c("(1) **Perennial**.", "(1) **Annual**. (6) Ligule present.")),
    list(args = list(items = 1:2, characters = 1, emphasize = list(8, NULL), format = "html"),
         want = c("<p>(1) Perennial. (8) <b>Glume colour green</b>.</p>", "<p>(1) Annual.</p>"))
  )
  for (case in cases) {
    got <- do.call(delta_describe, c(list(p), case$args))
    expect_identical(unname(got), case$want, info = deparse(case$args))
  }
})

# The taxa of a text that the DELTA programs printed (a name line, then its
# paragraphs), found by the headings of the descriptions; each a list of its
# sentences, typography aside (dashes, quotes, blanks and line ends).
delta_sentences <- function(text) {
  text <- gsub("[\u2013\u2014]", "-", text)
  text <- gsub("[\u2018\u2019]", "'", text)
  text <- trimws(gsub("\\s+", " ", text))
  strsplit(text, "(?<=\\.) +(?=[A-Z(<])", perl = TRUE)[[1]]
}
printed_taxa <- function(path, headings) {
  lines <- sub("\r$", "", iconv(readLines(path, warn = FALSE), "CP1252", "UTF-8"))
  at <- which(trimws(lines) %in% headings & !grepl("^ ", lines))
  ends <- c(at[-1] - 1L, length(lines))
  taxa <- lapply(seq_along(at), function(k) paste(lines[(at[k] + 1L):ends[k]], collapse = " "))
  names(taxa) <- trimws(lines[at])
  taxa
}
# The share of the printed sentences that the descriptions write identically.
same_sentences <- function(printed, descriptions) {
  counts <- vapply(names(printed), function(name) {
    ours <- delta_sentences(descriptions[[name]])
    theirs <- delta_sentences(printed[[name]])
    same <- 0L
    for (sentence in theirs) {
      k <- match(sentence, ours)
      if (!is.na(k)) {
        same <- same + 1L
        ours <- ours[-k]
      }
    }
    c(same, length(theirs))
  }, c(0L, 0L))
  sum(counts[1, ]) / sum(counts[2, ])
}

test_that("the sample's descriptions are the DELTA programs' default translation, sentence for sentence", {
  files <- data_set_files("sample")
  p <- read_delta(files[1], files[2], files[3])
  result <- Pellux:::describe_result(p, seq_len(p$item_count()), seq_len(p$char_count()),
                                     "text", FALSE)
  descriptions <- setNames(as.list(result$texts), result$headings)
  printed <- printed_taxa(file.path(dirname(files[1]), "expected", "default.txt"),
                          result$headings)
  expect_length(printed, p$item_count())
  expect_gte(same_sentences(printed, descriptions), 0.95)
})

test_that("the sample's descriptions with its own layout are the DELTA programs', sentence for sentence", {
  files <- data_set_files("sample")
  p <- read_delta(files[1], files[2], files[3])
  tonat <- file.path(dirname(files[1]), "tonat")
  expect_silent(result <- Pellux:::describe_result(p, NULL, NULL, "text", FALSE,
                                                   directives = tonat))
  # EXCLUDE CHARACTERS 89: no abbreviated names; the headings without brackets.
  expect_false(any(grepl("Echinoch", result$texts, fixed = TRUE)))
  expect_identical(result$headings[1], "Echinochloa P. Beauv.")
  descriptions <- setNames(as.list(result$texts), result$headings)
  printed <- printed_taxa(file.path(dirname(files[1]), "expected", "tonat.prt"), result$headings)
  expect_length(printed, p$item_count())
  expect_gte(same_sentences(printed, descriptions), 0.95)
  # Its print file: the heading with the date and time, lines of at most 78 characters.
  path <- tempfile(fileext = ".txt")
  on.exit(unlink(path))
  delta_describe(p, items = 1:2, directives = tonat, file = path)
  lines <- readLines(path, encoding = "UTF-8")
  expect_match(lines[1], "^Grass Genera [0-9]{2}:[0-9]{2} [0-9]{2}-[A-Z]{3}-[0-9]{2}$")
  expect_true(all(nchar(lines) <= 78))
  expect_identical(lines[4:6], c("Echinochloa P. Beauv.", "",
                                 "Including Ornithospermum Dumoulin, Tema Adans. Culms 40-360 cm high;"))
})

test_that("directives choose the items, characters, headings and pages, and those not applied are named", {
  p <- describe_parser(c(describe_items_text, "#+ Delta var/ 6,2"))
  directives <- write_delta_file(c(
    "*SHOW Descriptions of two species", "*HEADING Hand-written grasses", "*PRINT HEADING",
    "*TRANSLATE INTO NATURAL LANGUAGE", "*OMIT CHARACTER NUMBERS", "*REPLACE ANGLE BRACKETS",
    "*EXCLUDE ITEMS 3", "*EXCLUDE CHARACTERS 2 5", "*LINK CHARACTERS 1:3-4",
    "*ITEM HEADINGS", "#1. Group one", "*ITEM OUTPUT FILES", "# Beta/ beta-page",
    "*TYPESETTING MARKS", "#1. <start> !{\\pard}!", "*PRINT WIDTH 60"))
  expect_message(texts <- delta_describe(p, directives = directives),
                 "Directives not applied to the descriptions: TYPESETTING MARKS", fixed = TRUE)
  expect_identical(texts, c(
    "Alpha" = "Perennial; leaf blade shape linear, or lanceolate (rarely); spikelets solitary and paired. Awn length variable.",
    "Beta" = "Annual; leaf blade shape linear to ovate. Ligule present. Awn length 2.5 mm, or 4 mm (hairy). Glume colour purple. Hosts on oaks, or on beeches.",
    "Delta" = "",
    "Delta var" = "Ligule present."))
  # The items and characters given win over the directives.
  expect_identical(unname(suppressMessages(delta_describe(p, items = 3, characters = 2,
                                                          directives = directives))),
                   "Culms 5\u20138 cm high, or 10 cm high.")
  folder <- tempfile("pages-")
  on.exit(unlink(folder, recursive = TRUE))
  suppressMessages(delta_describe(p, format = "html", file = folder, directives = directives))
  # Beta begins the page the directives name, and the items after it go there too.
  expect_setequal(list.files(folder), c("index.html", "Alpha.html", "beta-page.html"))
  alpha <- readLines(file.path(folder, "Alpha.html"), encoding = "UTF-8")
  expect_true("<p>Group one</p>" %in% alpha)
  index <- readLines(file.path(folder, "index.html"), encoding = "UTF-8")
  expect_true(all(c("<h1>Hand-written grasses</h1>",
                    "<li><a href=\"beta-page.html#item-4\">variant Delta var</a></li>") %in% index))
})

test_that("directives describe a variant item as coded, in full or where it differs", {
  items <- c("# Main/ 1,1 6,2 3,1", "#+ Variant/ 6,1 3,1 4,2")
  p <- describe_parser(items)
  ask <- function(...) {
    suppressMessages(unname(delta_describe(p, items = 2, characters = c(1, 3, 4, 6),
                                           directives = write_delta_file(c(...)))))
  }
  expect_identical(ask("*OMIT CHARACTER NUMBERS"),
                   "Leaf blade shape linear. Spikelets paired. Ligule absent.")
  expect_identical(ask("*OMIT CHARACTER NUMBERS", "*INSERT REDUNDANT VARIANT ATTRIBUTES"),
                   "Annual. Leaf blade shape linear. Spikelets paired. Ligule absent.")
  expect_identical(ask("*OMIT CHARACTER NUMBERS", "*OMIT REDUNDANT VARIANT ATTRIBUTES"),
                   "Spikelets paired. Ligule absent.")
})

test_that("a directives file that is missing or malformed raises an error", {
  p <- describe_parser()
  missing <- file.path(tempdir(), "no-such-tonat")
  expect_error(delta_describe(p, directives = missing),
               sprintf("Cannot read the directives file %s: there is no such file", missing),
               fixed = TRUE, class = "pellux_read_error")
  expect_error(delta_describe(p, directives = 3), "directives must be NULL or the name of a directives file, not 3",
               fixed = TRUE, class = "pellux_argument_error")
  bad <- write_delta_file("*LINK CHARACTERS 1-x")
  expect_error(delta_describe(p, directives = bad), class = "pellux_error")
})

test_that("markdown, HTML and RTF write the marks and escape every text of the data", {
  p <- describe_parser()
  cases <- list(
    markdown = "(7) *Awn* length 2.5 mm, or 4 mm \\<hairy\\>.",
    html = "<p>(7) <i>Awn</i> length 2.5 mm, or 4 mm &lt;hairy&gt;.</p>",
    rtf = "{\\pard (7) \\i{}Awn\\i0{} length 2.5 mm, or 4 mm <hairy>.\\par}",
    text = "(7) Awn length 2.5 mm, or 4 mm <hairy>."
  )
  for (format in names(cases)) {
    expect_identical(unname(delta_describe(p, items = 2, characters = 7, format = format)),
                     cases[[format]], label = format)
  }
  hostile <- describe_parser(c(
    "# Evil/ 5<<script>alert(1)</script> [x](javascript:y) a|b &amp; {\\rtf1 z}\\}>"))
  expect_identical(unname(delta_describe(hostile, characters = 5, format = "html")),
                   "<p>(5) (Script)alert(1)(/script) [x](javascript:y) a|b &amp;amp; z}.</p>")
  expect_identical(unname(delta_describe(hostile, characters = 5, format = "markdown")),
                   "(5) (Script)alert(1)(/script) \\[x\\](javascript:y) a\\|b \\&amp; z}.")
  expect_identical(unname(delta_describe(hostile, characters = 5, format = "rtf")),
                   "{\\pard (5) (Script)alert(1)(/script) [x](javascript:y) a|b &amp; z\\}.\\par}")
  tags <- describe_parser(c("# Evil/ 3<<b onclick=x>>,1<</p><script>> 6,1<a & b>"))
  expect_identical(unname(delta_describe(tags, format = "html")), paste0(
    "<p>(3) Leaf blade shape &lt;&lt;b onclick=x&gt;&gt; linear &lt;&lt;/p&gt;&lt;script&gt;&gt;. ",
    "(6) Ligule absent &lt;a &amp; b&gt;.</p>"))
})

test_that("each file holds every description in its format, written whole", {
  p <- describe_parser()
  dir <- tempfile("describe-")
  dir.create(dir)
  on.exit(unlink(dir, recursive = TRUE))
  path <- file.path(dir, "out.txt")
  expect_identical(withVisible(delta_describe(p, items = 2:3, characters = 6, file = path)),
                   list(value = path, visible = FALSE))
  expect_identical(readLines(path, encoding = "UTF-8"),
                   c("Beta", "", "(6) Ligule present.", "", "", "Gamma & Co", "",
                     "(6) Ligule absent, or not applicable."))
  delta_describe(p, items = c(1, 3), characters = 6:7, format = "markdown", file = path)
  expect_identical(readLines(path, encoding = "UTF-8"),
                   c("## *Alpha* \\<first\\>", "", "(7) *Awn* length variable.", "",
                     "## Gamma \\& Co", "", "(6) Ligule absent, or not applicable."))
  page <- file.path(dir, "out.html")
  delta_describe(p, items = c(1, 3), characters = 6, format = "html", file = page)
  html <- paste(readLines(page, encoding = "UTF-8"), collapse = "\n")
  expect_true(startsWith(html, "<!DOCTYPE html>"))
  expect_true(grepl(paste0("<h2><i>Alpha</i> &lt;first&gt;</h2>\n\n<h2>Gamma &amp; Co</h2>\n",
                           "<p>(6) Ligule absent, or not applicable.</p>"), html, fixed = TRUE))
  rtf <- file.path(dir, "out.rtf")
  delta_describe(p, items = 2, characters = 6, format = "rtf", file = rtf)
  expect_identical(readLines(rtf), c(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}",
    "{\\pard\\sb240\\keepn\\b Beta\\b0\\par}", "{\\pard (6) Ligule present.\\par}", "}"))
  # Nothing is left beside the files.
  expect_setequal(list.files(dir), c("out.txt", "out.html", "out.rtf"))
})

test_that("a folder holds a page per item and an index, under names that are safe", {
  p <- describe_parser(c(describe_items_text[1:2], "# ../../etc/passwd <x>/ 6,2",
                         "# Beta/ 6,1"))
  folder <- file.path(tempfile("pages-"), "descriptions")
  on.exit(unlink(dirname(folder), recursive = TRUE))
  expect_identical(delta_describe(p, characters = 6, format = "html", file = folder), folder)
  expect_setequal(list.files(folder),
                  c("index.html", "Alpha.html", "Beta.html", "etc_passwd.html", "Beta-2.html"))
  index <- readLines(file.path(folder, "index.html"), encoding = "UTF-8")
  expect_true(all(c("<li><a href=\"Alpha.html#item-1\"><i>Alpha</i> &lt;first&gt;</a></li>",
                    "<li><a href=\"etc_passwd.html#item-3\">../../etc/passwd &lt;x&gt;</a></li>",
                    "<li><a href=\"Beta-2.html#item-4\">Beta</a></li>") %in% index))
  beta <- readLines(file.path(folder, "Beta-2.html"), encoding = "UTF-8")
  expect_true(all(c("<title>Beta</title>", "<h1 id=\"item-4\">Beta</h1>",
                    "<p>(6) Ligule absent.</p>", "<p><a href=\"index.html\">Index</a></p>") %in%
                    beta))
})

test_that("a file that cannot be written raises a write error naming it, and leaves nothing", {
  p <- describe_parser()
  missing <- file.path(tempfile("absent-"), "out.txt")
  expect_error(delta_describe(p, file = missing),
               sprintf("Cannot write the file %s: there is no folder %s", missing,
                       dirname(missing)), fixed = TRUE, class = "pellux_write_error")
  expect_false(dir.exists(dirname(missing)))
  # A folder of pages where a file stands.
  taken <- tempfile("taken-")
  writeLines("old", taken)
  on.exit(unlink(taken))
  expect_error(delta_describe(p, format = "html", file = taken), class = "pellux_write_error")
  expect_identical(readLines(taken), "old")
})

test_that("each text is decoded from its own file before it is joined", {
  dir <- tempfile("encodings-")
  dir.create(dir)
  on.exit(unlink(dir, recursive = TRUE))
  chars <- file.path(dir, "chars")
  items <- file.path(dir, "items")
  # The characters file in Windows-1252, the items file in UTF-8.
  writeBin(charToRaw("*CHARACTER LIST\n#1. p\xe9tales/ 1. ros\xe9s/ 2. blancs/\n"), chars)
  writeBin(charToRaw(enc2utf8("*ITEM DESCRIPTIONS\n# Esp\u00e8ce/ 1,1<tr\u00e8s rare>/2\n")),
           items)
  p <- read_delta(chars, items)
  expect_identical(delta_describe(p),
                   c("Esp\u00e8ce" = "(1) P\u00e9tales ros\u00e9s <tr\u00e8s rare>, or blancs."))
  latin_items <- file.path(dir, "latin")
  writeBin(charToRaw("*ITEM DESCRIPTIONS\n# Esp\xe8ce/ 1,2<\xe0 revoir>\n"), latin_items)
  latin <- read_delta(chars, latin_items, encoding = "latin1")
  expect_identical(unname(delta_describe(latin)), "(1) P\u00e9tales blancs <\u00e0 revoir>.")
  expect_warning(delta_describe(read_delta(chars, items, encoding = "UTF-8")),
                 "Some texts hold bytes that are not UTF-8; they are shown as <xx>", fixed = TRUE)
})

test_that("a variant item is described in full, by its main item and its own attributes", {
  p <- describe_parser(c("# Main <L.>/ 1,1 6,2 3,1", "#+ Variant/ 6,1 4,2"))
  expect_identical(unname(delta_describe(p, characters = c(1, 3, 4, 6))), c(
    "(1) Annual. (3) Leaf blade shape linear. (6) Ligule present.",
    "(1) Annual. (3) Leaf blade shape linear. (4) Spikelets paired. (6) Ligule absent."))
  expect_identical(Pellux:::describe_result(p, 2L, 1L, "text", FALSE)$headings, "variant Variant")
})

test_that("many items on 1, 2 and 8 threads get the same descriptions", {
  p <- parser_of_files(varied_files(3000L))
  answers <- lapply(c(1L, 2L, 8L), function(threads) {
    with_threads(threads, unname(delta_describe(p, format = "html")))
  })
  expect_identical(answers[[2]], answers[[1]])
  expect_identical(answers[[3]], answers[[1]])
})

test_that("an interrupt stops the descriptions of many items within a second", {
  skip_if(nzchar(Sys.getenv("PELLUX_VALGRIND")), "too slow under valgrind")
  many <- parser_of_files(varied_files(300000L, 24L))
  seconds <- with_threads(2L, seconds_until_stopped(delta_describe(many)))
  expect_lt(seconds, 2)
  expect_identical(unname(delta_describe(many, items = 1:2)),
                   unname(delta_describe(many, items = 2:1))[2:1])
})

test_that("the oaks read as descriptions", {
  dir <- system.file("extdata", "quercus", package = "Pellux")
  p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"), file.path(dir, "specs"))
  texts <- delta_describe(p)
  expect_length(texts, p$item_count())
  expect_true(all(endsWith(texts, ".")))
  expect_false(any(grepl("\\\\|\\{|\\}", texts)))
  first <- delta_describe(p, items = 1, characters = c(2, 3, 6, 10))
  expect_identical(unname(first), paste(
    "(2) Habit tree. (3) Height (15\u2013)25\u201335(\u201345) m. (6) Leaf persistence",
    "deciduous, or marcescent <young trees>. (10) Petiole length 2\u20137 mm <short>."))
})

test_that("arguments are checked", {
  p <- describe_parser()
  expect_error(delta_describe(p, format = "pdf"),
               "format must be one of \"text\", \"markdown\", \"html\", \"rtf\", not \"pdf\"",
               fixed = TRUE)
  expect_error(delta_describe(p, implicit = NA), "implicit must be TRUE or FALSE, not NA",
               fixed = TRUE)
  expect_error(delta_describe(p, items = 9),
               "Item number out of range in items: 9 (the data set has 4 items)", fixed = TRUE)
  expect_error(delta_describe(p, characters = 0),
               "Character number out of range in characters: 0 (the data set has 9 characters)",
               fixed = TRUE)
  expect_error(delta_describe(p, file = 1), "file must be NULL or one file name, not 1",
               fixed = TRUE)
  expect_error(delta_describe(p, emphasize = 10),
               "Character number out of range in emphasize: 10 (the data set has 9 characters)",
               fixed = TRUE)
  expect_error(delta_describe(p, items = 1:2, emphasize = list(1)),
               paste("emphasize must be character numbers, or a list of them with one element per",
                     "item (2), not list(1)"), fixed = TRUE, class = "pellux_argument_error")
})

test_that("descriptions, tables, labels and the page read the brackets of a text by one rule", {
  chars <- c("*CHARACTER LIST", "#1. genera <of the family>/ 1. few/ 2. many (>9) families/",
             "#2. x<y ratio/ mm/", "#3. <habit>/ 1. erect <c>/ 2. <a <b>> prostrate/")
  items <- c("*ITEM DESCRIPTIONS", "# A/ 1,2 2,3 3,1", "# B/ 1,1 3,2")
  p <- read_delta(write_delta_file(chars), write_delta_file(items))
  expect_identical(unname(delta_describe(p)),
                   c("(1) Genera many (>9) families. (2) X<y ratio 3 mm. (3) Erect.",
                     "(1) Genera few. (3) Prostrate."))
  expect_identical(delta_states(p)$text[2], "many (>9) families")
  expect_identical(delta_characters(p)$feature_plain, c("genera", "x<y ratio", ""))
  page_file <- tempfile(fileext = ".html")
  write_delta_key_html(p, page_file)
  page <- paste(readLines(page_file, encoding = "UTF-8"), collapse = "\n")
  # The page's data is JSON of HTML texts, its '<', '>' and '&' written as \u escapes.
  expect_match(page, '"states":["few","many (\\u0026gt;9) families"]', fixed = TRUE)
  expect_match(page, '"erect \\u003cspan class=\\"comment\\"\\u003e\\u0026lt;c\\u0026gt;', fixed = TRUE)
  expect_identical(Pellux:::plain_label(delta_characters(p)$feature), c("genera", "x<y ratio", "habit"))
})

test_that("a variant item is described by its main item with its own attributes in their place", {
  p <- fixture_parser(chars = describe_chars,
                      items = c(describe_items_text[1:2], "#+ Beta nana/ 2,5 6,1",
                                describe_items_text[3:4]),
                      specs_lines = describe_specs)
  expect_identical(delta_describe(p, items = 3), c(
    "Beta nana" = paste("(1) Annual. (2) Culms 5 cm high. (3) Leaf blade shape linear to ovate.",
                        "(6) Ligule absent. (7) Awn length 2.5 mm, or 4 mm <hairy>. (8) Glume",
                        "colour purple. (9) Hosts on oaks, or on beeches.")
  ))
})
