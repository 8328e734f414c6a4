library(testthat)
library(Pellux)

test_check("Pellux")
