/*
 * Writes chosen characters and items out as DELTA characters, items and specifications files,
 * numbering the characters anew by their place in the choice. The constructor settles that
 * numbering and finds the cells that must become explicit gaps; the methods behind write then rely
 * on both. Items are formatted into separate texts, in parallel where the decoder allows, and
 * joined in order. The characters and specifications files are read back together when directives
 * were copied, to see whether the types still hold. The commits come last.
 */
#include "exchange/tDeltaWriter.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <utility>

#include "delta/tDeltaError.h"
#include "delta/tKeyStates.h"
#include "exchange/directive_entries.h"
#include "file/tAtomicFile.h"
#include "file/tWriteError.h"
#include "work/task_runner.h"

namespace {

constexpr std::string_view number_of_characters = "NUMBER OF CHARACTERS";
constexpr std::string_view maximum_number_of_states = "MAXIMUM NUMBER OF STATES";
constexpr std::string_view maximum_number_of_items = "MAXIMUM NUMBER OF ITEMS";
constexpr std::string_view character_types = "CHARACTER TYPES";
constexpr std::string_view numbers_of_states = "NUMBERS OF STATES";
constexpr std::string_view implicit_values = "IMPLICIT VALUES";
constexpr std::string_view dependent_characters = "DEPENDENT CHARACTERS";
constexpr std::string_view key_states = "KEY STATES";
// Directives of a specifications file that name no character or item: kept
// whatever is chosen.
constexpr std::string_view numberless_directives[] = {"SHOW", "COMMENT", "HEADING",
                                                      "DATA BUFFER SIZE"};

bool starts_with(std::string_view text, std::string_view name) {
  return text.substr(0, name.size()) == name;
}

constexpr const char* too_long_for_a_line =
    " has more characters without a blank than a line of a DELTA file holds (255)";

std::string quoted_list(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts) {
    if (!out.empty()) out += "; ";
    out += text;
  }
  return out;
}

}  // namespace

// Chosen numbers count from 1 and must lie within the data, since they index new_numbers
// unchecked; an empty list stands for all. new_numbers maps an old character number to its place
// in the choice, with 0 for one left out: choosing 3 and 1 of four characters gives 2, 0, 1, 0.
tDeltaWriter::tDeltaWriter(const tDelta& data, const tCodedMatrix& matrix, tChoice choice)
    : data(data), matrix(matrix), choice(std::move(choice)) {
  const int chars_nb = data.chars->get_chars_nb();
  const int items_nb = data.items->get_items_nb();
  std::vector<int>& characters = this->choice.characters;
  std::vector<int>& items = this->choice.items;
  const auto in_order = [](const std::vector<int>& numbers, int count) {
    if (static_cast<int>(numbers.size()) != count) return false;
    for (int k = 0; k < count; ++k) {
      if (numbers[k] != k + 1) return false;
    }
    return true;
  };
  if (characters.empty()) {
    characters.resize(chars_nb);
    std::iota(characters.begin(), characters.end(), 1);
  }
  if (items.empty()) {
    items.resize(items_nb);
    std::iota(items.begin(), items.end(), 1);
  }
  // True when nothing is left out or moved, which lets directives and attributes go out under
  // their old numbers.
  identity = in_order(characters, chars_nb) && in_order(items, items_nb);
  new_numbers.assign(chars_nb, 0);
  for (size_t k = 0; k < characters.size(); ++k) new_numbers[characters[k] - 1] = k + 1;

  // The rules of characters left out are lost: the cells they made
  // inapplicable are written as inapplicable, so the matrix stays as it was.
  written_as_gap.assign(chars_nb, false);
  std::vector<std::string> dropped;
  if (data.specs && data.specs->is_parsed()) {
    // Say character 2 controls 4-6, and both 2 and 5 are left out: 4 and 6 are marked in
    // written_as_gap, and 2 is named in the note. A rule whose controlling character stays is
    // passed over here and left to the specifications.
    for (const tDeltaSpecs::tCharDep& rule : data.specs->get_char_deps()) {
      const int controlling = rule.char_number;
      if (controlling >= 1 && controlling <= chars_nb && new_numbers[controlling - 1] != 0) {
        continue;
      }
      bool names_written = false;
      for (const auto& range : rule.dep_ranges) {
        for (int d = range.first; d <= range.last && d <= chars_nb; ++d) {
          if (new_numbers[d - 1] == 0) continue;
          written_as_gap[d - 1] = true;
          names_written = true;
        }
      }
      if (names_written) dropped.push_back(number_text(controlling));
      any_gap = any_gap || names_written;
    }
  }
  if (!dropped.empty()) {
    // A character can have several rules; sorting brings its repeats together so that unique
    // leaves one.
    std::sort(dropped.begin(), dropped.end());
    dropped.erase(std::unique(dropped.begin(), dropped.end()), dropped.end());
    const bool several = dropped.size() > 1;
    std::string listed;
    for (const std::string& number : dropped) listed += (listed.empty() ? "" : ", ") + number;
    notes.push_back(std::string("The dependency rules of character") + (several ? "s " : " ") +
                    listed + (several ? ", which are" : ", which is") +
                    " left out, are not written: the cells they make inapplicable are written "
                    "as inapplicable ('-')");
  }
}

// Reduces a stored type to one of the five that type_code tells apart. The bit of value 2 marks
// the multistate types and that of value 4 the numeric ones, and callers test the same bits on the
// result. A multistate character without states becomes text, as does a type with neither bit.
int tDeltaWriter::written_type(int char_num) const {
  const int type = data.chars->get_char_type(char_num);
  if (type & 2) {
    if (data.chars->get_states_nb(char_num) == 0) return char_text;
    return type == char_ordered_multistate ? char_ordered_multistate : char_unordered_multistate;
  }
  if (type & 4) return type == char_real_numeric ? char_real_numeric : char_integer_numeric;
  return char_text;
}

// With a decoder the result points into converted and lasts until the next call, so it has to be
// written before another text is asked for. Item tasks use their own buffer instead, because this
// one belongs to the whole writer.
std::string_view tDeltaWriter::out_text(std::string_view bytes) {
  if (!choice.to_utf8) return bytes;
  converted.clear();
  choice.to_utf8->decode(bytes, converted);
  return converted;
}

void tDeltaWriter::write_entry(tDeltaLines& lines, const std::string& path, std::string_view prefix,
                               std::string_view text, std::string_view suffix,
                               std::string_view indent, tDeltaLines::tStarts starts,
                               const std::string& what) {
  if (!lines.write_text(prefix, text, suffix, indent, starts)) {
    throw tWriteError(path, what +
                                " has more characters without a blank than a line of a DELTA "
                                "file holds (255)");
  }
}

// The three commits stand at the very end, so an exception from formatting, checking or work
// leaves none of the files committed.
void tDeltaWriter::write(const std::string& chars_path, const std::string& items_path,
                         const std::string& specs_path, tWork& work) {
  tAtomicFile chars_file(chars_path);
  tAtomicFile items_file(items_path);
  std::optional<tAtomicFile> specs_file(std::in_place, specs_path);
  {
    tDeltaLines lines(chars_file);
    write_characters(lines, chars_path);
    lines.flush();
  }
  // types_read_back opens this file by its temporary name, so the text has to be out of the
  // buffers by then; the items file is not read back and needs no such step here.
  chars_file.flush();
  {
    tDeltaLines lines(items_file);
    write_items(lines, items_path, work);
    lines.flush();
  }
  {
    tDeltaLines lines(*specs_file);
    write_specs(lines, specs_path, !identity);
    lines.flush();
  }
  specs_file->flush();
  // Specifications kept as they were give the types they gave; the types
  // changed since are written anew.
  if (identity && !types_read_back(chars_file.get_temporary(), specs_file->get_temporary())) {
    // The first attempt is given up uncommitted. identity holds here, so the second pass copies
    // the directives again except CHARACTER TYPES, and adds no note twice.
    specs_file.reset();
    specs_file.emplace(specs_path);
    tDeltaLines lines(*specs_file);
    write_specs(lines, specs_path, true);
    lines.flush();
  }
  chars_file.commit();
  items_file.commit();
  specs_file->commit();
}

// Compares the types that the two new files give, by new number, with those meant to be written. A
// copied CHARACTER TYPES that still says TE for a character since made numeric fails here.
bool tDeltaWriter::types_read_back(const std::string& chars_file,
                                   const std::string& specs_file) const {
  try {
    tDeltaCharList chars(chars_file.c_str(), 1);
    const tDeltaSpecs specs(specs_file.c_str(), &chars, 1);
    for (size_t k = 0; k < choice.characters.size(); ++k) {
      if (chars.get_char_type(static_cast<int>(k + 1)) != written_type(choice.characters[k])) {
        return false;
      }
    }
    return true;
  } catch (const tDeltaError&) {
    // Files that do not read count as a mismatch, which makes write try again with fresh types;
    // exceptions other than tDeltaError pass on to the caller.
    return false;
  }
}

// Looks a character up by its old number c and writes it under its new number k + 1, while error
// messages keep the old one. If character 7 is chosen first, its feature goes out as "#1.
// feature/".
void tDeltaWriter::write_characters(tDeltaLines& lines, const std::string& path) {
  const tDeltaCharList& chars = *data.chars;
  for (const std::string& directive : chars.get_directives()) {
    write_entry(lines, path, "", out_text(directive), "", "  ", tDeltaLines::no_directive_start,
                "a directive of the characters file");
  }
  std::string prefix;
  for (size_t k = 0; k < choice.characters.size(); ++k) {
    const int c = choice.characters[k];
    const std::string what = "character " + number_text(c);
    lines.write_empty_line();
    prefix = "#";
    prefix += number_text(static_cast<long long>(k + 1));
    prefix += ". ";
    write_entry(lines, path, prefix, out_text(chars.get_char_feature(c)), "/", "     ",
                tDeltaLines::any_start, "the feature of character " + number_text(c));
    // Follows the written type, not the stored one, so that states and units agree with the type
    // the specifications are meant to give.
    const int type = written_type(c);
    if (type & 2) {
      for (int s = 1; s <= chars.get_states_nb(c); ++s) {
        prefix = "       ";
        prefix += number_text(static_cast<long long>(s));
        prefix += ". ";
        write_entry(lines, path, prefix, out_text(chars.get_state(c, s)), "/", "          ",
                    tDeltaLines::any_start, "state " + number_text(s) + " of " + what);
      }
    } else if ((type & 4) && !chars.get_char_unit(c).empty()) {
      write_entry(lines, path, "       ", out_text(chars.get_char_unit(c)), "/", "          ",
                  tDeltaLines::any_start, "the unit of " + what);
    }
  }
}

// What the formatting of items keeps between items, one per thread.
struct tDeltaWriter::tItemScratch {
  std::vector<std::pair<int, std::string>> attributes;  // written number, text
  std::vector<std::string> outside;                     // attributes of no character, at most 5
  std::string token;
  // Used in place of the writer's own converted, which tasks running at once would overwrite.
  std::string converted;
};

// Builds an item's attributes under their new numbers, adds the implicit values and gaps that have
// to be spelled out, and puts them in order. It changes scratch alone, so tasks can call it side
// by side if each has its own scratch.
void tDeltaWriter::gather(int item, tItemScratch& scratch) const {
  const tDeltaItemList& items = *data.items;
  const int chars_nb = data.chars->get_chars_nb();
  auto& attributes = scratch.attributes;
  std::string& token = scratch.token;
  size_t used = 0;
  // The attributes' texts are kept from item to item: their memory is reused.
  const auto add = [&](int number) -> std::string& {
    // A growing vector moves its strings, so the reference returned is good until the next add and
    // has to be filled before that.
    if (used == attributes.size()) attributes.emplace_back();
    attributes[used].first = number;
    return attributes[used++].second;
  };
  const tDeltaItemList::tItemDescr* record = items.get_item(item);
  for (const tAttrDescr& attribute : record->attributes) {
    const int c = attribute.char_number();
    const bool in_list = c >= 1 && c <= chars_nb;
    if (identity) {
      std::string& text = add(c);
      text.clear();
      // A number of 0 is left off when text follows it and written when none does, so the word is
      // never empty.
      if (c != 0 || attribute.text_after_number().empty()) text += number_text(c);
      text += attribute.text_after_number();
    } else if (in_list && new_numbers[c - 1] != 0) {
      std::string& text = add(new_numbers[c - 1]);
      text = number_text(new_numbers[c - 1]);
      text += attribute.text_after_number();
    } else if (!in_list && scratch.outside.size() < 5) {
      // Attributes of characters that do not exist are remembered for the note; those of
      // characters merely left out of the choice go without one.
      scratch.outside.push_back("item " + number_text(item) + " '" + attribute.to_text() + "'");
    }
  }
  const size_t coded_nb = used;
  // Values the files do not write, written out: implicit values on
  // request, and the gaps of rules left out.
  if (choice.implicit || any_gap) {
    // Added values follow the choice and so ascend by new number. The third chosen character with
    // implicit value 2 gives "3,2"; as a gap from a lost rule it gives "3,-".
    for (size_t k = 0; k < choice.characters.size(); ++k) {
      const int c = choice.characters[k];
      const tCodedMatrix::tCellKind kind = matrix.get_kind(item, c);
      if (choice.implicit && kind == tCodedMatrix::cell_implicit) {
        token = number_text(static_cast<long long>(k + 1)) + ',' +
                number_text(matrix.get_implicit_value(c));
      } else if (written_as_gap[c - 1] && kind == tCodedMatrix::cell_inapplicable_by_rule) {
        token = number_text(static_cast<long long>(k + 1)) + ",-";
      } else {
        continue;
      }
      add(static_cast<int>(k + 1)) = token;
    }
  }
  // Cuts off texts left from an earlier item that had more attributes; without this they would be
  // written for the present one.
  attributes.resize(used);
  const auto by_number = [](const auto& a, const auto& b) { return a.first < b.first; };
  // Each added value goes before the first attribute of a higher character:
  // the attributes as written keep their order.
  if (identity) {
    std::inplace_merge(attributes.begin(), attributes.begin() + coded_nb, attributes.end(),
                       by_number);
  } else {
    // Renumbering can put the attributes out of order, so the whole list is sorted; being stable,
    // the sort keeps repeated attributes of one character as they stood.
    std::stable_sort(attributes.begin(), attributes.end(), by_number);
  }
}

void tDeltaWriter::write_item(tDeltaLines& lines, const std::string& path, int item,
                              tItemScratch& scratch) const {
  gather(item, scratch);
  lines.write_empty_line();
  // With a decoder, a call overwrites the text of the one before, so the name is written before
  // the first attribute is decoded.
  const auto out = [&](std::string_view bytes) -> std::string_view {
    if (!choice.to_utf8) return bytes;
    scratch.converted.clear();
    choice.to_utf8->decode(bytes, scratch.converted);
    return scratch.converted;
  };
  if (!lines.write_text("# ", out(data.items->get_item(item)->name), "/", "  ",
                        tDeltaLines::no_directive_start)) {
    throw tWriteError(path, "the name of item " + number_text(item) + too_long_for_a_line);
  }
  for (const auto& [number, text] : scratch.attributes) {
    const std::string_view word = out(text);
    if (!lines.append_word(word)) {
      throw tWriteError(path, "the attribute " + std::string(word.substr(0, 40)) + "... of item " +
                                  number_text(item) + too_long_for_a_line);
    }
  }
  lines.end_line();
}

void tDeltaWriter::write_items(tDeltaLines& lines, const std::string& path, tWork& work) {
  const tDeltaItemList& items = *data.items;
  // An item without attributes cannot end the file, where the reader takes
  // it for a file cut short: a directive then follows it, the last one.
  const std::vector<std::string>& directives = items.get_directives();
  tItemScratch first;
  bool last_empty = false;
  if (!choice.items.empty()) {
    // Gathering the last item ahead shows whether it will have any attributes once renumbering and
    // added values are done; the directives written before the items depend on the answer.
    gather(choice.items.back(), first);
    last_empty = first.attributes.empty();
    first.outside.clear();
  }
  // The last directive is held back to follow an empty last item: of three directives, two are
  // written here and the third after the items.
  const size_t head_nb =
      last_empty && !directives.empty() ? directives.size() - 1 : directives.size();
  for (size_t k = 0; k < head_nb; ++k) {
    write_entry(lines, path, "", out_text(directives[k]), "", "  ", tDeltaLines::no_directive_start,
                "a directive of the items file");
  }
  // The items in tasks of a fixed size, each formatted into its own text on
  // the threads of work and written in order, a batch of tasks at a time.
  constexpr size_t task_items = task_size::written_items;
  const size_t items_nb = choice.items.size();
  const size_t tasks_nb = (items_nb + task_items - 1) / task_items;
  // Limits how many finished texts are in memory at once, while several tasks per thread leave
  // work for threads that finish early.
  const size_t batch_tasks = 4 * static_cast<size_t>(std::max(1, work.threads()));
  std::vector<std::string> texts(std::min(tasks_nb, batch_tasks));
  std::vector<tItemScratch> scratches(texts.size());
  std::vector<std::string> outside;
  work.add_total(static_cast<long long>(items_nb));
  work.check();
  for (size_t batch = 0; batch < tasks_nb; batch += batch_tasks) {
    const size_t batch_nb = std::min(batch_tasks, tasks_nb - batch);
    // k counts within the batch. If tasks held 100 items, batch 8 and k 1 would cover positions
    // 900 to 999 of the choice, or fewer at its end. A task writes to its own texts[k] and
    // scratches[k], so these need no lock.
    const auto write_task = [&](size_t k) {
      tDeltaLines task_lines;
      const size_t begin = (batch + k) * task_items;
      const size_t end = std::min(items_nb, begin + task_items);
      for (size_t i = begin; i < end; ++i) {
        if (((i - begin) & 255) == 0) work.check();
        write_item(task_lines, path, choice.items[i], scratches[k]);
      }
      texts[k] = task_lines.take_text();
      work.advance(static_cast<long long>(end - begin));
    };
    // A decoder of one thread (iconv's) decodes the texts on this one.
    if (choice.to_utf8 && !choice.to_utf8->thread_safe()) {
      for (size_t k = 0; k < batch_nb; ++k) write_task(k);
    } else {
      run_tasks(work, batch_nb, write_task);
    }
    lines.flush();
    for (size_t k = 0; k < batch_nb; ++k) {
      // Taken by slot, not by order of finishing, so the items stand in the order of the choice
      // however the threads ran.
      lines.write_block(texts[k]);
      texts[k].clear();
      // Slots are visited in the order of the choice and each keeps its earliest five, so the note
      // names the first five of the file.
      for (std::string& text : scratches[k].outside) {
        if (outside.size() < 5) outside.push_back(std::move(text));
      }
      // The slot serves the next batch too, where a full list would keep gather from adding to it.
      scratches[k].outside.clear();
    }
  }
  if (last_empty) {
    lines.write_empty_line();
    if (directives.empty()) {
      lines.write_text("*ITEM DESCRIPTIONS", "", "", "", tDeltaLines::any_start);
    } else {
      write_entry(lines, path, "", out_text(directives.back()), "", "  ",
                  tDeltaLines::no_directive_start, "a directive of the items file");
    }
  }
  if (!outside.empty()) {
    // Collecting stops at five, so a full list ends in " ..." as there may be more.
    notes.push_back("Attributes for characters that do not exist are not written: " +
                    quoted_list(outside) + (outside.size() == 5 ? " ..." : ""));
  }
}

// With canonical_types set, CHARACTER TYPES is built from the written types even when the other
// directives are copied; without it the old text is kept.
void tDeltaWriter::write_specs(tDeltaLines& lines, const std::string& path, bool canonical_types) {
  const tDeltaSpecs* specs = data.specs && data.specs->is_parsed() ? data.specs.get() : nullptr;
  const auto write_directive = [&](std::string_view name, const std::string& entries) {
    std::string text(name);
    if (!entries.empty()) text += ' ' + entries;
    write_entry(lines, path, "*", out_text(text), "", "  ", tDeltaLines::no_directive_start,
                "a directive of the specifications file");
  };
  const std::string items_nb = number_text(static_cast<long long>(choice.items.size()));
  const std::string chars_nb = number_text(static_cast<long long>(choice.characters.size()));
  if (specs == nullptr) {
    write_directive(number_of_characters, chars_nb);
    write_directive(maximum_number_of_states, number_text(maximum_states()));
    write_directive(maximum_number_of_items, items_nb);
    if (const std::string types = character_types_directive(); !types.empty()) {
      write_directive(character_types, types);
    }
    if (const std::string states = numbers_of_states_directive(); !states.empty()) {
      write_directive(numbers_of_states, states);
    }
    return;
  }
  // Each interpreted directive is written anew where it first stands; the
  // rest are kept as they are when they name no character or nothing was
  // renumbered.
  bool types_written = false;
  bool implicit_written = false;
  bool rules_written = false;
  bool keys_written = false;
  std::vector<std::string> left_out;
  for (const std::string& directive : specs->get_directives()) {
    // The rebuilt text is made from the whole data, not from the one directive it replaces, so it
    // goes out at the first of its kind and later ones are dropped. It counts as written even when
    // it is empty and nothing goes out.
    const auto once = [&](bool& written, std::string_view name, const std::string& entries) {
      if (written) return;
      written = true;
      if (!entries.empty()) write_directive(name, entries);
    };
    // Tested before identity, since the second attempt of write has both set and must replace this
    // directive rather than copy it.
    if (canonical_types && starts_with(directive, character_types)) {
      once(types_written, character_types, character_types_directive());
    } else if (identity ||
               std::any_of(std::begin(numberless_directives), std::end(numberless_directives),
                           [&](std::string_view name) { return starts_with(directive, name); })) {
      write_entry(lines, path, "*", out_text(directive), "", "  ", tDeltaLines::no_directive_start,
                  "a directive of the specifications file");
    } else if (starts_with(directive, number_of_characters)) {
      write_directive(number_of_characters, chars_nb);
    } else if (starts_with(directive, maximum_number_of_states)) {
      write_directive(maximum_number_of_states, number_text(maximum_states()));
    } else if (starts_with(directive, maximum_number_of_items)) {
      write_directive(maximum_number_of_items, items_nb);
    } else if (starts_with(directive, numbers_of_states)) {
      write_directive(numbers_of_states, numbers_of_states_directive());
    } else if (starts_with(directive, implicit_values)) {
      once(implicit_written, implicit_values, implicit_values_directive());
    } else if (starts_with(directive, dependent_characters)) {
      once(rules_written, dependent_characters, dependencies_directive());
    } else if (starts_with(directive, key_states)) {
      once(keys_written, key_states, key_states_directive());
    } else {
      left_out.push_back("*" + directive.substr(0, 60) + (directive.size() > 60 ? "..." : ""));
    }
  }
  // The source may have had no CHARACTER TYPES directive to replace; one is then added at the end,
  // unless no character needs an entry.
  if (canonical_types && !types_written) {
    if (const std::string types = character_types_directive(); !types.empty()) {
      write_directive(character_types, types);
    }
  }
  if (!left_out.empty()) {
    notes.push_back(
        "Directives of the specifications file that name characters or items, and are not "
        "renumbered, are not written: " +
        quoted_list(left_out));
  }
}

int tDeltaWriter::maximum_states() const {
  int most = 0;
  for (const int c : choice.characters) {
    if (written_type(c) & 2) most = std::max(most, data.chars->get_states_nb(c));
  }
  return most;
}

// Unordered multistate is the default type and gets no entry: types UM, TE, TE, OM give "2-3,TE
// 4,OM".
std::string tDeltaWriter::character_types_directive() const {
  std::vector<std::string> codes(choice.characters.size());
  for (size_t k = 0; k < codes.size(); ++k) {
    const int type = written_type(choice.characters[k]);
    if (type != char_unordered_multistate) codes[k] = type_code(type);
  }
  return entry_runs(codes);
}

// Characters not written as multistate break the runs: 2 states, 2 states, a text and 5 states
// give "1-2,2 4,5".
std::string tDeltaWriter::numbers_of_states_directive() const {
  std::vector<std::string> counts(choice.characters.size());
  for (size_t k = 0; k < counts.size(); ++k) {
    const int c = choice.characters[k];
    if (written_type(c) & 2) counts[k] = number_text(data.chars->get_states_nb(c));
  }
  return entry_runs(counts);
}

// Needs data.specs to be present, which write_specs has checked by then. A value of 0 means none
// is set; primary 2 with secondary 1 on the first three characters gives "1-3,2:1".
std::string tDeltaWriter::implicit_values_directive() const {
  std::vector<std::string> values(choice.characters.size());
  for (size_t k = 0; k < values.size(); ++k) {
    const int c = choice.characters[k];
    const int primary = data.specs->get_implicit_value(c, 1);
    if (primary == 0) continue;
    values[k] = number_text(primary);
    if (const int secondary = data.specs->get_implicit_value(c, 2); secondary != 0) {
      values[k] += ':' + number_text(secondary);
    }
  }
  return entry_runs(values);
}

// Writes the rules whose controlling character is kept, in new numbers. New number 10 with
// state_mask 5 and dependents 20, 12 and 13 gives "10,1/3:12-13:20".
std::string tDeltaWriter::dependencies_directive() {
  const int chars_nb = data.chars->get_chars_nb();
  std::string out;
  for (const tDeltaSpecs::tCharDep& rule : data.specs->get_char_deps()) {
    const int controlling = rule.char_number;
    if (controlling < 1 || controlling > chars_nb || new_numbers[controlling - 1] == 0) continue;
    std::vector<int> dependents;
    for (const auto& range : rule.dep_ranges) {
      for (int d = range.first; d <= range.last && d <= chars_nb; ++d) {
        if (new_numbers[d - 1] != 0) dependents.push_back(new_numbers[d - 1]);
      }
    }
    // A rule that has lost all its dependents would leave nothing after the ':', so it is dropped.
    if (dependents.empty()) continue;
    // The choice may reorder characters, and number_runs needs ascending numbers to find its runs.
    std::sort(dependents.begin(), dependents.end());
    std::vector<int> states;
    for (int s = 1; s <= 32; ++s) {
      // The shift binds tighter than &, so this tests bit s - 1 for state s: mask 5 has bits 0 and
      // 2 set and stands for states 1 and 3.
      if (rule.state_mask >> (s - 1) & 1u) states.push_back(s);
    }
    if (!out.empty()) out += ' ';
    out += number_text(static_cast<long long>(new_numbers[controlling - 1]));
    out += ',';
    for (size_t k = 0; k < states.size(); ++k) {
      if (k > 0) out += '/';
      out += number_text(static_cast<long long>(states[k]));
    }
    out += ':';
    out += number_runs(dependents, ':');
  }
  return out;
}

// Finds the keys under the old number and writes them under the new one, with '/' between key
// states. For the second chosen character, ranges up to 2, from 2 to 5 and from 5 on give
// "2,~2/2-5/5~".
std::string tDeltaWriter::key_states_directive() {
  // The entries that read, as the specifications read them; each other named in a note.
  const tKeyStates& keys = data.specs->get_key_states();
  for (const tDeltaSpecs::tKeyStatesError& error : data.specs->get_key_states_errors()) {
    notes.push_back("A KEY STATES entry that does not read is not written: '" + error.entry +
                    "' (" + error.message + ")");
  }
  std::string out;
  for (size_t k = 0; k < choice.characters.size(); ++k) {
    const auto& of_char = keys.of(choice.characters[k]);
    if (of_char.empty()) continue;
    if (!out.empty()) out += ' ';
    out += number_text(static_cast<long long>(k + 1));
    out += ',';
    for (size_t n = 0; n < of_char.size(); ++n) {
      const tKeyStates::tKeyState& key = of_char[n];
      if (n > 0) out += '/';
      if (!key.states.empty()) {
        // Listed states become runs joined by '&', so 1, 2, 3 and 5 give "1-3&5".
        out += number_runs(key.states, '&');
      } else if (std::isinf(key.low)) {
        out += '~';
        append_number(out, key.high);
      } else if (std::isinf(key.high)) {
        append_number(out, key.low);
        out += '~';
      } else {
        append_number(out, key.low);
        // A range with equal ends is one value and is written as a single number.
        if (key.high != key.low) {
          out += '-';
          append_number(out, key.high);
        }
      }
    }
  }
  return out;
}
