# A data set written byte for byte: \x escapes stand for the bytes of the file.
write_bytes <- function(lines) {
  path <- tempfile()
  writeBin(charToRaw(paste0(paste(lines, collapse = "\r\n"), "\r\n")), path)
  path
}

encoded_parser <- function(feature, state, item, encoding = "auto") {
  chars <- write_bytes(c("*CHARACTER LIST", paste0("#1. ", feature, "/"),
                         paste0("   1. ", state, "/"), "   2. plain/"))
  items <- write_bytes(c("*ITEM DESCRIPTIONS", paste0("# ", item, "/ 1,1<", item, ">")))
  read_delta(chars, items, encoding = encoding)
}

cp1252 <- c(feature = "\x91quoted\x92 leaf", state = "caf\xe9", item = "Abies \x96 fir")
utf8 <- c(feature = "\xe2\x80\x98quoted\xe2\x80\x99 leaf", state = "caf\xc3\xa9",
          item = "Abies \xe2\x80\x93 fir")
expected <- c(feature = "\u2018quoted\u2019 leaf", state = "caf\u00e9",
              item = "Abies \u2013 fir")

texts_of <- function(p, ...) {
  c(feature = delta_characters(p, ...)$feature[1], state = delta_states(p, ...)$text[1],
    item = delta_items(p, ...)$name[1], comment = delta_attributes(p, ...)$values[1],
    row = rownames(delta_matrix(p, ...))[1])
}

test_that("the tables read Windows-1252 and UTF-8 files alike with auto", {
  files <- list(cp1252 = cp1252, utf8 = utf8)
  for (name in names(files)) {
    bytes <- files[[name]]
    p <- encoded_parser(bytes[["feature"]], bytes[["state"]], bytes[["item"]])
    texts <- texts_of(p)
    expect_identical(unname(texts),
                     unname(c(expected, paste0("1<", expected[["item"]], ">"),
                              expected[["item"]])), label = name)
    expect_true(all(Encoding(texts) == "UTF-8"), label = name)
  }
})

test_that("the methods of the parser return the bytes of the file", {
  p <- encoded_parser(cp1252[["feature"]], cp1252[["state"]], cp1252[["item"]])
  expect_identical(charToRaw(p$char_feature(1)), charToRaw(cp1252[["feature"]]))
  expect_identical(Encoding(p$states(1)), c("unknown", "unknown"))
  expect_identical(charToRaw(p$item_name(1)), charToRaw(cp1252[["item"]]))
})

test_that("a named encoding is used for every text", {
  cases <- list(
    cp1252_named = list(bytes = cp1252, encoding = "CP1252", feature = expected[["feature"]]),
    # In Latin-1 the bytes 0x91 and 0x92 are control characters.
    latin1 = list(bytes = cp1252, encoding = "latin1", feature = "\u0091quoted\u0092 leaf"),
    utf8_as_cp1252 = list(bytes = utf8, encoding = "CP1252",
                          feature = "\u00e2\u20ac\u02dcquoted\u00e2\u20ac\u2122 leaf")
  )
  for (name in names(cases)) {
    case <- cases[[name]]
    p <- encoded_parser(case$bytes[["feature"]], case$bytes[["state"]], case$bytes[["item"]],
                        encoding = case$encoding)
    feature <- delta_characters(p)$feature[1]
    expect_identical(feature, case$feature, label = name)
    expect_identical(Encoding(feature), "UTF-8", label = name)
  }
})

test_that("the encoding given to a table overrides the one of read_delta", {
  p <- encoded_parser(cp1252[["feature"]], cp1252[["state"]], cp1252[["item"]],
                      encoding = "latin1")
  expect_identical(delta_characters(p)$feature[1], "\u0091quoted\u0092 leaf")
  expect_identical(delta_characters(p, encoding = "auto")$feature[1], expected[["feature"]])
  expect_error(delta_states(p, encoding = "no-such-encoding"),
               "encoding must be \"auto\" or an encoding that iconvlist() names, not \"no-such-encoding\"", fixed = TRUE)
})

test_that("bytes the encoding does not define are shown with a warning", {
  warning <- "Some texts hold bytes that are not %s; they are shown as <xx>"
  cases <- list(
    auto = list(feature = "odd \x81 byte", encoding = "auto", shown = "odd <81> byte",
                warning = sprintf(warning, "Windows-1252")),
    utf8 = list(feature = "caf\xe9", encoding = "UTF-8", shown = "caf<e9>",
                warning = sprintf(warning, "UTF-8"))
  )
  for (name in names(cases)) {
    case <- cases[[name]]
    p <- encoded_parser(case$feature, "plain", "Abies", encoding = case$encoding)
    expect_warning(chars <- delta_characters(p), case$warning, fixed = TRUE, label = name)
    expect_identical(chars$feature[1], case$shown, label = name)
  }
})

test_that("the attribute table and the matrix read every byte as the other tables do", {
  # Every byte from 0x80 to 0xff in a Windows-1252 values text and comment,
  # a valid UTF-8 text beside them, and an undefined byte.
  high <- rawToChar(as.raw(0x80:0xff))
  items <- write_bytes(c(paste0("# Abies/ 1,1<", high, "> 2<caf\xc3\xa9>"), "# Picea/ 1,2<\x9d>"))
  chars <- write_bytes(c("#1. leaf/ 1. narrow/ 2. broad/", "#2. note/"))
  expected <- iconv(high, "CP1252", "UTF-8", sub = "byte")
  for (encoding in c("auto", "CP1252")) {
    p <- read_delta(chars, items, encoding = encoding)
    expect_warning(attrs <- delta_attributes(p), "Some texts hold bytes that are not Windows-1252",
                   fixed = TRUE)
    expect_warning(m <- delta_matrix(p), "Some texts hold bytes that are not Windows-1252",
                   fixed = TRUE)
    values <- paste0("1<", expected, ">")
    note <- if (encoding == "auto") "caf\u00e9" else iconv("caf\xc3\xa9", "CP1252", "UTF-8")
    expect_identical(attrs$values, c(values, "", "2<<9d>>"), label = encoding)
    expect_identical(attrs$comment, c("", note, ""), label = encoding)
    expect_identical(attrs$attribute, c(paste0("1,", values), paste0("2<", note, ">,"), "1,2<<9d>>"),
                     label = encoding)
    expect_identical(unname(m), matrix(c(values, "2<<9d>>", note, NA), 2), label = encoding)
    expect_true(all(Encoding(c(values, note)) == "UTF-8"))
  }
  p <- read_delta(chars, write_bytes("# Abies/ 1,1<caf\xc3\xa9> 2<plain>"))
  expect_silent(attrs <- delta_attributes(p))
  expect_identical(attrs$values, c("1<caf\u00e9>", ""))
})

test_that("the sample data set reads its Windows-1252 quotes", {
  files <- data_set_files("sample")
  p <- read_delta(files[1], files[2], files[3])
  feature <- delta_characters(p)$feature[1]
  expect_identical(feature, paste("including <synonyms: \u2018genera\u2019 included in the",
                                  "current description>"))
  expect_identical(Encoding(feature), "UTF-8")
  expect_true(grepl("\x91", p$char_feature(1), fixed = TRUE, useBytes = TRUE))
  attrs <- delta_attributes(p)
  expect_true(all(validUTF8(attrs$attribute)))
  expect_true(any(grepl("Londo\u00f1o", attrs$comment, fixed = TRUE)))
  states <- delta_states(p)
  expect_true(any(grepl("\u2018pseudo-inflorescence\u2019", states$text, fixed = TRUE)))
})
