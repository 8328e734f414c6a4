# Small data sets that the exports' tests share (NEXUS, TNT, phyDat), with
# the cells each should get.

oaks <- function() {
  file <- function(name) system.file("extdata", "quercus", name, package = "Pellux")
  read_delta(file("chars"), file("items"), file("specs"))
}

nexus_chars <- c(
  "#1. leaf <blade> shape/ 1. ovate/ 2. lanceolate <narrow>/ 3. linear/",
  "#2. leaf length/ mm/",
  "#3. O'Brien's [colour] index/ 1. white/ 2. yellow/",
  "#4. hairs/ 1. present/ 2. absent/",
  "#5. hair type/ 1. simple/ 2. stellate/",
  paste("#6. scales/", paste0(1:12, ". s", 1:12, "/", collapse = " ")),
  "#7. notes/"
)
nexus_specs <- c(
  "*CHARACTER TYPES 2,RN 5,OM 6,OM 7,TE",
  "*IMPLICIT VALUES 4,1",
  "*DEPENDENT CHARACTERS 4,2:5"
)
# One row per item and written character (1, 3, 4, 5, 6), the NEXUS cell
# each should get. Character 1 is unordered, 5 and 6 ordered; 5 depends on
# state 2 of 4, whose implicit value is 1.
nexus_items <- c(
  "# \\i{}Carex\\i0{} nigra <sedge>/ 1,1 3,1/2 4,1 5,1 6,11",
  "# Poa <O'Brien> annua/ 1,1-3 3,U 4,2 6,2&12",
  "# Bare/",
  "# O'Brien's [hybrid] sedge/ 1,V 3,- 4,1/2 5,2<rare>/3 6,(1-)2-3(-4)",
  "# Juncus/ 1,2/U 3,2/- 4,- 5,7 6,1<a>/2<b>",
  "# Juncus/ 1,3 2,4.5",
  "# Luzula/ 1,1/- 4,- 6,2-5"
)
nexus_expected <- rbind(
  "Carex nigra" = c("0", "(01)", "0", "0", "A"),
  # An unordered range gives its ends; a controlling state makes 5 inapplicable.
  "Poa annua" = c("(02)", "?", "1", "-", "(1B)"),
  # Implicit value of 4; 5 is then applicable, and unknown.
  "Bare" = c("?", "?", "0", "?", "?"),
  # 'V'; '-'; a state beyond the last one is left out; extremes are ends of the range.
  "O'Brien's (hybrid) sedge" = c("?", "-", "(01)", "1", "(0123)"),
  # 'U' and '-' beside a value add nothing; a coded value wins over the rule.
  "Juncus (item 5)" = c("1", "1", "-", "?", "(01)"),
  "Juncus (item 6)" = c("2", "?", "0", "?", "?"),
  # Uncoded 5 is inapplicable under a controlling character coded '-'; an
  # ordered range gives every state between.
  "Luzula" = c("0", "?", "-", "-", "(1234)")
)

# Key states: numeric characters cut into ranges, multistate ones regrouped.
keyed_chars <- c(
  "#1. leaf shape/ 1. ovate/ 2. lanceolate/ 3. linear/ 4. round/",
  "#2. leaf length/ mm/",
  "#3. petals/",
  "#4. notes/"
)
keyed_specs <- c(
  "*CHARACTER TYPES 2,RN 3,IN 4,TE",
  "*KEY STATES 2,~9.9/10-19.9/20~ 1,1-2/3&4"
)
keyed_items <- c(
  "# A/ 1,1 2,5-12 3,4 4<long>",
  "# B/ 1,3/4 2,(2-)25(-40) 3,5",
  "# C/ 1,2 2,10 3,U",
  "# D/ 1,V 2,V",
  "# E/ 1,- 2,-",
  "# F/ 2,9.95",
  "# G/ 2,3/30"
)
# Characters 1 (key states {1, 2} and {3, 4}) and 2 (three ranges): the
# extremes are left out, a range maps to every key state it overlaps, a
# value between two key states is unknown.
keyed_expected <- rbind(
  A = c("0", "(01)"),
  B = c("1", "2"),
  C = c("0", "1"),
  D = c("?", "?"),
  E = c("-", "-"),
  F = c("?", "?"),
  G = c("?", "(012)")
)
