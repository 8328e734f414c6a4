/*
 * Reads an items file into records, whole or in parts run as separate tasks, and answers queries
 * on them. Parts are cut at lines that begin with '#', read by parse_part into lists of their own
 * and joined in file order; if one fails, the file is read again from its start, so that errors
 * arise as in a plain reading. Within a part, read_item takes the name, read_attributes gathers
 * the text after it and extract_attributes splits that text. link_variants runs once the records
 * are complete. first_matching and next_matching share match_cursor, so two searches on one list
 * cannot be interleaved.
 */
#include "delta/tDeltaItemList.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "delta/line_parsing.h"
#include "delta/tDeltaError.h"
#include "delta/text_scanning.h"
#include "work/task_runner.h"

tDeltaItemList::tDeltaItemList() = default;

tDeltaItemList::tDeltaItemList(const char* name, int parse_now)
    : file(std::make_unique<tDeltaFile>(name)) {
  if (parse_now) parse_items();
}

tDeltaItemList::tDeltaItemList(const char* name, int parse_now, tWork& work)
    : file(std::make_unique<tDeltaFile>(name)) {
  if (parse_now) parse_items(work);
}

tDeltaItemList::~tDeltaItemList() = default;

// Only the parsed mark is reset here; the old items and directives stay readable until a parse
// clears them.
void tDeltaItemList::set_filename(const char* name, int parse_now) {
  file = std::make_unique<tDeltaFile>(name);
  parsed = 0;
  if (parse_now) parse_items();
}

std::string tDeltaItemList::get_filename() const {
  return file ? file->get_name() : "";
}

int tDeltaItemList::parse_items() {
  tWork work;
  return parse_items(work);
}

int tDeltaItemList::parse_items(tWork& work) {
  // Must come before find_part_starts, which uses file without checking it.
  if (!file) return 0;
  return parse_items_in_parts(find_part_starts(work.threads()), work);
}

// Without starts, or when the join fails, the whole file is read from 0, with -1 as the end
// meaning no limit. That reading begins by clearing what a failed part left in this list.
int tDeltaItemList::parse_items_in_parts(const std::vector<long>& starts, tWork& work) {
  if (!file) return 0;
  if (!starts.empty() && join_parts(starts, work)) return 1;
  return parse_part(0, -1, work);
}

// Proposes where parts after the first may begin; an empty answer, as when the size cannot be had,
// means reading in one piece.
std::vector<long> tDeltaItemList::find_part_starts(int parts_nb) const {
  std::error_code failure;
  const auto size = std::filesystem::file_size(file->get_name(), failure);
  if (failure) return {};
  // Keeps the parts from becoming too small: a file of 2.5 times items_file_bytes on 8 threads
  // gives 2 parts and one position, half way. A file below one such size gives 0 parts and no
  // position.
  const auto most_parts = size / static_cast<std::uintmax_t>(task_size::items_file_bytes);
  parts_nb =
      static_cast<int>(std::min(static_cast<std::uintmax_t>(std::max(parts_nb, 1)), most_parts));
  std::vector<long> positions;
  for (int k = 1; k < parts_nb; ++k) {
    positions.push_back(static_cast<long>(size / static_cast<std::uintmax_t>(parts_nb) * k));
  }
  return item_starts_after(positions);
}

// Moves each position forward to the next line whose first nonblank is '#', looking no further
// than one window of 64 KB. A position without such a line is dropped, which makes the part before
// it longer. The starts come out strictly ascending, so no part is empty or read twice.
std::vector<long> tDeltaItemList::item_starts_after(const std::vector<long>& positions) const {
  std::vector<long> starts;
#ifndef _WIN32  // text mode there counts bytes apart from the file's positions
  if (positions.empty() || !file) return starts;
  // A pipe must not even be opened twice.
  std::error_code failure;
  const std::string name = file->get_name();
  if (!std::filesystem::is_regular_file(name, failure)) return starts;
  tFile probe(name.c_str());
  if (probe.open(0) != 1) return starts;
  std::vector<char> window(64 * 1024);
  for (const long at : positions) {
    // With positions 100 and 200 and the first item after 100 starting at 350, the position 200
    // lies inside a part already cut and is skipped.
    if (at < 0 || (!starts.empty() && at < starts.back())) continue;
    if (probe.goto_pos_r(at) != 1) break;
    const int got = probe.read(window.data(), static_cast<int>(window.size()));
    // A failed or empty read makes the window empty, and the search then finds no line.
    const char* const end = window.data() + (got > 0 ? got : 0);
    // The position may fall inside a line: the search starts at the next one.
    const char* line =
        static_cast<const char*>(std::memchr(window.data(), '\n', end - window.data()));
    // The increment steps from the newline to the start of the line after it; a newline that ends
    // the window ends the search.
    while (line != nullptr && ++line < end) {
      const char* first = line;
      while (first < end && (*first == ' ' || *first == '\t')) ++first;
      if (first < end && *first == '#') {
        // The start is that of the line, with its leading blanks: a window read at 1000 with the
        // newline at offset 41 gives 1042.
        const long start = at + static_cast<long>(line - window.data());
        if (starts.empty() || start > starts.back()) starts.push_back(start);
        break;
      }
      line = static_cast<const char*>(std::memchr(line, '\n', end - line));
    }
  }
#endif
  return starts;
}

bool tDeltaItemList::join_parts(const std::vector<long>& splits, tWork& work) {
  // Part 0 is read into this list, each other into a list of its own.
  std::vector<std::unique_ptr<tDeltaItemList>> tails;
  // Each tail has its own file object on the same name, so the parts share no reading position.
  for (size_t k = 0; k < splits.size(); ++k) {
    tails.push_back(std::make_unique<tDeltaItemList>(file->get_name(), 0));
  }
  // One char for each part, not a vector<bool>, whose elements share bytes and could not be
  // written by several threads at once.
  std::vector<char> done(splits.size() + 1, 0);
  run_tasks(work, splits.size() + 1, [&](size_t k) {
    // Splits 1000 and 2000 give the parts 0 to 1000, 1000 to 2000, and 2000 to the end of the
    // file.
    const long begin = k == 0 ? 0 : splits[k - 1];
    const long end = k < splits.size() ? splits[k] : -1;
    tDeltaItemList& list = k == 0 ? *this : *tails[k - 1];
    try {
      done[k] = list.parse_part(begin, end, work) == 1;
    } catch (const tWorkStopped&) {
      // A stop is passed on: taken for a failed part, it would start the whole reading again.
      throw;
    } catch (...) {
      // The reading from the start raises what is to be raised.
    }
  });
  if (std::find(done.begin(), done.end(), 0) != done.end()) return false;

  // Each part's reading ended at the next split as an item or a directive
  // ends at the next '#' line, so the parts' items and directives follow on
  // unchanged. All that can fail comes before the first move.
  parsed = 0;
  size_t items_nb = items.size();
  size_t directives_nb = directives.size();
  for (const auto& tail : tails) {
    items_nb += tail->items.size();
    directives_nb += tail->directives.size();
  }
  items.reserve(items_nb);
  directives.reserve(directives_nb);
  // The moved records still point to blocks in the tails' arenas, so this list must take over that
  // memory before the tails are destroyed.
  for (const auto& tail : tails) arena.adopt(tail->arena);
  for (const auto& tail : tails) {
    for (tItemDescr& item : tail->items) items.push_back(std::move(item));
    for (std::string& directive : tail->directives) directives.push_back(std::move(directive));
  }
  // A variant at the start of a part has its main item in the part before.
  link_variants();
  parsed = 1;
  return true;
}

// Replaces the list's contents with the records between begin and end, a negative end meaning the
// end of the file. Answers 0 when the file ends straight after an item name, and raises the other
// errors; in both cases parsed stays 0 and the items stored before remain.
int tDeltaItemList::parse_part(long begin, long end, tWork& work) {
  // Records go before the arena: a tCompactText still reads the header of its block when it is
  // destroyed, and that block may lie in the arena.
  items.clear();
  directives.clear();
  main_items.clear();
  current_item = tItemDescr();
  arena.release();
  parsed = 0;
  tParseCloser closer(*file);
  open_for_parse(*file, begin, end);
  tArenaScope records_in_arena(arena);
  // The records take about twice the size of their text.
  const long bytes = (end >= 0 ? end : file->size()) - begin;
  arena.expect(2 * static_cast<size_t>(bytes > 0 ? bytes : 0));
  work.add_total(bytes > 0 ? bytes : 0);
  long reported = 0;  // bytes reported as done
  int records_read = 0;

  char line[tDeltaFile::line_capacity];
  char* cursor = nullptr;
  // An item read and not yet stored: it is stored when what ends it comes,
  // the next item, a directive or the end of the file, so that an error
  // after it leaves it stored.
  bool item_pending = false;
  auto store_item = [&] {
    if (!item_pending) return;
    items.push_back(std::move(current_item));
    // A fresh record is needed because extract_attributes adds to the attributes it finds.
    current_item = tItemDescr();
    item_pending = false;
  };
  for (;;) {
    if (cursor == nullptr || *cursor == '\0') {
      if (!file->next_line(line, tDeltaFile::line_capacity)) {
        if (!file->eof()) raise_error(msg::error_reading, file->get_name());
        // The last item must be stored first, as link_variants sizes main_items by the items
        // present.
        store_item();
        link_variants();
        work.advance(file->get_bytes_read() - reported);
        parsed = 1;
        return 1;
      }
      cursor = line;
    }
    // A few hundred records are read in well under a millisecond.
    if (++records_read % 256 == 0) {
      // Progress is passed on as a difference: with 40000 bytes reported and 65000 read, 25000 are
      // added.
      work.advance(file->get_bytes_read() - reported);
      reported = file->get_bytes_read();
      work.check();
    }
    if (*cursor == '*') {
      store_item();
      read_directive(line, cursor);
    } else if (*cursor == '#') {
      store_item();
      if (!read_item(line, cursor)) return 0;
      item_pending = true;
    } else {
      raise_error(msg::error_parsing, file->get_name());
    }
  }
}

int tDeltaItemList::read_directive(char* line, char*& cursor) {
  std::string& directive = directives.emplace_back(line);
  append_continuation_lines(*file, line, cursor, directive);
  return 1;
}

// Reads the name up to its slash, over several lines if need be, and leaves the rest of that line
// to read_attributes: "# Aus bus/ 1,2 3,4" gives the name "Aus bus" and the text "1,2 3,4".
int tDeltaItemList::read_item(char* line, char*& cursor) {
  cursor = skip_blanks(cursor + 1);
  std::string& name = current_item.name;
  name.clear();
  for (;;) {
    if (char* slash = find_text_end(cursor)) {
      name.append(cursor, slash);
      cursor = skip_blanks(slash + 1);
      return read_attributes(line, cursor);
    }
    name.append(cursor);
    if (!file->next_line(line, tDeltaFile::line_capacity)) {
      if (file->eof()) raise_error(msg::item_name_without_attributes, file->get_name());
      raise_error(msg::error_reading, file->get_name());
    }
    name += ' ';
    cursor = line;
  }
}

// Gathers lines until one begins with '#' or '*' or the file ends. The line that ends the item
// stays in the buffer with the cursor on its start, for parse_part to take up.
int tDeltaItemList::read_attributes(char* line, char*& cursor) {
  // attribute_text outlives the call, so its buffer is reused from item to item.
  attribute_text.assign(cursor);
  for (;;) {
    if (!file->next_line(line, tDeltaFile::line_capacity)) {
      if (!file->eof()) raise_error(msg::error_reading, file->get_name());
      // The empty line makes parse_part ask for another one and so reach its end-of-file branch.
      line[0] = '\0';
      cursor = line;
      // A name with nothing after it is unfinished at the end of the file; followed by another
      // item or a directive, it is stored without attributes.
      if (attribute_text.empty()) return 0;
      return extract_attributes(attribute_text);
    }
    // A directive ends the item as the next item does: its lines are never
    // attribute text.
    if (line[0] == '#' || line[0] == '*') {
      cursor = line;
      return extract_attributes(attribute_text);
    }
    // The blank keeps the attributes of two lines apart: "1,2" and "3,4" become "1,2 3,4".
    attribute_text += ' ';
    attribute_text += line;
  }
}

// Splits the text at blanks outside comments and parses each piece into the current record. In
// "1,2 5<a b>,3" the spans are 3 characters at 0 and 8 at 4, as the blank inside the brackets does
// not split.
int tDeltaItemList::extract_attributes(std::string_view text) {
  // First the spans, so that the record's attributes are allocated once, at
  // their final size, and each is parsed in place.
  attribute_spans.clear();
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  for (;;) {
    while (p < end && *p == ' ') ++p;
    if (p == end) break;
    // An attribute ends at a blank outside angle brackets; a '>' without a
    // '<' before it does not take the depth below 0.
    const char* const start = p;
    // A '<' that is never closed keeps the depth above 0, so the rest of the text stays one
    // attribute.
    int depth = 0;
    for (; (p = find_first_of(p, end, ' ', '<', '>')) < end; ++p) {
      if (*p == ' ') {
        if (depth == 0) break;
      } else if (*p == '<') {
        ++depth;
      } else if (depth > 0) {
        --depth;
      }
    }
    attribute_spans.emplace_back(start - begin, p - start);
  }

  tSmallVector<tAttrDescr, 0>& attributes = current_item.attributes;
  attributes.reserve(attributes.size() + attribute_spans.size());
  // Tells find_attribute whether it may search by halves. Equal neighbours are allowed: 1, 3, 3, 7
  // leaves it true, while 1, 7, 3 makes it false.
  if (attributes.empty()) current_item.char_numbers_ascend = true;
  int last_number = attributes.empty() ? 0 : attributes.back().char_number();
  for (const auto& [at, length] : attribute_spans) {
    tAttrDescr& attribute = attributes.emplace_back();
    attribute.parse_attr(text.substr(at, length));
    if (attribute.char_number() < last_number) current_item.char_numbers_ascend = false;
    last_number = attribute.char_number();
  }
  return 1;
}

// The pointer refers into items and holds until the list is parsed again; null for a number out of
// range.
const tDeltaItemList::tItemDescr* tDeltaItemList::get_item(int item) const {
  if (item < 1 || item > get_items_nb()) return nullptr;
  return &items[item - 1];
}

std::string tDeltaItemList::get_item_name(int item, int with_comments) const {
  const tItemDescr* found = get_item(item);
  if (!found) return {};
  return with_comments ? found->name : remove_comments(found->name);
}

// The name without the variant mark, comments and outer blanks: "+ minor <rare> " loses its '+',
// then the comment, and is trimmed to "minor".
std::string tDeltaItemList::get_plain_name(int item) const {
  const tItemDescr* found = get_item(item);
  if (!found) return {};
  std::string_view name = found->name;
  if (is_variant(item)) name.remove_prefix(1);
  std::string plain = remove_comments(name);
  const size_t first = plain.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return plain.substr(first, plain.find_last_not_of(" \t") - first + 1);
}

bool tDeltaItemList::is_variant(int item) const {
  const tItemDescr* found = get_item(item);
  return found && !found->name.empty() && found->name[0] == '+';
}

// Answers 0 for a main item, a number out of range and a variant with no main item before it. The
// bound is main_items, not items, because a parse that fails leaves items stored but main_items
// empty.
int tDeltaItemList::get_main_item(int item) const {
  if (item < 1 || static_cast<size_t>(item) > main_items.size()) return 0;
  return main_items[item - 1];
}

// A variant without a main item before it has 0 here and does not count.
bool tDeltaItemList::has_variants() const {
  return std::any_of(main_items.begin(), main_items.end(), [](int main_item) { return main_item; });
}

// Gives each variant the number of the nearest main item before it: the names A, +b, +c, D yield
// 0, 1, 1, 0. It needs the complete list, so join_parts runs it again after the parts are put
// together.
void tDeltaItemList::link_variants() {
  main_items.assign(items.size(), 0);
  int main_item = 0;
  for (int item = 1; item <= get_items_nb(); ++item) {
    if (is_variant(item)) {
      main_items[item - 1] = main_item;
    } else {
      main_item = item;
    }
  }
}

int tDeltaItemList::get_attributes_nb(int item) const {
  const tItemDescr* found = get_item(item);
  return found ? static_cast<int>(found->attributes.size()) : 0;
}

std::string tDeltaItemList::get_attribute(int item, int attribute) const {
  const tItemDescr* found = get_item(item);
  if (!found || attribute < 1 || attribute > static_cast<int>(found->attributes.size())) return {};
  return found->attributes[attribute - 1].to_text();
}

// Drops nested comments as a whole, so "a<b<c>>d" gives "ad". A stray '>' is dropped too, an
// unclosed '<' removes everything after it, and blanks around a comment stay.
std::string remove_comments(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  int depth = 0;
  for (const char c : text) {
    if (c == '<') {
      ++depth;
    } else if (c == '>') {
      if (depth > 0) --depth;
    } else if (depth == 0) {
      plain += c;
    }
  }
  return plain;
}

// Finds the first attribute for the character, by binary search when the numbers ascend and one by
// one otherwise; null when the item has none.
const tAttrDescr* tDeltaItemList::tItemDescr::find_attribute(int char_number) const {
  const tAttrDescr* const begin = attributes.begin();
  const tAttrDescr* const end = attributes.end();
  // In ascending numbers the first equal one is the first attribute for the character.
  const tAttrDescr* found =
      char_numbers_ascend ? std::lower_bound(begin, end, char_number,
                                             [](const tAttrDescr& attribute, int number) {
                                               return attribute.char_number() < number;
                                             })
                          : std::find_if(begin, end, [char_number](const tAttrDescr& attribute) {
                              return attribute.char_number() == char_number;
                            });
  // The binary search stops at the first number not below the one sought: looking for 5 in 1, 4, 9
  // it stops at 9, so equality is checked here.
  return found != end && found->char_number() == char_number ? found : nullptr;
}

int tDeltaItemList::tItemDescr::matches(int char_number, const double* query, int count,
                                        int exclude_unknown, int use_extremes) const {
  if (const tAttrDescr* found = find_attribute(char_number)) {
    return found->compare(query, count, exclude_unknown, use_extremes);
  }
  // No attribute means the value is unknown, which counts as a match unless the caller excludes
  // unknowns.
  return exclude_unknown ? 0 : 1;
}

int tDeltaItemList::matches(int item, int char_number, const double* query, int count,
                            int exclude_unknown, int use_extremes) const {
  const tItemDescr* found = get_item(item);
  // An item out of range matches nothing, even when unknowns are accepted.
  return found ? found->matches(char_number, query, count, exclude_unknown, use_extremes) : 0;
}

// Takes a 0-based index and answers a 1-based item number, or 0 when nothing matches, in which
// case match_cursor keeps its value.
int tDeltaItemList::match_from(int first_index, int char_number, const double* query, int count,
                               int exclude_unknown, int use_extremes) {
  for (int i = first_index; i < get_items_nb(); ++i) {
    if (items[i].matches(char_number, query, count, exclude_unknown, use_extremes)) {
      // The number of the item found is also the index of the one after it: a match at index 4
      // answers 5, and the next search begins at index 5.
      match_cursor = i + 1;
      return match_cursor;
    }
  }
  return 0;
}

int tDeltaItemList::first_matching(int char_number, const double* query, int count,
                                   int exclude_unknown, int use_extremes) {
  // Forgets the search before; if nothing matches now, next_matching starts from the first item
  // again.
  match_cursor = 0;
  return match_from(0, char_number, query, count, exclude_unknown, use_extremes);
}

// Goes on behind the last match with the query given now, which is not remembered between calls,
// so a caller passes the same one to continue a search.
int tDeltaItemList::next_matching(int char_number, const double* query, int count,
                                  int exclude_unknown, int use_extremes) {
  // The cursor reaches the item count when the last item matched, and may exceed it after a parse
  // that left fewer items.
  if (match_cursor < 0 || match_cursor >= get_items_nb()) return 0;
  return match_from(match_cursor, char_number, query, count, exclude_unknown, use_extremes);
}
