#ifndef PELLUX_TESTS_CODED_DATA_SET_H
#define PELLUX_TESTS_CODED_DATA_SET_H

// A data set written to temporary files and parsed, with its coded matrix
// and the key states of its specifications file: what the tests of the
// identification and of the exports start from.

#include <string>

#include "delta/tDelta.h"
#include "model/tCodedMatrix.h"
#include "model/tKeyStates.h"
#include "test_files.h"

class CodedDataSet {
 public:
  CodedDataSet(const std::string& chars, const std::string& items, const std::string& specs)
      : chars_file(chars),
        items_file(items),
        specs_file(specs),
        delta(chars_file.path(), items_file.path(), specs_file.path(), 1),
        matrix(*delta.chars, *delta.items, delta.specs.get()),
        key_states(tKeyStates::from_directives(delta.specs->get_directives(), *delta.chars)) {}

  TempFile chars_file;
  TempFile items_file;
  TempFile specs_file;
  tDelta delta;
  tCodedMatrix matrix;
  tKeyStates key_states;
};

// A data set parsed from three files that exist, with its coded matrix.
struct ParsedFiles {
  ParsedFiles(const std::string& chars, const std::string& items, const std::string& specs)
      : delta(chars.c_str(), items.c_str(), specs.c_str(), 1),
        matrix(*delta.chars, *delta.items, delta.specs.get()) {}

  tDelta delta;
  tCodedMatrix matrix;
};

#endif
