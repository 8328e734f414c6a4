#include "delta/tDeltaItemList.h"

#include <algorithm>
#include <cstring>

#include "delta/line_parsing.h"
#include "delta/tDeltaError.h"
#include "delta/text_scanning.h"


tDeltaItemList::tDeltaItemList() = default;

tDeltaItemList::tDeltaItemList(const char* name, int parse_now)
    : file(std::make_unique<tDeltaFile>(name)) {
  if (parse_now) parse_items();
}

tDeltaItemList::~tDeltaItemList() = default;

void tDeltaItemList::set_filename(const char* name, int parse_now) {
  file = std::make_unique<tDeltaFile>(name);
  parsed = 0;
  items_read = 0;
  if (parse_now) parse_items();
}

std::string tDeltaItemList::get_filename() const { return file ? file->get_name() : ""; }

int tDeltaItemList::parse_items() {
  if (!file) return 0;
  items.clear();
  directives.clear();
  current_item = tItemDescr();
  arena.release();
  parsed = 0;
  items_read = 0;
  open_for_parse(*file);
  tParseCloser closer(*file);
  tArenaScope records_in_arena(arena);
  // The records take about twice the size of their text.
  arena.expect(2 * static_cast<size_t>(file->size() > 0 ? file->size() : 0));

  char line[tDeltaFile::line_capacity];
  char* cursor = nullptr;
  for (;;) {
    if (cursor == nullptr || *cursor == '\0') {
      if (!file->next_line(line, tDeltaFile::line_capacity)) {
        if (!file->eof()) raise_error(msg::error_reading, file->get_name());
        if (items_read) items.push_back(std::move(current_item));
        current_item = tItemDescr();
        parsed = 1;
        return 1;
      }
      cursor = line;
    }
    if (*cursor == '*') {
      read_directive(line, cursor);
    } else if (*cursor == '#') {
      if (items_read) {
        items.push_back(std::move(current_item));
        current_item = tItemDescr();
      }
      if (!read_item(line, cursor)) return 0;
    } else {
      raise_error(msg::error_parsing, file->get_name());
    }
  }
}

int tDeltaItemList::read_directive(char* line, char*& cursor) {
  directives.emplace_back(line);
  cursor = line + std::strlen(line);
  return 1;
}

int tDeltaItemList::read_item(char* line, char*& cursor) {
  ++items_read;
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

int tDeltaItemList::read_attributes(char* line, char*& cursor) {
  attribute_text.assign(cursor);
  for (;;) {
    if (!file->next_line(line, tDeltaFile::line_capacity)) {
      if (!file->eof()) raise_error(msg::error_reading, file->get_name());
      line[0] = '\0';
      cursor = line;
      if (attribute_text.empty()) return 0;
      return extract_attributes(attribute_text);
    }
    if (line[0] == '#') {
      cursor = line;
      return extract_attributes(attribute_text);
    }
    attribute_text += ' ';
    attribute_text += line;
  }
}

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
  current_item.char_numbers.reserve(attributes.size() + attribute_spans.size());
  tSmallVector<int, 0>& numbers = current_item.char_numbers;
  for (const auto& [at, length] : attribute_spans) {
    tAttrDescr& attribute = attributes.emplace_back();
    attribute.parse_attr(text.substr(at, length));
    if (!numbers.empty() && attribute.char_number() < numbers.back()) {
      current_item.char_numbers_ascend = false;
    }
    numbers.push_back(attribute.char_number());
  }
  return 1;
}

const tDeltaItemList::tItemDescr* tDeltaItemList::get_item(int item) const {
  if (item < 1 || item > get_items_nb()) return nullptr;
  return &items[item - 1];
}

std::string tDeltaItemList::get_item_name(int item, int with_comments) const {
  const tItemDescr* found = get_item(item);
  if (!found) return {};
  return with_comments ? found->name : remove_comments(found->name);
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

int tDeltaItemList::tItemDescr::matches(int char_number, const double* query, int count,
                                        int exclude_unknown, int use_extremes) const {
  if (char_numbers.size() == attributes.size()) {
    const int* const begin = char_numbers.begin();
    const int* const end = char_numbers.end();
    // In ascending numbers the first equal one is the first attribute for the character.
    const int* found = char_numbers_ascend ? std::lower_bound(begin, end, char_number)
                                           : std::find(begin, end, char_number);
    if (found != end && *found == char_number) {
      return attributes[found - begin].compare(query, count, exclude_unknown, use_extremes);
    }
  } else {
    for (const tAttrDescr& attribute : attributes) {
      if (attribute.char_number() == char_number) {
        return attribute.compare(query, count, exclude_unknown, use_extremes);
      }
    }
  }
  return exclude_unknown ? 0 : 1;
}

int tDeltaItemList::matches(int item, int char_number, const double* query, int count,
                            int exclude_unknown, int use_extremes) const {
  const tItemDescr* found = get_item(item);
  return found ? found->matches(char_number, query, count, exclude_unknown, use_extremes) : 0;
}

int tDeltaItemList::match_from(int first_index, int char_number, const double* query, int count,
                               int exclude_unknown, int use_extremes) {
  for (int i = first_index; i < get_items_nb(); ++i) {
    if (items[i].matches(char_number, query, count, exclude_unknown, use_extremes)) {
      match_cursor = i + 1;
      return match_cursor;
    }
  }
  return 0;
}

int tDeltaItemList::first_matching(int char_number, const double* query, int count,
                                   int exclude_unknown, int use_extremes) {
  match_cursor = 0;
  return match_from(0, char_number, query, count, exclude_unknown, use_extremes);
}

int tDeltaItemList::next_matching(int char_number, const double* query, int count,
                                  int exclude_unknown, int use_extremes) {
  if (match_cursor < 0 || match_cursor >= get_items_nb()) return 0;
  return match_from(match_cursor, char_number, query, count, exclude_unknown, use_extremes);
}
