// A whole data set, its characters, items and specifications files written
// one after the other with a line "%%" between them, parsed as far as each
// parse goes; then its coded matrix, read on one thread and on three: both
// give the same cells, and every set agrees with the kinds of the cells;
// then the data check, whose findings name items and characters that exist;
// then what separates the items: each diagnosis rules out the items it
// resolves at its level, and no character separates an inseparable pair;
// then a key to every item, whose leads end at items that exist, no more
// often than the key allows, laid out in every format; then what else is
// built on them: the tables' columns, the exports' rows, the descriptions
// and the labels of the key states; then the data of an identification
// page, which nothing can end the script elements of.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "delta/tDeltaSpecs.h"
#include "delta/tKeyStates.h"
#include "fuzz_data_set.h"
#include "key/tKeyBuilder.h"
#include "key/tKeyLayout.h"
#include "key/tKeyWording.h"
#include "model/tCodedMatrix.h"
#include "model/tDataCheck.h"
#include "model/tDescription.h"
#include "model/tDiagnosis.h"
#include "model/tDiscreteCoding.h"
#include "model/tExportRows.h"
#include "model/tInseparable.h"
#include "model/tItemSummary.h"
#include "model/tSeparation.h"
#include "model/tSimilarity.h"
#include "page/tKeyPage.h"
#include "table/tAttributeTable.h"
#include "table/tValueMatrix.h"
#include "work/tWork.h"

namespace {

bool same_cells(const tCodedMatrix& one, const tCodedMatrix& other) {
  for (int c = 1; c <= one.get_chars_nb(); ++c) {
    for (int i = 1; i <= one.get_items_nb(); ++i) {
      if (one.get_cell(i, c) != other.get_cell(i, c)) return false;
      const tCodedMatrix::tRange a = one.get_range(i, c);
      const tCodedMatrix::tRange b = other.get_range(i, c);
      if (std::memcmp(&a, &b, sizeof a) != 0) return false;
    }
    for (int s = 1; s <= one.get_states_nb(c); ++s) {
      const tItemBits a = one.get_state_items(c, s);
      const tItemBits b = other.get_state_items(c, s);
      if (std::memcmp(a.words(), b.words(), a.words_nb() * sizeof *a.words()) != 0) return false;
    }
  }
  return true;
}

// Whether every set and range of the matrix says what its cells' kinds say.
bool sets_agree(const tCodedMatrix& matrix) {
  for (int c = 1; c <= matrix.get_chars_nb(); ++c) {
    int unknown_nb = 0;
    for (int i = 1; i <= matrix.get_items_nb(); ++i) {
      const int kind = matrix.get_kind(i, c);
      if (kind >= tCodedMatrix::kinds_nb) return false;
      const bool unknown =
          kind == tCodedMatrix::cell_not_coded || kind == tCodedMatrix::cell_unknown;
      const bool inapplicable = kind == tCodedMatrix::cell_inapplicable ||
                                kind == tCodedMatrix::cell_inapplicable_by_rule;
      const bool variable = kind == tCodedMatrix::cell_variable;
      unknown_nb += unknown;
      if (matrix.get_unknown_items(c).contains(i) != unknown ||
          matrix.get_inapplicable_items(c).contains(i) != inapplicable ||
          matrix.get_variable_items(c).contains(i) != variable) {
        return false;
      }
      for (int s = 1; s <= matrix.get_states_nb(c); ++s) {
        const bool shows = matrix.may_show(i, c, s);
        if (shows && (unknown || inapplicable)) return false;
        if (variable && !shows) return false;
      }
      if (!std::isnan(matrix.get_range(i, c).max) && kind != tCodedMatrix::cell_coded) return false;
    }
    // No set holds an item past the last one.
    if (matrix.get_unknown_items(c).count() != unknown_nb) return false;
  }
  return true;
}

// Whether every finding has a severity, a kind and a sentence, and an item
// of the list (or none).
bool findings_sound(const tDataCheck& check, int items_nb) {
  for (const tDataCheck::tFinding& finding : check.get_findings()) {
    if (*tDataCheck::severity_name(finding.severity) == '\0' ||
        *tDataCheck::problem_name(finding.problem) == '\0' || finding.sentence.empty() ||
        finding.item < 0 || finding.item > items_nb) {
      return false;
    }
  }
  return true;
}

// Whether the diagnoses at level 2 and the inseparable pairs hold, by the
// pairwise rule, under options, and the nearest items and summaries are
// whole.
bool separations_sound(const tCodedMatrix& matrix, const tIdentification::tOptions& options) {
  const tSeparation separation(matrix, options);
  std::vector<int> items, characters;
  for (int i = 1; i <= matrix.get_items_nb(); ++i) items.push_back(i);
  for (int c = 1; c <= matrix.get_chars_nb(); ++c) characters.push_back(c);
  constexpr int level = 2;
  const tDiagnosis diagnosis(separation, characters, {}, items, level);
  tWork work(2, nullptr);
  for (const tDiagnosis::tResult& found : diagnosis.diagnose_each(items, work)) {
    for (const int other : items) {
      if (other == found.item) continue;
      int ruled_out = 0;
      for (const int c : found.characters) ruled_out += separation.rules_out(found.item, other, c);
      const bool unresolved = std::find(found.unresolved.begin(), found.unresolved.end(), other) !=
                              found.unresolved.end();
      if (unresolved != (ruled_out < level)) return false;
    }
  }
  for (const tInseparable::tPair& pair :
       tInseparable(separation, characters, items).find_pairs(work, 100).pairs) {
    for (const int c : characters) {
      if (separation.rules_out(pair.first, pair.second, c) ||
          separation.rules_out(pair.second, pair.first, c)) {
        return false;
      }
    }
  }
  for (const int item : items) {
    for (const auto& near : tSimilarity(separation, characters).find_nearest(item, items, 3)) {
      if (near.differences + near.agreements > matrix.get_chars_nb()) return false;
    }
  }
  for (const auto& row : tItemSummary(matrix).summarize(items, characters)) {
    if (row.recorded + row.unknown + row.inapplicable + row.not_coded != matrix.get_items_nb()) {
      return false;
    }
  }
  return true;
}

// Whether the key's leads end at items of the data set, at most max_entries
// times their number, and its couplets go on to later ones; its words and
// layouts are made.
bool key_sound(const tDeltaCharList& chars, const tDeltaSpecs& specs, const tCodedMatrix& matrix) {
  const tKeyStates& key_states = specs.get_key_states();
  std::vector<int> items, characters;
  for (int i = 1; i <= matrix.get_items_nb(); ++i) items.push_back(i);
  for (int c = 1; c <= matrix.get_chars_nb(); ++c) characters.push_back(c);
  tKeySettings settings;
  settings.max_states = 3;
  tWork work;
  const tKey key =
      tKeyBuilder(matrix, chars, &specs, key_states, settings).build(items, characters, work);
  long long entries = 0;
  const tKeyWording wording(chars, matrix, key_states);
  std::vector<tKeyLayout::tLead> laid;
  for (const tKey::tLead& lead : key.leads) {
    if (lead.to_couplet != 0 && lead.to_couplet <= lead.couplet) return false;
    for (const int item : lead.to_items) {
      if (item < 1 || item > matrix.get_items_nb()) return false;
      ++entries;
    }
    laid.push_back({lead.couplet, lead.to_couplet, wording.words(lead), {"name"}});
  }
  if (entries > static_cast<long long>(settings.max_entries) * matrix.get_items_nb()) return false;
  for (const tRichText::tFormat format : {tRichText::format_text, tRichText::format_markdown,
                                          tRichText::format_html, tRichText::format_rtf}) {
    tKeyLayout::lay_out(laid, format, tKeyLayout::style_bracketed, 40);
    tKeyLayout::lay_out(laid, format, tKeyLayout::style_indented, 40);
  }
  return true;
}

// Whether the data of the page hold no '<' or '>' (so that nothing ends
// their script elements), and a line of ranges per character and of
// descriptions per block of items.
bool page_sound(const tDeltaCharList& chars, const tDeltaItemList& items,
                const tCodedMatrix& matrix) {
  const tKeyStates no_keys;
  const tPageDirectives asked(matrix.get_chars_nb(), matrix.get_items_nb());
  tPageImages images({}, "/");
  const tTextDecoder decoder = tTextDecoder::automatic();
  tWork work(2, nullptr);
  const tKeyPage::tData page =
      tKeyPage(chars, items, nullptr, matrix, no_keys, asked, decoder).write("", images, work);
  for (const std::string* part : {&page.data, &page.lazy}) {
    if (part->find_first_of("<>") != std::string::npos) return false;
  }
  const long long blocks = (matrix.get_items_nb() + tKeyPage::description_block_items - 1) /
                           tKeyPage::description_block_items;
  return std::count(page.lazy.begin(), page.lazy.end(), '\n') == matrix.get_chars_nb() + blocks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data_bytes, size_t size) {
  const tFuzzDataSet data("model",
                          std::string_view(reinterpret_cast<const char*>(data_bytes), size));
  const tDeltaCharList& chars = data.chars;
  const tDeltaItemList& items = data.items;
  const tDeltaSpecs& specs = data.specs;

  tWork work;
  tWork three(3, nullptr);
  const tCodedMatrix one(chars, items, &specs, work);
  const tCodedMatrix two(chars, items, &specs, three);
  if (!same_cells(one, two) || !sets_agree(one)) __builtin_trap();
  if (!findings_sound(tDataCheck(chars, items, &specs, one, &work), items.get_items_nb()))
    __builtin_trap();
  tIdentification::tOptions strict;
  strict.match = tIdentification::match_subset;
  strict.unknown = false;
  strict.use_extremes = true;
  if (!separations_sound(one, tIdentification::tOptions()) || !separations_sound(one, strict))
    __builtin_trap();
  if (!key_sound(chars, specs, one)) __builtin_trap();

  const int chars_nb = chars.get_chars_nb();
  std::vector<int> item_at(tAttributeTable::count_rows(items));
  std::vector<int> character_at(item_at.size());
  const tAttributeTable table(items, chars_nb, true, item_at.data(), character_at.data(), three);
  for (size_t row = 0; row < item_at.size(); ++row) {
    if (table.values->cell(row) >= table.values->texts_nb()) __builtin_trap();
  }
  tValueMatrix values(items, chars_nb, true, three);
  values.add_implicit_values(one);
  std::vector<int> discrete, numeric, all;
  for (int c = 1; c <= chars_nb; ++c) {
    all.push_back(c);
    if (one.is_numeric(c)) numeric.push_back(c);
  }
  const tKeyStates& keys = specs.get_key_states();
  const tDescription describer(chars, items, one);
  const tDiscreteCoding coding(one, keys);
  for (int c = 1; c <= chars_nb; ++c) {
    for (const tKeyStates::tKeyState& key : keys.of(c)) tKeyWording::key_state_label(chars, c, key);
    const int discrete_nb = coding.get_states_nb(c);
    if (discrete_nb > 0 && discrete_nb <= tDiscreteCoding::max_states) discrete.push_back(c);
  }
  const tExportRows rows(one, keys, discrete, 64);
  if (rows.discrete_rows('(', ')').size() != static_cast<size_t>(items.get_items_nb())) {
    __builtin_trap();
  }
  rows.patterns(true);
  tExportRows::continuous_rows(one, numeric);
  std::vector<int> described;
  for (int i = 1; i <= items.get_items_nb(); ++i) described.push_back(i);
  const tDescription::tFinish same = [](std::string&& text) { return std::move(text); };
  describer.describe_items(described, all, same, same, three);
  if (!page_sound(chars, items, one)) __builtin_trap();
  return 0;
}
