#include "binding/identification.h"

#include <Rcpp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "binding/file_text_string.h"
#include "binding/parser_object.h"
#include "binding/tRWork.h"
#include "delta/tDeltaError.h"
#include "model/tBestCharacters.h"
#include "model/tDescription.h"
#include "model/tIdentification.h"
#include "model/tKey.h"
#include "model/tKeyStates.h"
#include "model/tRichText.h"
#include "model/two_threads.h"

namespace {

constexpr const char* not_observable = "Character %d is neither multistate nor numeric";
constexpr const char* state_out_of_range = "State number out of range";
constexpr const char* not_a_range = "A numeric observation is one or two finite numbers";

std::string format_message(const char* format, int number) {
  char text[128];
  std::snprintf(text, sizeof text, format, number);
  return text;
}

// The observations of characters and values, each checked against the matrix.
std::vector<tIdentification::tObservation> observations_of(Pellux& pellux,
                                                           const tCodedMatrix& matrix,
                                                           SEXP characters, SEXP values) {
  const Rcpp::IntegerVector numbers(characters);
  const Rcpp::List observed(values);
  if (numbers.size() != observed.size()) {
    throw std::invalid_argument("One list of values per observed character");
  }
  std::vector<tIdentification::tObservation> observations;
  for (R_xlen_t k = 0; k < numbers.size(); ++k) {
    const int c = numbers[k];
    pellux.check_character(c);
    const Rcpp::NumericVector given(observed[k]);
    tIdentification::tObservation observation;
    observation.char_number = c;
    if (matrix.is_numeric(c)) {
      if (given.size() < 1 || given.size() > 2) throw std::invalid_argument(not_a_range);
      for (const double value : given) {
        if (!std::isfinite(value)) throw std::invalid_argument(not_a_range);
      }
      observation.low = given[0];
      observation.high = given[given.size() - 1];
    } else if (matrix.get_states_nb(c) > 0) {
      for (const double value : given) {
        if (!(value >= 1 && value <= matrix.get_states_nb(c)) || value != std::floor(value)) {
          throw std::out_of_range(state_out_of_range);
        }
        observation.states.push_back(static_cast<int>(value));
      }
    } else {
      throw std::invalid_argument(format_message(not_observable, c));
    }
    observations.push_back(std::move(observation));
  }
  return observations;
}

// The key states of the specifications file, replaced for the characters
// that the text names. An error says which of the two it comes from.
tKeyStates read_key_states(const tDelta& data, SEXP text) {
  tKeyStates keys;
  const tDeltaSpecs* specs = data.specs.get();
  if (specs && specs->is_parsed()) {
    try {
      keys = tKeyStates::from_directives(specs->get_directives(), *data.chars);
    } catch (const tDeltaError& error) {
      throw std::invalid_argument("In the specifications file " + specs->get_filename() + ": " +
                                  error.what());
    }
  }
  if (!Rf_isNull(text)) {
    try {
      keys.replace_entries(Rcpp::as<std::string>(text), *data.chars);
    } catch (const tDeltaError& error) {
      throw std::invalid_argument(std::string("key_states: ") + error.what());
    }
  }
  return keys;
}

// A number as short as it reads back the same.
std::string number_text(double value) {
  char text[32];
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

// A key state as KEY STATES writes it: "~199", "200-499", "500~", "7";
// states "1-3&5".
std::string key_state_text(const tKeyStates::tKeyState& key) {
  std::string text;
  if (!key.states.empty()) {
    for (size_t k = 0; k < key.states.size();) {
      size_t last = k;
      while (last + 1 < key.states.size() && key.states[last + 1] == key.states[last] + 1) ++last;
      if (!text.empty()) text += '&';
      text += std::to_string(key.states[k]);
      if (last > k) text += '-' + std::to_string(key.states[last]);
      k = last + 1;
    }
    return text;
  }
  if (std::isinf(key.low)) return '~' + number_text(key.high);
  if (std::isinf(key.high)) return number_text(key.low) + '~';
  if (key.low == key.high) return number_text(key.low);
  return number_text(key.low) + '-' + number_text(key.high);
}

// The values text of the item's first attribute for the character (its
// comment when it has no values), for a value a variant inherits its main
// item's; NA when it has none.
SEXP values_text(const tDeltaItemList& items, const tCodedMatrix& matrix, int item, int c) {
  const int described = matrix.is_inherited(item, c) ? items.get_main_item(item) : item;
  const tAttrDescr* attribute = items.get_item(described)->find_attribute(c);
  if (!attribute) return NA_STRING;
  std::string_view comment, values;
  attribute->split(comment, values);
  return file_text_string(values.empty() ? comment : values);
}

}  // namespace

extern "C" SEXP pellux_identify(SEXP parser, SEXP characters, SEXP values, SEXP match, SEXP unknown,
                                SEXP inapplicable, SEXP tolerance, SEXP use_extremes) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work("Identifying");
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
  tRWork r_work("Ranking characters");
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const std::vector<int> set = items_of(matrix, items);
  const Rcpp::IntegerVector observed_numbers(observed);
  for (const int c : observed_numbers) pellux.check_character(c);
  const tKeyStates keys = read_key_states(pellux.data_set(), key_states);
  const Rcpp::NumericVector given(reliabilities);
  const double base = Rcpp::as<double>(rbase);
  std::vector<double> weights;
  for (const double reliability : given) {
    weights.push_back(tBestCharacters::weight_of(reliability, base));
  }
  const std::vector<tBestCharacters::tRanked> ranked =
      tBestCharacters(matrix, keys)
          .rank(set, std::vector<int>(observed_numbers.begin(), observed_numbers.end()), weights);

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
      names[s] =
          found.keyed ? key_state_text(keys.of(found.char_number)[s]) : std::to_string(s + 1);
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
  tRWork r_work("Finding differences");
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const std::vector<int> given = items_of(matrix, items);
  const std::vector<int> differing = tIdentification(matrix).find_differences(given);

  const tDeltaItemList& item_list = *pellux.data_set().items;
  const int rows = static_cast<int>(differing.size());
  Rcpp::CharacterMatrix texts(rows, static_cast<int>(given.size()));
  SEXP const out = texts;
  for (size_t k = 0; k < given.size(); ++k) {
    for (int row = 0; row < rows; ++row) {
      SET_STRING_ELT(out, static_cast<R_xlen_t>(k) * rows + row,
                     values_text(item_list, matrix, given[k], differing[row]));
    }
  }
  return Rcpp::List::create(
      Rcpp::Named("character") = Rcpp::IntegerVector(differing.begin(), differing.end()),
      Rcpp::Named("values") = texts);
  END_RCPP
}

extern "C" SEXP pellux_describe(SEXP parser, SEXP items, SEXP characters, SEXP implicit) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work("Describing items");
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const std::vector<int> described = items_of(matrix, items);
  const std::vector<int> chars = characters_of(pellux, characters);
  const tDelta& data = pellux.data_set();
  const tDescription describer(*data.chars, *data.items, matrix);
  const bool with_implicit = tFlag(implicit);
  // The descriptions are written in two halves at once, then made R strings here.
  std::vector<std::string> written(described.size());
  auto describe_range = [&](size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) {
      written[k] = describer.describe(described[k], chars, with_implicit);
    }
  };
  const size_t half = described.size() / 2;
  run_on_two_threads(
      described.size() >= tDescription::two_thread_min_items &&
          std::thread::hardware_concurrency() >= 2,
      [&] { describe_range(0, half); }, [&] { describe_range(half, described.size()); });
  Rcpp::CharacterVector texts(static_cast<R_xlen_t>(described.size()));
  SEXP const out = texts;
  for (size_t k = 0; k < described.size(); ++k) {
    SET_STRING_ELT(out, static_cast<R_xlen_t>(k), file_text_string(written[k]));
    std::string().swap(written[k]);
  }
  return texts;
  END_RCPP
}

extern "C" SEXP pellux_key(SEXP parser, SEXP items, SEXP characters, SEXP max_states) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work("Building the key");
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const std::vector<int> keyed_items = items_of(matrix, items);
  const std::vector<int> chars = characters_of(pellux, characters);
  const tDelta& data = pellux.data_set();
  const tKeyStates keys = read_key_states(data, R_NilValue);
  const std::vector<tKey::tLead> leads =
      tKey(matrix, keys).build(keyed_items, chars, Rcpp::as<int>(max_states));
  const tDescription describer(*data.chars, *data.items, matrix);

  const R_xlen_t rows = static_cast<R_xlen_t>(leads.size());
  Rcpp::IntegerVector couplet(rows), lead(rows), character(rows), to_couplet(rows);
  Rcpp::LogicalVector keyed(rows);
  Rcpp::List states(rows), to_items(rows);
  Rcpp::CharacterVector words(rows);
  SEXP const words_out = words;
  for (R_xlen_t row = 0; row < rows; ++row) {
    const tKey::tLead& found = leads[row];
    const int c = found.char_number;
    couplet[row] = found.couplet;
    lead[row] = found.lead;
    character[row] = c;
    keyed[row] = found.keyed;
    states[row] = Rcpp::IntegerVector(found.states.begin(), found.states.end());
    to_couplet[row] = found.to_couplet == 0 ? NA_INTEGER : found.to_couplet;
    to_items[row] = Rcpp::IntegerVector(found.to_items.begin(), found.to_items.end());
    std::string said;
    if (!found.keyed) {
      said = describer.describe_states(c, found.states);
    } else {
      std::vector<tKeyStates::tKeyState> chosen;
      for (const int k : found.states) chosen.push_back(keys.of(c)[k - 1]);
      if (matrix.is_numeric(c)) {
        said = describer.describe_key_ranges(c, chosen);
      } else {
        std::vector<int> held;
        for (const tKeyStates::tKeyState& key : chosen) {
          held.insert(held.end(), key.states.begin(), key.states.end());
        }
        std::sort(held.begin(), held.end());
        held.erase(std::unique(held.begin(), held.end()), held.end());
        said = describer.describe_states(c, held);
      }
    }
    SET_STRING_ELT(words_out, row, file_text_string(tDescription::capitalized(said)));
  }
  return Rcpp::List::create(Rcpp::Named("couplet") = couplet, Rcpp::Named("lead") = lead,
                            Rcpp::Named("character") = character, Rcpp::Named("keyed") = keyed,
                            Rcpp::Named("states") = states, Rcpp::Named("words") = words,
                            Rcpp::Named("to_couplet") = to_couplet,
                            Rcpp::Named("to_items") = to_items);
  END_RCPP
}

extern "C" SEXP pellux_rich_text(SEXP texts, SEXP format) {
  BEGIN_RCPP
  const std::string name = Rcpp::as<std::string>(format);
  const bool plain = name == "plain";
  tRichText::tFormat chosen = tRichText::format_text;
  if (name == "markdown") {
    chosen = tRichText::format_markdown;
  } else if (name == "html") {
    chosen = tRichText::format_html;
  } else if (name != "text" && !plain) {
    throw std::invalid_argument("format must be \"text\", \"markdown\" or \"html\"");
  }
  const Rcpp::CharacterVector given(texts);
  Rcpp::CharacterVector converted(given.size());
  SEXP const out = converted;
  for (R_xlen_t k = 0; k < given.size(); ++k) {
    SEXP const text = STRING_ELT(given, k);
    if (text == NA_STRING) {
      SET_STRING_ELT(out, k, NA_STRING);
      continue;
    }
    const std::string_view view(CHAR(text), static_cast<size_t>(LENGTH(text)));
    const std::string result = plain ? tRichText::plain(view) : tRichText::convert(view, chosen);
    SET_STRING_ELT(out, k, Rf_mkCharLenCE(result.data(), static_cast<int>(result.size()), CE_UTF8));
  }
  return converted;
  END_RCPP
}
