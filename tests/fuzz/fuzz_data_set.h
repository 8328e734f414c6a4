#ifndef PELLUX_TESTS_FUZZ_FUZZ_DATA_SET_H
#define PELLUX_TESTS_FUZZ_FUZZ_DATA_SET_H

#include <algorithm>
#include <string_view>

#include "delta/tDeltaCharList.h"
#include "delta/tDeltaError.h"
#include "delta/tDeltaItemList.h"
#include "delta/tDeltaSpecs.h"
#include "fuzz_input.h"

// A whole data set from the fuzzer's input: its characters, items and
// specifications files one after the other with a line "%%" between them,
// each written to its own file (tag names them) and parsed as far as its
// parse goes.
class tFuzzDataSet {
 public:
  tFuzzDataSet(const char* tag, std::string_view input)
      : chars(write(chars_file(tag), part_of(input, 0)), 0),
        items(write(items_file(tag), part_of(input, 1)), 0),
        specs(write(specs_file(tag), part_of(input, 2)), &chars, 0) {
    parse_quietly([&] { chars.parse_characters(); });
    parse_quietly([&] { items.parse_items(); });
    parse_quietly([&] { specs.parse_specs(); });
  }

  tDeltaCharList chars;
  tDeltaItemList items;
  tDeltaSpecs specs;

 private:
  // The part of the input before the index-th separator line, after the one before it.
  static std::string_view part_of(std::string_view input, int index) {
    constexpr std::string_view separator = "\n%%\n";
    for (int k = 0; k < index; ++k) {
      const size_t found = input.find(separator);
      if (found == std::string_view::npos) return {};
      input.remove_prefix(found + separator.size());
    }
    return input.substr(0, std::min(input.size(), input.find(separator)));
  }
  template <typename Parse>
  static void parse_quietly(Parse parse) {
    try {
      parse();
    } catch (const tDeltaError&) {
    }
  }
  static const char* write(tInputFile& file, std::string_view text) {
    return file.write(text.data(), text.size());
  }
  // The files of one target, made once (the tag is the same on every call).
  static tInputFile& chars_file(const char* tag) {
    static tInputFile file((std::string(tag) + "-chars").c_str());
    return file;
  }
  static tInputFile& items_file(const char* tag) {
    static tInputFile file((std::string(tag) + "-items").c_str());
    return file;
  }
  static tInputFile& specs_file(const char* tag) {
    static tInputFile file((std::string(tag) + "-specs").c_str());
    return file;
  }
};

#endif
