#include "model/tDescriptionPhrases.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <string_view>
#include <utility>

#include "work/task_runner.h"

namespace {

// The phrases of a run of items for one character, numbered as they come:
// an open-addressing table of their hashes and numbers, the phrases
// themselves in order of number.
class tPhraseTable {
 public:
  // The number of phrase, added when it is new (and only then taken).
  std::uint32_t number_of(std::string&& phrase) {
    const size_t hash = std::hash<std::string_view>()(phrase);
    tSlot& slot = find(phrase, hash);
    if (slot.number != 0) return slot.number;
    phrases.push_back(std::move(phrase));
    const auto number = static_cast<std::uint32_t>(phrases.size());
    slot = {static_cast<std::uint32_t>(hash), number};
    if (2 * phrases.size() > slots.size()) grow();  // slot is no more
    return number;
  }
  // The phrases in order of number.
  std::vector<std::string> phrases;

 private:
  struct tSlot {
    std::uint32_t hash = 0;
    std::uint32_t number = 0;  // 0: empty
  };
  // The slot of phrase, or the empty slot where it would go.
  tSlot& find(const std::string& phrase, size_t hash) {
    const size_t mask = slots.size() - 1;
    for (size_t k = hash & mask;; k = (k + 1) & mask) {
      tSlot& slot = slots[k];
      if (slot.number == 0) return slot;
      if (slot.hash == static_cast<std::uint32_t>(hash) && phrases[slot.number - 1] == phrase) {
        return slot;
      }
    }
  }
  void grow() {
    std::vector<tSlot> old(2 * slots.size());
    old.swap(slots);
    const size_t mask = slots.size() - 1;
    for (const tSlot& slot : old) {
      if (slot.number == 0) continue;
      // The slot keeps the low 32 bits of the hash, all a table of up to 2^32 slots uses.
      size_t k = slot.hash & mask;
      while (slots[k].number != 0) k = (k + 1) & mask;
      slots[k] = slot;
    }
  }

  std::vector<tSlot> slots = std::vector<tSlot>(16);
};

// The tables of the characters for items first to last, and each item's numbers.
struct tPhraseRun {
  std::vector<tPhraseTable> tables;                 // character c at c - 1
  std::vector<std::vector<std::uint32_t>> numbers;  // character c at c - 1, item first at 0

  void describe(const tDescription& describer, const std::vector<int>& characters, int first,
                int last, tWork& work) {
    tables.resize(characters.size());
    numbers.assign(characters.size(),
                   std::vector<std::uint32_t>(static_cast<size_t>(last - first + 1), 0));
    for (int item = first; item <= last; ++item) {
      std::vector<std::string> said = describer.phrases(item, characters);
      for (size_t c = 0; c < said.size(); ++c) {
        if (!said[c].empty()) numbers[c][item - first] = tables[c].number_of(std::move(said[c]));
      }
      work.advance(1);
      work.check();
    }
  }
};

}  // namespace

tDescriptionPhrases::tDescriptionPhrases(const tDescription& describer, int items_nb, int chars_nb,
                                         tWork& work)
    : columns(static_cast<size_t>(chars_nb)) {
  std::vector<int> characters(static_cast<size_t>(chars_nb));
  std::iota(characters.begin(), characters.end(), 1);
  work.add_total(items_nb);
  // Runs of items, far more than a few phrases each: the tables are joined after.
  const int run_items = 8 * task_size::described_items;
  const int runs_nb = std::max(1, (items_nb + run_items - 1) / run_items);
  std::vector<tPhraseRun> runs(static_cast<size_t>(runs_nb));
  const auto describe_run = [&](size_t k) {
    const int first = static_cast<int>(k) * run_items + 1;
    runs[k].describe(describer, characters, first, std::min(items_nb, first + run_items - 1), work);
  };
  if (describer.thread_safe()) {
    run_tasks(work, runs.size(), describe_run);
  } else {
    for (size_t k = 0; k < runs.size(); ++k) describe_run(k);
  }
  for (size_t c = 0; c < columns.size(); ++c) {
    // The later runs' phrases numbered after the first run's, in their order
    // of first appearance: as one run over all items numbers them.
    tPhraseTable& table = runs[0].tables[c];
    std::vector<std::uint32_t>& numbers = columns[c].numbers;
    numbers = std::move(runs[0].numbers[c]);
    numbers.reserve(static_cast<size_t>(items_nb));
    for (size_t r = 1; r < runs.size(); ++r) {
      std::vector<std::string>& added = runs[r].tables[c].phrases;
      std::vector<std::uint32_t> renumbered(added.size() + 1, 0);
      for (size_t n = 0; n < added.size(); ++n) {
        renumbered[n + 1] = table.number_of(std::move(added[n]));
      }
      for (const std::uint32_t n : runs[r].numbers[c]) numbers.push_back(renumbered[n]);
    }
    columns[c].phrases = std::move(table.phrases);
  }
}
