# What the outputs make of hostile data: numbers with a sign, texts that are
# markup in the format they go into, files of mixed encodings, full disks.

# A data set read from its lines, in a fresh folder.
read_lines_set <- function(chars, items, specs = NULL, ...) {
  files <- write_data_set(chars, items, specs)
  do.call(read_delta, c(as.list(files), list(...)))
}

# ---------------------------------------------------------------------------
# Numeric values with a sign

signed_chars <- c("*CHARACTER LIST", "#1. leaf shape/ 1. ovate/ 2. linear/", "#2. leaf length/ mm/")
signed_specs <- c("*CHARACTER TYPES 2,RN", "*NUMBER OF STATES 1,2")
# Item 1 is read; each other gives a value DELTA cannot read as a number.
signed_values <- c(
  readable = "1-5",
  minus = "-5",
  signed_range = "-2--1",
  range_to_signed = "1--5",
  signed_in_combination = "3&-4",
  signed_extreme = "(-3-)4-6",
  signed_exponent = "1.5e-3",
  plus = "+2",
  beside_a_number = "4/-5",
  letters = "abc"
)
signed_set <- function() {
  items <- c("*ITEM DESCRIPTIONS",
             sprintf("# %s/ 1,%d 2,%s", names(signed_values), seq_along(signed_values) %% 2 + 1,
                     signed_values))
  read_lines_set(signed_chars, items, signed_specs)
}

test_that("a numeric value with a sign is a data check error, never another value", {
  p <- signed_set()
  check <- as.data.frame(delta_check(p))
  errors <- check[check$severity == "error", ]
  expect_identical(errors$item, 2:10)
  expect_true(all(errors$kind == "numeric value not a number"))
  sign_note <- paste0(" is not a number: character 2 is numeric, and DELTA numbers have no sign ",
                      "(a leading \"-\" is the pseudo-value inapplicable, a \"-\" between values ",
                      "a range)")
  expect_identical(errors$problem[errors$item == 3L], paste0("\"-2--1\"", sign_note))
  expect_identical(errors$problem[errors$item == 10L],
                   "\"abc\" is not a number: character 2 is numeric")
  expect_identical(errors$problem[errors$item == 9L], paste0("\"-5\"", sign_note))
})

test_that("every output takes a numeric value with a sign for unknown", {
  p <- signed_set()
  unknown <- names(signed_values)[-1]
  # The coded matrix and its tables: unknown, with the text kept.
  expect_identical(unname(delta_matrix(p)[, 2]), unname(signed_values))
  # Descriptions say nothing of the character.
  described <- delta_describe(p)
  expect_match(described[1], "Leaf length 1–5 mm", fixed = TRUE)
  expect_false(any(grepl("length", described[-1], fixed = TRUE)))
  # Identification: unknown agrees with any value unless unknowns are excluded.
  agree <- delta_identify(p, list("2" = 100))$name
  expect_identical(agree, unknown)
  expect_identical(delta_identify(p, list("2" = 3), unknown = FALSE)$name, "readable")
  # TNT: missing.
  tnt <- tempfile()
  write_delta_tnt(p, tnt)
  rows <- readLines(tnt)
  cont <- rows[seq(which(rows == "&[cont]") + 1L, length.out = length(signed_values))]
  expect_identical(sub("^\\S+\\s+", "", cont), c("1-5", rep("?", length(unknown))))
  # NEXUS through key states: missing.
  nexus <- tempfile()
  write_delta_nexus(p, nexus, characters = 2L, key_states = "2,1-3/4-8")
  rows <- grep("^    [a-z_]+ +\\S+$", readLines(nexus), value = TRUE)
  expect_identical(sub("^ +\\S+ +", "", rows), c("(01)", rep("?", length(unknown))))
  # Distances: the character is not compared.
  d <- as.matrix(delta_dist(p, characters = 2L))
  expect_true(all(is.na(d[1, -1])))
  # SDD: unknown, with a note.
  sdd <- tempfile(fileext = ".sdd.xml")
  expect_warning(write_delta_sdd(p, sdd), "9 attributes of numeric characters give a value")
  expect_identical(sum(grepl("DataUnavailable", readLines(sdd), fixed = TRUE)), 9L)
})

# ---------------------------------------------------------------------------
# Texts that are markup in the format they go into

hostile_chars <- c(
  "*CHARACTER LIST",
  "#1. leaf <script>alert(1)</script> shape &amp; | [l](http://x.y) www.e.org/",
  "  1. ovate \\u60?img src=x onerror=alert(2)\\u62?/",
  "  2. <only a comment>/",
  "#2. leaf length/ \\i{}mm\\i0{} \\u60?b\\u62?/"
)
hostile_items <- c(
  "*ITEM DESCRIPTIONS",
  "# Carex \\i{}<sedge>\\i0{} 'O''Brien' [x] | \\u60?i\\u62?/ 1,1 2,3",
  "# Poa <b>annua</b> &amp;/ 1,2 2,4",
  "# Luzula/ 1,1/2 2,5"
)
hostile_set <- function() {
  read_lines_set(hostile_chars, hostile_items, c("*CHARACTER TYPES 2,RN", "*NUMBER OF STATES 1,2"))
}

test_that("descriptions show every text of the data literally, in each format", {
  p <- hostile_set()
  # The first taxon's description: a tag hidden behind \u escapes, an entity,
  # a table cell, a link and an address, and a unit with RTF marks.
  cases <- list(
    text = "(1) Leaf shape &amp; | [l](http://x.y) www.e.org ovate <img src=x onerror=alert(2)>. (2) Leaf length 3 mm <b>.",
    markdown = "(1) Leaf shape \\&amp; \\| \\[l\\](http\\://x.y) www\\.e.org ovate \\<img src=x onerror=alert(2)\\>. (2) Leaf length 3 *mm* \\<b\\>.",
    html = "<p>(1) Leaf shape &amp;amp; | [l](http://x.y) www.e.org ovate &lt;img src=x onerror=alert(2)&gt;. (2) Leaf length 3 <i>mm</i> &lt;b&gt;.</p>",
    rtf = "{\\pard (1) Leaf shape &amp; | [l](http://x.y) www.e.org ovate <img src=x onerror=alert(2)>. (2) Leaf length 3 \\i{}mm\\i0{} <b>.\\par}"
  )
  for (format in names(cases)) {
    described <- unname(delta_describe(p, format = format))
    expect_identical(described[1], cases[[format]], label = format)
    # A state that is only a comment is described by its words.
    expect_match(described[2], "only a comment", fixed = TRUE, label = format)
    expect_match(described[3], "or only a comment", fixed = TRUE, label = format)
  }
})

test_that("keys show every text of the data literally, in each format", {
  key <- delta_key(hostile_set())
  cases <- list(
    text = "1(0). Leaf length less than 4 mm <b> .............. Carex 'O''Brien' [x] | <i>",
    markdown = "**1(0).** Leaf length less than 4 *mm* \\<b\\> ... Carex 'O''Brien' \\[x\\] \\|",
    html = "<tr id=\"couplet-1\"><td>1(0).</td><td>Leaf length less than 4 <i>mm</i> &lt;b&gt;</td><td>Carex &#39;O&#39;&#39;Brien&#39; [x] | &lt;i&gt;</td></tr>",
    rtf = "\\pard\\li720\\fi-720\\tqr\\tldot\\tx9360 1(0).\\tab Leaf length less than 4 \\i{}mm\\i0{} <b>\\tab Carex 'O''Brien' [x] | <i>\\par"
  )
  first <- c(text = 1L, markdown = 1L, html = 2L, rtf = 4L)
  for (format in names(cases)) {
    expect_identical(format(key, format)[first[[format]]], cases[[format]], label = format)
  }
  # A comment between italics leaves no empty emphasis behind.
  expect_false(any(grepl(" ** ", format(key, "markdown"), fixed = TRUE)))
  expect_false(any(grepl("<i></i>", format(key, "html"), fixed = TRUE)))
})

test_that("NEXUS and TNT quote or clean every text of the data", {
  p <- hostile_set()
  nexus <- tempfile()
  write_delta_nexus(p, nexus)
  lines <- readLines(nexus, encoding = "UTF-8")
  expect_identical(
    grep("[DELTA 1]", lines, fixed = TRUE, value = TRUE),
    "    [DELTA 1] 1 'leaf shape &amp; | (l)(http://x.y) www.e.org' / 'ovate <img src=x onerror=alert(2)>' 'only a comment'")
  expect_identical(sub("^ +(\\S+) .*", "\\1", grep("^    (Carex|Poa|Luzula)", lines, value = TRUE)),
                   c("Carex_O_Brien_x_i", "Poa_annua_amp", "Luzula"))
  tnt <- tempfile()
  write_delta_tnt(p, tnt)
  lines <- readLines(tnt, encoding = "UTF-8")
  expect_identical(lines[grep("^\\{ 1 ", lines)],
                   "{ 1 leaf_shape_amp_l_http_x_y_www_e_org ovate_img_src_x_onerror_alert_2 only_a_comment;")
})

test_that("the page's data holds no markup of the data, and its title is text", {
  p <- hostile_set()
  page <- tempfile(fileext = ".html")
  title <- "</title><script>x</script> /* script */ <!-- data --> <!-- nonce --> &amp;"
  write_delta_key_html(p, page, title = title)
  html <- paste(readLines(page, encoding = "UTF-8"), collapse = "\n")
  shown <- "&lt;/title&gt;&lt;script&gt;x&lt;/script&gt; /* script */ &lt;!-- data --&gt; &lt;!-- nonce --&gt; &amp;amp;"
  expect_identical(regmatches(html, regexpr("<title>[^<]*</title>", html)),
                   paste0("<title>", shown, "</title>"))
  expect_identical(lengths(regmatches(html, gregexpr(shown, html, fixed = TRUE))), 2L)
  # The data's script element holds no "<" at all: the texts' are HTML, and
  # their markup characters \u003c and \u0026.
  data <- regmatches(html, regexpr("<script type=\"application/json\" id=\"key-data\">[^<]*</script>", html))
  expect_length(data, 1L)
  expect_match(data, "ovate \\u0026lt;img src=x onerror=alert(2)\\u0026gt;", fixed = TRUE)
})

# ---------------------------------------------------------------------------
# Files of different encodings

# A characters file in Windows-1252 and an items file in UTF-8, or the
# reverse: each text is read in its own file's encoding.
mixed_set <- function(chars_encoding, items_encoding) {
  chars <- c("*CHARACTER LIST", "#1. p\u00e9tale couleur/ 1. blanc \u00e0 cr\u00e8me/ 2. jaune/",
             "#2. longueur/ \u00b5m/")
  items <- c("*ITEM DESCRIPTIONS", "# Cr\u00e9pis \u00e9l\u00e9gant/ 1,1 2,3", "# Poa/ 1,2 2,4")
  dir <- tempfile("pellux-mixed-")
  dir.create(dir)
  write_in <- function(lines, encoding, name) {
    writeBin(iconv(paste0(paste(lines, collapse = "\n"), "\n"), "UTF-8", encoding, toRaw = TRUE)[[1]],
             file.path(dir, name))
  }
  write_in(chars, chars_encoding, "chars")
  write_in(items, items_encoding, "items")
  writeLines(c("*CHARACTER TYPES 2,RN", "*NUMBER OF STATES 1,2"), file.path(dir, "specs"))
  read_delta(dir)
}

test_that("each text is read in its own file's encoding, in every output", {
  for (files in list(c("CP1252", "UTF-8"), c("UTF-8", "CP1252"))) {
    p <- mixed_set(files[1], files[2])
    label <- paste(files, collapse = " and ")
    expect_identical(unname(delta_describe(p))[1],
                     "(1) P\u00e9tale couleur blanc \u00e0 cr\u00e8me. (2) Longueur 3 \u00b5m.",
                     label = label)
    expect_identical(delta_items(p)$name, c("Cr\u00e9pis \u00e9l\u00e9gant", "Poa"), label = label)
    expect_identical(delta_characters(p)$unit[2], "\u00b5m", label = label)
    expect_identical(delta_states(p)$text[1], "blanc \u00e0 cr\u00e8me", label = label)
    expect_identical(format(delta_key(p), "text")[1],
                     "1(0). P\u00e9tale couleur blanc \u00e0 cr\u00e8me ............................ Cr\u00e9pis \u00e9l\u00e9gant",
                     label = label)
    page <- tempfile(fileext = ".html")
    write_delta_key_html(p, page)
    html <- paste(readLines(page, encoding = "UTF-8"), collapse = "\n")
    expect_true(grepl("\"names\":[\"Cr\u00e9pis \u00e9l\u00e9gant\",\"Poa\"]", html, fixed = TRUE),
                label = label)
    expect_true(grepl("\"unit\":\"\u00b5m\"", html, fixed = TRUE), label = label)
    nexus <- tempfile()
    write_delta_nexus(p, nexus)
    expect_true(any(grepl("'p\u00e9tale couleur' / 'blanc \u00e0 cr\u00e8me' 'jaune'",
                          readLines(nexus, encoding = "UTF-8"), fixed = TRUE)), label = label)
    sdd <- tempfile()
    suppressWarnings(write_delta_sdd(p, sdd))
    expect_true(any(grepl("<Label>Cr\u00e9pis \u00e9l\u00e9gant</Label>",
                          readLines(sdd, encoding = "UTF-8"), fixed = TRUE)), label = label)
  }
})

test_that("the writers in UTF-8 convert the texts from any encoding iconv knows", {
  chars <- c("*CHARACTER LIST", "#1. \u0161\u00edrka/ 1. \u0159\u00eddk\u00e1/ 2. hust\u00e1/")
  items <- c("*ITEM DESCRIPTIONS", "# \u017dlu\u0165ou\u010dk\u00fd/ 1,1", "# Poa/ 1,2")
  dir <- tempfile("pellux-latin2-")
  dir.create(dir)
  for (name in c("chars", "items")) {
    lines <- if (name == "chars") chars else items
    writeBin(iconv(paste0(paste(lines, collapse = "\n"), "\n"), "UTF-8", "ISO-8859-2",
                   toRaw = TRUE)[[1]], file.path(dir, name))
  }
  p <- read_delta(dir, encoding = "ISO-8859-2")
  out <- tempfile()
  write_delta(p, out, encoding = "UTF-8")
  expect_true("# \u017dlu\u0165ou\u010dk\u00fd/" %in% readLines(file.path(out, "items"),
                                                                 encoding = "UTF-8"))
  sdd <- tempfile()
  suppressWarnings(write_delta_sdd(p, sdd))
  expect_true(any(grepl("<Label>\u0159\u00eddk\u00e1</Label>", readLines(sdd, encoding = "UTF-8"),
                        fixed = TRUE)))
  # A byte the encoding does not define is kept as <xx>, with a warning.
  writeBin(c(charToRaw("*ITEM DESCRIPTIONS\n# Bad"), as.raw(0x81), charToRaw("/ 1,1\n")),
           file.path(dir, "items"))
  p <- read_delta(dir)
  expect_warning(write_delta(p, tempfile(), encoding = "UTF-8"),
                 "Some texts hold bytes that are not Windows-1252; they are shown as <xx>",
                 class = "pellux_encoding_warning")
})
