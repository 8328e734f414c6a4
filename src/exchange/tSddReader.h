#ifndef PELLUX_EXCHANGE_TSDDREADER_H
#define PELLUX_EXCHANGE_TSDDREADER_H

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "exchange/tTableWriter.h"
#include "work/tWork.h"

// An SDD 1.1 document (TDWG Structured Descriptive Data) read into the
// tables of a DELTA data set (tTableWriter), through libxml2's streaming
// reader: the first Dataset's characters (categorical as unordered or, on
// the Ordinal scale, ordered multistate; quantitative as real or, with
// ValuesAreInteger, integer numeric; text), the dependency rules of its
// first character tree (InapplicableIf, and OnlyApplicableIf as the other
// states, of the node and the nodes above it), and a row per coded
// description. A Categorical gives its states joined by '/' (by '&' for an
// AndSet, AndSeq or WithSeq, by '-' between two states for Between), a
// Quantitative its measures as "(Min-)UMethLower-Mean-UMethUpper(-Max)"
// (Min and Max as the range when there is no UMeth range), a TextChar its
// content; notes and modifiers become comments, DataUnavailable and the
// other statuses 'U', NotApplicable '-'. Several elements for one
// character are alternatives. The images (MediaObjects of type Image) of
// characters, their states and coded descriptions become the CHARACTER
// IMAGES and TAXON IMAGES directives of a DELTA folder, each with its label
// as its @subject. What DELTA cannot hold (identification keys, other
// media, other statistical measures, sample data, ...) is counted in the
// notes.
class tSddReader {
 public:
  // Reads the document at path, reporting its bytes to work and stopping
  // when it asks. Raises "Cannot read ... as SDD" for a file that is not
  // well-formed XML or holds no SDD Dataset.
  tSddReader(const std::string& path, tWork& work);
  tSddReader(const tSddReader&) = delete;
  tSddReader& operator=(const tSddReader&) = delete;

  // The tables read; they point into this reader.
  const tTableWriter::tTables& get_tables() const { return tables; }
  // The CHARACTER IMAGES directive of the characters' and states' images,
  // as a directive file holds it; empty when there are none.
  const std::string& get_character_images() const { return character_images; }
  // The TAXON IMAGES directive of the descriptions' images, each entry
  // naming its item as the items file does; empty when there are none.
  const std::string& get_taxon_images() const { return taxon_images; }
  // What the DELTA tables do not hold of the document, one sentence each;
  // empty when they hold all of it.
  const std::vector<std::string>& get_notes() const { return notes; }

 private:
  class tParse;
  struct tState {
    std::string id;
    std::string label;
  };
  struct tCharacter {
    std::string id;
    int kind = 0;  // tCharType
    std::string feature;
    std::string unit;
    std::string unit_prefix;
    std::vector<tState> states;
    std::vector<std::string> media;  // the MediaObjects of it and of its states, in order
  };
  struct tMedia {
    std::string type;
    std::string href;
    std::string label;
  };
  struct tNode {
    std::string id;
    std::string parent;
    std::string character;  // for a CharNode
    std::vector<std::string> inapplicable_if;
    std::vector<std::string> only_applicable_if;
  };
  struct tStateValue {
    std::string ref;
    std::vector<std::string> notes;
    std::vector<std::string> modifiers;
  };
  // One Categorical, Quantitative or TextChar of a description.
  struct tPiece {
    int char_index = -1;
    std::string element;
    std::string statemodel;
    std::vector<std::string> notes;
    std::vector<std::string> statuses;
    std::vector<tStateValue> states;
    std::vector<std::pair<std::string, std::string>> measures;  // type, value
    std::vector<std::string> contents;
  };

  // Builds the tables from what the parse gathered.
  void build_tables();
  void build_images();
  // An image of a DELTA image list, "file <@subject label>"; empty for
  // media that is no image, or whose file name the list cannot hold.
  std::string image_entry(const std::string& ref);
  void build_rules();
  // The cell of a character from the pieces of a description that give it.
  std::string cell_of(const std::vector<const tPiece*>& pieces);
  std::string categorical_values(const tPiece& piece);
  std::string quantitative_values(const tPiece& piece);
  // A comment's text with brackets that DELTA can read: unbalanced ones become round ones.
  std::string comment_text(const std::string& text);
  // A DELTA text: a '/' followed by a blank would end it there.
  std::string delta_text(const std::string& text);
  void count(const std::string& what, int n = 1) { counts[what] += n; }

  std::vector<tCharacter> characters;
  std::map<std::string, int> character_index;
  std::vector<tNode> nodes;
  std::map<std::string, std::string> modifier_labels;
  std::vector<std::string> item_names;
  std::vector<std::vector<tPiece>> descriptions;
  std::map<std::string, tMedia> media;                      // by id
  std::vector<std::vector<std::string>> description_media;  // per description
  std::vector<std::string> data_set_media;
  std::set<std::string> shown_media;  // the media referred to, read or counted
  std::string character_images;
  std::string taxon_images;
  std::map<std::string, int> counts;  // what the tables do not hold, by kind

  // What the tables point at.
  std::vector<std::string> types;
  std::vector<std::string> cells;
  std::vector<std::string> state_texts;
  tTableWriter::tTables tables;
  std::vector<std::string> notes;
};

#endif
