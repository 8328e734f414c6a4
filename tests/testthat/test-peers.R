# The objects of R's phylogenetic packages made from a data set, accepted by
# those packages' own functions (each test skips when its package is absent).

test_that("phangorn's as.phyDat dispatches to as_phyDat for a parser", {
  skip_if_not_installed("phangorn")
  p <- oaks()
  expect_identical(suppressWarnings(phangorn::as.phyDat(p, characters = c(2, 4, 6))),
                   as_phyDat(p, characters = c(2, 4, 6)))
})

# One character of each kind: & and / apart, a range, an unknown, an
# inapplicable by rule, a numeric range and its extremes, a V.
peer_chars <- c("#1. shape/ 1. ovate/ 2. linear/ 3. round/", "#2. length/ mm/",
                "#3. colour/ 1. white/ 2. red/", "#4. notes/")
peer_items <- c("# Carex nigra/ 1,1&2 2,(1-)2-4(-9) 3,1",
                "# Poa annua/ 1,1/3 2,5 3,2",
                "# Juncus/ 1,3 2,U",
                "# Luzula/ 1,V 2,-",
                "# Festuca/ 1,1-2")
peer_specs <- c("*CHARACTER TYPES 1,OM 2,RN 4,TE", "*DEPENDENT CHARACTERS 1,3:3")

test_that("as_cladistic_matrix keeps & and /, and writes unknown and inapplicable as Claddis does", {
  p <- fixture_parser(chars = peer_chars, items = peer_items, specs_lines = peer_specs)
  m <- as_cladistic_matrix(p)
  expect_s3_class(m, "cladisticMatrix")
  expect_identical(names(m), c("topper", "matrix_1", "matrix_2"))
  expect_identical(m$matrix_1$datatype, "CONTINUOUS")
  expect_identical(unname(m$matrix_1$matrix[, 1]), c("3", "5", NA, "", NA))
  expect_identical(m$matrix_1$ordering, "continuous")
  expect_identical(c(m$matrix_1$minimum_values, m$matrix_1$maximum_values), c(3, 5))
  expect_identical(m$matrix_2$datatype, "STANDARD")
  expect_identical(unname(m$matrix_2$matrix),
                   matrix(c("0&1", "0/2", "2", NA, "0/1", "0", "1", "", NA, NA), 5))
  expect_identical(rownames(m$matrix_2$matrix),
                   c("Carex_nigra", "Poa_annua", "Juncus", "Luzula", "Festuca"))
  expect_identical(colnames(m$matrix_2$matrix), c("shape", "colour"))
  expect_identical(m$matrix_2$ordering, c("ordered", "unordered"))
  expect_identical(m$matrix_2$characters, list(symbols = c("0", "1", "2"), missing = "?", gap = "-"))
  expect_error(as_cladistic_matrix(p, characters = 4),
               "Only multistate and numeric characters can be taken; 4 is not", fixed = TRUE)

  skip_if_not_installed("Claddis")
  expect_identical(Claddis::check_cladisticMatrix(m), character(0))
  oak_matrix <- as_cladistic_matrix(oaks())
  expect_identical(Claddis::check_cladisticMatrix(oak_matrix), character(0))
  distances <- Claddis::calculate_morphological_distances(oak_matrix)
  expect_identical(dim(distances$distance_matrix), c(12L, 12L))
})

test_that("Claddis reads write_delta_nexus files, their taxon names included", {
  skip_if_not_installed("Claddis")
  for (p in list(oaks(), fixture_parser(chars = peer_chars, items = peer_items,
                                       specs_lines = peer_specs))) {
    file <- tempfile(fileext = ".nex")
    suppressWarnings(write_delta_nexus(p, file))
    # Claddis's reader sets the C locale and leaves it: the tests after need the session's.
    locale <- Sys.getlocale()
    read <- Claddis::read_nexus_matrix(file)
    for (category in c("LC_CTYPE", "LC_COLLATE", "LC_TIME", "LC_MONETARY")) {
      Sys.setlocale(category, sub(";.*", "", sub(sprintf(".*%s=", category), "", locale)))
    }
    expect_s3_class(read, "cladisticMatrix")
    expected <- as_cladistic_matrix(p)
    discrete <- expected[[length(expected)]]$matrix
    expect_identical(rownames(read$matrix_1$matrix), rownames(discrete))
    # Claddis reads a NEXUS polymorphism (01) as 0&1: the sets of states agree.
    expect_identical(gsub("/", "&", unname(read$matrix_1$matrix)),
                     gsub("/", "&", unname(discrete)))
  }
})

test_that("delta_tokens is a token matrix that TreeTools takes", {
  p <- fixture_parser(chars = peer_chars, items = peer_items, specs_lines = peer_specs)
  tokens <- delta_tokens(p, characters = c(1, 3))
  expect_identical(unname(tokens),
                   matrix(c("{01}", "{02}", "2", "?", "{01}", "0", "1", "-", "?", "?"), 5),
                   ignore_attr = TRUE)
  expect_identical(dimnames(tokens),
                   list(c("Carex_nigra", "Poa_annua", "Juncus", "Luzula", "Festuca"),
                        c("shape", "colour")))
  expect_identical(attr(tokens, "state.labels"),
                   list(c("ovate", "linear", "round"), c("white", "red")))
  skip_if_not_installed("TreeTools")
  data <- TreeTools::MatrixToPhyDat(tokens)
  expect_s3_class(data, "phyDat")
  expect_identical(names(data), rownames(tokens))
  back <- TreeTools::PhyDatToMatrix(data)
  expect_identical(unname(back), unname(tokens), ignore_attr = TRUE)
})

test_that("TreeTools reads the cnames of write_delta_tnt files", {
  skip_if_not_installed("TreeTools")
  p <- oaks()
  file <- tempfile(fileext = ".tnt")
  write_delta_tnt(p, file, characters = c(2, 4, 6))
  read <- TreeTools::ReadTntCharacters(file, character_num = 1:3)
  expect_identical(colnames(read), c("habit", "bark", "leaf persistence"))
  expect_identical(attr(read, "state.labels")[[2]], c("smooth", "scaly", "furrowed", "corky"))
  expect_identical(rownames(read)[2], "Quercus_petraea_Matt._Liebl.")
  expect_identical(unname(read[1, ]), c("0", "2", "[01]"))
})
