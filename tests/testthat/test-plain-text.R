# The plain texts that names and labels are matched and shown by.

test_that("plain_text drops comments and RTF marks and trims and squeezes blanks", {
  cases <- list(
    c("Quercus robur L.", "Quercus robur L."),
    c("Quercus robur L. <pedunculate oak>", "Quercus robur L."),
    c("<nomenclature:> authority", "authority"),
    c("leaf <of <mature> shoots> blade", "leaf blade"),
    c("leaf blade <unclosed", "leaf blade"),
    c("stray > mark", "stray > mark"),
    c("many (>9) families", "many (>9) families"),
    c("x<y", "x<y"),
    c("<c>/", "/"),
    c("\\i{}Poa\\i0{} annua", "Poa annua"),
    c("10\\endash 20", "10\u201320"),
    c("  leading and trailing  ", "leading and trailing"),
    c("\t\r\nline ends around\r\n", "line ends around"),
    c("inner   runs\tof blanks", "inner runs of blanks"),
    c("   ", ""),
    c("", ""),
    c("<only a comment>", "")
  )
  given <- vapply(cases, `[`, "", 1)
  expected <- vapply(cases, `[`, "", 2)
  # One call on all texts and one per text: the steps that skip texts keep the others apart.
  expect_identical(Pellux:::plain_text(given), expected)
  expect_identical(vapply(given, Pellux:::plain_text, "", USE.NAMES = FALSE), expected)
})

test_that("plain_text keeps NA and the texts' order", {
  expect_identical(Pellux:::plain_text(c(" b ", NA, "a <x>")), c("b", NA, "a"))
  expect_identical(Pellux:::plain_text(character(0)), character(0))
})
