test_that("items report their names with and without comments", {
  p <- fixture_parser()
  expect_identical(p$get_items_nb(), 5L)
  stored <- c("Carex <sedge>", "Poa annua", "Bare", "Festuca <fescue> rubra", "Juncus")
  plain <- c("Carex ", "Poa annua", "Bare", "Festuca  rubra", "Juncus")
  expect_identical(p$get_item_names(), stored)
  expect_identical(p$get_item_names_comments(TRUE), stored)
  expect_identical(p$get_item_names_comments(FALSE), plain)
  for (i in seq_along(stored)) {
    expect_identical(p$get_item_name(i), stored[i])
    expect_identical(p$get_item_name_comments(i, TRUE), stored[i])
    expect_identical(p$get_item_name_comments(i, FALSE), plain[i])
  }
})

test_that("attributes are reported as written", {
  p <- fixture_parser()
  expect_identical(vapply(1:5, p$get_attributes_nb, 0L), c(5L, 4L, 0L, 4L, 2L))
  item_1 <- c("1,1", "2<approx>,10-12", "3,1<a<b>c>", "4<tufted>,", "5,1<x>/2<y>")
  expect_identical(vapply(1:5, function(a) p$get_attribute(1L, a), ""), item_1)
  expect_identical(p$get_attribute(2L, 2L), "2,(1-)2-4(-7)")
})

test_that("the attribute table has one row per attribute", {
  p <- fixture_parser()
  table <- p$get_item_attributes(1L)
  expect_s3_class(table, "data.frame")
  expect_identical(names(table), c("character", "attribute", "comment"))
  expect_identical(table$character, 1:5)
  expect_identical(table$attribute,
                   c("1,1", "2<approx>,10-12", "3,1<a<b>c>", "4<tufted>,", "5,1<x>/2<y>"))
  expect_identical(table$comment, c("", "approx", "a<b", "tufted", "x"))
  expect_identical(attr(table, "row.names"), 1:5)
  # A '>' before the first '<' leaves the comment empty.
  expect_identical(p$get_item_attributes(4L)$comment, c("", "", "", ""))
  empty <- p$get_item_attributes(3L)
  expect_identical(dim(empty), c(0L, 3L))
  expect_identical(vapply(empty, typeof, ""),
                   c(character = "integer", attribute = "character", comment = "character"))
})

test_that("the item data list holds the number, the name and the attribute table", {
  p <- fixture_parser()
  data <- p$get_item_data(1L)
  expect_identical(names(data), c("item_num", "item_name", "attributes"))
  expect_identical(data$item_num, 1L)
  expect_identical(data$item_name, "Carex <sedge>")
  expect_identical(data$attributes, p$get_item_attributes(1L))
  expect_identical(p$get_item_data_comments(1L, TRUE), data)
  expect_identical(p$get_item_data_comments(1L, FALSE)$item_name, "Carex ")
  expect_identical(p$get_item_data(3L)$attributes, p$get_item_attributes(3L))
  expect_identical(p$get_item_data(2.0)$item_num, 2L)
})

test_that("numbers out of range raise the range errors", {
  p <- fixture_parser()
  cases <- list(
    name_0 = list(quote(p$get_item_name(0L)), "Item number out of range"),
    name_above = list(quote(p$get_item_name(6L)), "Item number out of range"),
    name_na = list(quote(p$get_item_name(NA)), "Item number out of range"),
    name_comments = list(quote(p$get_item_name_comments(6L, FALSE)), "Item number out of range"),
    attributes_nb = list(quote(p$get_attributes_nb(0L)), "Item number out of range"),
    attribute_item_first = list(quote(p$get_attribute(0L, 0L)), "Item number out of range"),
    attribute_0 = list(quote(p$get_attribute(1L, 0L)), "Attribute number out of range"),
    attribute_above = list(quote(p$get_attribute(1L, 6L)), "Attribute number out of range"),
    attribute_none = list(quote(p$get_attribute(3L, 1L)), "Attribute number out of range"),
    table = list(quote(p$get_item_attributes(-1L)), "Item number out of range"),
    data = list(quote(p$get_item_data(6L)), "Item number out of range"),
    data_comments = list(quote(p$get_item_data_comments(0L, TRUE)), "Item number out of range")
  )
  for (name in names(cases)) {
    expect_identical(error_message(eval(cases[[name]][[1]])), cases[[name]][[2]], label = name)
  }
})

test_that("an items file without items gives empty answers", {
  p <- fixture_parser(items = "*ITEM DESCRIPTIONS")
  expect_identical(p$get_items_nb(), 0L)
  expect_identical(p$get_item_names(), character(0))
  expect_identical(p$get_item_names_comments(FALSE), character(0))
  expect_error(p$get_item_name(1L), "Item number out of range", fixed = TRUE)
})

test_that("many items are named in one call", {
  items <- sprintf("# Item %d <note %d>/ 1,%d", 1:40000, 1:40000, 1:40000 %% 3 + 1)
  p <- fixture_parser(specs = FALSE, items = items)
  names <- p$item_names()
  expect_length(names, 40000L)
  expect_identical(names[c(1, 40000)], c("Item 1 <note 1>", "Item 40000 <note 40000>"))
  expect_identical(p$item_names_comments(FALSE)[40000], "Item 40000 ")
})

test_that("a large items file, read in two parts at once, gives the items of one reading", {
  # The oaks' items repeated to some megabytes: large files are read on two
  # threads and joined; the result must be the oaks over and over.
  dir <- system.file("extdata", "quercus", package = "Pellux")
  lines <- readLines(file.path(dir, "items"))
  first_item <- which(startsWith(lines, "#"))[1]
  header <- lines[seq_len(first_item - 1L)]
  records <- lines[first_item:length(lines)]
  copies <- 2400L
  items <- tempfile()
  on.exit(unlink(items))
  writeLines(c(header, rep(records, copies)), items)
  expect_gt(file.size(items), 8 * 1024^2)

  small <- new(DeltaParser, file.path(dir, "chars"), file.path(dir, "items"), file.path(dir, "specs"))
  large <- new(DeltaParser, file.path(dir, "chars"), items, file.path(dir, "specs"))
  n <- small$get_items_nb()
  expect_identical(large$get_items_nb(), n * copies)
  expect_identical(large$get_item_names(), rep(small$get_item_names(), copies))
  expect_identical(vapply(seq_len(n * copies), large$get_attributes_nb, 0L),
                   rep(vapply(seq_len(n), small$get_attributes_nb, 0L), copies))
  for (item in c(1L, n * copies / 2L + 0:n, n * copies)) {
    expect_identical(large$get_item_attributes(item), small$get_item_attributes((item - 1L) %% n + 1L))
  }
  lobed <- small$find_all_matching(12L, 3, TRUE, TRUE)
  expect_identical(large$find_all_matching(12L, 3, TRUE, TRUE),
                   as.integer(outer(lobed, n * (seq_len(copies) - 1L), "+")))
})
