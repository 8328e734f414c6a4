#ifndef PELLUX_MODEL_TDESCRIPTIONPHRASES_H
#define PELLUX_MODEL_TDESCRIPTIONPHRASES_H

#include <cstdint>
#include <string>
#include <vector>

#include "model/tDescription.h"
#include "work/tWork.h"

// The descriptions of every item by every character, as a table of phrases
// per character: each distinct phrase of the character once, in order of
// first appearance, and per item the number of its phrase (1-based; 0 where
// the item says nothing of the character). Item by item, the numbered
// phrases joined in character order are tDescription's text. Tens of thousands of descriptions
// repeat the same phrases from item to item ("leaf margin entire"), so the table is a fraction of
// their size.
class tDescriptionPhrases {
 public:
  // Describes items 1 to items_nb by characters 1 to chars_nb, on the
  // threads of work (one unit of progress an item; throws tWorkStopped when
  // the work is stopped). The table is the same for any number of threads.
  tDescriptionPhrases(const tDescription& describer, int items_nb, int chars_nb, tWork& work);

  int get_chars_nb() const { return static_cast<int>(columns.size()); }
  // The distinct phrases of a character (1-based); phrase n at n - 1.
  const std::vector<std::string>& get_phrases(int char_number) const {
    return columns[char_number - 1].phrases;
  }
  // The number of each item's phrase for the character; item i at i - 1.
  const std::vector<std::uint32_t>& get_numbers(int char_number) const {
    return columns[char_number - 1].numbers;
  }

 private:
  struct tColumn {
    std::vector<std::string> phrases;
    std::vector<std::uint32_t> numbers;
  };
  std::vector<tColumn> columns;
};

#endif
