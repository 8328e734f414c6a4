// A whole data set as fuzz_model takes it (characters, items and
// specifications files with a line "%%" between them), described item by
// item in the default translation and in a layout that uses every
// directive, each description then written in every format. None of these
// raises; an item's phrases joined are its description; and no text of the
// data becomes markup: the HTML holds only the package's own tags, the
// markdown no bracket without its backslash, the RTF no group of the data.
#include <cstring>
#include <string>
#include <string_view>

#include "delta/tDeltaError.h"
#include "delta/tDeltaSpecs.h"
#include "fuzz_data_set.h"
#include "model/tCodedMatrix.h"
#include "model/tDescription.h"
#include "model/tDescriptionDocument.h"

namespace {

// Whether every '<' of html opens one of the tags the package writes.
bool only_own_tags(std::string_view html) {
  static const char* const tags[] = {"<i>",    "</i>",  "<b>",    "</b>", "<sub>",
                                     "</sub>", "<sup>", "</sup>", "<p>",  "</p>"};
  for (size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
    bool own = false;
    for (const char* tag : tags) own = own || html.substr(at, std::strlen(tag)) == tag;
    if (!own) return false;
  }
  return true;
}

// Whether every '<', '>', '[' and '|' of markdown has its backslash.
bool all_escaped(std::string_view markdown) {
  for (size_t k = 0; k < markdown.size(); ++k) {
    if (markdown[k] == '\\') {
      ++k;
    } else if (std::strchr("<>[]|&`", markdown[k]) != nullptr) {
      return false;
    }
  }
  return true;
}

// Whether the braces of rtf (not escaped) are the {\pard ...\par} of its paragraphs.
bool own_groups(std::string_view rtf) {
  int depth = 0;
  for (size_t k = 0; k < rtf.size(); ++k) {
    if (rtf[k] == '\\') {
      ++k;
    } else if (rtf[k] == '{') {
      if (rtf.substr(k, 6) != "{\\pard" || depth > 0) return false;
      ++depth;
    } else if (rtf[k] == '}') {
      if (depth == 0) return false;
      --depth;
    }
  }
  return depth == 0;
}

void check_descriptions(const tDeltaCharList& chars, const tDeltaItemList& items,
                        const tDeltaSpecs* specs, const tCodedMatrix& matrix,
                        const tDescriptionLayout& layout) {
  const tTextDecoder decoder = tTextDecoder::automatic();
  const tDescription describer(chars, items, specs, matrix, layout, decoder);
  std::vector<int> characters;
  for (int c = 0; c <= matrix.get_chars_nb() + 1; ++c) characters.push_back(c);
  const tDescriptionDocument html(tRichText::format_html, true, "");
  const tDescriptionDocument markdown(tRichText::format_markdown, true, "");
  const tDescriptionDocument rtf(tRichText::format_rtf, true, "");
  for (int item = 0; item <= matrix.get_items_nb() + 1; ++item) {
    const std::string text = describer.describe(item, characters);
    std::string joined;
    for (const std::string& phrase :
         describer.phrases(item, describer.characters_for(item, characters))) {
      joined += phrase;
    }
    if (joined != text) __builtin_trap();
    if (!only_own_tags(html.formatted(text)) ||
        !only_own_tags(html.formatted_line(describer.heading(item)))) {
      __builtin_trap();
    }
    if (!all_escaped(markdown.formatted(text))) __builtin_trap();
    if (!own_groups(rtf.formatted(text))) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data_bytes, size_t size) {
  const tFuzzDataSet data("describe",
                          std::string_view(reinterpret_cast<const char*>(data_bytes), size));
  const tDeltaCharList& chars = data.chars;
  const tDeltaItemList& items = data.items;
  const tDeltaSpecs& specs = data.specs;
  const tCodedMatrix matrix(chars, items, &specs);

  const int chars_nb = matrix.get_chars_nb();
  check_descriptions(chars, items, &specs, matrix, tDescriptionLayout(chars_nb));
  // A layout of every directive, on characters chosen by the input's size.
  tDescriptionLayout busy(chars_nb);
  busy.character_numbers = false;
  busy.replace_angle_brackets = true;
  busy.inner_comments = size % 2 == 0;
  busy.inapplicables = size % 3 == 0;
  busy.implicit_values = true;
  busy.typesetting_marks = size % 5 != 0;
  busy.variants = static_cast<tDescriptionLayout::tVariants>(size % 3);
  std::vector<int> odd, even;
  for (int c = 1; c <= chars_nb; ++c) (c % 2 ? odd : even).push_back(c);
  busy.add_set(odd, false);
  busy.add_set(even, false);
  busy.add_set(odd, true);
  for (int c = 1; c <= chars_nb; c += 3) {
    for (const auto flag :
         {tDescriptionLayout::flag_omit_period, tDescriptionLayout::flag_omit_lower,
          tDescriptionLayout::flag_omit_or, tDescriptionLayout::flag_omit_final_comma,
          tDescriptionLayout::flag_alternate_comma, tDescriptionLayout::flag_emphasize_feature,
          tDescriptionLayout::flag_new_paragraph, tDescriptionLayout::flag_omit_space_before}) {
      busy.set(c + static_cast<int>(flag) % 2, flag);
    }
    busy.set_subheading(c, "\\b{}<h1>" + std::to_string(c) + "\\b0{}.");
    busy.set_decimal_places(c, c % 4);
  }
  busy.set_word(tDescriptionLayout::word_or, "<or>");
  busy.add_characters(1, {1, chars_nb}, true);
  busy.add_characters(2, {2, chars_nb / 2}, false);
  check_descriptions(chars, items, &specs, matrix, busy);
  return 0;
}
