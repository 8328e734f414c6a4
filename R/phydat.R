# A DELTA data set as phangorn's phyDat: the discrete characters with a
# contrast matrix that keeps every set of states an item may show.

as_phyDat <- function(p, characters = NULL, inapplicable = c("missing", "state")) {
  check_parser(p)
  inapplicable <- match.arg(inapplicable)
  if (!requireNamespace("phangorn", quietly = TRUE)) {
    stop("as_phyDat() makes objects of the package phangorn, which is not installed: ",
         "install.packages(\"phangorn\") (on Debian: apt-get install r-cran-phangorn)",
         call. = FALSE)
  }
  chosen <- discrete_characters(p, characters, NULL, 64L, "cannot be coded as one set of states",
                                "give them in a *KEY STATES directive of the specifications file",
                                verb = "coded")
  if (length(chosen$characters) == 0L) stop("There is no character to code", call. = FALSE)
  if (p$item_count() == 0L) stop("There is no item to code", call. = FALSE)
  coded <- .Call(pellux_discrete_patterns, p, chosen$characters, NULL, inapplicable == "state")
  data <- coded$data
  names(data) <- export_item_labels(p)
  # The attributes that phangorn::phyDat(type = "USER", contrast = ) gives.
  structure(data, weight = coded$weight, nr = length(coded$weight), nc = length(coded$levels),
            index = coded$index, levels = coded$levels, allLevels = coded$allLevels,
            type = "USER", contrast = coded$contrast, class = "phyDat")
}
