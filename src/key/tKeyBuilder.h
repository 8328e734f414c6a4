#ifndef PELLUX_KEY_TKEYBUILDER_H
#define PELLUX_KEY_TKEYBUILDER_H

#include <vector>

#include "delta/tDeltaCharList.h"
#include "delta/tDeltaSpecs.h"
#include "key/tKey.h"
#include "key/tKeyCharacters.h"
#include "key/tKeySettings.h"
#include "model/tCodedMatrix.h"
#include "model/tKeyStates.h"
#include "work/tWork.h"

// Builds a key as the DELTA Key program does, column by column of its
// tabular key: each group of items is divided by the character of lowest
// comparison function K = c + c_min * score (tKeyCharacters), where c =
// RBASE^(5 - r) is the character's cost for reliability r (divided by REUSE
// once a column before used it) and c_min the lowest cost among the
// characters that divide the group; an item of frequency ABASE^(a - 5)
// weighs in the subgroups it goes to. A preset character takes the place of
// the choice in its group. Each couplet may name confirmatory characters
// that divide its items the same way. A group that no character divides
// ends in one lead naming its items.
//
// The key to n items holds at most max_entries * n entries: the root's
// subkey may add (max_entries - 1) * n entries beyond one per item, each
// division spends what it adds (the items it sends down several leads) and
// leaves the rest to its leads in proportion to the work of their subkeys,
// m log2 m for m items; a character that would add more than its group has
// left does not divide it. Below a lead that keeps every item of its group
// (an improper lead) its character is not asked again.
//
// Beyond Key, a group of at most look_ahead_items items (below the presets'
// columns; not with improper leads) is keyed again looking one or two
// levels down: each of the best-scored characters is tried with the subkeys
// under it, and the subkey of the group is kept when it costs less than the one the
// comparison function alone made. A subkey's cost is the mean cost of its
// paths, each item counted by its frequency, plus the same weight against
// extra entries as VARYWT puts in the comparison function, and for a lead
// naming k items, log2 k more couplets of the cheapest character.
class tKeyBuilder {
 public:
  // The data set's matrix, characters, specifications (may be null) and
  // key states, with the key's settings.
  tKeyBuilder(const tCodedMatrix& matrix, const tDeltaCharList& chars, const tDeltaSpecs* specs,
              const tKeyStates& key_states, const tKeySettings& settings)
      : matrix(matrix), chars(chars), specs(specs), key_states(key_states), settings(settings) {}

  // The key to items by characters (numbers out of range and repeats
  // ignored); its statistics count items and characters as given. The
  // characters of a large group are scored on the threads of work; the
  // progress counts the items keyed out; a stop of the work throws
  // tWorkStopped.
  tKey build(const std::vector<int>& items, const std::vector<int>& characters, tWork& work) const;

 private:
  struct tNode {
    std::vector<int> items;  // ascending
    int column = 0;
    long long extra_most = 0;  // the items its subkey may hold beyond one entry each
    int character = -1;        // the dividing character's index; -1 at the end of a lead
    // Characters not asked again: those of the leads above that kept every
    // item of their group (improper leads), ascending.
    std::vector<int> spent;
    tKeyCharacters::tDivision division;
    std::vector<int> confirming;  // confirmatory characters' indexes
    std::vector<tKeyCharacters::tDivision> confirmations;
    std::vector<int> children;  // one node per lead
  };
  // A character that divides a group, with its comparison function.
  struct tCandidate {
    int character;
    tKeyCharacters::tDivision division;
    double value;
  };
  // One end of a path: the item and the costs of the couplets passed.
  struct tEntry {
    int item;
    double cost;
  };
  class tRun;

  const tCodedMatrix& matrix;
  const tDeltaCharList& chars;
  const tDeltaSpecs* specs;
  const tKeyStates& key_states;
  const tKeySettings& settings;
};

#endif
