/*
 * Answers R's identification calls: which items fit some observations, which characters best split
 * items or tell them apart, and what key separates them. These calls share one path: take the
 * parser, make a tRWork, fetch the coded matrix, check the numbers, run a model or key class, and
 * copy its result into R vectors with a row per result. pellux_key_layout and pellux_rich_text
 * need no parser and work on R values alone. Texts from the data files are returned as unmarked
 * bytes, while the output of those two is marked as UTF-8.
 */
#include "binding/identification.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "binding/Pellux.h"
#include "binding/arguments.h"
#include "binding/binding_messages.h"
#include "binding/file_text_string.h"
#include "binding/tRWork.h"
#include "directives/tDirectiveFile.h"
#include "key/tKeyBuilder.h"
#include "key/tKeyDirectives.h"
#include "key/tKeyLayout.h"
#include "key/tKeyWording.h"
#include "model/tBestCharacters.h"
#include "model/tIdentification.h"
#include "model/tRichText.h"

namespace {

// The observations of characters and values, each checked against the matrix.
std::vector<tIdentification::tObservation> observations_of(const Pellux& pellux,
                                                           const tCodedMatrix& matrix,
                                                           SEXP characters, SEXP values) {
  const std::vector<int> numbers = checked_characters(pellux, characters);
  const Rcpp::List observed(values);
  // The loop below indexes observed by the positions of numbers, so the two must have the same
  // length before it starts.
  if (static_cast<R_xlen_t>(numbers.size()) != observed.size()) {
    throw std::invalid_argument(binding_msg::observations_per_character);
  }
  std::vector<tIdentification::tObservation> observations;
  for (size_t k = 0; k < numbers.size(); ++k) {
    const int c = numbers[k];
    const Rcpp::NumericVector given(observed[static_cast<R_xlen_t>(k)]);
    tIdentification::tObservation observation;
    observation.char_number = c;
    if (matrix.is_numeric(c)) {
      if (given.size() < 1 || given.size() > 2) {
        throw std::invalid_argument(binding_msg::not_a_range);
      }
      for (const double value : given) {
        // Besides the infinities, isfinite turns away NA and NaN, which would make later
        // comparisons with the range false.
        if (!std::isfinite(value)) throw std::invalid_argument(binding_msg::not_a_range);
      }
      observation.low = given[0];
      // This takes the last value, so a single number serves as both ends: 4.5 gives the range 4.5
      // to 4.5, while 3 and 5 give 3 to 5.
      observation.high = given[given.size() - 1];
    } else if (matrix.get_states_nb(c) > 0) {
      for (const double value : given) {
        // The range test is negated as a whole so that NaN and R's NA, for which both comparisons
        // are false, are refused as well. With 4 states, 0, 5 and 2.5 are refused and 4 passes, so
        // the cast to int below loses nothing.
        if (!(value >= 1 && value <= matrix.get_states_nb(c)) || value != std::floor(value)) {
          throw std::out_of_range(binding_msg::state_out_of_range);
        }
        observation.states.push_back(static_cast<int>(value));
      }
    } else {
      // Reached by a character that is neither numeric nor has any discrete states, so there is no
      // form in which a value could be observed for it.
      throw std::invalid_argument(binding_msg::not_observable_start + std::to_string(c) +
                                  binding_msg::not_observable_end);
    }
    observations.push_back(std::move(observation));
  }
  return observations;
}

}  // namespace

extern "C" SEXP pellux_identify(SEXP parser, SEXP characters, SEXP values, SEXP match, SEXP unknown,
                                SEXP inapplicable, SEXP tolerance, SEXP use_extremes) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work(binding_msg::bar_identifying);
  // The matrix is fetched before the observations are read, because observations_of needs it to
  // tell numeric characters from those with states and to know how many states each has.
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  tIdentification::tOptions options;
  options.match = match_of(match);
  options.unknown = tFlag(unknown);
  options.inapplicable = tFlag(inapplicable);
  options.use_extremes = tFlag(use_extremes);
  const int most = Rcpp::as<int>(tolerance);
  const std::vector<tIdentification::tCandidate> kept = tIdentification(matrix).identify(
      observations_of(pellux, matrix, characters, values), options, most);

  const tDeltaItemList& items = *pellux.data_set().items;
  const R_xlen_t rows = static_cast<R_xlen_t>(kept.size());
  Rcpp::IntegerVector item(rows);
  Rcpp::CharacterVector name(rows);
  Rcpp::IntegerVector disagreements(rows);
  Rcpp::List disagreeing(rows);
  // The items that agree with everything share one empty vector.
  const Rcpp::IntegerVector none(0);
  for (R_xlen_t row = 0; row < rows; ++row) {
    const tIdentification::tCandidate& candidate = kept[row];
    item[row] = candidate.item;
    SET_STRING_ELT(name, row, file_text_string(items.get_plain_name(candidate.item)));
    // The count is derived from the list itself, so the two columns agree: an item disagreeing on
    // characters 3 and 7 gets 2 here and c(3, 7) in disagreeing.
    disagreements[row] = static_cast<int>(candidate.disagreeing.size());
    if (candidate.disagreeing.empty()) {
      disagreeing[row] = none;
    } else {
      disagreeing[row] =
          Rcpp::IntegerVector(candidate.disagreeing.begin(), candidate.disagreeing.end());
    }
  }
  return Rcpp::List::create(Rcpp::Named("item") = item, Rcpp::Named("name") = name,
                            Rcpp::Named("disagreements") = disagreements,
                            Rcpp::Named("disagreeing") = disagreeing);
  END_RCPP
}

extern "C" SEXP pellux_best(SEXP parser, SEXP items, SEXP observed, SEXP key_states,
                            SEXP reliabilities, SEXP rbase) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work(binding_msg::bar_ranking_characters);
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const std::vector<int> set = checked_items(pellux, items);
  const std::vector<int> skipped = checked_characters(pellux, observed);
  const tKeyStates keys = key_states_of(pellux.data_set(), key_states);
  const Rcpp::NumericVector given(reliabilities);
  const double base = Rcpp::as<double>(rbase);
  std::vector<double> weights;
  // An empty reliabilities vector leaves weights empty, which is how rank learns that no weights
  // were given.
  for (const double reliability : given) {
    weights.push_back(tBestCharacters::weight_of(reliability, base));
  }
  const std::vector<tBestCharacters::tRanked> ranked =
      tBestCharacters(matrix, keys).rank(set, skipped, weights);

  const R_xlen_t rows = static_cast<R_xlen_t>(ranked.size());
  Rcpp::IntegerVector character(rows);
  Rcpp::LogicalVector keyed(rows);
  Rcpp::NumericVector expected_left(rows);
  Rcpp::List left(rows);
  for (R_xlen_t row = 0; row < rows; ++row) {
    const tBestCharacters::tRanked& found = ranked[row];
    character[row] = found.char_number;
    keyed[row] = found.keyed;
    expected_left[row] = found.expected_left;
    Rcpp::IntegerVector counts(found.left.begin(), found.left.end());
    Rcpp::CharacterVector names(counts.size());
    for (R_xlen_t s = 0; s < counts.size(); ++s) {
      // The counts are in the order of the states or key states, so position s names itself. For a
      // character split by its own states the third count (s = 2) is named "3"; for a keyed one
      // the name is the text of the third key state in keys, the same object that rank worked
      // with.
      names[s] = found.keyed ? tKeyStates::entry_text(keys.of(found.char_number)[s])
                             : std::to_string(s + 1);
    }
    counts.attr("names") = names;
    left[row] = counts;
  }
  return Rcpp::List::create(Rcpp::Named("character") = character, Rcpp::Named("keyed") = keyed,
                            Rcpp::Named("expected_left") = expected_left,
                            Rcpp::Named("left") = left);
  END_RCPP
}

extern "C" SEXP pellux_differences(SEXP parser, SEXP items) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work(binding_msg::bar_finding_differences);
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const std::vector<int> given = checked_items(pellux, items);
  const std::vector<int> differing = tIdentification(matrix).find_differences(given);

  const tDeltaItemList& item_list = *pellux.data_set().items;
  const int rows = static_cast<int>(differing.size());
  // One row per differing character and one column per given item, in the order the items were
  // given.
  Rcpp::CharacterMatrix texts(rows, static_cast<int>(given.size()));
  SEXP const out = texts;
  for (size_t k = 0; k < given.size(); ++k) {
    for (int row = 0; row < rows; ++row) {
      // A variant shows its main item's value where it takes it from there.
      const int c = differing[row];
      // Without this step, a value that a variant takes over from its main item would be looked up
      // in the variant's own description, not in the one that holds it.
      const int described =
          matrix.is_inherited(given[k], c) ? item_list.get_main_item(given[k]) : given[k];
      const tAttrDescr* attribute = item_list.get_item(described)->find_attribute(c);
      // R stores matrices by columns, so item k starts at k * rows: with 4 differing characters,
      // item k = 2 and row 1 fill element 9. The cast comes before the multiplication so that the
      // product is computed in R_xlen_t and not in int.
      SET_STRING_ELT(out, static_cast<R_xlen_t>(k) * rows + row,
                     attribute ? file_text_string(attribute->shown_text()) : NA_STRING);
    }
  }
  return Rcpp::List::create(
      Rcpp::Named("character") = Rcpp::IntegerVector(differing.begin(), differing.end()),
      Rcpp::Named("values") = texts);
  END_RCPP
}

namespace {

// The element of a named list; R's NULL when it has none.
SEXP element_of(SEXP list, const char* name) {
  // The names are read by position, so a list with elements must carry names; an empty list never
  // reaches them. The first element with a matching name wins, and what is returned still belongs
  // to the list, so it is valid as long as the list is.
  const SEXP names = Rf_getAttrib(list, R_NamesSymbol);
  for (R_xlen_t k = 0; k < Rf_xlength(list); ++k) {
    if (std::string(CHAR(STRING_ELT(names, k))) == name) return VECTOR_ELT(list, k);
  }
  return R_NilValue;
}

// The controls that the list delta_key() makes gives, numbers checked, in
// place of those of settings; the others are left as they are.
void give_key_settings(Pellux& pellux, const tCodedMatrix& matrix, SEXP given,
                       tKeySettings& settings) {
  auto set_int = [&](const char* name, int& value) {
    // An absent element and one set to NULL both come back as R_NilValue, so either leaves the
    // value alone. That is how a control read from the directive file survives when R does not
    // give it.
    if (!Rf_isNull(element_of(given, name))) value = Rcpp::as<int>(element_of(given, name));
  };
  auto set_double = [&](const char* name, double& value) {
    if (!Rf_isNull(element_of(given, name))) value = Rcpp::as<double>(element_of(given, name));
  };
  auto set_flag = [&](const char* name, bool& value) {
    if (!Rf_isNull(element_of(given, name))) value = tFlag(element_of(given, name));
  };
  set_int("max_states", settings.max_states);
  set_double("rbase", settings.rbase);
  set_double("abase", settings.abase);
  set_double("reuse", settings.reuse);
  set_double("varywt", settings.varywt);
  if (!Rf_isNull(element_of(given, "reliabilities"))) {
    settings.reliabilities = Rcpp::as<std::vector<double>>(element_of(given, "reliabilities"));
  }
  if (!Rf_isNull(element_of(given, "abundances"))) {
    settings.abundances = Rcpp::as<std::vector<double>>(element_of(given, "abundances"));
  }
  if (!Rf_isNull(element_of(given, "presets"))) {
    const Rcpp::IntegerMatrix presets(element_of(given, "presets"));
    // Given presets replace the whole table and are not added to it, so a matrix with no rows
    // removes those of the directive file.
    settings.presets.clear();
    for (int row = 0; row < presets.nrow(); ++row) {
      // The first column is the character number; it is checked before the row is stored, so a
      // wrong number ends the call with an error before any key is built.
      pellux.check_character(presets(row, 0));
      settings.presets.push_back({presets(row, 0), presets(row, 1), presets(row, 2)});
    }
  }
  set_int("confirmatory", settings.confirmatory);
  set_flag("unknown_as_inapplicable", settings.unknown_as_inapplicable);
  set_flag("allow_improper", settings.allow_improper);
  if (!Rf_isNull(element_of(given, "variable"))) {
    const Rcpp::IntegerMatrix variable(element_of(given, "variable"));
    settings.variable.clear();
    for (int row = 0; row < variable.nrow(); ++row) {
      // Each row is an item number followed by a character number, both 1-based. The item is
      // compared with the matrix here, and the character goes through the parser's own check.
      if (variable(row, 0) < 1 || variable(row, 0) > matrix.get_items_nb()) {
        throw std::out_of_range(binding_msg::item_out_of_range);
      }
      pellux.check_character(variable(row, 1));
      settings.variable.emplace_back(variable(row, 0), variable(row, 1));
    }
  }
  if (!Rf_isNull(element_of(given, "normal_values"))) {
    // Unlike the reliabilities and abundances, which are copied as they come, these are character
    // numbers and so pass through checked_characters.
    settings.normal_values = checked_characters(pellux, element_of(given, "normal_values"));
  }
  set_int("max_entries", settings.max_entries);
  set_int("look_ahead", settings.look_ahead);
  set_int("look_ahead_items", settings.look_ahead_items);
}

// A test's values for R: states, or the range of a split point.
Rcpp::IntegerVector states_of(const tKey::tTest& test) {
  return Rcpp::IntegerVector(test.states.begin(), test.states.end());
}

// The statistics of the key, with the settings it was built with.
Rcpp::List statistics_of(const tKey::tStatistics& s, const tKeySettings& settings) {
  // Only the single-valued controls are reported; tables and vectors such as the presets and
  // reliabilities are left out. The values are those in force after the directive file and R's
  // list have been merged.
  const Rcpp::List used = Rcpp::List::create(
      Rcpp::Named("max_states") = settings.max_states, Rcpp::Named("rbase") = settings.rbase,
      Rcpp::Named("abase") = settings.abase, Rcpp::Named("reuse") = settings.reuse,
      Rcpp::Named("varywt") = settings.varywt, Rcpp::Named("confirmatory") = settings.confirmatory,
      Rcpp::Named("max_entries") = settings.max_entries,
      Rcpp::Named("look_ahead") = settings.look_ahead,
      Rcpp::Named("look_ahead_items") = settings.look_ahead_items);
  return Rcpp::List::create(
      Rcpp::Named("chars_in_data") = s.chars_in_data,
      Rcpp::Named("chars_included") = s.chars_included,
      Rcpp::Named("chars_in_key") = s.chars_in_key,
      Rcpp::Named("confirmatory_chars") = s.confirmatory_chars,
      Rcpp::Named("items_in_data") = s.items_in_data,
      Rcpp::Named("items_included") = s.items_included,
      Rcpp::Named("items_in_key") = s.items_in_key, Rcpp::Named("couplets") = s.couplets,
      Rcpp::Named("unresolved_leads") = s.unresolved_leads, Rcpp::Named("mean_path") = s.mean_path,
      Rcpp::Named("longest_path") = s.longest_path, Rcpp::Named("lower_bound") = s.lower_bound,
      Rcpp::Named("mean_cost") = s.mean_cost, Rcpp::Named("highest_cost") = s.highest_cost,
      Rcpp::Named("look_ahead_groups") = s.look_ahead_groups,
      Rcpp::Named("look_ahead_shorter") = s.look_ahead_shorter,
      Rcpp::Named("characters_used") =
          Rcpp::IntegerVector(s.characters_used.begin(), s.characters_used.end()),
      Rcpp::Named("settings") = used);
}

}  // namespace

extern "C" SEXP pellux_key(SEXP parser, SEXP items, SEXP characters, SEXP settings_list) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work(binding_msg::bar_building_the_key);
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const tDelta& data = pellux.data_set();
  // The controls of the directive file first, then those given in their place.
  tKeySettings settings;
  // Empty means that nothing has been chosen yet. The directive file may fill these, an argument
  // from R takes the place of its choice, and whatever is still empty after that becomes the full
  // range.
  std::vector<int> keyed_items, chars;
  std::string directive_key_states;
  std::vector<std::string> notes;
  const SEXP directives = element_of(settings_list, "directives");
  if (!Rf_isNull(directives)) {
    const tDirectiveFile file(Rcpp::as<std::string>(directives), &data);
    const tKeyDirectives read(file, matrix.get_chars_nb(), matrix.get_items_nb());
    read.apply(settings);
    // The selections, key states and notes are stored in the outer variables because file and read
    // both end with this block.
    keyed_items = read.get_items();
    chars = read.get_characters();
    directive_key_states = read.get_key_states();
    notes = file.get_notes();
  }
  // Must follow read.apply, since the later writer wins: if the file sets rbase to 1.2 and the
  // list gives 1.4, the key is built with 1.4; swapped, the file would override R.
  give_key_settings(pellux, matrix, settings_list, settings);
  if (!Rf_isNull(items)) {
    keyed_items = checked_items(pellux, items);
  } else if (keyed_items.empty()) {
    // Reached when neither R nor the directive file names items: with 5 items in the matrix, the
    // key covers 1 to 5.
    for (int i = 1; i <= matrix.get_items_nb(); ++i) keyed_items.push_back(i);
  }
  if (!Rf_isNull(characters)) {
    chars = checked_characters(pellux, characters);
  } else if (chars.empty()) {
    for (int c = 1; c <= matrix.get_chars_nb(); ++c) chars.push_back(c);
  }
  // Both sources go in together: the entries given from R and the text of those in the directive
  // file, which stays empty when there is no such file. The same keys then serve the builder and
  // the wording, so the words describe the key states that the tests used.
  const tKeyStates keys =
      key_states_of(data, element_of(settings_list, "key_states"), directive_key_states);
  // The lambda holds references to locals of this function, which is fine because run hands back
  // the finished key before any of them goes away.
  const tKey key = r_work.run([&](tWork& work) {
    return tKeyBuilder(matrix, *data.chars, data.specs.get(), keys, settings)
        .build(keyed_items, chars, work);
  });
  const tKeyWording wording(*data.chars, matrix, keys);

  const R_xlen_t rows = static_cast<R_xlen_t>(key.leads.size());
  Rcpp::IntegerVector couplet(rows), lead(rows), character(rows), to_couplet(rows);
  Rcpp::LogicalVector keyed(rows);
  Rcpp::NumericVector low(rows), high(rows);
  Rcpp::List states(rows), confirmatory(rows), to_items(rows);
  Rcpp::CharacterVector words(rows);
  SEXP const words_out = words;
  for (R_xlen_t row = 0; row < rows; ++row) {
    const tKey::tLead& found = key.leads[row];
    // Every lead must have at least one test, as front() is undefined on an empty vector. The
    // first test is the main one, and the columns from character to high describe it.
    const tKey::tTest& main = found.tests.front();
    couplet[row] = found.couplet;
    lead[row] = found.lead;
    character[row] = main.char_number;
    keyed[row] = main.keyed;
    states[row] = states_of(main);
    // An empty states vector marks a split point, and only then do low and high hold a range. A
    // test on states 1 and 3 gives c(1, 3) with NA for both ends; a split from 2.5 up to 4 gives
    // no states, 2.5 and 4.
    low[row] = main.states.empty() ? main.low : NA_REAL;
    high[row] = main.states.empty() ? main.high : NA_REAL;
    std::vector<int> others;
    // Starts at 1 because test 0 is the main test; a lead with a single test gets an empty vector.
    for (size_t k = 1; k < found.tests.size(); ++k) others.push_back(found.tests[k].char_number);
    confirmatory[row] = Rcpp::IntegerVector(others.begin(), others.end());
    // Inside the key 0 stands for "no further couplet", which R sees as NA. pellux_key_layout
    // turns the NA back into 0, so the two conversions must stay matched.
    to_couplet[row] = found.to_couplet == 0 ? NA_INTEGER : found.to_couplet;
    to_items[row] = Rcpp::IntegerVector(found.to_items.begin(), found.to_items.end());
    SET_STRING_ELT(words_out, row, file_text_string(wording.words(found)));
  }
  // Has three columns even when every preset was used, in which case R gets a matrix with no rows
  // rather than NULL.
  Rcpp::IntegerMatrix unused(static_cast<int>(key.presets_unused.size()), 3);
  for (size_t k = 0; k < key.presets_unused.size(); ++k) {
    unused(k, 0) = key.presets_unused[k].char_number;
    unused(k, 1) = key.presets_unused[k].column;
    unused(k, 2) = key.presets_unused[k].group;
  }
  return Rcpp::List::create(
      Rcpp::Named("couplet") = couplet, Rcpp::Named("lead") = lead,
      Rcpp::Named("character") = character, Rcpp::Named("keyed") = keyed,
      Rcpp::Named("states") = states, Rcpp::Named("low") = low, Rcpp::Named("high") = high,
      Rcpp::Named("confirmatory") = confirmatory, Rcpp::Named("words") = words,
      Rcpp::Named("to_couplet") = to_couplet, Rcpp::Named("to_items") = to_items,
      Rcpp::Named("items") = Rcpp::IntegerVector(keyed_items.begin(), keyed_items.end()),
      Rcpp::Named("notes") = Rcpp::CharacterVector(notes.begin(), notes.end()),
      Rcpp::Named("statistics") = statistics_of(key.statistics, settings),
      Rcpp::Named("presets_unused") = unused);
  END_RCPP
}

extern "C" SEXP pellux_key_layout(SEXP couplet, SEXP to_couplet, SEXP texts, SEXP names,
                                  SEXP to_items, SEXP format, SEXP layout, SEXP width) {
  BEGIN_RCPP
  const std::string format_name = Rcpp::as<std::string>(format);
  // Starts as text, so the name "text" needs no branch of its own: the last test below only lets
  // it through and rejects names that match nothing.
  tRichText::tFormat chosen = tRichText::format_text;
  if (format_name == "markdown") {
    chosen = tRichText::format_markdown;
  } else if (format_name == "html") {
    chosen = tRichText::format_html;
  } else if (format_name == "rtf") {
    chosen = tRichText::format_rtf;
  } else if (format_name != "text") {
    throw std::invalid_argument(binding_msg::unknown_format);
  }
  const std::string layout_name = Rcpp::as<std::string>(layout);
  // Unknown layouts are refused here, so further down anything that is not "indented" can be taken
  // as "bracketed".
  if (layout_name != "bracketed" && layout_name != "indented") {
    throw std::invalid_argument(binding_msg::unknown_key_layout);
  }
  const Rcpp::IntegerVector couplets(couplet), targets(to_couplet);
  const Rcpp::CharacterVector words(texts), item_names(names);
  const Rcpp::List ends(to_items);
  // The number of leads comes from couplets alone; targets, words and ends are read at the same
  // rows, so they must be at least as long.
  std::vector<tKeyLayout::tLead> leads(couplets.size());
  for (R_xlen_t row = 0; row < couplets.size(); ++row) {
    leads[row].couplet = couplets[row];
    // Reverses the conversion in pellux_key: NA, a lead that ends at items, becomes 0 again.
    leads[row].to_couplet = targets[row] == NA_INTEGER ? 0 : targets[row];
    leads[row].text = Rcpp::as<std::string>(words[row]);
    for (const int item : Rcpp::IntegerVector(ends[row])) {
      // Guards the lookup by item - 1 below, where item 3 reads element 2. R's NA_INTEGER is the
      // smallest int, so a missing item fails the first comparison and is refused too.
      if (item < 1 || item > item_names.size())
        throw std::out_of_range(binding_msg::item_out_of_range);
      leads[row].names.push_back(Rcpp::as<std::string>(item_names[item - 1]));
    }
  }
  const std::vector<std::string> lines = tKeyLayout::lay_out(
      leads, chosen,
      layout_name == "indented" ? tKeyLayout::style_indented : tKeyLayout::style_bracketed,
      Rcpp::as<int>(width));
  Rcpp::CharacterVector out(static_cast<R_xlen_t>(lines.size()));
  SEXP const out_sexp = out;
  for (size_t k = 0; k < lines.size(); ++k) {
    SET_STRING_ELT(out_sexp, static_cast<R_xlen_t>(k),
                   Rf_mkCharLenCE(lines[k].data(), static_cast<int>(lines[k].size()), CE_UTF8));
  }
  return out;
  END_RCPP
}

extern "C" SEXP pellux_rich_text(SEXP texts, SEXP format) {
  BEGIN_RCPP
  const std::string name = Rcpp::as<std::string>(format);
  // kind selects the function of tRichText and chosen its format. Only convert reads chosen, so
  // "plain" and "label" leave it at its default. "rtf", which pellux_key_layout accepts, has no
  // branch here and raises the error.
  enum { as_converted, as_plain, as_label } kind = as_converted;
  tRichText::tFormat chosen = tRichText::format_text;
  if (name == "markdown") {
    chosen = tRichText::format_markdown;
  } else if (name == "html") {
    chosen = tRichText::format_html;
  } else if (name == "plain") {
    kind = as_plain;
  } else if (name == "label") {
    kind = as_label;
  } else if (name != "text") {
    throw std::invalid_argument(binding_msg::rich_text_format);
  }
  const Rcpp::CharacterVector given(texts);
  Rcpp::CharacterVector converted(given.size());
  SEXP const out = converted;
  for (R_xlen_t k = 0; k < given.size(); ++k) {
    SEXP const text = STRING_ELT(given, k);
    // Has to come before CHAR, which gives the two letters "NA" for a missing string; these would
    // then be converted like ordinary text and the missing value lost.
    if (text == NA_STRING) {
      SET_STRING_ELT(out, k, NA_STRING);
      continue;
    }
    // The view points at R's own bytes without copying them; given keeps the string alive while it
    // is in use. LENGTH counts bytes, not characters, which is what a string_view needs.
    const std::string_view view(CHAR(text), static_cast<size_t>(LENGTH(text)));
    const std::string result = kind == as_plain   ? tRichText::plain(view)
                               : kind == as_label ? tRichText::label(view)
                                                  : tRichText::convert(view, chosen);
    SET_STRING_ELT(out, k, Rf_mkCharLenCE(result.data(), static_cast<int>(result.size()), CE_UTF8));
  }
  return converted;
  END_RCPP
}
