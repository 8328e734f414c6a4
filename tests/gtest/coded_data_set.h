#ifndef PELLUX_TESTS_CODED_DATA_SET_H
#define PELLUX_TESTS_CODED_DATA_SET_H

// A data set written from texts to temporary files, parsed, and its coded
// matrix: what the identification tests search.

#include <string>

#include "delta/tDelta.h"
#include "model/tCodedMatrix.h"
#include "test_files.h"

class CodedDataSet {
 public:
  CodedDataSet(const std::string& chars, const std::string& items, const std::string& specs)
      : chars_file(chars),
        items_file(items),
        specs_file(specs),
        delta(chars_file.path(), items_file.path(), specs_file.path(), 1),
        matrix(*delta.chars, *delta.items, delta.specs.get()) {}

  TempFile chars_file;
  TempFile items_file;
  TempFile specs_file;
  tDelta delta;
  tCodedMatrix matrix;
};

#endif
