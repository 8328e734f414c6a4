/*
 * Streams an SDD document through libxml and turns it into the characters, states, cells, rules
 * and image directives of a DELTA data set. The constructor works in two steps: tParse walks the
 * XML once and stores what it finds in the reader, then build_tables converts those stored
 * elements. States, modifier labels and media are looked up only in the second step, so they may
 * stand anywhere in the dataset. What DELTA cannot hold is tallied through count() in both steps,
 * and the tallies become notes last of all, so whatever counts must run before that.
 */
#include "exchange/tSddReader.h"

#include <libxml/xmlreader.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <tuple>

#include "delta/number_reading.h"
#include "delta/tDeltaCharList.h"
#include "delta/tDeltaError.h"
#include "exchange/directive_entries.h"

namespace {

// Null becomes an empty string: libxml answers null where there is no value, and a std::string
// cannot be built from null.
std::string text_of(const xmlChar* text) {
  return text ? reinterpret_cast<const char*>(text) : "";
}

// An attribute of the reader's current element; empty when it has none.
std::string attribute_of(xmlTextReaderPtr reader, const char* name) {
  // libxml allocates this value and leaves its release to the caller, so it is copied before
  // xmlFree. A missing attribute and an empty one look the same to callers.
  xmlChar* value = xmlTextReaderGetAttribute(reader, reinterpret_cast<const xmlChar*>(name));
  std::string text = text_of(value);
  xmlFree(value);
  return text;
}

// Empty texts are passed over, so no separator is doubled or left at an end: "a", "" and "b" with
// "; " give "a; b".
std::string joined(const std::vector<std::string>& texts, const char* separator) {
  std::string out;
  for (const std::string& text : texts) {
    if (text.empty()) continue;
    if (!out.empty()) out += separator;
    out += text;
  }
  return out;
}

// The SI prefixes that SDD names in full, as the symbols that go before a unit.
std::string prefix_symbol(const std::string& prefix) {
  // Names are matched exactly, case included. A name not in the table gives an empty symbol, which
  // build_tables counts and otherwise ignores. The symbol for micro is written as its two UTF-8
  // bytes.
  static const std::pair<const char*, const char*> symbols[] = {
      {"kilo", "k"},  {"hecto", "h"}, {"deca", "da"},        {"deci", "d"},
      {"centi", "c"}, {"milli", "m"}, {"micro", "\xC2\xB5"}, {"nano", "n"}};
  for (const auto& [name, symbol] : symbols) {
    if (prefix == name) return symbol;
  }
  return {};
}

// The guard for measures: quantitative_values copies them as text and later compares them as
// numbers, so a text that is no number, or whose value is infinite, must be turned away here
// first.
bool is_finite_number(const std::string& text) {
  if (text.empty() || !is_number_text(text)) return false;
  return std::isfinite(read_double(text.data(), text.data() + text.size()));
}

// The text broken at blanks into lines of a directive file, each after the
// first begun by indent, within the 255 bytes a line holds (column bytes
// stand before the first); false when a word alone is too long.
bool wrap_words(std::string& out, const std::string& text, size_t column, const char* indent) {
  // The width at which lines break, kept under 255 because a word is never split. One word may
  // take up to 240 bytes less the indent, and the first stays on the current line however long it
  // is. For an image label that is at most 14 + 234 = 248 bytes, with room left for the closing
  // '>'.
  constexpr size_t widest = 200;
  size_t at = column;
  size_t p = 0;
  bool first = true;
  while (p < text.size()) {
    while (p < text.size() && text[p] == ' ') ++p;
    if (p == text.size()) break;
    const size_t end = std::min(text.find(' ', p), text.size());
    const size_t length = end - p;
    if (length + std::strlen(indent) > widest + 40) return false;
    // The 1 is the blank that would go before the word: at column 190 a word of 9 bytes ends at
    // 200 and stays, one of 10 goes to a new line.
    if (!first && at + 1 + length > widest) {
      out += '\n';
      out += indent;
      at = std::strlen(indent);
    } else if (!first) {
      out += ' ';
      ++at;
    }
    out.append(text, p, length);
    at += length;
    first = false;
    p = end;
  }
  return true;
}

// Does no checking of its own: the text must already have passed is_finite_number, as all measures
// kept by quantitative_values have.
double number_of(const std::string& text) {
  return read_double(text.data(), text.data() + text.size());
}

}  // namespace

// The streaming parse: the elements seen, by their local names from the
// document's root, and what each element of interest holds.
class tSddReader::tParse {
 public:
  // Keeps references only, so the reader, the path and the work must outlive it; the constructor
  // of tSddReader uses it as a temporary.
  tParse(tSddReader& out, const std::string& path, tWork& work)
      : out(out), path(path), work(work) {}

  // Pulls node after node until the document ends or an error is seen. Results go straight into
  // out; errors are raised here, outside libxml's own calls.
  void run() {
    // Network access is refused to the parser. The unique_ptr frees the reader on every way out,
    // also when an exception leaves the loop.
    std::unique_ptr<xmlTextReader, void (*)(xmlTextReaderPtr)> reader(
        xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_NONET), xmlFreeTextReader);
    if (!reader) raise_error(msg::sdd_unreadable, path.c_str(), "the file cannot be opened");
    xmlTextReaderSetStructuredErrorHandler(reader.get(), &tParse::on_error, this);
    int result;
    long long steps = 0;
    while ((result = xmlTextReaderRead(reader.get())) == 1) {
      // The mask lets one node in 4096 through, so the check costs next to nothing on large
      // documents.
      if ((++steps & 4095) == 0) work.check();
      visit(reader.get());
      // libxml can report an error through the handler and still deliver nodes, so the stored
      // message is tested as well as the result of the read.
      if (!error.empty()) break;
    }
    if (result < 0 || !error.empty()) {
      raise_error(msg::sdd_unreadable, path.c_str(),
                  error.empty() ? "the XML is not well-formed" : error.c_str());
    }
    if (datasets == 0) raise_error(msg::sdd_no_dataset, path.c_str());
    if (skipped_datasets > 0) {
      out.count("further datasets with characters or descriptions, which are not read",
                skipped_datasets);
    }
  }

 private:
  // Called from within libxml, so it stores the message for run() to raise and does not throw
  // through C code. The first error is kept, since later ones tend to follow from it; warnings are
  // ignored.
  static void on_error(void* self, xmlErrorPtr failure) {
    auto* parse = static_cast<tParse*>(self);
    if (!parse->error.empty() || failure == nullptr || failure->level < XML_ERR_ERROR) return;
    std::string message = failure->message ? failure->message : "malformed XML";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
      message.pop_back();
    parse->error = "line " + number_text(failure->line) + ": " + message;
  }

  // Whether the current dataset is the one read: the first with characters or descriptions.
  bool reading() const { return read_dataset == 0 || read_dataset == datasets; }

  // Depth counts from the root: 0 is Datasets, 1 a Dataset, 2 a section, 3 an entry of the
  // section. For an element at depth 5, at(4, ...) therefore tests its parent. A depth beyond the
  // stack answers false.
  bool at(size_t depth, const char* name) const {
    return stack.size() > depth && stack[depth] == name;
  }

  // Keeps stack and text in step with the reader: start() runs once the name is pushed, finish()
  // while it is still there.
  void visit(xmlTextReaderPtr reader) {
    const int type = xmlTextReaderNodeType(reader);
    if (type == XML_READER_TYPE_ELEMENT) {
      stack.emplace_back(text_of(xmlTextReaderConstLocalName(reader)));
      // Drops what the parent held so far, blanks between tags included, so that the text taken at
      // the end belongs to this element.
      text.clear();
      start(reader);
      // For an element written as <a/> the reader delivers no end node, so it is finished here;
      // otherwise its name would stay on the stack and shift every later depth.
      if (xmlTextReaderIsEmptyElement(reader)) finish();
    } else if (type == XML_READER_TYPE_END_ELEMENT) {
      finish();
    } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
               type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) {
      // Appended, because the text of one element can arrive in several nodes, for example around
      // a CDATA section.
      text += text_of(xmlTextReaderConstValue(reader));
    }
  }

  // An element begins; stack ends with its name.
  void start(xmlTextReaderPtr reader) {
    const size_t depth = stack.size() - 1;
    const std::string& name = stack.back();
    if (depth == 0) {
      if (name != "Datasets") raise_error(msg::sdd_no_dataset, path.c_str());
      return;
    }
    if (depth == 1) {
      if (name == "Dataset") ++datasets;
      return;
    }
    if (!reading()) {
      // Characters and CodedDescriptions in the same dataset must count it once, so
      // skipped_counted remembers the dataset already counted. Datasets with neither are not
      // mentioned.
      if (depth == 2 && (name == "Characters" || name == "CodedDescriptions") &&
          skipped_counted != datasets) {
        skipped_counted = datasets;
        ++skipped_datasets;
      }
      return;
    }
    if (depth == 2) {
      section = name;
      return;
    }
    if (section == "Characters") {
      start_character(reader, depth, name);
    } else if (section == "CharacterTrees") {
      // The first tree alone gives dependency rules; nodes of further trees are not stored.
      if (depth == 3 && name == "CharacterTree") ++trees;
      if (trees == 1) start_node(reader, depth, name);
    } else if (section == "CodedDescriptions") {
      start_description(reader, depth, name);
    } else if (section == "DescriptiveConcepts") {
      if (name == "Modifier" && stack[depth - 1] == "Modifiers") {
        modifier = attribute_of(reader, "id");
        modifier_label_set = false;
      }
    } else if (section == "MediaObjects") {
      if (depth == 3 && name == "MediaObject") {
        medium = attribute_of(reader, "id");
        // Makes the entry even when the element holds nothing more, so that a reference to it is
        // not reported as undefined.
        out.media[medium];
      } else if (depth == 4 && name == "Source" && !medium.empty()) {
        out.media[medium].href = attribute_of(reader, "href");
      }
    } else if (section == "Representation" && depth == 3 && name == "MediaObject") {
      out.data_set_media.push_back(attribute_of(reader, "ref"));
    } else if (depth == 3 && section != "Representation" && section != "TaxonNames") {
      // The "%d" marks where build_tables puts the number, so that three such elements read as
      // "Section: 3 Name elements, ..." and not with the number in front.
      out.count(section + ": %d " + name + " elements, which DELTA files do not hold");
    }
  }

  void start_character(xmlTextReaderPtr reader, size_t depth, const std::string& name) {
    if (depth == 3) {
      tCharacter character;
      character.id = attribute_of(reader, "id");
      if (name == "CategoricalCharacter") {
        character.kind = char_unordered_multistate;
      } else if (name == "QuantitativeCharacter") {
        // Every quantitative character starts as real and every categorical one as unordered;
        // take_text refines the kind when the Assumptions element, which comes later, says integer
        // or ordinal.
        character.kind = char_real_numeric;
      } else {
        if (name != "TextCharacter") out.count(name + ", read as a text character");
        character.kind = char_text;
      }
      // The index is the position the character is about to take, so this must come before the
      // push_back. If an id occurs twice, the first character keeps it.
      out.character_index.emplace(character.id, static_cast<int>(out.characters.size()));
      out.characters.push_back(std::move(character));
      // The label flags are reset whenever a new owner begins; take_text sets them, so that the
      // first label is kept and those in further languages are passed over.
      feature_set = false;
      return;
    }
    if (out.characters.empty()) return;
    if (depth == 5 && at(4, "States")) {
      if (name != "StateDefinition") out.count("state references, read as states");
      // State numbers are positions in this vector, counted from 1, so every child of States is
      // stored, references too.
      out.characters.back().states.push_back({attribute_of(reader, "id"), {}});
      state_label_set = false;
    } else if (depth == 5 && at(4, "MeasurementUnit") && name == "Label") {
      const std::string role = attribute_of(reader, "role");
      // Remembered for take_text, which sees the label's text only when the element ends and its
      // attributes are no longer at hand.
      unit_is_abbreviation = role == "Abbrev";
    } else if (depth == 5 && at(4, "Representation") && name == "MediaObject") {
      out.characters.back().media.push_back(attribute_of(reader, "ref"));
    } else if (depth == 7 && at(6, "Representation") && at(4, "States") && name == "MediaObject") {
      // Pictures of a state go to its character, since the image list is written per character.
      // One picture shown by several states is reduced to one entry in build_images.
      out.characters.back().media.push_back(attribute_of(reader, "ref"));
    } else if (depth == 5 && at(4, "Representation") && name != "Label") {
      out.count("character " + name + " elements, which DELTA files do not hold");
    }
  }

  void start_node(xmlTextReaderPtr reader, size_t depth, const std::string& name) {
    if (depth == 5 && at(4, "Nodes")) {
      // A node of another element name gets no id, so build_rules cannot find it as a parent; it
      // still carries its own character and parent reference.
      out.nodes.push_back({name == "Node" ? attribute_of(reader, "id") : "", {}, {}, {}, {}});
      return;
    }
    if (out.nodes.empty() || !at(4, "Nodes")) return;
    tNode& node = out.nodes.back();
    if (depth == 6 && name == "Parent") node.parent = attribute_of(reader, "ref");
    if (depth == 6 && name == "Character") node.character = attribute_of(reader, "ref");
    // Both lists share this branch: the element at depth 7 decides whether the state rules the
    // character out or is one of those it needs.
    if (depth == 8 && name == "State" && at(6, "DependencyRules")) {
      (at(7, "InapplicableIf") ? node.inapplicable_if : node.only_applicable_if)
          .push_back(attribute_of(reader, "ref"));
    }
  }

  void start_description(xmlTextReaderPtr reader, size_t depth, const std::string& name) {
    if (depth == 3) {
      // These three lists grow together and stay parallel: the same index is the same description
      // in all of them.
      out.item_names.emplace_back();
      out.descriptions.emplace_back();
      out.description_media.emplace_back();
      name_set = false;
      return;
    }
    if (out.descriptions.empty()) return;
    if (depth == 5 && at(4, "Representation") && name == "MediaObject") {
      out.description_media.back().push_back(attribute_of(reader, "ref"));
    }
    std::vector<tPiece>& pieces = out.descriptions.back();
    if (depth == 4 && name == "SampleData") out.count("sample data of descriptions");
    if (!at(4, "SummaryData")) return;
    if (depth == 5) {
      tPiece piece;
      piece.element = name;
      const std::string ref = attribute_of(reader, "ref");
      // Looked up while parsing, so a character has to stand before the descriptions that use it
      // to be found.
      const auto found = out.character_index.find(ref);
      if (found == out.character_index.end()) {
        out.count("values of characters that the document does not define");
      } else {
        piece.char_index = found->second;
      }
      piece.statemodel = attribute_of(reader, "statemodel");
      if (name == "Sequence") out.count("molecular sequences");
      // Stored even when its character is unknown: the states, measures and notes that follow
      // attach to the last piece and would otherwise land on the previous character. build_tables
      // leaves out pieces with a negative index.
      pieces.push_back(std::move(piece));
      return;
    }
    if (pieces.empty()) return;
    tPiece& piece = pieces.back();
    if (depth == 6) {
      if (name == "Status") {
        piece.statuses.push_back(attribute_of(reader, "code"));
      } else if (name == "State") {
        piece.states.push_back({attribute_of(reader, "ref"), {}, {}});
      } else if (name == "Measure") {
        piece.measures.emplace_back(attribute_of(reader, "type"), attribute_of(reader, "value"));
      } else if (name == "Modifier") {
        // The '@' tells a modifier reference from the text of a Note in the same list, which keeps
        // both in document order. cell_of replaces the reference by its label.
        piece.notes.push_back(std::string("@") + attribute_of(reader, "ref"));
      } else if (name != "Note" && name != "Content") {
        out.count(name + " elements of descriptions");
      }
    } else if (depth == 7 && at(6, "State") && !piece.states.empty() && name == "Modifier") {
      piece.states.back().modifiers.push_back(attribute_of(reader, "ref"));
    }
  }

  // The element on top of the stack ends, with the text it held.
  void finish() {
    const size_t depth = stack.size() - 1;
    // The text is taken before the name is popped, because take_text finds out where it stands
    // from the stack.
    if (reading() && depth >= 3) take_text(depth);
    // A dataset without characters or descriptions (metadata alone) is
    // passed over: the next one is read.
    if (depth == 1 && stack[1] == "Dataset" && read_dataset == 0) {
      if (out.characters.empty() && out.descriptions.empty()) {
        // Drops the counts of the passed-over dataset, which would otherwise turn up in the notes
        // of the one read.
        out.counts.clear();
      } else {
        // From here on reading() is false for every later dataset.
        read_dataset = datasets;
      }
    }
    if (depth == 2) section.clear();
    stack.pop_back();
    text.clear();
  }

  // Sorts the finished text into the record begun last. Since text is cleared at every start and
  // end tag, an element with children brings only what follows its last child.
  void take_text(size_t depth) {
    const std::string& name = stack[depth];
    if (section == "Characters" && !out.characters.empty()) {
      tCharacter& character = out.characters.back();
      if (depth == 5 && name == "Label" && at(4, "Representation") && !feature_set) {
        character.feature = text;
        feature_set = true;
      } else if (depth == 7 && name == "Label" && at(6, "Representation") && at(4, "States") &&
                 !character.states.empty() && !state_label_set) {
        character.states.back().label = text;
        state_label_set = true;
      } else if (depth == 5 && name == "Label" && at(4, "MeasurementUnit")) {
        // The first label stands until one with the role Abbrev replaces it: "millimetre" then
        // "mm" gives "mm", and in the opposite order "mm" stays too.
        if (character.unit.empty() || unit_is_abbreviation) character.unit = text;
      } else if (depth == 5 && name == "MeasurementScale" && at(4, "Assumptions")) {
        // The kind is tested so that the word changes a categorical character alone;
        // ValuesAreInteger below is limited to quantitative ones in the same way.
        if (text == "Ordinal" && character.kind == char_unordered_multistate) {
          character.kind = char_ordered_multistate;
        }
      } else if (depth == 5 && name == "ValuesAreInteger" && at(4, "Assumptions")) {
        if ((text == "true" || text == "1") && character.kind == char_real_numeric) {
          character.kind = char_integer_numeric;
        }
      } else if (depth == 5 && name == "MeasurementUnitPrefix" && at(4, "Default")) {
        character.unit_prefix = text;
      }
    } else if (section == "CodedDescriptions" && !out.descriptions.empty()) {
      if (depth == 5 && name == "Label" && at(4, "Representation") && !name_set) {
        out.item_names.back() = text;
        name_set = true;
      }
      std::vector<tPiece>& pieces = out.descriptions.back();
      if (!at(4, "SummaryData") || pieces.empty()) return;
      tPiece& piece = pieces.back();
      if (depth == 6 && name == "Note") piece.notes.push_back(text);
      if (depth == 6 && name == "Content") piece.contents.push_back(text);
      if (depth == 7 && name == "Note" && at(6, "State") && !piece.states.empty()) {
        piece.states.back().notes.push_back(text);
      }
    } else if (section == "MediaObjects" && !medium.empty()) {
      tMedia& found = out.media[medium];
      if (depth == 4 && name == "Type") found.type = text;
      if (depth == 5 && name == "Label" && at(4, "Representation") && found.label.empty()) {
        found.label = text;
      }
    } else if (section == "DescriptiveConcepts" && !modifier.empty() && name == "Label" &&
               !modifier_label_set && stack[depth - 1] == "Representation") {
      out.modifier_labels[modifier] = text;
      modifier_label_set = true;
    }
  }

  tSddReader& out;
  const std::string& path;
  tWork& work;
  std::vector<std::string> stack;
  std::string text;
  std::string section;
  std::string error;
  std::string modifier;
  std::string medium;  // the MediaObject under way
  int datasets = 0;
  int read_dataset = 0;  // the dataset read, once it has ended; 0 before
  int skipped_datasets = 0;
  int skipped_counted = 0;  // the last dataset counted among those not read
  int trees = 0;
  bool feature_set = false;
  bool state_label_set = false;
  bool unit_is_abbreviation = false;
  bool name_set = false;
  bool modifier_label_set = false;
};

// The order is fixed: build_tables needs the whole document parsed and empties some of what was
// stored.
tSddReader::tSddReader(const std::string& path, tWork& work) {
  tParse(*this, path, work).run();
  build_tables();
}

// One entry of an image list: the file name, then if there is a usable label a @subject annotation
// on the following lines. An empty result means the medium cannot be listed; the reason has been
// counted, and the caller just leaves it out.
std::string tSddReader::image_entry(const std::string& ref) {
  // Noted before anything can fail, so that a medium refused below is not reported a second time
  // by build_images as shown by nothing.
  shown_media.insert(ref);
  const auto found = media.find(ref);
  if (found == media.end()) {
    count("references to media that the document does not define");
    return {};
  }
  const tMedia& medium = found->second;
  if (medium.type != "Image") {
    count("media other than images (" + (medium.type.empty() ? "of no type" : medium.type) +
          "), which DELTA image lists do not hold");
    return {};
  }
  // The file: the URI's percent-encoded bytes as they are.
  std::string file;
  for (size_t k = 0; k < medium.href.size(); ++k) {
    const auto hex = [](char c) {
      return c >= '0' && c <= '9'   ? c - '0'
             : c >= 'a' && c <= 'f' ? c - 'a' + 10
             : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                    : -1;
    };
    // Both hex digits must be there, else the '%' stays as it is. "a%2Db" becomes "a-b": 2 * 16 +
    // 13 = 45, the code of '-'.
    if (medium.href[k] == '%' && k + 2 < medium.href.size() && hex(medium.href[k + 1]) >= 0 &&
        hex(medium.href[k + 2]) >= 0) {
      file += static_cast<char>(hex(medium.href[k + 1]) * 16 + hex(medium.href[k + 2]));
      k += 2;
    } else {
      file += medium.href[k];
    }
  }
  // Tested after decoding, so that a "%20" in the URI counts as the blank it stands for.
  if (file.empty() || file.find_first_of(" \t\n\r<>#") != std::string::npos) {
    count(
        "images whose file names hold blanks, '<', '>' or '#', or are empty, which DELTA image "
        "lists cannot hold");
    return {};
  }
  std::string entry;
  if (!wrap_words(entry, file, 2, "")) {
    count("images whose file names are longer than a line of a DELTA file holds");
    return {};
  }
  // The label as a @subject: brackets and '@' would begin or end annotations.
  std::string label = medium.label;
  for (char& c : label) {
    if (c == '<') c = '(';
    if (c == '>') c = ')';
    if (c == '@' || c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  // A label that is blank or merely repeats the file name would say nothing, so no annotation is
  // written for it.
  if (label.find_first_not_of(' ') != std::string::npos && label != file) {
    entry += "\n    <@subject ";
    if (!wrap_words(entry, label, 14, "      ")) {
      count("image labels with words longer than a line of a DELTA file holds, left out");
      entry.resize(entry.size() - std::strlen("\n    <@subject "));
    } else {
      entry += '>';
    }
  }
  return entry;
}

// Builds both image directives as text. Characters are named by number and items by name, so
// item_names must already be in the form build_tables gives them.
void tSddReader::build_images() {
  for (size_t c = 0; c < characters.size(); ++c) {
    std::vector<std::string> entries;
    std::set<std::string> seen;
    for (const std::string& ref : characters[c].media) {
      // A medium referred to twice by the same character is listed once, at its first place;
      // another character may list it again.
      if (!seen.insert(ref).second) continue;
      std::string entry = image_entry(ref);
      if (!entry.empty()) entries.push_back(std::move(entry));
    }
    // A character whose references all failed gets no "#" line, which would have no images after
    // it.
    if (entries.empty()) continue;
    character_images += "#" + number_text(static_cast<long long>(c + 1)) + ".";
    for (const std::string& entry : entries) character_images += "\n  " + entry;
    character_images += '\n';
  }
  if (!character_images.empty()) character_images = "*CHARACTER IMAGES\n" + character_images;
  for (size_t i = 0; i < description_media.size() && i < item_names.size(); ++i) {
    std::vector<std::string> entries;
    std::set<std::string> seen;
    for (const std::string& ref : description_media[i]) {
      if (!seen.insert(ref).second) continue;
      std::string entry = image_entry(ref);
      if (!entry.empty()) entries.push_back(std::move(entry));
    }
    if (entries.empty()) continue;
    // A string of its own, so that a name that cannot be wrapped leaves nothing behind in
    // taxon_images.
    std::string name;
    if (!wrap_words(name, item_names[i], 2, "  ")) {
      count("images of descriptions whose names have words longer than a line holds");
      continue;
    }
    taxon_images += "# " + name + "/";
    for (const std::string& entry : entries) taxon_images += "\n  " + entry;
    taxon_images += '\n';
  }
  // The directive's own line is added last, and only when some item has images.
  if (!taxon_images.empty()) taxon_images = "*TAXON IMAGES\n" + taxon_images;
  description_media.clear();
  for (const std::string& ref : data_set_media) {
    // The insertion also keeps these media out of the count below, so each is reported under one
    // heading.
    if (shown_media.insert(ref).second)
      count("media of the data set, which DELTA files do not hold");
  }
  for (const auto& [id, medium] : media) {
    if (shown_media.count(id) == 0) {
      count("media that no character, state or description shows, which DELTA files do not hold");
    }
  }
}

// Closes up the blanks after a '/', so that the text is not cut short there: "and / or" becomes
// "and /or". The blank before the '/' stays, as does a '/' that ends the text.
std::string tSddReader::delta_text(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '/' && k + 1 < text.size() &&
        (text[k + 1] == ' ' || text[k + 1] == '\n' || text[k + 1] == '\t' || text[k + 1] == '\r')) {
      out += "/";
      while (k + 1 < text.size() && std::strchr(" \n\t\r", text[k + 1])) ++k;
      count("texts with a '/' before a blank, which ends a DELTA text: the blank is left out");
      continue;
    }
    out += text[k];
  }
  return out;
}

// Makes a text fit to stand between '<' and '>'. Properly nested brackets are kept, as nested
// comments; otherwise all of them become round ones.
std::string tSddReader::comment_text(const std::string& text) {
  int depth = 0;
  bool balanced = true;
  for (const char c : text) {
    if (c == '<') ++depth;
    // Testing for a negative depth catches brackets in the wrong order: "> <" ends at depth 0 but
    // is not balanced.
    if (c == '>' && --depth < 0) balanced = false;
  }
  if (balanced && depth == 0) return text;
  count("notes with angle brackets that DELTA reads as comments: written as round brackets");
  std::string out = text;
  std::replace(out.begin(), out.end(), '<', '(');
  std::replace(out.begin(), out.end(), '>', ')');
  return out;
}

// The states of one piece as DELTA numbers, each followed by its modifiers and notes as a comment,
// for example "1/3<rarely; when young>". Unknown states are counted and left out; if none remains
// the result is empty.
std::string tSddReader::categorical_values(const tPiece& piece) {
  const tCharacter& character = characters[static_cast<size_t>(piece.char_index)];
  std::vector<std::string> values;
  for (const tStateValue& value : piece.states) {
    int number = 0;
    for (size_t s = 0; s < character.states.size(); ++s) {
      if (character.states[s].id == value.ref) number = static_cast<int>(s + 1);
    }
    if (number == 0) {
      count("values naming states that their character does not define");
      continue;
    }
    std::string text = number_text(number);
    std::vector<std::string> comments;
    for (const std::string& modifier : value.modifiers) {
      const auto found = modifier_labels.find(modifier);
      // A modifier without a label is written by its id, so that the qualification is not lost.
      comments.push_back(found != modifier_labels.end() ? found->second : modifier);
      count("modifiers of states, written as comments");
    }
    for (const std::string& note : value.notes) comments.push_back(note);
    if (const std::string comment = joined(comments, "; "); !comment.empty()) {
      text += '<' + comment_text(comment) + '>';
    }
    values.push_back(std::move(text));
  }
  const std::string& model = piece.statemodel;
  // Alternatives unless the state model says otherwise: states 1 and 3 give "1/3", or "1&3" for
  // the And and With models.
  const char* separator = "/";
  if (model == "AndSet" || model == "AndSeq" || model == "WithSeq") separator = "&";
  // A range needs exactly two ends, so "Between" with one or three known states is written as
  // alternatives.
  if (model == "Between" && values.size() == 2) separator = "-";
  return joined(values, separator);
}

// One numeric value from the five measures DELTA can express. With lower 2, upper 5, minimum 1,
// maximum 9 and mean 3 it is "(1-)2-3-5(-9)".
std::string tSddReader::quantitative_values(const tPiece& piece) {
  std::map<std::string, std::string> measures;
  std::set<std::string> others;
  for (const auto& [type, value] : piece.measures) {
    if (type == "Min" || type == "Max" || type == "UMethLower" || type == "UMethUpper" ||
        type == "Mean") {
      if (is_finite_number(value)) {
        // If a type occurs twice, the first finite value is kept.
        measures.emplace(type, value);
      } else {
        count("measures whose value is no finite number");
      }
    } else {
      others.insert(type);
    }
  }
  for (const std::string& type : others) {
    count("measures of type " + type + ", which DELTA values do not hold");
  }
  const auto get = [&](const char* type) {
    const auto found = measures.find(type);
    return found == measures.end() ? std::string() : found->second;
  };
  std::string low = get("UMethLower");
  std::string high = get("UMethUpper");
  std::string minimum = get("Min");
  std::string maximum = get("Max");
  const std::string mean = get("Mean");
  // Without a usual range, the extremes are the range (as Xper writes it).
  if (low.empty() && high.empty()) {
    // Swapping also empties minimum and maximum, so they are not written again as extremes:
    // minimum 1 and maximum 9 alone give "1-9".
    std::swap(low, minimum);
    std::swap(high, maximum);
  }
  // A single known end serves as both, so an upper value of 5 with a minimum of 1 gives "(1-)5".
  if (low.empty()) low = high;
  if (high.empty()) high = low;
  // No range at all: the mean stands alone, or the result is empty when that is missing too.
  if (low.empty()) return mean;
  std::string text = low;
  if (!mean.empty() && mean != low && mean != high) text += '-' + mean;
  if (high != low) text += '-' + high;
  // An extreme is written only if it lies outside the range. It is compared as a number, so a
  // minimum of "2.0" beside a low of "2" adds nothing.
  if (!minimum.empty() && number_of(minimum) < number_of(low)) text = "(" + minimum + "-)" + text;
  if (!maximum.empty() && number_of(maximum) > number_of(high)) text += "(-" + maximum + ")";
  return text;
}

// The text of one cell from all pieces a description has for one character; pieces must not be
// empty and must share that character. Values of several pieces are joined as alternatives.
// Comments belonging to no single value go in front, as in "<rare>,1/2", but after the text of a
// text character.
std::string tSddReader::cell_of(const std::vector<const tPiece*>& pieces) {
  const tCharacter& character = characters[static_cast<size_t>(pieces[0]->char_index)];
  std::vector<std::string> comments;
  std::vector<std::string> alternatives;
  bool inapplicable = false;
  bool unknown = false;
  std::vector<std::string> attribute_comments;
  for (const tPiece* piece : pieces) {
    // Carries over what the previous piece left in comments. A numeric piece that used its notes
    // has emptied the list; the last piece's are added after the loop.
    attribute_comments.insert(attribute_comments.end(), comments.begin(), comments.end());
    comments.clear();
    for (const std::string& note : piece->notes) {
      if (!note.empty() && note[0] == '@') {
        const auto found = modifier_labels.find(note.substr(1));
        comments.push_back(found != modifier_labels.end() ? found->second : note.substr(1));
        count("modifiers of values, written as comments");
      } else {
        comments.push_back(note);
      }
    }
    std::string values;
    if (character.kind == char_text) {
      values = joined(piece->contents, " ");
    } else if (character.kind & 2) {
      if (piece->element != "Categorical") count("values of another kind than their character");
      values = categorical_values(*piece);
    } else {
      if (piece->element != "Quantitative") count("values of another kind than their character");
      values = quantitative_values(*piece);
      // A numeric value's notes follow it, as DELTA writes a comment on a value.
      if (!values.empty() && !comments.empty()) {
        // Attached here because with several pieces each note must stay with its own value:
        // "2-5<in sun>/7<in shade>".
        values += '<' + comment_text(joined(comments, "; ")) + '>';
        comments.clear();
      }
    }
    if (!values.empty()) {
      alternatives.push_back(std::move(values));
    } else {
      // A status matters only for a piece without values. NotApplicable is told apart; any other
      // code counts as unknown.
      for (const std::string& status : piece->statuses) {
        (status == "NotApplicable" ? inapplicable : unknown) = true;
      }
    }
  }
  attribute_comments.insert(attribute_comments.end(), comments.begin(), comments.end());
  const std::string comment = comment_text(joined(attribute_comments, "; "));
  if (character.kind == char_text) {
    std::string text = joined(alternatives, " ");
    if (!comment.empty()) text += (text.empty() ? "<" : " <") + comment + ">";
    // A comment alone is already a text, so the "-" or "U" is written only when nothing else is
    // there. Inapplicable goes before unknown, as for the other kinds below.
    if (text.empty() && inapplicable) return "-";
    if (text.empty() && unknown) return "U";
    return text;
  }
  std::string values = joined(alternatives, "/");
  if (values.empty()) {
    if (inapplicable) {
      values = "-";
    } else if (unknown) {
      values = "U";
    }
  }
  if (comment.empty()) return values;
  return "<" + comment + ">" + (values.empty() ? "" : "," + values);
}

// Turns the conditions of the tree's nodes into rules of the form: when character c has state s,
// character d is inapplicable. A node's conditions also hold for the nodes below it, so each
// character collects those of its ancestors.
void tSddReader::build_rules() {
  std::map<std::string, const tNode*> by_id;
  for (const tNode& node : nodes) {
    // Nodes without an id are left out, so an empty parent reference finds nothing and ends the
    // climb. The pointers require that nodes does not change while this method runs.
    if (!node.id.empty()) by_id.emplace(node.id, &node);
  }
  std::map<std::string, std::pair<int, int>> states;  // id: character, state
  for (size_t c = 0; c < characters.size(); ++c) {
    for (size_t s = 0; s < characters[c].states.size(); ++s) {
      states.emplace(characters[c].states[s].id,
                     std::make_pair(static_cast<int>(c + 1), static_cast<int>(s + 1)));
    }
  }
  // A set, because siblings and repeated conditions can yield the same rule; it also orders the
  // rules by character, state and dependent character.
  std::set<std::tuple<int, int, int>> rules;
  for (const tNode& node : nodes) {
    const auto found = character_index.find(node.character);
    if (node.character.empty() || found == character_index.end()) continue;
    const int dependent = found->second + 1;
    // The rules of the node and of the nodes above it.
    std::set<const tNode*> seen;
    // Climbs to the root. The insertion into seen stops the loop if parent references form a
    // circle.
    for (const tNode* at = &node; at != nullptr && seen.insert(at).second;) {
      for (const std::string& ref : at->inapplicable_if) {
        const auto state = states.find(ref);
        if (state == states.end()) {
          count("dependency rules naming states that the document does not define");
        } else if (state->second.first != dependent) {
          rules.emplace(state->second.first, state->second.second, dependent);
        }
      }
      // Grouped by character because the states named for one character are alternatives: they
      // must all be known before the others can be ruled out.
      std::map<int, std::set<int>> applicable;  // character: its states that make it applicable
      for (const std::string& ref : at->only_applicable_if) {
        const auto state = states.find(ref);
        if (state == states.end()) {
          count("dependency rules naming states that the document does not define");
        } else {
          applicable[state->second.first].insert(state->second.second);
        }
      }
      for (const auto& [c, kept] : applicable) {
        if (c == dependent) continue;
        const int states_nb = static_cast<int>(characters[c - 1].states.size());
        for (int s = 1; s <= states_nb; ++s) {
          // The condition is turned round: if character 1 has states 1 to 3 and state 2 is
          // required, states 1 and 3 each make the dependent character inapplicable.
          if (!kept.count(s)) rules.emplace(c, s, dependent);
        }
      }
      const auto parent = by_id.find(at->parent);
      at = parent == by_id.end() ? nullptr : parent->second;
    }
  }
  for (const auto& [c, s, d] : rules) {
    if (s > 32) {
      count("dependency rules on states above 32, which DELTA rules cannot name");
      continue;
    }
    tables.rules.push_back({c, s, d});
  }
}

// Converts what was parsed, in an order that matters: characters get their final kind and texts
// first, since the tables and cell_of use both; item names come before the images; the notes come
// last.
void tSddReader::build_tables() {
  const size_t chars_nb = characters.size();
  const size_t items_nb = item_names.size();
  for (tCharacter& character : characters) {
    character.feature = delta_text(character.feature);
    // Must precede type_code and the cells, so that the character is written, and its values are
    // read, as text.
    if ((character.kind & 2) && character.states.empty()) {
      count("categorical characters without states, read as text characters");
      character.kind = char_text;
    }
    if (!character.unit_prefix.empty()) {
      const std::string symbol = prefix_symbol(character.unit_prefix);
      if (symbol.empty()) {
        count("unit prefixes that are no SI prefix");
      } else {
        // The prefix goes directly before the unit: "milli" and "m" give "mm".
        character.unit = symbol + character.unit;
      }
    }
    character.unit = delta_text(character.unit);
    // Only numeric characters keep a unit.
    if (!(character.kind & 4)) character.unit.clear();
    types.push_back(type_code(character.kind));
    for (tState& state : character.states) state.label = delta_text(state.label);
  }
  for (size_t c = 0; c < chars_nb; ++c) {
    tables.characters.push_back({characters[c].feature, types[c], characters[c].unit, 0, 0});
    for (size_t s = 0; s < characters[c].states.size(); ++s) {
      tables.states.push_back(
          {static_cast<int>(c + 1), static_cast<int>(s + 1), characters[c].states[s].label});
    }
  }
  // One block per character, items within it: with 10 items, character index 2 and item index 3
  // are at 2 * 10 + 3 = 23. Cells without a value stay empty.
  cells.assign(chars_nb * items_nb, std::string());
  for (size_t i = 0; i < items_nb; ++i) {
    // An item needs a name, so the third description, if it has none, becomes "description 3".
    if (item_names[i].find_first_not_of(" \t\n\r") == std::string::npos) {
      item_names[i] = "description " + number_text(static_cast<long long>(i + 1));
    }
    item_names[i] = delta_text(item_names[i]);
    // A description may hold several elements for one character, but there is one cell for them;
    // their document order is kept within the group.
    std::map<int, std::vector<const tPiece*>> by_character;
    for (const tPiece& piece : descriptions[i]) {
      if (piece.char_index >= 0) by_character[piece.char_index].push_back(&piece);
    }
    for (const auto& [c, pieces] : by_character) {
      cells[static_cast<size_t>(c) * items_nb + i] = cell_of(pieces);
    }
  }
  // Not before this point, since the groups above point into the descriptions.
  descriptions.clear();
  for (const std::string& name : item_names) tables.item_names.push_back(name);
  tables.cells.assign(cells.begin(), cells.end());
  // Rules and images still count what they leave out, so both go before the loop that writes the
  // notes.
  build_rules();
  build_images();
  for (const auto& [what, n] : counts) {
    // Without a "%d" the number goes in front, as in "2 sample data of descriptions"; with one it
    // takes that place, and the 2 skips the marker's characters.
    const size_t at = what.find("%d");
    notes.push_back(at == std::string::npos
                        ? number_text(n) + " " + what
                        : what.substr(0, at) + number_text(n) + what.substr(at + 2));
  }
}
