#ifndef PELLUX_MODEL_TSIMILARITY_H
#define PELLUX_MODEL_TSIMILARITY_H

#include <vector>

#include "model/tSeparation.h"

// The items most like one item: for each other item, the characters that
// separate the two (tSeparation, either direction) and those that both
// have values of without separating them. Numbers are 1-based.
//
// Items are ranked by differences / (differences + agreements), smallest
// first, ties to more characters compared (differences + agreements), then
// to the lower item number; items that no character compares come last.
class tSimilarity {
 public:
  struct tNeighbour {
    int item;
    int differences;  // characters that separate the two items
    int agreements;   // characters both have values of, that do not separate them
  };

  // Compares by characters (repeats and numbers out of range ignored).
  tSimilarity(const tSeparation& separation, const std::vector<int>& characters);

  // The n items of among nearest to item (item itself aside, numbers out
  // of range ignored), nearest first; empty when item is out of range.
  std::vector<tNeighbour> find_nearest(int item, const std::vector<int>& among, int n) const;

 private:
  const tSeparation& separation;
  std::vector<int> characters;
};

#endif
