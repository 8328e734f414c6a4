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
#include "model/tBestCharacters.h"
#include "model/tDescription.h"
#include "model/tIdentification.h"
#include "model/tKey.h"
#include "model/tRichText.h"

namespace {

// The observations of characters and values, each checked against the matrix.
std::vector<tIdentification::tObservation> observations_of(const Pellux& pellux,
                                                           const tCodedMatrix& matrix,
                                                           SEXP characters, SEXP values) {
  const std::vector<int> numbers = checked_characters(pellux, characters);
  const Rcpp::List observed(values);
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
        if (!std::isfinite(value)) throw std::invalid_argument(binding_msg::not_a_range);
      }
      observation.low = given[0];
      observation.high = given[given.size() - 1];
    } else if (matrix.get_states_nb(c) > 0) {
      for (const double value : given) {
        if (!(value >= 1 && value <= matrix.get_states_nb(c)) || value != std::floor(value)) {
          throw std::out_of_range(binding_msg::state_out_of_range);
        }
        observation.states.push_back(static_cast<int>(value));
      }
    } else {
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

extern "C" SEXP pellux_best(SEXP parser, SEXP items, SEXP observed, SEXP key_states) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  tRWork r_work(binding_msg::bar_ranking_characters);
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const std::vector<int> set = checked_items(pellux, items);
  const std::vector<int> skipped = checked_characters(pellux, observed);
  const tKeyStates keys = key_states_of(pellux.data_set(), key_states);
  const std::vector<tBestCharacters::tRanked> ranked =
      tBestCharacters(matrix, keys).rank(set, skipped);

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
  Rcpp::CharacterMatrix texts(rows, static_cast<int>(given.size()));
  SEXP const out = texts;
  for (size_t k = 0; k < given.size(); ++k) {
    for (int row = 0; row < rows; ++row) {
      // A variant shows its main item's value where it takes it from there.
      const int c = differing[row];
      const int described =
          matrix.is_inherited(given[k], c) ? item_list.get_main_item(given[k]) : given[k];
      const tAttrDescr* attribute = item_list.get_item(described)->find_attribute(c);
      SET_STRING_ELT(out, static_cast<R_xlen_t>(k) * rows + row,
                     attribute ? file_text_string(attribute->shown_text()) : NA_STRING);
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
  tRWork r_work(binding_msg::bar_describing_items);
  const std::vector<int> described = checked_items(pellux, items);
  const std::vector<int> chars = checked_characters(pellux, characters);
  const bool with_implicit = tFlag(implicit);
  const tDelta& data = pellux.data_set();
  const tDescription describer(*data.chars, *data.items, pellux.coded_matrix(r_work));
  std::vector<std::string> written = r_work.run(
      [&](tWork& work) { return describer.describe(described, chars, with_implicit, work); });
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
  tRWork r_work(binding_msg::bar_building_the_key);
  const std::vector<int> keyed_items = checked_items(pellux, items);
  const std::vector<int> chars = checked_characters(pellux, characters);
  const int most_states = Rcpp::as<int>(max_states);
  const tCodedMatrix& matrix = pellux.coded_matrix(r_work);
  const tDelta& data = pellux.data_set();
  const tKeyStates keys = key_states_of(data, R_NilValue);
  const std::vector<tKey::tLead> leads = r_work.run(
      [&](tWork& work) { return tKey(matrix, keys).build(keyed_items, chars, most_states, work); });
  const tDescription describer(*data.chars, *data.items, matrix);

  const R_xlen_t rows = static_cast<R_xlen_t>(leads.size());
  Rcpp::IntegerVector couplet(rows), lead(rows), character(rows), to_couplet(rows);
  Rcpp::LogicalVector keyed(rows);
  Rcpp::List states(rows), to_items(rows);
  Rcpp::CharacterVector words(rows);
  SEXP const words_out = words;
  for (R_xlen_t row = 0; row < rows; ++row) {
    const tKey::tLead& found = leads[row];
    couplet[row] = found.couplet;
    lead[row] = found.lead;
    character[row] = found.char_number;
    keyed[row] = found.keyed;
    states[row] = Rcpp::IntegerVector(found.states.begin(), found.states.end());
    to_couplet[row] = found.to_couplet == 0 ? NA_INTEGER : found.to_couplet;
    to_items[row] = Rcpp::IntegerVector(found.to_items.begin(), found.to_items.end());
    SET_STRING_ELT(
        words_out, row,
        file_text_string(describer.lead_words(found.char_number, found.keyed, found.states, keys)));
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
    if (text == NA_STRING) {
      SET_STRING_ELT(out, k, NA_STRING);
      continue;
    }
    const std::string_view view(CHAR(text), static_cast<size_t>(LENGTH(text)));
    const std::string result = kind == as_plain   ? tRichText::plain(view)
                               : kind == as_label ? tRichText::label(view)
                                                  : tRichText::convert(view, chosen);
    SET_STRING_ELT(out, k, Rf_mkCharLenCE(result.data(), static_cast<int>(result.size()), CE_UTF8));
  }
  return converted;
  END_RCPP
}
