/*
 * Picks for an item a small set of characters whose values tell it from the other items, working
 * on bit sets with one bit per item. The constructor fixes the weighted candidates and the set of
 * items to be ruled out. diagnose then builds a row of ruled-out items for each candidate, takes
 * rows greedily and drops those that prove spare. It keeps its working state in locals and only
 * reads the members, so diagnose_each can run it from several tasks at once.
 */
#include "model/tDiagnosis.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <queue>

#include "delta/tDeltaError.h"
#include "work/task_runner.h"

namespace {

constexpr double default_reliability = 5;
constexpr double reliability_base = 1.4;

}  // namespace

// Only a reference to separation is kept, so it must outlive the diagnosis.
tDiagnosis::tDiagnosis(const tSeparation& separation, const std::vector<int>& characters,
                       const std::vector<double>& reliabilities, const std::vector<int>& from,
                       int level)
    : separation(separation), from_set(separation.make_set(from)), level(std::max(1, level)) {
  const tCodedMatrix& matrix = separation.get_matrix();
  std::vector<bool> seen(static_cast<size_t>(matrix.get_chars_nb()) + 1, false);
  for (const int c : characters) {
    if (c < 1 || c > matrix.get_chars_nb() || seen[c]) continue;
    seen[c] = true;
    if (matrix.get_states_nb(c) == 0 && !matrix.is_numeric(c)) continue;
    const double reliability = static_cast<size_t>(c) <= reliabilities.size()
                                   ? reliabilities[static_cast<size_t>(c) - 1]
                                   : default_reliability;
    // Written as a negated comparison so that a NaN reliability is dropped along with zero and
    // negative ones.
    if (!(reliability > 0)) continue;
    candidates.push_back({c, reliability, weight_of(reliability)});
  }
}

double tDiagnosis::weight_of(double reliability) {
  return std::pow(reliability_base, reliability - 5);
}

tDiagnosis::tResult tDiagnosis::diagnose(int item) const {
  tResult result;
  const tCodedMatrix& matrix = separation.get_matrix();
  if (item < 1 || item > matrix.get_items_nb()) return result;
  result.item = item;
  // The words that hold the other items, from begin to end: each set below
  // holds those words alone, word w of the matrix at w - begin.
  std::vector<std::uint64_t> whole = from_set;
  // Item i is bit (i - 1) % 64 of word (i - 1) / 64. An item that is not in from has its bit clear
  // already, so this changes nothing for it.
  whole[static_cast<size_t>(item - 1) / 64] &= ~(std::uint64_t{1} << ((item - 1) % 64));
  // Empty words at both ends are cut off to shorten every later loop. With items 130 and 200
  // alone, words 2 and 3 are in use, so begin is 2, end is 4 and words_nb is 2. With no other item
  // words_nb is 0 and the result names nothing.
  size_t begin = 0, end = whole.size();
  while (begin < end && whole[begin] == 0) ++begin;
  while (end > begin && whole[end - 1] == 0) --end;
  const size_t words_nb = end - begin;
  const std::vector<std::uint64_t> others(whole.begin() + static_cast<long>(begin),
                                          whole.begin() + static_cast<long>(end));
  // active loses an item once it has been ruled out level times, while others stays whole for the
  // list of unresolved items at the end.
  std::vector<std::uint64_t> active = others;

  // The items each candidate rules out, row by row.
  struct tRow {
    const tCandidate* candidate;
    // An offset rather than a pointer, since ruled may move in memory each time it grows.
    size_t at;  // its first word in ruled
  };
  std::vector<tRow> rows;
  std::vector<std::uint64_t> ruled;
  tSeparation::tValue value;
  for (const tCandidate& candidate : candidates) {
    if (words_nb == 0) break;
    separation.read_value(item, candidate.char_number, value);
    if (value.standing != tSeparation::standing_value) continue;
    const size_t at = ruled.size();
    ruled.resize(at + words_nb);
    separation.find_ruled_out_within(value, whole.data(), begin, end, ruled.data() + at);
    std::uint64_t any = 0;
    for (size_t w = 0; w < words_nb; ++w) any |= ruled[at + w];
    if (any == 0) {
      // A candidate that rules nothing out gives its words back, so the next one reuses them.
      ruled.resize(at);
    } else {
      rows.push_back({&candidate, at});
    }
  }

  // The greedy choice, lazily: a row's score only falls as items reach
  // their level, so a score computed earlier bounds it from above, and the
  // row on top whose fresh score still leads the others is the best.
  struct tScored {
    double score;
    size_t row;
  };
  auto before = [&](const tScored& a, const tScored& b) {
    // Whether a ranks below b, for the queue.
    if (a.score != b.score) return a.score < b.score;
    const tCandidate& x = *rows[a.row].candidate;
    const tCandidate& y = *rows[b.row].candidate;
    if (x.reliability != y.reliability) return x.reliability < y.reliability;
    return x.char_number > y.char_number;
  };
  // Counts only the items that still need ruling out, so the result for a row can shrink but never
  // grow as rows are taken.
  auto gain_of = [&](size_t row) {
    const std::uint64_t* set = ruled.data() + rows[row].at;
    int gain = 0;
    for (size_t w = 0; w < words_nb; ++w) gain += __builtin_popcountll(set[w] & active[w]);
    return gain;
  };
  std::priority_queue<tScored, std::vector<tScored>, decltype(before)> queue(before);
  for (size_t row = 0; row < rows.size(); ++row) {
    queue.push({rows[row].candidate->weight * gain_of(row), row});
  }
  // need and count of the item at bit b of the span's words.
  std::vector<int> need(64 * words_nb, level);
  std::vector<int> count(64 * words_nb, 0);
  std::vector<size_t> taken;
  while (!queue.empty()) {
    tScored top = queue.top();
    queue.pop();
    const int gain = gain_of(top.row);
    // Items never come back into active, so a row without gain now can be discarded for good.
    if (gain == 0) continue;
    const tScored fresh{rows[top.row].candidate->weight * gain, top.row};
    // Say the queue holds scores 8 and 5 and the 8 is now worth 3: it goes back as 3 and the row
    // with 5 is looked at next. A row that is taken is not pushed again, so a character counts at
    // most once for an item.
    if (!queue.empty() && before(fresh, queue.top())) {
      queue.push(fresh);
      continue;
    }
    taken.push_back(top.row);
    const std::uint64_t* set = ruled.data() + rows[top.row].at;
    for (size_t w = 0; w < words_nb; ++w) {
      for (std::uint64_t rest = set[w]; rest != 0; rest &= rest - 1) {
        const size_t b = 64 * w + static_cast<size_t>(__builtin_ctzll(rest));
        // count goes on rising after the item has reached its level, while need stops at 0. That
        // surplus is what the dropping pass below can spend.
        ++count[b];
        if ((active[w] >> (b % 64) & 1u) && --need[b] == 0) {
          active[w] &= ~(std::uint64_t{1} << (b % 64));
        }
      }
    }
  }

  // Characters taken that every item they rule out can spare.
  std::vector<int> target(count.size());
  // With level 2, an item counted 3 times has target 2 and can spare one character. An item
  // counted once has target 1, so the only character that rules it out must stay.
  for (size_t b = 0; b < count.size(); ++b) target[b] = std::min(level, count[b]);
  std::vector<bool> kept(taken.size(), true);
  // The whole set is checked before any count is lowered, so a character that is kept leaves the
  // counts untouched. Each drop lowers the counts that the characters tried after it are judged
  // by.
  for (size_t k = taken.size(); k-- > 0;) {
    const std::uint64_t* set = ruled.data() + rows[taken[k]].at;
    bool spare = true;
    for (size_t w = 0; w < words_nb && spare; ++w) {
      for (std::uint64_t rest = set[w]; rest != 0 && spare; rest &= rest - 1) {
        const size_t b = 64 * w + static_cast<size_t>(__builtin_ctzll(rest));
        spare = count[b] > target[b];
      }
    }
    if (!spare) continue;
    kept[k] = false;
    for (size_t w = 0; w < words_nb; ++w) {
      for (std::uint64_t rest = set[w]; rest != 0; rest &= rest - 1) {
        --count[64 * w + static_cast<size_t>(__builtin_ctzll(rest))];
      }
    }
  }
  for (size_t k = 0; k < taken.size(); ++k) {
    if (kept[k]) result.characters.push_back(rows[taken[k]].candidate->char_number);
  }
  std::sort(result.characters.begin(), result.characters.end());

  for (size_t w = 0; w < words_nb; ++w) {
    for (std::uint64_t rest = others[w]; rest != 0; rest &= rest - 1) {
      const size_t b = 64 * w + static_cast<size_t>(__builtin_ctzll(rest));
      // Dropping never takes a count below its target, so the items listed here are the same as
      // they would be before that pass.
      if (count[b] >= level) continue;
      // Bit b is relative to the trimmed span, so begin is added back: with begin 2, bit 1 is item
      // 64 * 2 + 1 + 1 = 130.
      result.unresolved.push_back(static_cast<int>(64 * begin + b) + 1);
      result.unresolved_by.push_back(count[b]);
    }
  }
  return result;
}

std::vector<tDiagnosis::tResult> tDiagnosis::diagnose_each(const std::vector<int>& items,
                                                           tWork& work) const {
  std::vector<tResult> results(items.size());
  size_t from_words = 0;
  for (const std::uint64_t word : from_set) from_words += word != 0;
  const double item_work =
      static_cast<double>(std::max<size_t>(1, from_words)) * static_cast<double>(candidates.size());
  // Costly diagnoses go into small tasks and cheap ones are grouped, with at least one item per
  // task. Both divisors are kept from being 0 when from or the candidates are empty.
  const size_t per_task = std::max<size_t>(
      1, static_cast<size_t>(task_size::diagnosis_work / std::max(1.0, item_work)));
  // The unresolved items named so far, in all: the total at the end, and so
  // whether it passes the limit, is the same whichever task adds first.
  std::atomic<long long> unresolved{0};
  work.add_total(static_cast<long long>(items.size()));
  // The number of tasks is rounded up: 10 items at 4 per task make 3 tasks, the last with 2 items.
  // Each task writes only its own slots of results, which keeps the order of items without a lock.
  run_tasks(work, (items.size() + per_task - 1) / per_task, [&](size_t task) {
    const size_t end = std::min(items.size(), (task + 1) * per_task);
    for (size_t k = task * per_task; k < end; ++k) {
      results[k] = diagnose(items[k]);
      const long long named = static_cast<long long>(results[k].unresolved.size());
      // fetch_add returns the total before the addition, so named is added again to test the total
      // that includes this item.
      if (static_cast<double>(unresolved.fetch_add(named) + named) > max_unresolved) {
        raise_error(msg::diagnoses_too_large, static_cast<int>(items.size()), max_unresolved);
      }
      work.advance(1);
      work.check();
    }
  });
  return results;
}
