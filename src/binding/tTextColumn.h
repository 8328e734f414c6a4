#ifndef PELLUX_BINDING_TTEXTCOLUMN_H
#define PELLUX_BINDING_TTEXTCOLUMN_H

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "delta/tArena.h"
#include "file/tTextDecoder.h"

// A column of texts kept compactly, outside R, for a character vector whose
// R strings are made when R first asks for them: each text once, each cell
// the number of its text or NA. It holds its own copy of the texts, so that
// it outlives the parser they came from.
//
// With utf8, texts become UTF-8 as the tables of the package read them
// ("auto"): a text that is valid UTF-8 is kept, any other is read as
// Windows-1252, its undefined bytes shown as "<xx>". Without, they keep the
// files' bytes. Texts are cut at a NUL, as R cuts strings.
class tTextColumn {
 public:
  using tNumber = std::uint32_t;
  // The number of a cell without text: R's NA.
  static constexpr tNumber na = std::numeric_limits<tNumber>::max();
  // The number of the empty text, which every column has.
  static constexpr tNumber blank = 0;

  // A column of cells_nb cells, each NA.
  tTextColumn(size_t cells_nb, bool utf8);

  // The number of cells.
  size_t size() const { return cells.size(); }
  // The number of the text of cell at; na for NA.
  tNumber cell(size_t at) const { return cells[at]; }
  // Gives cell at the text numbered text (or na).
  void set_cell(size_t at, tNumber text) { cells[at] = text; }

  // The number of texts, the empty one included.
  tNumber texts_nb() const { return count; }
  // The text numbered number, as it is kept (UTF-8 with utf8); empty for blank.
  std::string_view text(tNumber number) const {
    return segments[number >> segment_bits][number & (segment_size - 1)];
  }
  // Adds the text of bytes (the file's bytes) and answers its number; blank
  // when it is empty once cut. A text added twice is kept twice.
  tNumber add_text(std::string_view bytes);

  // Takes over the texts of other, a column of the same kind, numbered after
  // its own; other keeps none. Answers what to add to the number of one of
  // other's texts (not blank) to get its number here.
  tNumber adopt_texts(tTextColumn& other);

  // Whether the texts are UTF-8 (else the files' bytes).
  bool utf8() const { return as_utf8; }
  // Whether an added text held bytes that Windows-1252 does not define (utf8 only).
  bool met_undefined_bytes() const { return undefined_bytes; }

 private:
  // Room for at least size bytes at free_at.
  char* room_for(size_t size);
  // Keeps text as the next number's.
  void push_text(std::string_view text);

  std::vector<tNumber> cells;
  // The texts are written one after the other into blocks that never move,
  // so that a column of many texts is not copied again each time it grows.
  // The blocks grow with the column up to a huge page's size.
  static constexpr size_t first_block_size = size_t{4} << 10;
  static constexpr size_t max_block_size = size_t{2} << 20;
  tArena memory;
  size_t next_block_size = first_block_size;
  char* free_at = nullptr;
  size_t free_size = 0;
  // Where each text is, by number, in segments of segment_size taken from
  // memory: like the texts, they never move as the column grows.
  static constexpr unsigned segment_bits = 14;
  static constexpr tNumber segment_size = tNumber{1} << segment_bits;
  std::vector<std::string_view*> segments;
  tNumber count = 0;
  bool as_utf8;
  bool undefined_bytes = false;
  tTextDecoder windows_1252 = tTextDecoder::automatic();
};

#endif
