# The observation sequences of the browser tests: what a person clicks and
# types in the identification page, one table per data set. For the bundled
# oaks, the taxa left and the first best characters were worked out by hand
# from the items file, and write_pages.R checks them against delta_identify,
# delta_best and delta_differences, whose answers the page must give.

check <- function(character, state) list(action = "check", character = character, state = state)
type <- function(character, from, to = NULL) {
  list(action = "type", character = character, from = from, to = to)
}
tolerance <- function(value) list(action = "tolerance", value = value)
remove <- function(character) list(action = "remove", character = character)
reset <- function() list(action = "reset")
# A click on a state's region of a character's image, which ticks or unticks the state.
hotspot <- function(character, state) list(action = "hotspot", character = character, state = state)
match <- function(value) list(action = "match", value = value)
unknown <- function(value) list(action = "unknown", value = value)
inapplicable <- function(value) list(action = "inapplicable", value = value)
undo <- function() list(action = "undo")

sequences <- list(
  oaks = list(
    list(name = "lobed leaves, then acorns of the second year",
         steps = list(check(12, 3), check(19, 2)),
         left = c(4, 5, 6, 9),
         best = c(22, 14, 18, 23, 7, 4, 11, 17, 6, 15)),
    list(name = "a leaf blade 13 cm long (extremes do not count)",
         steps = list(type(8, "13")),
         left = c(2, 3, 4, 5, 6, 10)),
    list(name = "a narrow leaf, glabrous beneath, one disagreement allowed",
         steps = list(type(9, "2", "1"), check(18, 1), tolerance(1)),
         left = c(12, 1, 3, 4, 5, 6, 7, 8, 11),
         discarded = c(2, 9, 10)),
    list(name = "two observations that exclude each other, one removed",
         steps = list(check(12, 3), check(2, 2), remove(12)),
         left = c(7, 12),
         differences = c(3, 4, 16, 18, 19, 23)),
    list(name = "a reset in between",
         steps = list(check(24, 2), reset(), check(17, 4)),
         left = 1),
    list(name = "inapplicable lobes agree",
         steps = list(type(13, "7"), check(14, 1), check(14, 3)),
         left = c(2, 7, 8, 9, 11, 12)),
    list(name = "a state ticked and unticked",
         steps = list(check(6, 4), check(6, 4), check(23, 3)),
         left = c(8, 9, 10, 12))
  ),
  # The oaks with the directive files of write_pages.R: reliabilities, a
  # character left out, notes, images, keywords. A sequence with tools names
  # the taxon whose separation, diagnosis and similar taxa are checked.
  oaks_directives = list(
    list(name = "lobed leaves ticked on the leaf margin's image, then the taxon's tools",
         steps = list(hotspot(12, 3), check(19, 2)),
         left = c(4, 5, 6, 9), tools = 4, summary = TRUE),
    list(name = "a state ticked and unticked on the image",
         steps = list(hotspot(12, 1), hotspot(12, 2), hotspot(12, 1))),
    list(name = "subset matches, unknown values disagree",
         steps = list(check(12, 3), match("subset"), unknown(FALSE), check(18, 1)),
         tools = 2, level = 1),
    list(name = "exact matches and inapplicable values disagree, both undone",
         steps = list(check(14, 1), match("exact"), inapplicable(FALSE), undo(), undo())),
    list(name = "a tolerance, an observation undone",
         steps = list(type(8, "13"), tolerance(1), check(12, 1), undo()),
         summary = TRUE),
    list(name = "one taxon left: identified",
         steps = list(check(17, 4)),
         left = 1, tools = 1, summary = TRUE)
  ),
  # The settings of a directive file: exact matches, unknown and inapplicable
  # values disagree, one disagreement allowed, diagnoses at level 1.
  oaks_settings = list(
    list(name = "the directives' settings",
         steps = list(check(12, 3), check(19, 2)), tools = 5),
    list(name = "the settings changed back to the usual ones",
         steps = list(match("overlap"), unknown(TRUE), inapplicable(TRUE), check(12, 3)),
         tools = 9, summary = TRUE),
    list(name = "a reset gives the directives' settings back",
         steps = list(match("subset"), tolerance(0), check(2, 1), reset(), check(6, 1)))
  ),
  hostile = list(
    list(name = "a state of hostile texts, and the tools", steps = list(check(1, 1)),
         tools = 1, summary = TRUE)
  ),
  # The oaks with key states for leaf blade length (8) and height (3): the
  # best characters rank them; answers from delta_best only.
  oaks_key_states = list(
    list(name = "densely hairy beneath: numeric characters ranked by their key states",
         steps = list(check(18, 3))),
    list(name = "an entire leaf margin",
         steps = list(check(12, 1))),
    list(name = "a leaf blade length typed beside a state, one disagreement allowed",
         steps = list(check(4, 2), type(8, "12"), tolerance(1)))
  ),
  # The grass genera with their toint: reliabilities, two characters left
  # out, notes, images (made up under the names of the image directives).
  sample = list(
    list(name = "three multistate characters",
         steps = list(check(3, 1), check(6, 2), check(10, 2)), tools = 7),
    list(name = "a numeric range and a tolerance",
         steps = list(type(2, "10", "100"), check(15, 1), tolerance(2)), summary = TRUE),
    list(name = "observations removed one by one",
         steps = list(check(3, 2), check(36, 1), type(26, "3"), remove(36), remove(3))),
    list(name = "states ticked on images, subset matches",
         steps = list(hotspot(6, 1), hotspot(13, 3), match("subset")), tools = 3, summary = TRUE),
    list(name = "unknown values disagree, a diagnosis at level 3",
         steps = list(unknown(FALSE), check(4, 1)), tools = 12, level = 3)
  ),
  # The oaks copied forty times (480 taxa): both lists are cut at 200 rows,
  # and rows are kept from one change to the next when they show the same.
  many_oaks = list(
    list(name = "lists cut: two states, a value and a tolerance, then a state removed",
         steps = list(check(12, 3), check(19, 1), type(8, "10"), tolerance(1), remove(12))),
    list(name = "lists cut: a reset in between, then the tolerance up and down",
         steps = list(check(24, 2), reset(), check(15, 2), check(19, 1), tolerance(1), tolerance(0))),
    list(name = "lists cut: a state ticked and unticked beside another",
         steps = list(check(19, 1), tolerance(1), check(6, 1), check(6, 1), tolerance(0)))
  )
)
