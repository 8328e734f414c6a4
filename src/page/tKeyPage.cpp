/*
 * Writes the data of an identification key page as text in two parts. The first is one JSON object
 * holding the settings, items, characters, matrix, groups and images; the second, lazy, is a run
 * of lines holding the numeric ranges and then the descriptions in blocks. tKeyPage::write drives
 * the rest, and the append methods add to the string it passes them, so their order is the order
 * of the output. Sets of items go into the JSON as indexes into one shared base64 blob, and image
 * files as indexes into a list written near the end.
 */
#include "page/tKeyPage.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <unordered_map>
#include <vector>

#include "delta/char_text_comments.h"
#include "model/key_page_json.h"
#include "model/tDescription.h"
#include "model/tDescriptionDocument.h"
#include "model/tDiagnosis.h"
#include "model/tRichText.h"
#include "work/task_runner.h"

namespace {

// A piece of a text: words, or the inside of one of its comments.
struct tPiece {
  // Blanks squeezed, but still in the encoding of the file: whoever takes the piece decodes it. A
  // comment comes without its outer angle brackets.
  std::string text;
  bool comment;
};

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The text with each run of blanks made one blank, its ends trimmed.
std::string squeezed(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (!is_blank(c)) {
      // Leading blanks are dropped because out is still empty then, and at most one blank can be
      // left at the end: "  a \n b " becomes "a b".
      out += c;
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The words and the comments of a text (the files' bytes: decoded after,
// so that a byte shown as "<xx>" stays text), in written order; the comments
// within comments are left out. With the characters file's rule (its one
// home, delta/char_text_comments.h) "many (>9)" is text; with the items
// file's rule every bracket counts.
std::vector<tPiece> pieces_of(std::string_view text, bool characters_rule) {
  std::vector<tPiece> pieces;
  const auto add = [&](std::string_view words, bool comment) {
    std::string piece = squeezed(words);
    // Pieces that hold nothing but blanks are dropped, so callers can put a separator between
    // pieces without checking for empty ones.
    if (!piece.empty()) pieces.push_back({std::move(piece), comment});
  };
  if (characters_rule) {
    size_t at = 0;
    for (const tCharTextComment& comment : find_char_text_comments(text)) {
      add(text.substr(at, comment.open - at), false);
      add(char_text_comment_words(text.substr(comment.open, comment.close - comment.open), true),
          true);
      // comment.close is the position just past the comment, so the next stretch of words starts
      // there.
      at = comment.close;
    }
    add(text.substr(at), false);
    return pieces;
  }
  std::string current;
  int depth = 0;
  for (const char c : text) {
    if (c == '<') {
      // Only an outermost bracket ends a piece. "Poa <a <b> c> annua" gives the words "Poa", the
      // comment "a c" and the words "annua"; the inner "b" is read at depth 2 and skipped.
      if (depth++ == 0) {
        add(current, false);
        current.clear();
      }
    } else if (c == '>') {
      // A '>' without its '<' is dropped, as the items file's comments are.
      if (depth > 0 && --depth == 0) {
        add(current, true);
        current.clear();
      }
    } else if (depth <= 1) {
      current += c;
    }
  }
  // With a '<' left open, the rest of the text counts as a comment.
  add(current, depth > 0);
  return pieces;
}

std::string plain_of(const std::string& utf8) {
  // Squeezed again after the conversion, as the plain text it yields may hold blanks of its own.
  return squeezed(tRichText::convert(utf8, tRichText::format_text));
}

void append_int(std::string& out, long long value) {
  out += std::to_string(value);
}

void append_bool(std::string& out, bool value) {
  out += value ? "true" : "false";
}

void append_key(std::string& out, const char* key) {
  out += '"';
  out += key;
  out += "\":";
}

void append_ints(std::string& out, const std::vector<int>& values) {
  out += '[';
  for (size_t k = 0; k < values.size(); ++k) {
    if (k > 0) out += ',';
    append_int(out, values[k]);
  }
  out += ']';
}

const char* match_name(tIdentification::tMatch match) {
  switch (match) {
    case tIdentification::match_subset:
      return "subset";
    case tIdentification::match_exact:
      return "exact";
    // Any value other than subset and exact is written as overlap.
    default:
      return "overlap";
  }
}

// The sets of one page, gathered once each: an empty set is -1 and takes
// no room; each set is the page's 32-bit words, little-endian.
class tSetBlob {
 public:
  explicit tSetBlob(int items_nb)
      : bytes_nb(4 * ((static_cast<size_t>(items_nb) + 31) / 32)),
        words_nb((static_cast<size_t>(items_nb) + 63) / 64) {}

  // The index of the set, or -1 when it is empty.
  int add(const std::uint64_t* words) {
    // A null pointer counts as an empty set; otherwise words must point to at least words_nb
    // words.
    if (!words) return -1;
    bool empty = true;
    for (size_t w = 0; w < words_nb && empty; ++w) empty = words[w] == 0;
    if (empty) return -1;
    // Shifting the bytes out gives little-endian order whatever the machine's own is. For 70 items
    // a set takes 12 bytes: eight from the first word and the low four of the second.
    for (size_t b = 0; b < bytes_nb; ++b) {
      const std::uint64_t word = b / 8 < words_nb ? words[b / 8] : 0;
      blob.push_back(static_cast<std::uint8_t>(word >> (8 * (b % 8))));
    }
    // Sets have one fixed size, so set k starts at byte k * bytes_nb of the blob. An empty set
    // uses up no number.
    return sets_nb++;
  }
  int add(const tItemBits& items) { return add(items.words()); }
  // The index of the set of items whose cells are of the kind, or carry the flag.
  int add_cells(const std::uint8_t* column, int items_nb, std::uint8_t kind, std::uint8_t flag) {
    std::vector<std::uint64_t> words(words_nb);
    for (int i = 0; i < items_nb; ++i) {
      // A flag other than 0 decides alone and kind is then ignored; with flag 0 the kind bits of
      // the cell must equal kind.
      const bool in =
          flag ? (column[i] & flag) != 0 : (column[i] & tCodedMatrix::kind_bits) == kind;
      // Bit i stands for item i + 1, as the column is read from 0 and items are numbered from 1.
      if (in) words[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    return add(words.data());
  }
  size_t words32_nb() const { return bytes_nb / 4; }
  const std::vector<std::uint8_t>& bytes() const { return blob; }

 private:
  size_t bytes_nb;
  size_t words_nb;
  int sets_nb = 0;
  std::vector<std::uint8_t> blob;
};

}  // namespace

tKeyPage::tKeyPage(const tDeltaCharList& chars, const tDeltaItemList& items,
                   const tDeltaSpecs* specs, const tCodedMatrix& matrix, const tKeyStates& keys,
                   const tPageDirectives& directives, const tTextDecoder& decoder)
    : chars(chars),
      items(items),
      specs(specs),
      matrix(matrix),
      keys(keys),
      directives(directives),
      decoder(decoder) {}

std::string tKeyPage::decoded(std::string_view bytes) const {
  return decoder.decoded(bytes);
}

std::string tKeyPage::label_html(std::string_view text) const {
  std::string html;
  // Split before decoding, so that only brackets written in the file mark comments. Those brackets
  // are put back here as entities inside a span of class comment, and pieces are joined by one
  // blank.
  for (const tPiece& piece : pieces_of(text, true)) {
    if (!html.empty()) html += ' ';
    const std::string converted = tRichText::convert(decoded(piece.text), tRichText::format_html);
    if (piece.comment) {
      html += "<span class=\"comment\">&lt;" + converted + "&gt;</span>";
    } else {
      html += converted;
    }
  }
  return html;
}

void tKeyPage::append_images(std::string& out, const std::vector<tImage>& list,
                             tPageImages& images) const {
  out += '[';
  for (size_t k = 0; k < list.size(); ++k) {
    const tImage& image = list[k];
    if (k > 0) out += ',';
    out += "{\"file\":";
    // The file is written as the number images.find gives for it, which refers to the "files" list
    // that write adds after the last call of this method.
    append_int(out, images.find(image.file));
    out += ",\"subject\":";
    append_json_string(
        out, tRichText::convert(squeezed(decoded(image.subject)), tRichText::format_html));
    out += ",\"overlays\":[";
    // Overlays of other kinds are skipped, so the comma depends on whether one has been written,
    // not on the position in the list.
    bool first = true;
    for (const tImage::tOverlay& overlay : image.overlays) {
      static const char* const shown[] = {"feature", "state", "value", "text", "units", "item"};
      if (std::find_if(std::begin(shown), std::end(shown),
                       [&](const char* kind) { return overlay.kind == kind; }) == std::end(shown)) {
        continue;
      }
      if (!first) out += ',';
      first = false;
      out += "{\"kind\":";
      append_json_string(out, overlay.kind);
      out += ",\"value\":";
      // The value is only decoded, while the subject and the text are also squeezed and converted
      // to HTML.
      append_json_string(out, decoded(overlay.value));
      out += ",\"text\":";
      append_json_string(
          out, tRichText::convert(squeezed(decoded(overlay.text)), tRichText::format_html));
      out += ",\"centred\":";
      append_bool(out, overlay.centred);
      out += ",\"noData\":";
      append_bool(out, overlay.no_data_text);
      out += ",\"boxes\":[";
      for (size_t b = 0; b < overlay.boxes.size(); ++b) {
        const tImage::tBox& box = overlay.boxes[b];
        if (b > 0) out += ',';
        // A box is an array by position: x, y, w, h, then whether it is elliptical.
        out += '[';
        append_json_number(out, box.x);
        out += ',';
        append_json_number(out, box.y);
        out += ',';
        append_json_number(out, box.w);
        out += ',';
        append_json_number(out, box.h);
        out += ',';
        append_bool(out, box.elliptical);
        out += ']';
      }
      out += "]}";
    }
    out += "]}";
  }
  out += ']';
}

void tKeyPage::append_characters(std::string& out, tPageImages& images) const {
  const int chars_nb = matrix.get_chars_nb();
  // The words of each feature, and the feature with its comments, plain:
  // a character is named by the first that no other character shares.
  std::vector<std::string> words(static_cast<size_t>(chars_nb)), full(words.size());
  std::vector<std::string> words_html(words.size()), full_html(words.size());
  std::unordered_map<std::string, int> words_count, full_count;
  // A first pass over the characters, as no name can be chosen before the words of all of them
  // have been counted.
  for (int c = 1; c <= chars_nb; ++c) {
    const std::vector<tPiece> pieces = pieces_of(chars.get_char_feature(c), true);
    std::string& plain_words = words[c - 1];
    std::string& plain_full = full[c - 1];
    for (const tPiece& piece : pieces) {
      const std::string text = decoded(piece.text);
      const std::string plain = plain_of(text);
      if (!plain_full.empty()) plain_full += ' ';
      // The comments keep their brackets here, so "leaves <long>" and "leaves long" count as
      // different features.
      plain_full += piece.comment ? "<" + plain + ">" : plain;
      if (piece.comment) continue;
      if (!plain_words.empty()) plain_words += ' ';
      plain_words += plain;
      if (!words_html[c - 1].empty()) words_html[c - 1] += ' ';
      words_html[c - 1] += tRichText::convert(text, tRichText::format_html);
    }
    full_html[c - 1] = label_html(chars.get_char_feature(c));
    // Counted on the plain text rather than the HTML, so features that differ in formatting alone
    // still count as the same.
    ++words_count[plain_words];
    ++full_count[plain_full];
  }

  out += "\"characters\":[";
  for (int c = 1; c <= chars_nb; ++c) {
    if (c > 1) out += ',';
    const std::string& plain_words = words[c - 1];
    std::string name;
    // Two characters "leaves <length>" and "leaves <width>" share the words "leaves", so both are
    // named in full. If the full text is shared as well, the number is added, as in "colour (3)"
    // and "colour (8)".
    if (!plain_words.empty() && words_count[plain_words] == 1) {
      name = words_html[c - 1];
    } else {
      name = full_html[c - 1].empty() ? "character " + std::to_string(c) : full_html[c - 1];
      if (full_count[full[c - 1]] > 1) name += " (" + std::to_string(c) + ")";
    }
    out += "{\"label\":";
    // A character without feature text is labelled by its made-up name, so the label is not left
    // empty.
    append_json_string(out, full_html[c - 1].empty() ? name : full_html[c - 1]);
    out += ",\"name\":";
    append_json_string(out, name);
    out += ",\"plain\":";
    append_json_string(out, full[c - 1]);
    out += ",\"unit\":";
    append_json_string(out, label_html(chars.get_char_unit(c)));
    out += ",\"states\":[";
    // Runs no times for a character without states, which leaves an empty array.
    for (int s = 1; s <= matrix.get_states_nb(c); ++s) {
      if (s > 1) out += ',';
      append_json_string(out, label_html(chars.get_state(c, s)));
    }
    out += "],\"note\":";
    const std::string& note = directives.get_note(c);
    append_json_string(
        out,
        note.empty() ? "" : squeezed(tRichText::convert(decoded(note), tRichText::format_html)));
    out += ",\"reliability\":";
    append_json_number(out, directives.get_reliability(c));
    out += ",\"weight\":";
    append_json_number(out, directives.get_weight(c));
    out += ",\"diagnosisWeight\":";
    // Derived from the reliability, not from the weight written just before it.
    append_json_number(out, tDiagnosis::weight_of(directives.get_reliability(c)));
    out += ",\"used\":";
    append_bool(out, directives.is_used(c));
    out += ",\"images\":";
    append_images(out, directives.get_character_images(c), images);
    out += '}';
  }
  out += ']';
}

void tKeyPage::append_items(std::string& out) const {
  // Three parallel arrays, built side by side and joined at the end; entry i - 1 of each belongs
  // to item i.
  std::string names = "[", plain = "[", comments = "[";
  for (int i = 1; i <= matrix.get_items_nb(); ++i) {
    // A variant's name begins with '+', which says what it is, not what it is called.
    std::string_view name = items.get_item(i)->name;
    if (items.is_variant(i)) name.remove_prefix(1);
    std::string words_html, plain_words, comments_html;
    // The items file's rule: every bracket counts, unlike in the features and states of
    // characters.
    for (const tPiece& piece : pieces_of(name, false)) {
      const std::string text = decoded(piece.text);
      std::string& html = piece.comment ? comments_html : words_html;
      // Several comments on one item are joined by semicolons, its words by blanks.
      if (!html.empty()) html += piece.comment ? "; " : " ";
      html += tRichText::convert(text, tRichText::format_html);
      if (piece.comment) continue;
      if (!plain_words.empty()) plain_words += ' ';
      plain_words += plain_of(text);
    }
    for (std::string* list : {&names, &plain, &comments}) {
      if (i > 1) *list += ',';
    }
    // Written even when empty, since leaving an entry out would shift the later items in that
    // array.
    append_json_string(names, words_html);
    append_json_string(plain, plain_words);
    append_json_string(comments, comments_html);
  }
  out += "\"items\":{\"names\":" + names + "],\"plain\":" + plain + "],\"comments\":" + comments +
         "]}";
}

void tKeyPage::append_matrix(std::string& out) const {
  const int items_nb = matrix.get_items_nb();
  // Filled while the characters are written: each add returns the index that goes into the JSON at
  // once, or -1 for an empty set. The bytes themselves can follow only after the last add.
  tSetBlob blob(items_nb);
  out += "\"matrix\":{\"items\":";
  append_int(out, items_nb);
  out += ",\"words\":";
  // The length of one set in 32-bit words, which a reader needs to find set k at word k * words of
  // the decoded bits.
  append_int(out, static_cast<long long>(blob.words32_nb()));
  out += ",\"characters\":[";
  for (int c = 1; c <= matrix.get_chars_nb(); ++c) {
    const std::uint8_t* column = matrix.get_column(c);
    const int states_nb = matrix.get_states_nb(c);
    const bool numeric = matrix.is_numeric(c);
    if (c > 1) out += ',';
    out += "{\"kind\":";
    // States decide first; a character with neither states nor numbers is text.
    out += states_nb > 0 ? "\"multistate\"" : numeric ? "\"numeric\"" : "\"text\"";
    out += ",\"ordered\":";
    append_bool(out, matrix.is_ordered(c));
    out += ",\"states\":";
    append_int(out, states_nb);
    out += ",\"implicit\":";
    append_int(out, matrix.get_implicit_value(c));
    out += ",\"sets\":{\"unknown\":";
    append_int(out, blob.add(matrix.get_unknown_items(c)));
    out += ",\"inapplicable\":";
    append_int(out, blob.add(matrix.get_inapplicable_items(c)));
    out += ",\"variable\":";
    append_int(out, blob.add(matrix.get_variable_items(c)));
    out += ",\"implicit\":";
    append_int(out, blob.add_cells(column, items_nb, tCodedMatrix::cell_implicit, 0));
    out += ",\"uncoded\":";
    append_int(out, blob.add_cells(column, items_nb, tCodedMatrix::cell_not_coded, 0));
    out += ",\"states\":[";
    for (int s = 1; s <= states_nb; ++s) {
      if (s > 1) out += ',';
      append_int(out, blob.add(matrix.get_state_items(c, s)));
    }
    out += ']';
    if (numeric) {
      out += ",\"ranged\":";
      append_int(out, blob.add(matrix.get_ranged_items(c)));
      out += ",\"unsure\":";
      // The one call that selects by flag; the 0 given as kind has no effect.
      append_int(out, blob.add_cells(column, items_nb, 0, tCodedMatrix::flag_not_a_number));
    }
    out += '}';
    const std::vector<tKeyStates::tKeyState>& keyed = keys.of(c);
    if (!keyed.empty() && (numeric || states_nb > 0)) {
      out += ",\"keys\":[";
      for (size_t k = 0; k < keyed.size(); ++k) {
        if (k > 0) out += ',';
        out += '[';
        // A key state is a pair of low and high for a numeric character, and a list of state
        // numbers for a multistate one.
        if (numeric) {
          append_json_number(out, keyed[k].low);
          out += ',';
          append_json_number(out, keyed[k].high);
        } else {
          for (size_t s = 0; s < keyed[k].states.size(); ++s) {
            if (s > 0) out += ',';
            append_int(out, keyed[k].states[s]);
          }
        }
        out += ']';
      }
      out += ']';
    }
    out += '}';
  }
  out += "],\"bits\":\"";
  append_base64(out, blob.bytes().data(), blob.bytes().size());
  out += "\"}";
}

void tKeyPage::append_ranges(std::string& out, tWork& work) const {
  // One string per character, so that each task writes to its own and the output keeps the order
  // of the characters whichever task ends first.
  std::vector<std::string> lines(static_cast<size_t>(matrix.get_chars_nb()));
  run_tasks(work, lines.size(), [&](size_t k) {
    const int c = static_cast<int>(k) + 1;
    std::string& line = lines[k];
    if (!matrix.is_numeric(c)) {
      // A character without ranges still takes a line, because line c - 1 has to belong to
      // character c.
      line = "0";
      return;
    }
    line += '[';
    const tItemBits ranged = matrix.get_ranged_items(c);
    bool first = true;
    for (size_t w = 0; w < ranged.words_nb(); ++w) {
      const double* range = matrix.get_word_ranges(c, w);
      // The ranges of a word hold one pair for each item set in it, so range moves on by two as
      // each lowest bit is cleared. With bits 0 and 3 set, the first pair is for item 64 * w + 1
      // and the second for item 64 * w + 4. Item numbers are not written: a reader matches the
      // pairs to the "ranged" set of the matrix.
      for (std::uint64_t rest = ranged.words()[w]; rest != 0; rest &= rest - 1, range += 2) {
        if (!first) line += ',';
        first = false;
        append_json_number(line, range[0]);
        line += ',';
        append_json_number(line, range[1]);
      }
    }
    line += ']';
  });
  for (const std::string& line : lines) {
    out += line;
    out += '\n';
  }
}

std::string tKeyPage::deflated(std::string_view bytes) {
  // compressBound gives the largest size the result can take, so the buffer cannot prove too
  // small. compress2 then sets size to the length really used, and out is cut to it.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  // The fastest level: the page is written in a second, and the text is so
  // repetitive that it shrinks about fourfold even so.
  const int done =
      compress2(reinterpret_cast<Bytef*>(&out[0]), &size,
                reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), 1);
  if (done != Z_OK) throw std::bad_alloc();
  out.resize(size);
  return out;
}

void tKeyPage::append_descriptions(std::string& out, tWork& work) const {
  const int items_nb = matrix.get_items_nb();
  const tDescriptionLayout& layout = directives.get_description_layout();
  const std::vector<int>& characters = directives.get_description_characters();
  const tDescription describer(chars, items, specs, matrix, layout, decoder);
  const tDescriptionDocument document(tRichText::format_html, layout.typesetting_marks, "");
  // Rounded up, so a last block that is not full still counts: 120 items in blocks of 50 would
  // make 3.
  const size_t blocks_nb =
      (static_cast<size_t>(items_nb) + description_block_items - 1) / description_block_items;
  std::vector<std::string> lines(blocks_nb);
  // The total is in items, matching the advance of 1 after each description.
  work.add_total(items_nb);
  // Each block described, written and deflated by one task: no block waits
  // for the others, and no description outlives its block.
  auto write_block = [&](size_t k) {
    // Block numbers start at 0 and items at 1: with blocks of 50, block 2 would start at item 101.
    // The last block ends at items_nb.
    const int first = static_cast<int>(k) * description_block_items + 1;
    const int last = std::min(items_nb, first + description_block_items - 1);
    std::string block = "[";
    for (int item = first; item <= last; ++item) {
      const std::string html = document.formatted(describer.describe(item, characters));
      // The first taxon's length tells the block's, nearly: it grows once or twice.
      if (item == first) block.reserve((html.size() + html.size() / 16) * (last - first + 1));
      if (item > first) block += ',';
      append_json_string(block, html);
      work.advance(1);
      work.check();
    }
    block += ']';
    // A block up to this size stays plain JSON and starts with '['. A larger one is a zlib stream
    // in base64, whose alphabet has no '[', so the first character of a line tells the two apart.
    if (block.size() <= compress_above) {
      lines[k] = std::move(block);
      return;
    }
    const std::string packed = deflated(block);
    append_base64(lines[k], reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size());
  };
  // The tasks share one describer, so blocks are written one after the other on this thread when
  // it does not allow sharing.
  if (describer.thread_safe()) {
    run_tasks(work, blocks_nb, write_block);
  } else {
    for (size_t k = 0; k < blocks_nb; ++k) write_block(k);
  }
  size_t size = out.size();
  // One more byte per line for the newline, so that out grows once at most.
  for (const std::string& line : lines) size += line.size() + 1;
  out.reserve(size);
  for (const std::string& line : lines) {
    out += line;
    out += '\n';
  }
}

tKeyPage::tData tKeyPage::write(const std::string& title, tPageImages& images, tWork& work) const {
  const int chars_nb = matrix.get_chars_nb();
  tData page;
  page.title = title;
  // The title given comes first, then the heading of the directives, then a fixed text, so the
  // page has a title in any case.
  if (page.title.empty()) page.title = squeezed(decoded(directives.get_heading()));
  if (page.title.empty()) page.title = "Identification key";

  std::string& out = page.data;
  out += "{\"title\":";
  append_json_string(out, page.title);
  const tIdentification::tOptions& match = directives.get_match();
  out += ",\"settings\":{\"match\":\"";
  out += match_name(match.match);
  out += "\",\"unknown\":";
  append_bool(out, match.unknown);
  out += ",\"inapplicable\":";
  append_bool(out, match.inapplicable);
  out += ",\"tolerance\":";
  append_int(out, directives.get_tolerance());
  out += ",\"level\":";
  append_int(out, directives.get_diagnosis_level());
  out += "},";
  append_items(out);
  out += ',';
  append_characters(out, images);
  work.check();
  out += ',';
  append_matrix(out);
  work.check();

  out += ",\"groups\":{\"characters\":[";
  const std::vector<tPageDirectives::tGroup> character_groups = directives.get_character_groups();
  // Used for characters and items alike. One final '.' is taken off the name, and a group left
  // without a name or without members is skipped, hence the flag for the comma.
  auto append_groups = [&](const std::vector<tPageDirectives::tGroup>& groups) {
    bool first = true;
    for (const tPageDirectives::tGroup& group : groups) {
      std::string name = plain_of(decoded(group.name));
      if (!name.empty() && name.back() == '.') name.pop_back();
      if (name.empty() || group.members.empty()) continue;
      if (!first) out += ',';
      first = false;
      out += "{\"name\":";
      append_json_string(out, name);
      out += ",\"members\":";
      append_ints(out, group.members);
      out += '}';
    }
  };
  append_groups(character_groups);
  out += "],\"taxa\":[";
  append_groups(directives.get_item_groups());
  out += "]},\"taxonImages\":[";
  bool first = true;
  for (int i = 1; i <= matrix.get_items_nb(); ++i) {
    const std::vector<tImage>& list = directives.get_item_images(i);
    // Items without images are left out, so each entry carries its item number instead of relying
    // on its position.
    if (list.empty()) continue;
    if (!first) out += ',';
    first = false;
    out += "{\"item\":";
    append_int(out, i);
    out += ",\"images\":";
    append_images(out, list, images);
    out += '}';
  }
  out += "],\"files\":[";
  // Read after the images of characters and items have been written, as both look up their files
  // in images.
  const std::vector<tPageImages::tFile>& files = images.get_files();
  for (size_t k = 0; k < files.size(); ++k) {
    if (k > 0) out += ',';
    out += "{\"name\":";
    append_json_string(out, decoded(files[k].name));
    out += ",\"src\":";
    append_json_string(out, files[k].source);
    out += '}';
  }
  out += "],\"lazy\":{\"ranges\":0,\"descriptions\":";
  append_int(out, chars_nb);
  out += ",\"block\":";
  append_int(out, description_block_items);
  out += "}}";

  // This order, and exactly one line per character, is what the two line numbers under "lazy" rely
  // on.
  append_ranges(page.lazy, work);
  append_descriptions(page.lazy, work);
  return page;
}
