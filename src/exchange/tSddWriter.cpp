/*
 * Writes a DELTA data set as an SDD XML document that is built up in one string and handed to the
 * file in blocks. add_images comes first: it gathers the images of the directive files into a
 * numbered media list and into link lists for the data set, items, characters and states, which
 * write then only looks up. write emits the taxon names, characters, dependency tree, descriptions
 * and media in that order, all tied together by ids computed from DELTA numbers. Attributes come
 * from the items, while the coded matrix decides which states a cell shows and supplies implicit
 * values. What SDD cannot express is counted during the descriptions and turned into notes at the
 * end.
 */
#include "exchange/tSddWriter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "delta/number_reading.h"
#include "exchange/directive_entries.h"
#include "exchange/xml_text.h"
#include "file/tAtomicFile.h"
#include "model/tRichText.h"
#include "model/text_escaping.h"

namespace {

// The document is handed to the file in blocks of about this size.
constexpr size_t block_size = size_t{1} << 20;

// Ids are computed from the number alone, so the character list, the tree and the descriptions
// agree without a shared table: character 12 is c12 everywhere.
std::string character_id(int c) {
  return "c" + number_text(c);
}

// State 3 of character 12 is c12s3. The "s" between the numbers keeps pairs apart that would
// otherwise run together, such as 1 and 23 against 12 and 3.
std::string state_id(int c, int s) {
  return "c" + number_text(c) + "s" + number_text(s);
}

// Variable, unknown and inapplicable stand in the same value list as real numbers, so a value has
// to be tested here before it is taken as a state or a measure.
bool is_pseudo_value(double value) {
  return value == tAltDescr::pseudo_variable || value == tAltDescr::pseudo_unknown ||
         value == tAltDescr::pseudo_inapplicable;
}

// An infinite or NaN value gives no element at all, so the other measures of the same Quantitative
// are still written.
void append_measure(std::string& out, const char* type, double value) {
  if (!std::isfinite(value)) return;
  out += "<Measure type=\"";
  out += type;
  out += "\" value=\"";
  append_number(out, value);
  out += "\"/>";
}

void append_status(std::string& out, const char* code) {
  out += "<Status code=\"";
  out += code;
  out += "\"/>";
}

// The media linked to a key of links; null for none.
template <typename tKey>
const std::vector<int>* linked_media(const std::map<tKey, std::vector<int>>& links,
                                     const tKey& key) {
  // The null result goes straight to append_label, which then writes no media references.
  const auto found = links.find(key);
  return found == links.end() ? nullptr : &found->second;
}

// A file name as a URI reference: the bytes that a URI cannot hold as they
// are (blanks, '%', quotes, brackets, bytes beyond ASCII ...) percent-encoded.
std::string uri_text(std::string_view file) {
  // The '&' in this list is left for append_xml_attribute, which write_media applies to the
  // result; the two escapings have to run in this order.
  std::string out;
  append_percent_encoded(out, file, "/:@!$&'()*+,;=");
  return out;
}

}  // namespace

tSddWriter::tSddWriter(const tDelta& data, const tCodedMatrix& matrix, const tTextDecoder& decoder,
                       tDocument document)
    : data(data), matrix(matrix), decoder(decoder), document(std::move(document)) {}

// Decodes the bytes first, because the conversion that removes the rich text formatting works on
// decoded text. The result is not yet escaped for XML, so callers pass it through append_xml_text.
std::string tSddWriter::plain(std::string_view text) const {
  return tRichText::convert(decoder.decoded(text), tRichText::format_text);
}

// Writes a Representation with a label that is never blank, provided the fallback is not, followed
// by references to the linked media. A null linked list and an empty one give the same output.
void tSddWriter::append_label(std::string& out, std::string_view text, std::string_view fallback,
                              const std::vector<int>* linked) {
  // The blank test follows the conversion, so a name that consists only of formatting also gets
  // the fallback.
  std::string label = plain(text);
  if (label.find_first_not_of(' ') == std::string::npos) label = std::string(fallback);
  out += "<Representation><Label>";
  append_xml_text(out, label);
  out += "</Label>";
  if (linked) {
    for (const int m : *linked) out += "<MediaObject ref=\"m" + number_text(m) + "\"/>";
  }
  out += "</Representation>";
}

// Gives the number of a media object, making it on first sight. Numbers start at 1 and follow the
// order of the media list, so number m is media[m - 1] and has the id "m" plus m. File and label
// together form the key: one file shown under two subjects becomes two objects, while a repeated
// pair keeps the type it was first given.
int tSddWriter::media_of(const std::string& file, const std::string& label, const char* type) {
  const auto [found, made] =
      media_numbers.emplace(std::make_pair(file, label), static_cast<int>(media.size()) + 1);
  // The emplace and the push must stay paired, since the next number is taken from the size of the
  // list.
  if (made) media.push_back({file, label, type});
  return found->second;
}

// Registers an image and its sound, if any, and adds both to linked, each at most once. The number
// returned is the image's and not the sound's, so that add_images can link the same picture to
// states as well.
int tSddWriter::link_image(const tImage& image, std::vector<int>& linked) {
  const std::string file = decoder.decoded(image.file);
  const std::string subject = plain(image.subject);
  const auto link = [&linked](int m) {
    if (std::find(linked.begin(), linked.end(), m) == linked.end()) linked.push_back(m);
  };
  // An image without a subject is labelled with its file name.
  const int image_media = media_of(file, subject.empty() ? file : subject, "Image");
  link(image_media);
  if (!image.sound.empty()) {
    const std::string sound = decoder.decoded(image.sound);
    link(media_of(sound, sound, "Sound"));
  }
  return image_media;
}

// Has to run before write, which only emits the media and links gathered so far. It may be called
// for several directive files, as the lists accumulate over the calls. Entries for items or
// characters outside the data set are dropped, so they create neither links nor media objects.
void tSddWriter::add_images(const tDirectiveFile& file) {
  const int chars_nb = data.chars->get_chars_nb();
  const int items_nb = data.items->get_items_nb();
  for (const tDirective& directive : file.get_directives()) {
    const tArgumentType type = directive.type;
    if (type != tArgumentType::character_images && type != tArgumentType::item_images &&
        type != tArgumentType::images) {
      continue;
    }
    // TAXON LINKS name other files than images.
    if (directive.name == "TAXON LINKS") continue;
    // File and line identify a directive, so one that turns up again in a later call does not add
    // its images twice.
    if (!directives_taken.emplace(directive.file, directive.line).second) continue;
    // Images given on the directive itself, outside any entry, belong to the data set as a whole
    // and are referred to from its label.
    for (const tImage& image : directive.arguments.images) link_image(image, data_set_media);
    for (const tDirectiveArguments::tEntry& entry : directive.arguments.entries) {
      if (type == tArgumentType::item_images) {
        if (entry.item < 1 || entry.item > items_nb) continue;
        for (const tImage& image : entry.images) link_image(image, item_media[entry.item]);
        continue;
      }
      if (entry.numbers.empty()) continue;
      // An entry is taken to be about one character, the first number of its first range.
      const int c = entry.numbers.front().first;
      if (c < 1 || c > chars_nb) continue;
      for (const tImage& image : entry.images) {
        // The image is linked to the character in any case; a state overlay adds a link to that
        // state and does not replace the first one.
        const int m = link_image(image, character_media[c]);
        for (const tImage::tOverlay& overlay : image.overlays) {
          if (overlay.kind != "state") continue;
          int s = 0;
          for (const char digit : overlay.value) {
            // Checking s before each further digit keeps the number from overflowing, however long
            // the text is. With 5 states, "12" ends as 12 and fails the range test below, while
            // "123" stops at its third digit because 12 is already above 5. A character that is no
            // digit resets s to 0, which names no state.
            if (digit < '0' || digit > '9' || s > data.chars->get_states_nb(c)) {
              s = 0;
              break;
            }
            s = s * 10 + (digit - '0');
          }
          if (s >= 1 && s <= data.chars->get_states_nb(c)) {
            std::vector<int>& linked = state_media[{c, s}];
            if (std::find(linked.begin(), linked.end(), m) == linked.end()) linked.push_back(m);
          }
        }
      }
    }
  }
}

// The ids here are list positions plus one, matching the numbers handed out by media_of. No
// element is written when there are no media.
void tSddWriter::write_media(std::string& out) {
  if (media.empty()) return;
  out += "<MediaObjects>\n";
  for (size_t k = 0; k < media.size(); ++k) {
    out += "<MediaObject id=\"m" + number_text(static_cast<long long>(k + 1)) + "\">";
    out += "<Representation><Label>";
    append_xml_text(out, media[k].label);
    out += "</Label></Representation><Type>";
    out += media[k].type;
    out += "</Type><Source href=\"";
    append_xml_attribute(out, uri_text(media[k].file));
    out += "\"/></MediaObject>\n";
  }
  out += "</MediaObjects>\n";
}

// The first SHOW directive decides, even if it holds no text. An empty result makes append_label
// fall back to the general title in write.
std::string tSddWriter::shown_title() const {
  // "*SHOW ~ Oaks of Europe - character list.": what the DELTA programs show.
  for (const std::string& directive : data.chars->get_directives()) {
    if (directive.compare(0, 5, "*SHOW") != 0) continue;
    const size_t start = directive.find_first_not_of(" ~", 5);
    return start == std::string::npos ? std::string() : directive.substr(start);
  }
  return {};
}

// Takes the raw DELTA text of a comment and converts it here, so callers must not pass text that
// plain has already treated.
void tSddWriter::append_note(std::string& out, std::string_view text) {
  out += "<Note>";
  append_xml_text(out, plain(text));
  out += "</Note>";
}

// The notes and counters start afresh, but the media lists are kept, so a second write gives the
// same references. The commit is reached only when everything before it has ended without an
// exception.
void tSddWriter::write(const std::string& path, tWork& work) {
  notes.clear();
  mixed_items = 0;
  numeric_variable_items = 0;
  numeric_unreadable_items = 0;
  tAtomicFile file(path);
  std::string out;
  // The buffer is emptied only after a whole description, so it passes block_size by up to one
  // description; the second block is room for that.
  out.reserve(2 * block_size);
  out +=
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Datasets xmlns=\"http://rs.tdwg.org/UBIF/2006/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:schemaLocation=\"http://rs.tdwg.org/UBIF/2006/ "
      "http://rs.tdwg.org/UBIF/2006/Schema/1.1/SDD.xsd\">\n"
      "<TechnicalMetadata created=\"";
  append_xml_attribute(out, document.created);
  out += "\">\n<Generator name=\"Pellux\" version=\"";
  append_xml_attribute(out, document.generator);
  out += "\"/>\n</TechnicalMetadata>\n<Dataset xml:lang=\"en\">\n";
  // The string chosen here lives until the call returns, which keeps the view that append_label
  // takes of it valid.
  append_label(out, document.title.empty() ? shown_title() : document.title, "DELTA data set",
               &data_set_media);
  out += "\n";

  const int items_nb = data.items->get_items_nb();
  if (items_nb > 0) {
    out += "<TaxonNames>\n";
    for (int i = 1; i <= items_nb; ++i) {
      // The ids t1, t2, ... are the item numbers, and write_description refers to them in the
      // Scope of the description with the same number.
      out += "<TaxonName id=\"t" + number_text(i) + "\">";
      append_label(out, data.items->get_item(i)->name, "item " + number_text(i));
      out += "</TaxonName>\n";
    }
    out += "</TaxonNames>\n";
  }
  write_characters(out);
  write_character_tree(out);
  if (items_nb > 0) {
    out += "<CodedDescriptions>\n";
    work.add_total(items_nb);
    for (int i = 1; i <= items_nb; ++i) {
      // True for items 1, 257, 513 and so on, so the check is made at the first item and then once
      // in 256.
      if ((i & 255) == 1) work.check();
      write_description(out, i);
      work.advance(1);
      if (out.size() >= block_size) {
        file.write(out);
        out.clear();
      }
    }
    out += "</CodedDescriptions>\n";
  }
  write_media(out);
  out += "</Dataset>\n</Datasets>\n";
  file.write(out);
  file.commit();
  if (mixed_items > 0) {
    notes.push_back(number_text(mixed_items) +
                    " attributes join their values by both '&' and '/': SDD holds one of the "
                    "two for a character, and they are written as alternatives (OrSet)");
  }
  if (numeric_variable_items > 0) {
    notes.push_back(number_text(numeric_variable_items) +
                    " attributes of numeric characters give 'V', which SDD cannot hold: they "
                    "are written as unknown (DataUnavailable)");
  }
  if (numeric_unreadable_items > 0) {
    notes.push_back(number_text(numeric_unreadable_items) +
                    " attributes of numeric characters give a value that is no number (such as "
                    "\"-5\": DELTA numbers have no sign): they are written as unknown "
                    "(DataUnavailable)");
  }
}

// Chooses the element from the type bits: 2 for multistate, 4 for numeric. write_description makes
// the same tests in the same order, and both must change together, or a description would refer to
// a character with an element of another kind.
void tSddWriter::write_characters(std::string& out) {
  const tDeltaCharList& chars = *data.chars;
  const int chars_nb = chars.get_chars_nb();
  if (chars_nb == 0) return;
  out += "<Characters>\n";
  for (int c = 1; c <= chars_nb; ++c) {
    const int type = chars.get_char_type(c);
    const std::string id = character_id(c);
    const std::string fallback = "character " + number_text(c);
    // A multistate character without states fails this test and the numeric one, which excludes
    // bit 2, and is therefore written as a text character.
    if ((type & 2) && chars.get_states_nb(c) > 0) {
      out += "<CategoricalCharacter id=\"" + id + "\">";
      append_label(out, chars.get_char_feature(c), fallback, linked_media(character_media, c));
      out += "\n<States>\n";
      for (int s = 1; s <= chars.get_states_nb(c); ++s) {
        out += "<StateDefinition id=\"" + state_id(c, s) + "\">";
        append_label(out, chars.get_state(c, s), "state " + number_text(s),
                     linked_media(state_media, std::make_pair(c, s)));
        out += "</StateDefinition>\n";
      }
      out += "</States>\n<Assumptions><MeasurementScale>";
      out += type == char_ordered_multistate ? "Ordinal" : "Nominal";
      out += "</MeasurementScale></Assumptions>\n</CategoricalCharacter>\n";
    } else if ((type & 4) && !(type & 2)) {
      out += "<QuantitativeCharacter id=\"" + id + "\">";
      append_label(out, chars.get_char_feature(c), fallback, linked_media(character_media, c));
      out += "\n<Assumptions><MeasurementScale>Ratio</MeasurementScale>";
      if (type == char_integer_numeric) out += "<ValuesAreInteger>true</ValuesAreInteger>";
      out += "</Assumptions>\n";
      if (const std::string unit = plain(chars.get_char_unit(c)); !unit.empty()) {
        out += "<MeasurementUnit><Label role=\"Abbrev\">";
        append_xml_text(out, unit);
        out += "</Label></MeasurementUnit>\n";
      }
      out += "</QuantitativeCharacter>\n";
    } else {
      out += "<TextCharacter id=\"" + id + "\">";
      append_label(out, chars.get_char_feature(c), fallback, linked_media(character_media, c));
      out += "</TextCharacter>\n";
    }
  }
  out += "</Characters>\n";
}

// Turns the dependency rules around, from "this state switches off those characters" to "this
// character is switched off by these states". If state 1 of character 2 excludes characters 4 to
// 6, all three hold the single pair (2, 1), so one node n1 carries the rule with c2s1 and the
// three characters name n1 as their parent. Without parsed specs the tree is a flat list of
// characters.
void tSddWriter::write_character_tree(std::string& out) {
  const int chars_nb = data.chars->get_chars_nb();
  if (chars_nb == 0) return;
  // The (character, state) pairs that make each character inapplicable; the
  // characters with the same pairs go below one concept node whose rule lists them.
  std::vector<std::vector<std::pair<int, int>>> controls(chars_nb);
  if (data.specs && data.specs->is_parsed()) {
    for (const tDeltaSpecs::tCharDep& rule : data.specs->get_char_deps()) {
      const int c = rule.char_number;
      if (c < 1 || c > chars_nb || !(data.chars->get_char_type(c) & 2)) continue;
      for (int s = 1; s <= data.chars->get_states_nb(c) && s <= 32; ++s) {
        if (!rule.applies_to(c, s)) continue;
        for (const auto& range : rule.dep_ranges) {
          // The end of a range is clipped to the number of characters, and a character is never
          // made to control itself.
          for (int d = range.first; d <= range.last && d <= chars_nb; ++d) {
            if (d != c) controls[d - 1].emplace_back(c, s);
          }
        }
      }
    }
  }
  std::map<std::vector<std::pair<int, int>>, int> nodes;  // the pairs of a node, its number
  for (auto& pairs : controls) {
    // Several rules may give the same pair, in any order. Sorting and removing duplicates makes
    // equal sets compare equal, so that they meet in one key of the map.
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    if (!pairs.empty()) nodes.emplace(pairs, 0);
  }
  out +=
      "<CharacterTrees>\n<CharacterTree id=\"ct1\"><Representation><Label>Characters and their "
      "dependencies</Label></Representation>\n<Nodes>\n";
  int node_nb = 0;
  for (auto& [pairs, number] : nodes) {
    // Numbers are given in the order of the map's keys, not of the rules, while the 0 stored
    // earlier only held the place.
    number = ++node_nb;
    out += "<Node id=\"n" + number_text(number) + "\"><DependencyRules><InapplicableIf>";
    for (const auto& [c, s] : pairs) out += "<State ref=\"" + state_id(c, s) + "\"/>";
    out += "</InapplicableIf></DependencyRules></Node>\n";
  }
  for (int c = 1; c <= chars_nb; ++c) {
    out += "<CharNode>";
    if (!controls[c - 1].empty()) {
      // The lookup finds an existing node because the pairs have not changed since they were
      // inserted.
      out += "<Parent ref=\"n" + number_text(nodes[controls[c - 1]]) + "\"/>";
    }
    out += "<Character ref=\"" + character_id(c) + "\"/></CharNode>\n";
  }
  out += "</Nodes>\n</CharacterTree>\n</CharacterTrees>\n";
}

// Writes one item, with its characters in number order. The caller empties the buffer only between
// descriptions, so the positions remembered here stay valid until the end.
void tSddWriter::write_description(std::string& out, int item) {
  const std::string number = number_text(item);
  out += "<CodedDescription id=\"D" + number + "\">";
  append_label(out, data.items->get_item(item)->name, "item " + number,
               linked_media(item_media, item));
  out += "<Scope><TaxonName ref=\"t" + number + "\"/></Scope>";
  const size_t empty_size = out.size();
  out += "\n<SummaryData>\n";
  const size_t summary_start = out.size();
  const tDeltaItemList::tItemDescr& record = *data.items->get_item(item);
  const int chars_nb = data.chars->get_chars_nb();
  for (int c = 1; c <= chars_nb; ++c) {
    const tAttrDescr* attribute = record.find_attribute(c);
    const int type = data.chars->get_char_type(c);
    if ((type & 2) && data.chars->get_states_nb(c) > 0) {
      // A multistate character can have content without an attribute: when the matrix marks the
      // cell as implicit, its implicit state is written out. For the other kinds a missing
      // attribute means nothing is written.
      if (attribute || matrix.get_kind(item, c) == tCodedMatrix::cell_implicit) {
        write_categorical(out, item, c, attribute);
      }
    } else if (!attribute) {
      continue;
    } else if ((type & 4) && !(type & 2)) {
      write_quantitative(out, c, *attribute);
    } else {
      write_text_character(out, c, *attribute);
    }
  }
  // No character gave anything, so the buffer is cut back to before the opening SummaryData, which
  // leaves no empty element behind.
  if (out.size() == summary_start) {
    out.resize(empty_size);
  } else {
    out += "</SummaryData>\n";
  }
  out += "</CodedDescription>\n";
}

// Goes through the attribute twice: first for the comments and the way the values are joined, then
// for the states themselves. Which states appear is settled by the matrix; the attribute
// contributes their order, the notes and the statemodel.
void tSddWriter::write_categorical(std::string& out, int item, int c, const tAttrDescr* attribute) {
  const int states_nb = data.chars->get_states_nb(c);
  const std::string ref = character_id(c);
  if (!attribute) {  // the implicit value
    out += "<Categorical ref=\"" + ref + "\"><State ref=\"" +
           state_id(c, matrix.get_implicit_value(c)) + "\"/></Categorical>\n";
    return;
  }
  // The notes of the states: an alternative's comment goes to the state of its last value.
  std::vector<std::string> state_notes(static_cast<size_t>(states_nb));
  std::string unplaced;
  bool unknown = false;
  bool inapplicable = false;
  bool combined = false;
  bool alternatives = false;
  int alternatives_nb = 0;
  tAltDescr scratch;
  attribute->visit_alternatives(
      scratch, [&](const tAltDescr& alternative, std::string_view text, std::string_view comment) {
        // Returning false carries on to the next alternative. One with neither text nor comment is
        // passed over before the count, so it does not make the attribute look like a choice.
        if (text.empty() && comment.empty()) return false;
        ++alternatives_nb;
        const tAltDescr::tValues& values = alternative.values();
        if (alternative.separator() == '&') combined = true;
        if (alternatives_nb > 1) alternatives = true;
        if (values.size() == 1 && values[0] == tAltDescr::pseudo_unknown) unknown = true;
        if (values.size() == 1 && values[0] == tAltDescr::pseudo_inapplicable) {
          inapplicable = true;
        }
        if (comment.empty()) return false;
        // The 0 for an alternative without values fails the test for a state number, so its
        // comment ends up in unplaced, as does one after a pseudo value. A comment after "1-3"
        // goes to state 3.
        const double last = values.empty() ? 0 : values.back();
        const bool names_state =
            !is_pseudo_value(last) && last == std::floor(last) && last >= 1 && last <= states_nb;
        std::string& note = names_state ? state_notes[static_cast<size_t>(last) - 1] : unplaced;
        if (!note.empty()) note += "; ";
        note += comment;
        return false;
      });
  // "1&2/3" sets both flags: it is counted here and gets no AndSet below, whereas "1&2" alone
  // does.
  if (combined && alternatives) ++mixed_items;
  // The states in the order the values name them, then those a range or 'V' adds.
  std::vector<int> states;
  std::vector<bool> listed(static_cast<size_t>(states_nb) + 1, false);
  // Adds a state once, and only if the matrix lets the cell show it. If the values name 3 and then
  // 1, and the matrix also shows 2, the result is 3, 1, 2.
  const auto list = [&](int s) {
    if (s < 1 || s > states_nb || listed[s] || !matrix.may_show(item, c, s)) return;
    listed[s] = true;
    states.push_back(s);
  };
  attribute->visit_alternatives(
      scratch, [&](const tAltDescr& alternative, std::string_view, std::string_view) {
        for (const double value : alternative.values()) {
          // The range is tested on the double before the cast, since casting a value that int
          // cannot hold is undefined.
          if (value == std::floor(value) && value >= 1 && value <= states_nb)
            list(static_cast<int>(value));
        }
        return false;
      });
  // Must come after the pass over the values, or the states would all be in number order.
  for (int s = 1; s <= states_nb; ++s) list(s);
  out += "<Categorical ref=\"" + ref + "\"";
  if (combined && !alternatives && states.size() > 1) out += " statemodel=\"AndSet\"";
  out += ">";
  std::string_view comment, values;
  attribute->split(comment, values);
  if (!comment.empty()) append_note(out, comment);
  if (!unplaced.empty()) append_note(out, unplaced);
  // A status is given only when no state is left. Unknown wins over inapplicable: '-' alone gives
  // NotApplicable, but together with 'U' it gives DataUnavailable.
  if (states.empty())
    append_status(out, inapplicable && !unknown ? "NotApplicable" : "DataUnavailable");
  for (const int s : states) {
    out += "<State ref=\"" + state_id(c, s) + "\"";
    if (state_notes[s - 1].empty()) {
      out += "/>";
    } else {
      out += ">";
      append_note(out, state_notes[s - 1]);
      out += "</State>";
    }
  }
  out += "</Categorical>\n";
}

// Writes one Quantitative element for each alternative, as several elements for one character are
// read as alternatives. The comment of the attribute as a whole goes into the first of them only.
void tSddWriter::write_quantitative(std::string& out, int c, const tAttrDescr& attribute) {
  const std::string open = "<Quantitative ref=\"" + character_id(c) + "\">";
  std::string_view attribute_comment, values_text;
  attribute.split(attribute_comment, values_text);
  bool first = true;
  // Opens an element and clears first, which also tells the end of the function whether anything
  // was written.
  const auto begin = [&] {
    out += open;
    if (first && !attribute_comment.empty()) append_note(out, attribute_comment);
    first = false;
  };
  tAltDescr scratch;
  // A value that is no number makes the attribute unknown, as everywhere.
  if (attribute.visit_alternatives(scratch,
                                   [](const tAltDescr&, std::string_view text, std::string_view) {
                                     // Returning true ends the visit and makes the condition hold.
                                     // This pass runs before any output, so one unreadable value
                                     // replaces the whole attribute by a single unknown element,
                                     // with no readable alternatives written ahead of it.
                                     return !is_readable_numeric_value(text);
                                   })) {
    ++numeric_unreadable_items;
    begin();
    append_status(out, "DataUnavailable");
    out += "</Quantitative>\n";
    return;
  }
  attribute.visit_alternatives(
      scratch, [&](const tAltDescr& alternative, std::string_view text, std::string_view comment) {
        if (text.empty() && comment.empty()) return false;
        const tAltDescr::tValues& values = alternative.values();
        begin();
        if (!comment.empty()) append_note(out, comment);
        // Reached by an alternative that has a comment but no value; the note is kept and the
        // status stands for the value.
        if (values.empty()) {
          append_status(out, "DataUnavailable");
        } else if (values.size() == 1 && is_pseudo_value(values[0])) {
          if (values[0] == tAltDescr::pseudo_variable) ++numeric_variable_items;
          append_status(out, values[0] == tAltDescr::pseudo_inapplicable ? "NotApplicable"
                                                                         : "DataUnavailable");
        } else {
          // "(1-)2-4(-7)": the extremes first and last, the normal range between.
          const int extremes = alternative.extremes();
          // low and high close in on the normal range. For "(1-)2-4(-7)" the values are 1, 2, 4,
          // 7: Min takes 1 and low becomes 1, high drops from 3 to 2, the range is 2 to 4 and Max
          // takes 7. A plain "5" gives 5 as both ends of the range.
          size_t low = 0;
          size_t high = values.size() - 1;
          if (extremes & tAltDescr::extreme_low) append_measure(out, "Min", values[low++]);
          // When the low extreme has used up the only value, high is below low and that value is
          // not written again as Max.
          const bool has_max = (extremes & tAltDescr::extreme_high) && high >= low;
          // The test for 0 keeps the unsigned index from wrapping round. With just two values,
          // both extremes, high drops below low and no normal range is written.
          if (has_max && high > 0) --high;
          if (low <= high && high < values.size()) {
            append_measure(out, "UMethLower", values[low]);
            // Exactly three values in the normal range, as in "2-3-4", make the middle one the
            // Mean.
            if (high == low + 2) append_measure(out, "Mean", values[low + 1]);
            append_measure(out, "UMethUpper", values[high]);
          }
          if (has_max) append_measure(out, "Max", values.back());
        }
        out += "</Quantitative>\n";
        return false;
      });
  if (first) {  // a comment without values
    begin();
    append_status(out, "DataUnavailable");
    out += "</Quantitative>\n";
  }
}

// The content of a text character is the comment of its attribute; the values are looked at only
// for '-', which adds a status ahead of the Content. The Content element is written even when the
// comment is empty.
void tSddWriter::write_text_character(std::string& out, int c, const tAttrDescr& attribute) {
  std::string_view comment, values;
  attribute.split(comment, values);
  out += "<TextChar ref=\"" + character_id(c) + "\">";
  if (values == "-") append_status(out, "NotApplicable");
  out += "<Content>";
  append_xml_text(out, plain(comment));
  out += "</Content></TextChar>\n";
}
