#ifndef PELLUX_EXCHANGE_TSTATETOKENS_H
#define PELLUX_EXCHANGE_TSTATETOKENS_H

#include <string>
#include <vector>

#include "delta/tDeltaItemList.h"
#include "model/tCodedMatrix.h"
#include "model/tDiscreteCoding.h"

// The cells of a character as the tokens of R's phylogenetic packages take
// them, from the coded matrix (discrete states as tDiscreteCoding reads them,
// renumbered from 0): Claddis's cladisticMatrix ("0", "0&1" for states
// combined with '&', "0/1" for alternatives and ranges, "" for inapplicable,
// missing for unknown and 'V'), TreeTools' token matrix ("0", "{01}", "-",
// "?"), and the continuous cells of a numeric character (the middle of its
// normal range, "" for inapplicable, missing for unknown).
class tStateTokens {
 public:
  enum tStyle { style_claddis, style_treetools };
  struct tColumn {
    std::vector<std::string> tokens;  // per item, item 1 first
    std::vector<bool> missing;        // per item: no token (R's NA)
    double minimum = 0;               // the smallest state or value shown; 0 when none
    double maximum = 0;               // the largest; 0 when none
  };

  // Tokens of the items' cells, from the items' attributes (their '&') and
  // the coding, which must outlive the tokens.
  tStateTokens(const tDeltaItemList& items, const tCodedMatrix& matrix,
               const tDiscreteCoding& coding);

  // The discrete tokens of a character in style; each item missing for a
  // character without discrete states or with more than 32.
  tColumn discrete_column(int char_num, tStyle style) const;
  // The continuous cells of a numeric character; each item missing for any other.
  tColumn continuous_column(int char_num) const;

 private:
  // Whether the item's first attribute for the character combines its
  // states with '&' alone: one alternative, a combination.
  bool combined(int item, int char_num) const;

  const tDeltaItemList& items;
  const tCodedMatrix& matrix;
  const tDiscreteCoding& coding;
};

#endif
