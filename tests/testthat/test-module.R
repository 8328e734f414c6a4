# The methods of DeltaParser in the order the module registers them: name,
# number of arguments, R result, and the arguments of a call on the fixture
# ("-" for none).
method_table <- read.table(header = TRUE, colClasses = c("character", "integer", "character",
                                                         "character"), text = '
  name                        nargs  result           args
  get_filename                    0  string           -
  is_parsed                       0  logical          -
  set_filename                    1  NULL             chars
  set_filename_parse              2  NULL             chars,TRUE
  parse_characters                0  logical          -
  get_chars_nb                    0  integer          -
  get_char_type                   1  integer          1L
  set_char_type                   2  NULL             1L,2L
  get_char_feature                1  string           1L
  get_char_unit                   1  string           1L
  get_states_nb                   1  integer          1L
  get_state                       2  string           1L,1L
  char_count                      0  integer          -
  char_feature                    1  string           1L
  char_unit                       1  string           1L
  char_type                       1  integer          1L
  char_type_name                  1  string           1L
  state_count                     1  integer          1L
  state_name                      2  string           1L,1L
  states                          1  character_vector 1L
  get_states                      1  character_vector 1L
  set_char_type_by_name           2  NULL             1L,type_name
  get_char_type_name              1  string           1L
  get_chars_debug                 0  string           -
  get_items_filename              0  string           -
  is_items_parsed                 0  logical          -
  set_items_filename              1  NULL             items
  set_items_filename_parse        2  NULL             items,TRUE
  parse_items                     0  logical          -
  get_items_nb                    0  integer          -
  get_item_name                   1  string           1L
  get_item_name_comments          2  string           1L,TRUE
  get_attributes_nb               1  integer          1L
  get_attribute                   2  string           1L,1L
  item_count                      0  integer          -
  item_name                       1  string           1L
  item_name_comments              2  string           1L,TRUE
  item_names                      0  character_vector -
  item_names_comments             1  character_vector TRUE
  get_item_names                  0  character_vector -
  get_item_names_comments         1  character_vector TRUE
  attribute_count                 1  integer          1L
  attribute_string                2  string           1L,1L
  item_attributes                 1  data.frame       1L
  get_item_attributes             1  data.frame       1L
  item_data                       1  list             1L
  item_data_comments              2  list             1L,TRUE
  get_item_data                   1  list             1L
  get_item_data_comments          2  list             1L,TRUE
  get_items_debug                 0  string           -
  first_matching                  4  integer          1L,2,TRUE,TRUE
  first_matching_default          2  integer          1L,2
  next_matching                   4  integer          1L,2,TRUE,TRUE
  next_matching_default           2  integer          1L,2
  matches                         5  logical          1L,1L,2,TRUE,TRUE
  matches_default                 3  logical          1L,1L,2
  find_matching                   4  integer_vector   1L,2,TRUE,TRUE
  find_matching_default           2  integer_vector   1L,2
  find_all_matching               4  integer_vector   1L,2,TRUE,TRUE
  find_all_matching_default       2  integer_vector   1L,2
  has_specifications              0  logical          -
  get_specs_filename              0  string           -
  is_specs_parsed                 0  logical          -
  set_specs_filename              1  NULL             specs
  set_specs_filename_parse        2  NULL             specs,TRUE
  parse_specs                     0  logical          -
  get_implicit_value              2  integer          1L,1L
  get_implicit_value_default      1  integer          1L
  get_all_implicit_values         1  integer_vector   1L
  get_all_implicit_values_default 0  integer_vector   -
  implicit_value                  2  integer          1L,1L
  implicit_value_default          1  integer          1L
  implicit_values                 1  integer_vector   1L
  implicit_values_default         0  integer_vector   -
  get_depchar_nb                  2  integer          1L,1L
  get_depchar                     3  integer          1L,1L,1L
  get_depchar_default             2  integer          1L,1L
  get_all_depchar                 2  integer_vector   1L,1L
  is_dependent                    3  logical          2L,1L,1L
  dependent_count                 2  integer          1L,1L
  dependent_characters            2  integer_vector   1L,1L
  get_all_dependencies            0  list             -
  specs_filename                  0  string           -
  specs_parsed                    0  logical          -
  get_specs_debug                 0  string           -
  retrieve_all_chars              0  string           -
  retrieve_all_items              0  string           -
  retrieve_all_specs              0  string           -
  retrieve_all                    0  string           -
  get_version                     0  string           -
  get_all_debug                   0  string           -
')

is_result <- list(
  string = function(x) is.character(x) && length(x) == 1L,
  logical = function(x) is.logical(x) && length(x) == 1L && !is.na(x),
  integer = function(x) is.integer(x) && length(x) == 1L,
  character_vector = function(x) is.character(x) && is.null(names(x)),
  integer_vector = function(x) is.integer(x) && is.null(names(x)),
  list = function(x) identical(class(x), "list"),
  data.frame = function(x) is.data.frame(x),
  NULL = is.null
)

test_that("DeltaParser publishes exactly the 91 methods with their argument counts", {
  methods <- DeltaParser@methods
  expect_identical(nrow(method_table), 91L)
  expect_setequal(names(methods), method_table$name)
  for (i in seq_len(nrow(method_table))) {
    method <- methods[[method_table$name[i]]]
    expect_identical(method$size, 1L, label = method_table$name[i])
    expect_identical(method$nargs, method_table$nargs[i], label = method_table$name[i])
  }
})

test_that("every method answers with its R type", {
  chars <- write_delta_file(fixture_chars)
  items <- write_delta_file(fixture_items)
  specs <- write_delta_file(fixture_specs)
  type_name <- "unordered_multistate"
  p <- new(DeltaParser, chars, items, specs)
  for (i in seq_len(nrow(method_table))) {
    row <- method_table[i, ]
    args <- if (row$args == "-") "" else row$args
    call <- parse(text = sprintf("p$%s(%s)", row$name, args))[[1]]
    expect_length(call, row$nargs + 1L)
    result <- eval(call)
    expect_true(is_result[[row$result]](result), label = row$name)
  }
})

test_that("a method called with another number of arguments is refused", {
  p <- fixture_parser()
  expect_error(p$get_chars_nb(1), "unused argument (1)", fixed = TRUE)
  expect_error(p$get_char_feature(), "could not find valid method", fixed = TRUE)
  expect_error(p$matches(1L, 1L, 2, TRUE), "could not find valid method", fixed = TRUE)
  expect_identical(p$get_char_feature(1L), "leaf shape")
})

test_that("only the module's boot routine, and the internal functions are reachable from R", {
  dll <- getLoadedDLLs()[["Pellux"]]
  expect_false(unclass(dll)[["dynamicLookup"]])
  routines <- getDLLRegisteredRoutines(dll)
  # Each routine with its number of arguments.
  expected <- c("_rcpp_module_boot_delta_module" = 0L, pellux_attribute_table = 2L,
                pellux_value_matrix = 3L, pellux_cell_kinds = 2L, pellux_state_sets = 2L,
                pellux_data_check = 2L, pellux_key_page = 6L, pellux_identify = 8L,
                pellux_best = 6L,
                pellux_differences = 2L, pellux_key_states = 2L, pellux_discrete_rows = 4L,
                pellux_discrete_patterns = 4L, pellux_continuous_rows = 2L,
                pellux_item_distances = 3L, pellux_summary_counts = 1L, pellux_describe = 9L,
                pellux_key = 4L, pellux_key_layout = 8L, pellux_rich_text = 2L,
                pellux_decoded_texts = 2L,
                pellux_diagnose = 10L, pellux_separate = 9L, pellux_similar = 9L,
                pellux_inseparable = 8L, pellux_item_summary = 3L, pellux_threads = 0L,
                pellux_directives = 2L, pellux_item_variants = 1L, pellux_type_conflicts = 1L,
                pellux_write_file = 2L, pellux_write_delta = 6L,
                pellux_write_directive_file = 5L, pellux_write_delta_tables = 6L,
                pellux_write_sdd = 7L, pellux_read_sdd = 3L, pellux_state_tokens = 3L)
  expect_identical(vapply(routines$.Call, `[[`, 0L, "numParameters"), expected)
  expect_identical(lengths(routines[c(".C", ".Fortran", ".External")]),
                   c(.C = 0L, .Fortran = 0L, .External = 0L))
  expect_error(getNativeSymbolInfo("R_init_Pellux", "Pellux"), "no such symbol", fixed = TRUE)
})

# The two names of each operation, and argument lists that reach its answers
# and its errors.
alias_pairs <- list(
  list("get_chars_nb", "char_count", list(list())),
  list("get_char_type", "char_type", list(list(1L), list(3L), list(0L), list(7L))),
  list("get_char_type_name", "char_type_name", list(list(2L), list(3L), list(0L))),
  list("get_char_feature", "char_feature", list(list(4L), list(7L), list(NA))),
  list("get_char_unit", "char_unit", list(list(2L), list(1L), list(-1L))),
  list("get_states_nb", "state_count", list(list(1L), list(2L), list(9L))),
  list("get_state", "state_name", list(list(1L, 3L), list(1L, 4L), list(0L, 1L), list(4L, 1L))),
  list("get_states", "states", list(list(1L), list(4L), list(0L))),
  list("get_items_nb", "item_count", list(list())),
  list("get_item_name", "item_name", list(list(1L), list(0L), list(6L))),
  list("get_item_name_comments", "item_name_comments",
       list(list(1L, TRUE), list(1L, FALSE), list(0L, FALSE))),
  list("get_item_names", "item_names", list(list())),
  list("get_item_names_comments", "item_names_comments", list(list(TRUE), list(FALSE))),
  list("get_attributes_nb", "attribute_count", list(list(1L), list(3L), list(6L))),
  list("get_attribute", "attribute_string",
       list(list(1L, 2L), list(1L, 6L), list(0L, 0L), list(3L, 1L))),
  list("get_item_attributes", "item_attributes", list(list(1L), list(3L), list(0L))),
  list("get_item_data", "item_data", list(list(2L), list(3L), list(6L))),
  list("get_item_data_comments", "item_data_comments",
       list(list(1L, FALSE), list(1L, TRUE), list(0L, TRUE))),
  list("find_all_matching", "find_matching",
       list(list(1L, 2, TRUE, TRUE), list(1L, 2, FALSE, TRUE), list(99L, 1, FALSE, FALSE))),
  list("find_all_matching_default", "find_matching_default", list(list(1L, 2), list(99L, 1))),
  list("get_specs_filename", "specs_filename", list(list())),
  list("is_specs_parsed", "specs_parsed", list(list())),
  list("get_implicit_value", "implicit_value", list(list(5L, 1L), list(5L, 2L), list(0L, 1L))),
  list("get_implicit_value_default", "implicit_value_default", list(list(3L), list(7L))),
  list("get_all_implicit_values", "implicit_values", list(list(1L), list(2L), list(3L))),
  list("get_all_implicit_values_default", "implicit_values_default", list(list())),
  list("get_depchar_nb", "dependent_count", list(list(1L, 1L), list(3L, 2L), list(1L, 4L))),
  list("get_all_depchar", "dependent_characters",
       list(list(1L, 3L), list(3L, 2L), list(1L, 2L), list(0L, 1L))),
  list("get_chars_debug", "retrieve_all_chars", list(list())),
  list("get_items_debug", "retrieve_all_items", list(list())),
  list("get_specs_debug", "retrieve_all_specs", list(list()))
)

test_that("both names of an operation give the same results and the same errors", {
  for (p in list(fixture_parser(), fixture_parser(specs = FALSE))) {
    for (pair in alias_pairs) {
      for (args in pair[[3]]) {
        first <- outcome(do.call(p[[pair[[1]]]], args))
        second <- outcome(do.call(p[[pair[[2]]]], args))
        expect_identical(second, first, label = paste(pair[[2]], "and", pair[[1]]))
      }
    }
  }
})
