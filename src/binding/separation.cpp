/*
 * Answers questions about how items differ: which characters diagnose an item, which separate it
 * best from others, which items are most like it, which pairs cannot be told apart, and how the
 * characters are recorded over a set of items. The functions share one course: get the coded
 * matrix, check the numbers from R against the data set, let a model class compute, then copy its
 * results into parallel R vectors with one row per result. Except for the summary, they compare
 * through a tSeparation made from the four matching options, so the same options give the same
 * notion of a difference in each.
 */
#include "binding/separation.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "binding/Pellux.h"
#include "binding/arguments.h"
#include "binding/binding_messages.h"
#include "binding/tRWork.h"
#include "model/tDiagnosis.h"
#include "model/tInseparable.h"
#include "model/tItemDistances.h"
#include "model/tItemSummary.h"
#include "model/tSeparation.h"
#include "model/tSimilarity.h"

namespace {

// Gathers the four options in the form tSeparation takes. match_of raises an error for a name it
// does not know, so a misspelt match does not fall back to a default.
tIdentification::tOptions options_of(SEXP match, SEXP unknown, SEXP inapplicable,
                                     SEXP use_extremes) {
  tIdentification::tOptions options;
  options.match = match_of(match);
  options.unknown = tFlag(unknown);
  options.inapplicable = tFlag(inapplicable);
  options.use_extremes = tFlag(use_extremes);
  return options;
}

// One item number, checked.
int item_of(const tCodedMatrix& matrix, SEXP item) {
  // The conversion raises an error unless R gives a single value. An NA becomes the smallest int
  // and is then refused by the test for numbers below 1.
  const int number = Rcpp::as<int>(item);
  if (number < 1 || number > matrix.get_items_nb()) {
    throw std::out_of_range(binding_msg::item_out_of_range);
  }
  return number;
}

// Reliabilities: none (5 each) or one per character, each from 0 to 10.
std::vector<double> reliabilities_of(SEXP reliabilities, const tCodedMatrix& matrix) {
  const Rcpp::NumericVector given(reliabilities);
  // A length of 0 is let through and returns an empty vector, which stands for no reliabilities
  // given. Any other length must equal the number of characters in the whole data set, not the
  // number of characters chosen for the call.
  if (given.size() != 0 && given.size() != matrix.get_chars_nb()) {
    throw std::invalid_argument(binding_msg::not_reliabilities);
  }
  for (const double r : given) {
    // Written as a negated range test so that NA and NaN are refused too: comparisons with them
    // are false, and r < 0 || r > 10 would let them pass. The bounds 0 and 10 themselves are
    // accepted.
    if (!(r >= 0 && r <= 10)) throw std::invalid_argument(binding_msg::not_reliabilities);
  }
  return std::vector<double>(given.begin(), given.end());
}

// Copies the numbers into a new R vector; an empty list becomes integer(0), so a list column made
// with it has a vector in each row rather than NULL.
Rcpp::IntegerVector integers(const std::vector<int>& numbers) {
  return Rcpp::IntegerVector(numbers.begin(), numbers.end());
}

}  // namespace

// Finds diagnostic characters for the given items, comparing them with those in from. The coded
// matrix comes first because the check of the reliabilities needs its number of characters. The
// same tSeparation serves the diagnosis and, afterwards, the observed values, so both follow the
// same options.
extern "C" SEXP pellux_diagnose(SEXP parser, SEXP items, SEXP characters, SEXP reliabilities,
                                SEXP from, SEXP level, SEXP match, SEXP unknown, SEXP inapplicable,
                                SEXP use_extremes) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work(binding_msg::bar_diagnosing);
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const std::vector<int> diagnosed = checked_items(pellux, items);
  const std::vector<int> chars = checked_characters(pellux, characters);
  const std::vector<int> among = checked_items(pellux, from);
  const std::vector<double> given = reliabilities_of(reliabilities, matrix);
  const int at_level = Rcpp::as<int>(level);
  // Levels start at 1; an NA, being the smallest int, is refused here as well.
  if (at_level < 1) throw std::invalid_argument(binding_msg::not_a_level);
  const tSeparation separation(matrix, options_of(match, unknown, inapplicable, use_extremes));
  const tDiagnosis diagnosis(separation, chars, given, among, at_level);
  // The results are plain C++ values, and the R vectors are built from them after run has
  // returned.
  const std::vector<tDiagnosis::tResult> results =
      r_work.run([&](tWork& work) { return diagnosis.diagnose_each(diagnosed, work); });

  const R_xlen_t rows = static_cast<R_xlen_t>(results.size());
  Rcpp::IntegerVector item(rows);
  // List columns, because the number of characters differs from row to row.
  Rcpp::List diagnostic(rows), unresolved(rows), unresolved_by(rows), observed(rows);
  for (R_xlen_t row = 0; row < rows; ++row) {
    const tDiagnosis::tResult& found = results[row];
    item[row] = found.item;
    diagnostic[row] = integers(found.characters);
    unresolved[row] = integers(found.unresolved);
    unresolved_by[row] = integers(found.unresolved_by);
    // One entry per diagnostic character of this row, in the same order as found.characters;
    // unresolved characters get no entry.
    Rcpp::List values(static_cast<R_xlen_t>(found.characters.size()));
    Rcpp::CharacterVector names(values.size());
    for (R_xlen_t k = 0; k < values.size(); ++k) {
      const int c = found.characters[k];
      const tIdentification::tObservation observation = separation.observe(found.item, c);
      // A numeric character gives the two ends of its observed range, low then high, even when
      // they are equal. Others give their states, with as many elements as there are states. Both
      // are vectors of doubles, so R meets one type throughout.
      if (matrix.is_numeric(c)) {
        values[k] = Rcpp::NumericVector::create(observation.low, observation.high);
      } else {
        values[k] = Rcpp::NumericVector(observation.states.begin(), observation.states.end());
      }
      // Named by character number, not by position: if the first diagnostic character is 12, its
      // values are found under "12".
      names[k] = std::to_string(c);
    }
    values.attr("names") = names;
    observed[row] = values;
  }
  return Rcpp::List::create(Rcpp::Named("item") = item, Rcpp::Named("characters") = diagnostic,
                            Rcpp::Named("unresolved") = unresolved,
                            Rcpp::Named("unresolved_by") = unresolved_by,
                            Rcpp::Named("observed") = observed);
  END_RCPP
}

// Ranks the chosen characters by how they separate one item from those in from. The ranking is
// done by tSeparation, and the rows keep its order, so the first row is the first ranked
// character.
extern "C" SEXP pellux_separate(SEXP parser, SEXP item, SEXP characters, SEXP from,
                                SEXP reliabilities, SEXP match, SEXP unknown, SEXP inapplicable,
                                SEXP use_extremes) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work(binding_msg::bar_separating);
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const int separated = item_of(matrix, item);
  const std::vector<int> chars = checked_characters(pellux, characters);
  const std::vector<int> among = checked_items(pellux, from);
  const tSeparation separation(matrix, options_of(match, unknown, inapplicable, use_extremes));
  const std::vector<tSeparation::tSeparating> ranked =
      separation.rank(separated, chars, among, reliabilities_of(reliabilities, matrix));

  Rcpp::IntegerVector character(static_cast<R_xlen_t>(ranked.size()));
  // The three columns are sized alike and filled from the same ranked entry, so a row must be read
  // across all of them.
  Rcpp::IntegerVector ruled_out(character.size());
  Rcpp::NumericVector reliability(character.size());
  for (R_xlen_t row = 0; row < character.size(); ++row) {
    character[row] = ranked[row].char_number;
    ruled_out[row] = ranked[row].ruled_out;
    reliability[row] = ranked[row].reliability;
  }
  return Rcpp::List::create(Rcpp::Named("character") = character,
                            Rcpp::Named("ruled_out") = ruled_out,
                            Rcpp::Named("reliability") = reliability);
  END_RCPP
}

// Finds the items nearest to one item, then measures distances to them in a second step. The
// nearest are chosen by tSimilarity under the matching options, whereas the distances come from
// tItemDistances, which gets the matrix and characters but not those options. The rows therefore
// keep the order of find_nearest and are not sorted again by distance.
extern "C" SEXP pellux_similar(SEXP parser, SEXP item, SEXP characters, SEXP among, SEXP n,
                               SEXP match, SEXP unknown, SEXP inapplicable, SEXP use_extremes) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work(binding_msg::bar_comparing_items);
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const int compared = item_of(matrix, item);
  const std::vector<int> chars = checked_characters(pellux, characters);
  const std::vector<int> others = checked_items(pellux, among);
  const int most = Rcpp::as<int>(n);
  const tSeparation separation(matrix, options_of(match, unknown, inapplicable, use_extremes));
  const std::vector<tSimilarity::tNeighbour> nearest =
      tSimilarity(separation, chars).find_nearest(compared, others, most);

  // The distances of delta_dist(), from the item to each of those found.
  std::vector<int> measured{compared};
  // The compared item has to stay first, as the distances are taken from the first item to the
  // rest. For item 4 with neighbours 9 and 2, measured is 4, 9, 2 and the distances are those of 4
  // to 9 and 4 to 2, in line with the rows.
  for (const tSimilarity::tNeighbour& neighbour : nearest) measured.push_back(neighbour.item);
  const R_xlen_t rows = static_cast<R_xlen_t>(nearest.size());
  Rcpp::NumericVector distance(rows);
  // distance has one place per neighbour, one fewer than measured has items. Without neighbours
  // there is no pair to measure, and the step is skipped.
  if (rows > 0) tItemDistances(matrix, chars, measured).compute_from_first(distance.begin());
  Rcpp::IntegerVector neighbour_item(rows), differences(rows), agreements(rows);
  for (R_xlen_t row = 0; row < rows; ++row) {
    neighbour_item[row] = nearest[row].item;
    differences[row] = nearest[row].differences;
    agreements[row] = nearest[row].agreements;
  }
  return Rcpp::List::create(
      Rcpp::Named("item") = neighbour_item, Rcpp::Named("differences") = differences,
      Rcpp::Named("agreements") = agreements, Rcpp::Named("distance") = distance);
  END_RCPP
}

// Lists pairs of items that the chosen characters do not separate, up to a limit, with a group
// number and the two items' scores for each pair. The limit comes as a double so that R can pass
// Inf.
extern "C" SEXP pellux_inseparable(SEXP parser, SEXP characters, SEXP items, SEXP max_pairs,
                                   SEXP match, SEXP unknown, SEXP inapplicable, SEXP use_extremes) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work(binding_msg::bar_finding_inseparable_items);
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const std::vector<int> chars = checked_characters(pellux, characters);
  const std::vector<int> compared = checked_items(pellux, items);
  const tSeparation separation(matrix, options_of(match, unknown, inapplicable, use_extremes));
  // At most max_pairs pairs; Inf or any number a size cannot hold for all of them.
  const double most = Rcpp::as<double>(max_pairs);
  // The negated test refuses NaN and NA along with negative numbers; 0 is accepted.
  if (!(most >= 0)) throw std::invalid_argument(binding_msg::not_max_pairs);
  // Converting Inf or a value too large for size_t is undefined in C++, so large values are caught
  // before the cast. Smaller ones lose their fraction: 2.7 becomes 2.
  const size_t limit = most >= 9e15 ? SIZE_MAX : static_cast<size_t>(most);
  const tInseparable inseparable(separation, chars, compared);
  const tInseparable::tFound found =
      r_work.run([&](tWork& work) { return inseparable.find_pairs(work, limit); });
  // A reference into found, which must therefore stay alive until the rows are copied.
  const std::vector<tInseparable::tPair>& pairs = found.pairs;

  const R_xlen_t rows = static_cast<R_xlen_t>(pairs.size());
  Rcpp::IntegerVector first(rows), second(rows), group(rows);
  Rcpp::List score_first(rows), score_second(rows);
  for (R_xlen_t row = 0; row < rows; ++row) {
    const tInseparable::tPair& pair = pairs[row];
    first[row] = pair.first;
    second[row] = pair.second;
    group[row] = pair.group;
    // The scores are lists, one integer vector per item of the pair, since their lengths can vary.
    score_first[row] = integers(pair.score_first);
    score_second[row] = integers(pair.score_second);
  }
  return Rcpp::List::create(Rcpp::Named("first") = first, Rcpp::Named("second") = second,
                            Rcpp::Named("group") = group, Rcpp::Named("score_first") = score_first,
                            Rcpp::Named("score_second") = score_second,
                            Rcpp::Named("more") = found.more);
  END_RCPP
}

// Summarizes the recording of each chosen character over the chosen items. No matching options are
// involved: tItemSummary works from the coded matrix alone, and each of its results becomes one
// row.
extern "C" SEXP pellux_item_summary(SEXP parser, SEXP items, SEXP characters) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work(binding_msg::bar_summarizing_items);
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const std::vector<int> summarized = checked_items(pellux, items);
  const std::vector<int> chars = checked_characters(pellux, characters);
  const std::vector<tItemSummary::tCharacter> summary =
      tItemSummary(matrix).summarize(summarized, chars);

  const R_xlen_t rows = static_cast<R_xlen_t>(summary.size());
  Rcpp::IntegerVector character(rows), recorded(rows), implicit(rows), unknown(rows),
      inapplicable(rows), not_coded(rows);
  // Doubles, unlike the counts above, as the values of numeric characters need not be whole.
  Rcpp::NumericVector minimum(rows), maximum(rows), mean(rows);
  Rcpp::List states(rows), not_coded_items(rows);
  for (R_xlen_t row = 0; row < rows; ++row) {
    const tItemSummary::tCharacter& found = summary[row];
    character[row] = found.char_number;
    recorded[row] = found.recorded;
    implicit[row] = found.implicit;
    unknown[row] = found.unknown;
    inapplicable[row] = found.inapplicable;
    not_coded[row] = found.not_coded;
    minimum[row] = found.minimum;
    maximum[row] = found.maximum;
    mean[row] = found.mean;
    Rcpp::IntegerVector counts = integers(found.state_counts);
    Rcpp::CharacterVector names(counts.size());
    // The count at position 0 belongs to state 1, hence s + 1: counts 5, 0, 2 are named "1", "2",
    // "3", and a state with count 0 keeps its place. With no state counts, both vectors are empty.
    for (R_xlen_t s = 0; s < counts.size(); ++s) names[s] = std::to_string(s + 1);
    counts.attr("names") = names;
    states[row] = counts;
    not_coded_items[row] = integers(found.not_coded_items);
  }
  return Rcpp::List::create(
      Rcpp::Named("character") = character, Rcpp::Named("recorded") = recorded,
      Rcpp::Named("implicit") = implicit, Rcpp::Named("unknown") = unknown,
      Rcpp::Named("inapplicable") = inapplicable, Rcpp::Named("not_coded") = not_coded,
      Rcpp::Named("states") = states, Rcpp::Named("minimum") = minimum,
      Rcpp::Named("maximum") = maximum, Rcpp::Named("mean") = mean,
      Rcpp::Named("not_coded_items") = not_coded_items);
  END_RCPP
}
