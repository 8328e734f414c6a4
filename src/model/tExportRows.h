#ifndef PELLUX_MODEL_TEXPORTROWS_H
#define PELLUX_MODEL_TEXPORTROWS_H

#include <cstdint>
#include <string>
#include <vector>

#include "delta/tKeyStates.h"
#include "model/tCodedMatrix.h"
#include "model/tItemBits.h"

// The cells of characters as the exports to phylogenetic and phenetic
// programs write them: rows of state symbols (NEXUS, TNT), the site
// patterns of phangorn's phyDat, and rows of numeric ranges (TNT's
// continuous characters). The discrete states come from tDiscreteCoding
// (states, or key states); 'V' is written as unknown; inapplicable cells
// are '-' or unknown. Numbers are 1-based.
class tExportRows {
 public:
  // One symbol per discrete state: 0-9, then A-Z.
  static constexpr char state_symbols[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static constexpr int symbols_nb = sizeof(state_symbols) - 1;

  // The given characters as phyDat holds them: per site pattern, the row of
  // all_levels of each item; the weight of each pattern and the pattern of
  // each character; the levels ("0", "1", ..., and "-" with a gap level);
  // all_levels (the levels, "?", then each other set of states met, such as
  // "0/2"); and contrast, a row of 0 and 1 per element of all_levels, a
  // column per level, row after row.
  struct tPatterns {
    std::vector<std::vector<int>> columns;  // pattern p at p - 1, item i at i - 1
    std::vector<int> weight;
    std::vector<int> index;
    std::vector<std::string> levels;
    std::vector<std::string> all_levels;
    std::vector<double> contrast;
  };

  // The discrete cells of characters, coded from the matrix and the key
  // states (both must outlive this object); raises "Character %d has more
  // than %d states" for a character with more discrete states than
  // most_states (at most tDiscreteCoding::max_states).
  tExportRows(const tCodedMatrix& matrix, const tKeyStates& keys,
              const std::vector<int>& characters, int most_states);

  // Per item, for each character in turn: one symbol for one state, the
  // symbols between open and close for several, ? for none, 'V' and
  // unknown, - for inapplicable.
  std::vector<std::string> discrete_rows(char open, char close) const;
  // The site patterns; inapplicable cells are "?", or "-" with gap_level.
  tPatterns patterns(bool gap_level) const;

  // Per item, for each character in turn, blank-separated: the normal range
  // of a coded numeric cell as "min-max" (one number when both are equal, up
  // to 15 significant digits, '.' as the decimal point in any locale), ? for
  // any other cell.
  static std::vector<std::string> continuous_rows(const tCodedMatrix& matrix,
                                                  const std::vector<int>& characters);

 private:
  const tCodedMatrix& matrix;
  std::vector<int> characters;
  std::vector<std::vector<std::uint64_t>> states;  // per character, per item
  std::vector<tItemBits> inapplicable;             // per character
  std::vector<int> states_nb;                      // per character
};

#endif
