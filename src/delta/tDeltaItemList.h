#ifndef PELLUX_DELTA_TDELTAITEMLIST_H
#define PELLUX_DELTA_TDELTAITEMLIST_H

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "delta/tArena.h"
#include "delta/tAttrDescr.h"
#include "delta/tSmallVector.h"
#include "file/tDeltaFile.h"
#include "work/tWork.h"

// The items of a DELTA items file, each a name and its attributes, addressed
// by 1-based item and attribute numbers; also the searches for the items
// that agree with values of a character.
class tDeltaItemList {
 public:
  struct tItemDescr {
    std::string name;                        // as written, comments included
    tSmallVector<tAttrDescr, 0> attributes;  // in written order
    // Set by the parse when the attributes' character numbers never go down,
    // as they usually do not: a search then halves them instead of reading
    // them all. A record assembled otherwise is searched from the start.
    bool char_numbers_ascend = false;

    // The first attribute for character char_number, the one that counts;
    // nullptr when the item has none.
    const tAttrDescr* find_attribute(int char_number) const;
    // Whether the item agrees with the query for character char_number: the
    // first attribute for it decides; without one, the item agrees unless
    // exclude_unknown is set.
    int matches(int char_number, const double* query, int count, int exclude_unknown,
                int use_extremes) const;
  };

  // An empty list without a file; parsing it answers 0.
  tDeltaItemList();
  // An empty list on the named file, parsed at once on one thread when
  // parse_now is nonzero.
  tDeltaItemList(const char* name, int parse_now);
  // The same, parsed at once on the threads of work when parse_now is nonzero.
  tDeltaItemList(const char* name, int parse_now, tWork& work);
  ~tDeltaItemList();
  tDeltaItemList(const tDeltaItemList&) = delete;
  tDeltaItemList& operator=(const tDeltaItemList&) = delete;

  // A new file; the list is unparsed until the next parse, which happens at
  // once when parse_now is nonzero. The old records stay until then.
  void set_filename(const char* name, int parse_now);
  // The file name; empty when the list has no file.
  std::string get_filename() const;
  // 1 after a parse completed, else 0.
  int is_parsed() const { return parsed; }

  // Reads the whole file into empty lists: 1 on success; 0 without a file or
  // when the file ends right after an item name. Raises the parse errors.
  int parse_items();
  // The same on the threads of work: a large file is read in parts at once,
  // one per thread, which give the lists of one reading from the start.
  // Reports the bytes read as units of progress; throws tWorkStopped when
  // the work is stopped, leaving the list unparsed.
  int parse_items(tWork& work);
  // The same in parts at once on the threads of work: the first part from
  // the start, each other from one of starts (ascending positions of lines
  // that begin an item, as item_starts_after finds them), joined in order.
  // The lists are those of a reading from the start, which is made instead
  // when a part does not end where a reading from the start would go on (an
  // item name running on over a start, a parse error).
  int parse_items_in_parts(const std::vector<long>& starts, tWork& work);
  // For each position (ascending) the position of the first line after it
  // that begins an item; positions without one, or whose line is that of
  // the position before, are left out. None when the file is not a regular
  // file: only a regular file can be read from several places.
  std::vector<long> item_starts_after(const std::vector<long>& positions) const;
  // The parse steps on the parse's line buffer and cursor: one directive with
  // its continuation lines; one item record (0 when the file ends right after
  // its name); the record's attribute text, up to the next line that begins
  // with '#' or '*', or the end of the file.
  int read_directive(char* line, char*& cursor);
  int read_item(char* line, char*& cursor);
  int read_attributes(char* line, char*& cursor);
  // Splits an attribute text at blanks outside angle brackets and appends the
  // parsed attributes to the record under assembly. Returns 1.
  int extract_attributes(std::string_view text);

  // Number of items.
  int get_items_nb() const { return static_cast<int>(items.size()); }
  // The item, or nullptr when item is out of range.
  const tItemDescr* get_item(int item) const;
  // The name, as written or without its comments; empty when item is out of range.
  std::string get_item_name(int item, int with_comments) const;
  // The name without its comments, its ends trimmed, and for a variant item
  // without the '+' that marks it; empty when item is out of range.
  std::string get_plain_name(int item) const;
  // Whether the item is a variant ("#+ name/": its name begins with '+');
  // false when item is out of range.
  bool is_variant(int item) const;
  // The main item of a variant item: the last item before it whose name
  // does not begin with '+'. 0 for a main item, for a variant with no main
  // item before it, for an item out of range, and after a failed parse.
  int get_main_item(int item) const;
  // Whether some item is the variant of a main item.
  bool has_variants() const;
  // Number of attributes of the item; 0 when item is out of range.
  int get_attributes_nb(int item) const;
  // The attribute written anew; empty when either number is out of range.
  std::string get_attribute(int item, int attribute) const;
  // The directives of the file in file order, before and after items, each
  // its whole line with its continuation lines joined after one blank.
  const std::vector<std::string>& get_directives() const { return directives; }
  // The list's dump routine, which the parser's text dumps call: it writes nothing.
  void retrieve_all() const {}

  // Whether item (1-based) agrees with the query; 0 when item is out of range.
  int matches(int item, int char_number, const double* query, int count, int exclude_unknown,
              int use_extremes) const;
  // The first agreeing item, or 0; the search cursor moves to it.
  int first_matching(int char_number, const double* query, int count, int exclude_unknown,
                     int use_extremes);
  // The next agreeing item after the search cursor, or 0 (the cursor then stays).
  int next_matching(int char_number, const double* query, int count, int exclude_unknown,
                    int use_extremes);

 private:
  // The parse of the bytes from begin to end (to the end of the file when end
  // is negative), as parse_items.
  int parse_part(long begin, long end, tWork& work);
  // Where the parts after the first start for a reading in parts_nb parts of
  // at least task_size::items_file_bytes: the item starts after each k-th
  // of the file; none for a smaller file.
  std::vector<long> find_part_starts(int parts_nb) const;
  // Reads the parts at once and joins them; false when a part did not end
  // where a reading from the start would go on, which leaves the lists to a
  // reading from the start.
  bool join_parts(const std::vector<long>& starts, tWork& work);
  int match_from(int first_index, int char_number, const double* query, int count,
                 int exclude_unknown, int use_extremes);
  // Finds the main item of every variant item, once the items are read.
  void link_variants();

  // Holds the records' memory; declared first, so that it outlives them.
  tArena arena;
  std::unique_ptr<tDeltaFile> file;
  tItemDescr current_item;
  std::vector<tItemDescr> items;
  std::vector<std::string> directives;
  std::vector<int> main_items;  // of item i at i - 1; empty until a parse completes
  int parsed = 0;
  // The item last returned by a search; 0 before any and after a failed first_matching.
  int match_cursor = 0;

  // Work buffers kept across records, so that a parse allocates per record
  // only what the record keeps.
  std::string attribute_text;
  std::vector<std::pair<size_t, size_t>> attribute_spans;
};

// The text without its comments: every span from '<' to its matching '>' is
// dropped, and so is a '>' without an open '<'; nothing else changes.
std::string remove_comments(std::string_view text);

#endif
