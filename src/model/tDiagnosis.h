#ifndef PELLUX_MODEL_TDIAGNOSIS_H
#define PELLUX_MODEL_TDIAGNOSIS_H

#include <cstdint>
#include <vector>

#include "model/tSeparation.h"
#include "work/tWork.h"

// Diagnostic descriptions, as interactive keys write them: for an item, a
// few characters whose values, observed, rule out each other item of a set
// at least level times, by the rules of tSeparation. Reliable characters are
// preferred, and as few as the greedy choice below finds. Numbers are 1-based.
//
// The diagnosis of item a among the items F (a itself aside):
// 1. Candidates: the given characters of reliability above 0 for which a
//    has a value. Candidate c rules out R_c, the items of F that a's value
//    of c rules out, and weighs w_c = 1.4^(r_c - 5) for its reliability r_c
//    (1.4 is the DELTA key program's default RBASE; r = 5 weighs 1).
// 2. need[b] = level for each b of F. While a candidate rules out an item
//    of need above 0, the one of greatest w_c * |{b in R_c : need[b] > 0}|
//    is taken, ties to the higher reliability, then the lower character
//    number; need[b] drops by 1 for each b of R_c.
// 3. count[b] is the number of characters taken that rule b out, and
//    target[b] = min(level, count[b]). The characters taken are tried again
//    in the reverse of the order they were taken in: one is dropped when
//    every b it rules out has count[b] > target[b] (their counts then drop by 1).
// 4. The diagnosis holds the characters kept, ascending; the items of F
//    with count[b] < level are unresolved: no choice of the candidates rules
//    them out level times.
class tDiagnosis {
 public:
  struct tResult {
    int item = 0;
    std::vector<int> characters;     // ascending
    std::vector<int> unresolved;     // the items ruled out fewer than level times, ascending
    std::vector<int> unresolved_by;  // for each, by how many of the characters
  };

  // The diagnoses by characters (repeats and numbers out of range ignored)
  // among the items of from (numbers out of range ignored), at level (at
  // least 1). reliabilities holds the reliability of character c at c - 1;
  // a character past its end has reliability 5.
  tDiagnosis(const tSeparation& separation, const std::vector<int>& characters,
             const std::vector<double>& reliabilities, const std::vector<int>& from, int level);

  // The diagnosis of the item (which need not be among from); an empty one,
  // item 0, when the number is out of range. May be called from several
  // threads at once.
  tResult diagnose(int item) const;
  // The weight w_c of a character of the reliability.
  static double weight_of(double reliability);
  // The unresolved items that the diagnoses of one call may name in all:
  // more raises "The diagnoses of ... would name more than", before they
  // take gigabytes (a data set of many items coded alike).
  static constexpr double max_unresolved = 2.5e7;

  // The diagnosis of each item, in the order given, on the threads of work,
  // which hears one unit of progress per item; the same on any number.
  std::vector<tResult> diagnose_each(const std::vector<int>& items, tWork& work) const;

 private:
  struct tCandidate {
    int char_number;
    double reliability;
    double weight;
  };

  const tSeparation& separation;
  std::vector<tCandidate> candidates;
  std::vector<std::uint64_t> from_set;
  int level;
};

#endif
