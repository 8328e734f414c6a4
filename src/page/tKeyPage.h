#ifndef PELLUX_PAGE_TKEYPAGE_H
#define PELLUX_PAGE_TKEYPAGE_H

#include <string>
#include <string_view>

#include "delta/tDeltaCharList.h"
#include "delta/tDeltaItemList.h"
#include "delta/tDeltaSpecs.h"
#include "delta/tKeyStates.h"
#include "file/tTextDecoder.h"
#include "model/tCodedMatrix.h"
#include "page/tPageDirectives.h"
#include "page/tPageImages.h"
#include "work/tWork.h"

// The data of an interactive identification page (inst/webkey/key.js reads
// it), made from a data set, its coded matrix and what its directive files
// ask. Every text is shown as its RTF marks format it and escaped as HTML;
// the comments of features, states and names are shown in their angle
// brackets (as interactive keys show them), their own inner comments left
// out. Two parts:
// - data, JSON read when the page opens: the title and settings; taxa
//   (names in HTML, plain names, the comments of names); characters (label:
//   the feature with its comments; name: the shortest of feature, feature
//   with comments, or either with the number, that no other character
//   shares; plain text for searches; unit; states; note; reliability and
//   weight; whether used; images); the coded matrix's sets of taxa as
//   base64 bit sets; groups of characters and taxa; taxon images; the image
//   files; and the first line of each section of the second part.
// - lazy, text of one line per part, read when the page needs it: per
//   character the normal ranges of its coded taxa (a JSON array, numeric
//   characters only), then per block of description_block_items taxa their
//   descriptions in HTML (a JSON array of texts; a block longer than
//   compress_above bytes goes deflated, in base64, and a browser inflates it).
// Nothing in either can end the <script> element that holds it.
class tKeyPage {
 public:
  // Taxa whose descriptions go in one block, and the size of a block that is deflated.
  static constexpr int description_block_items = 256;
  static constexpr size_t compress_above = 64 * 1024;

  struct tData {
    std::string title;  // the title shown, UTF-8
    std::string data;
    std::string lazy;
  };

  // The page of a data set's lists (specs may be null) and coded matrix, its
  // texts decoded by decoder (all borrowed).
  tKeyPage(const tDeltaCharList& chars, const tDeltaItemList& items, const tDeltaSpecs* specs,
           const tCodedMatrix& matrix, const tKeyStates& keys, const tPageDirectives& directives,
           const tTextDecoder& decoder);

  // The page's data, titled title (UTF-8; empty for the directives'
  // HEADING, else "Identification key"), its images found by images, each
  // taxon's description in HTML as delta_describe writes it with the layout
  // of the directives (tPageDirectives::get_descriptions). The descriptions
  // are written on the threads of work (on its caller's alone unless the
  // decoder is thread safe), which hears one unit of progress per taxon;
  // throws tWorkStopped when it is stopped.
  tData write(const std::string& title, tPageImages& images, tWork& work) const;

  // The bytes deflated (zlib's format, RFC 1950, as a browser's
  // DecompressionStream("deflate") reads it).
  static std::string deflated(std::string_view bytes);

 private:
  // The text of the files in UTF-8.
  std::string decoded(std::string_view bytes) const;
  // A characters-file text (feature, state, unit) as HTML, its comments in
  // their brackets in <span class="comment">, inner comments left out.
  std::string label_html(std::string_view text) const;
  // Appends the "characters" array.
  void append_characters(std::string& out, tPageImages& images) const;
  // Appends the "items" object.
  void append_items(std::string& out) const;
  // Appends an image list: [{"file", "subject", "overlays"}].
  void append_images(std::string& out, const std::vector<tImage>& list, tPageImages& images) const;
  // Appends the "matrix" object.
  void append_matrix(std::string& out) const;
  // Appends the lazy lines of the ranges, one per character, made on the threads of work.
  void append_ranges(std::string& out, tWork& work) const;
  // Appends the lazy lines of the descriptions, one per block of taxa.
  void append_descriptions(std::string& out, tWork& work) const;

  const tDeltaCharList& chars;
  const tDeltaItemList& items;
  const tDeltaSpecs* specs;
  const tCodedMatrix& matrix;
  const tKeyStates& keys;
  const tPageDirectives& directives;
  const tTextDecoder& decoder;
};

#endif
