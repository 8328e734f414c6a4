#ifndef PELLUX_EXCHANGE_TSDDWRITER_H
#define PELLUX_EXCHANGE_TSDDWRITER_H

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "delta/tDelta.h"
#include "directives/tDirectiveFile.h"
#include "file/tTextDecoder.h"
#include "model/tCodedMatrix.h"
#include "work/tWork.h"

// A parsed DELTA data set written as SDD 1.1 (TDWG Structured Descriptive
// Data), the XML that Xper and Lucid exchange: the characters with their
// states and units (CategoricalCharacter, QuantitativeCharacter,
// TextCharacter; ordered states as the Ordinal scale, integers as
// ValuesAreInteger), a character tree whose concept nodes hold the
// dependency rules (InapplicableIf) above the characters they make
// inapplicable, and a coded description per item.
//
// A description gives, for each character the item codes (its first
// attribute for it), the states it may show (an alternative of states joined
// by '&' as an AndSet, any other as an OrSet; a range as the coded matrix
// reads it), or one Quantitative per alternative of a numeric character
// (the normal range as UMethLower and UMethUpper, a middle value as Mean,
// the extremes as Min and Max), or the text of a text character; 'U' as the
// status DataUnavailable, '-' as NotApplicable, 'V' as every state. An
// attribute's comment is a Note of its character's element, an
// alternative's comment a Note of the state it follows (or of its
// Quantitative). Implicit values are written as the states of the cells
// they fill. Texts are UTF-8, their RTF marks turned into plain text.
//
// The images of the data set's directive files are MediaObjects (an Image,
// and a Sound for an image's @sound), labelled with their @subject or file
// name, the file name as the Source: those of CHARACTER IMAGES in the
// Representation of their character and of each state an @state overlay
// of theirs names, those of TAXON IMAGES in their item's coded description,
// the STARTUP and KEYWORD IMAGES in the data set's.
class tSddWriter {
 public:
  // What the document says of itself.
  struct tDocument {
    std::string title;      // the data set's label; empty for the characters file's SHOW text
    std::string created;    // when it is written, as xs:dateTime ("2026-01-04T10:00:00")
    std::string generator;  // the version of the program that writes it
  };

  // The writer of a parsed data set, with its coded matrix; its texts become
  // UTF-8 through decoder, which must outlive the writer.
  tSddWriter(const tDelta& data, const tCodedMatrix& matrix, const tTextDecoder& decoder,
             tDocument document);

  // Takes the images of the file's CHARACTER IMAGES, TAXON IMAGES,
  // STARTUP IMAGES, CHARACTER KEYWORD IMAGES and TAXON KEYWORD IMAGES
  // directives (read against the writer's data set), each directive once
  // however many files read it.
  void add_images(const tDirectiveFile& file);
  // Writes the SDD document to path, whole or not at all, reporting the
  // items written to work and stopping when it asks. Raises a tWriteError
  // when the file cannot be written.
  void write(const std::string& path, tWork& work);
  // What SDD cannot hold as the files say it, one sentence each (values of
  // one attribute joined by both '&' and '/'); empty when it holds all.
  const std::vector<std::string>& get_notes() const { return notes; }

 private:
  void write_characters(std::string& out);
  void write_character_tree(std::string& out);
  void write_description(std::string& out, int item);
  void write_categorical(std::string& out, int item, int char_num, const tAttrDescr* attribute);
  void write_quantitative(std::string& out, int char_num, const tAttrDescr& attribute);
  void write_text_character(std::string& out, int char_num, const tAttrDescr& attribute);
  // A label of the document: the text in UTF-8, RTF marks as plain text,
  // escaped; fallback when it is empty; with the references of its media.
  void append_label(std::string& out, std::string_view text, std::string_view fallback,
                    const std::vector<int>* media = nullptr);
  void write_media(std::string& out);
  // The MediaObject of a file and label, made once; its number.
  int media_of(const std::string& file, const std::string& label, const char* type);
  // The MediaObjects of an image (its Image, and its Sound), added to
  // linked; the number of its Image.
  int link_image(const tImage& image, std::vector<int>& linked);
  // A note of the document: the text in UTF-8, RTF marks as plain text.
  void append_note(std::string& out, std::string_view text);
  std::string plain(std::string_view text) const;
  // The text of the characters file's first SHOW directive; empty without one.
  std::string shown_title() const;

  const tDelta& data;
  const tCodedMatrix& matrix;
  const tTextDecoder& decoder;  // the texts as UTF-8
  tDocument document;
  std::vector<std::string> notes;
  struct tMedia {
    std::string file;   // UTF-8
    std::string label;  // UTF-8, plain text
    const char* type;   // Image or Sound
  };
  std::vector<tMedia> media;                                         // m1, m2, ... at 0, 1, ...
  std::map<std::pair<std::string, std::string>, int> media_numbers;  // by file and label
  std::map<int, std::vector<int>> character_media;                   // by character
  std::map<std::pair<int, int>, std::vector<int>> state_media;       // by character and state
  std::map<int, std::vector<int>> item_media;                        // by item
  std::vector<int> data_set_media;
  std::set<std::pair<std::string, int>> directives_taken;  // file and line
  int mixed_items = 0;  // attributes whose values are joined by both '&' and '/'
  int numeric_variable_items = 0;
  int numeric_unreadable_items = 0;  // attributes of numeric characters with a value no number
};

#endif
