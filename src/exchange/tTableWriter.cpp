/*
 * Turns tables of characters, states, dependency rules and matrix cells into the three files of a
 * DELTA data set: characters, items and specs. The tables are checked first, and these checks also
 * build the normalized characters that the writing methods use, so they must run before anything
 * is written. What is wrong with the tables is collected in one list, with its table, row and
 * column, rather than raised. The files are built as temporaries, read back as a data set, and
 * committed to their paths only when that list is still empty.
 */
#include "exchange/tTableWriter.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "delta/tDelta.h"
#include "delta/tDeltaCharList.h"
#include "delta/tDeltaError.h"
#include "exchange/directive_entries.h"
#include "file/tAtomicFile.h"
#include "model/tCodedMatrix.h"
#include "model/tDataCheck.h"

namespace {

// The most states a dependency rule names.
constexpr int max_rule_state = 32;

// The text with line breaks and tabs as blanks, without blanks around it.
std::string normalized(std::string_view text) {
  // A "\r\n" pair gives one blank, not two, because its '\r' is dropped. Blanks inside the text
  // are kept as they are, so "a\r\nb\t" becomes "a b" and "a  b" keeps both blanks. A text of
  // blanks alone becomes empty, which the callers test for.
  std::string out;
  out.reserve(text.size());
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') continue;
    out += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
  }
  const size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// Names and codes must match exactly, case included. The result 0 stands for an unknown type; it
// has none of the type bits, and the checks that depend on the type look for it so that one wrong
// name is not told several times.
int type_named(std::string_view name) {
  static const struct {
    const char* name;
    const char* code;
    int type;
  } types[] = {{"unordered_multistate", "UM", char_unordered_multistate},
               {"ordered_multistate", "OM", char_ordered_multistate},
               {"integer_numeric", "IN", char_integer_numeric},
               {"real_numeric", "RN", char_real_numeric},
               {"text", "TE", char_text}};
  for (const auto& entry : types) {
    if (name == entry.name || name == entry.code) return entry.type;
  }
  return 0;
}

// Why a text cannot end with the '/' of a DELTA text; empty when it can.
std::string text_problem(std::string_view text) {
  // Expects normalized text, in which tabs and line breaks are already blanks, so looking for a
  // blank is enough. "1/2" passes, "1/ 2" does not.
  for (size_t k = 0; k + 1 < text.size(); ++k) {
    if (text[k] == '/' && text[k + 1] == ' ') {
      return "a '/' followed by a blank ends a DELTA text there: leave out the blank";
    }
  }
  return {};
}

// Why a cell cannot be one attribute; empty when it can.
std::string cell_problem(std::string_view cell, bool text_character) {
  // The cell must not be empty, since its first character is read below; write_items skips empty
  // cells before it calls this. Comments may nest, so depth counts the open ones, and blanks are
  // accepted inside them. In a text character blanks are accepted anywhere, because the whole cell
  // is put inside a comment.
  int depth = 0;
  size_t first_comment_end = std::string_view::npos;
  for (size_t k = 0; k < cell.size(); ++k) {
    const char c = cell[k];
    if (c == '<') {
      ++depth;
    } else if (c == '>') {
      if (depth == 0) return "a '>' closes no comment";
      // Only the '>' that brings the depth back to 0 ends the leading comment: in "<a<b>>,1" that
      // is the second one.
      if (--depth == 0 && first_comment_end == std::string_view::npos) first_comment_end = k;
    } else if (c == ' ' && depth == 0 && !text_character) {
      return "a blank outside comments would make two attributes of the cell";
    }
  }
  if (depth > 0) return "a '<' opens a comment that no '>' closes";
  // "<rare>,2" and "<rare>" alone pass, "<rare>2" does not. Depth is 0 here, so a cell that begins
  // with '<' has had its comment closed and first_comment_end is set.
  if (!text_character && cell[0] == '<' && first_comment_end + 1 < cell.size() &&
      cell[first_comment_end + 1] != ',') {
    return "a comment before the values is followed by ',' and the values";
  }
  return {};
}

}  // namespace

// Rows and columns count from 1; a 0 means that the problem belongs to no single row or column.
// The text is copied, so callers may pass a view of a local string.
void tTableWriter::add(tTable table, int row, int column, std::string_view text,
                       std::string problem) {
  problems.push_back({table, row, column, std::string(text), std::move(problem)});
}

// Rebuilds the characters from nothing, so write can be called again. A row with problems still
// gets its entry: the character number is the index plus one, and the other tables and the cells
// refer to it by that number.
void tTableWriter::check_characters() {
  characters.clear();
  for (size_t k = 0; k < tables.characters.size(); ++k) {
    const tCharacterRow& row = tables.characters[k];
    const int r = static_cast<int>(k + 1);
    tCharacter& character = characters.emplace_back();
    character.feature = normalized(row.feature);
    character.unit = normalized(row.unit);
    character.type = type_named(row.type);
    if (character.feature.empty()) add(table_characters, r, 0, row.feature, "the feature is empty");
    if (const std::string problem = text_problem(character.feature); !problem.empty()) {
      add(table_characters, r, 0, row.feature, "feature: " + problem);
    }
    if (character.type == 0) {
      add(table_characters, r, 0, row.type,
          "the type is none of unordered_multistate, ordered_multistate, integer_numeric, "
          "real_numeric and text (or UM, OM, IN, RN, TE)");
    }
    // The conditions form one chain, so a unit is reported for its first problem only. The bits of
    // the type decide here as elsewhere: 4 is set for numeric characters, 2 for multistate ones.
    if (!character.unit.empty() && character.type != 0) {
      if (!(character.type & 4)) {
        add(table_characters, r, 0, row.unit, "only a numeric character has a unit");
      } else if (character.unit[0] >= '0' && character.unit[0] <= '9') {
        add(table_characters, r, 0, row.unit,
            "a unit cannot begin with a digit: the characters file would read it as a state");
      } else if (character.unit[0] == '*' || character.unit[0] == '#') {
        add(table_characters, r, 0, row.unit,
            "a unit cannot begin with '*' or '#', which begin a directive or a character");
      } else if (const std::string problem = text_problem(character.unit); !problem.empty()) {
        add(table_characters, r, 0, row.unit, "unit: " + problem);
      }
    }
    // A value of 0 means that none is given, so 0 and 2 is a second value without a first. Whether
    // the values are states of the character is checked in check_states, once the states are
    // counted.
    if ((row.implicit_value != 0 || row.implicit_value_2 != 0) && character.type != 0 &&
        !(character.type & 2)) {
      add(table_characters, r, 0, number_text(row.implicit_value),
          "only a multistate character has implicit values");
    } else if (row.implicit_value == 0 && row.implicit_value_2 != 0) {
      add(table_characters, r, 0, number_text(row.implicit_value_2),
          "a second implicit value needs a first one");
    }
  }
}

void tTableWriter::check_states() {
  const int chars_nb = static_cast<int>(characters.size());
  // For each character, its state numbers with the table row and text of each. The map sorts by
  // state number, so the rows of the states table may come in any order.
  std::vector<std::map<int, std::pair<int, std::string>>> given(characters.size());
  for (size_t k = 0; k < tables.states.size(); ++k) {
    const tStateRow& row = tables.states[k];
    const int r = static_cast<int>(k + 1);
    if (row.char_number < 1 || row.char_number > chars_nb) {
      add(table_states, r, 0, row.text,
          "character " + number_text(row.char_number) + " is not in the characters table");
      continue;
    }
    if (!(characters[row.char_number - 1].type & 2)) {
      add(table_states, r, 0, row.text,
          "character " + number_text(row.char_number) +
              " is not multistate: only a multistate character has states");
      continue;
    }
    std::string text = normalized(row.text);
    if (const std::string problem = text_problem(text); !problem.empty()) {
      add(table_states, r, 0, row.text, problem);
    }
    auto& states = given[row.char_number - 1];
    // A number below 1 is never inserted, and of two rows with the same number the first is kept.
    // The message takes row.text, because the normalized text may have been moved away by then.
    if (row.state < 1 || !states.emplace(row.state, std::make_pair(r, std::move(text))).second) {
      add(table_states, r, 0, row.text,
          row.state < 1 ? "a state number is 1 or more"
                        : "state " + number_text(row.state) + " of character " +
                              number_text(row.char_number) + " is given twice");
    }
  }
  for (int c = 1; c <= chars_nb; ++c) {
    tCharacter& character = characters[c - 1];
    if (!(character.type & 2)) continue;
    const auto& states = given[c - 1];
    const int r = c;
    if (states.empty()) {
      add(table_characters, r, 0, character.feature,
          "a multistate character needs states: the states table gives none");
      continue;
    }
    int expected = 1;
    bool gap_found = false;
    // With states 1, 2 and 4, the problem is told at the row of state 4 and names state 3 as
    // missing; the text of state 4 is then stored as the third, and the character counts three
    // states.
    for (const auto& [state, row] : states) {
      // One gap is told; the states given count on, so that the checks
      // after this one do not add to it.
      if (state != expected && !gap_found) {
        gap_found = true;
        add(table_states, row.first, 0, row.second,
            "the states of character " + number_text(c) +
                " are numbered 1, 2, ... without a gap: state " + number_text(expected) +
                " is missing");
      }
      character.states.push_back(row.second);
      ++expected;
    }
    const tCharacterRow& row = tables.characters[c - 1];
    const int states_nb = static_cast<int>(character.states.size());
    // The value 0 passes, as it means no implicit value. A character of another type or without
    // states does not get here: its problem has been told already.
    for (const int value : {row.implicit_value, row.implicit_value_2}) {
      if (value < 0 || value > states_nb) {
        add(table_characters, r, 0, number_text(value),
            "the implicit value " + number_text(value) +
                " is no state of the character, which has " + number_text(states_nb));
      }
    }
  }
}

void tTableWriter::check_rules() {
  const int chars_nb = static_cast<int>(characters.size());
  for (size_t k = 0; k < tables.rules.size(); ++k) {
    const tRuleRow& rule = tables.rules[k];
    const int r = static_cast<int>(k + 1);
    const std::string text = number_text(rule.char_number) + "," + number_text(rule.state) + ":" +
                             number_text(rule.dependent);
    // The order of the conditions matters: the character number is known to be in range before it
    // is used as an index, and the character to be multistate before its states are counted. The
    // count comes from check_states, which must have run.
    if (rule.char_number < 1 || rule.char_number > chars_nb || rule.dependent < 1 ||
        rule.dependent > chars_nb) {
      add(table_rules, r, 0, text,
          "the rule names a character that is not in the characters table");
    } else if (!(characters[rule.char_number - 1].type & 2)) {
      add(table_rules, r, 0, text, "only a multistate character controls others");
    } else if (rule.dependent == rule.char_number) {
      add(table_rules, r, 0, text, "a character cannot depend on itself");
    } else if (rule.state < 1 ||
               rule.state > static_cast<int>(characters[rule.char_number - 1].states.size())) {
      add(table_rules, r, 0, text,
          "state " + number_text(rule.state) + " is no state of character " +
              number_text(rule.char_number));
    } else if (rule.state > max_rule_state) {
      // Reached only by a state that the character does have, such as state 33 of 40.
      add(table_rules, r, 0, text, "a dependency rule names states 1 to 32 only");
    }
  }
}

std::vector<tTableWriter::tProblem> tTableWriter::write(const std::string& chars_path,
                                                        const std::string& items_path,
                                                        const std::string& specs_path,
                                                        tWork& work) {
  problems.clear();
  check_characters();
  check_states();
  check_rules();
  const size_t items_nb = tables.item_names.size();
  // write_items finds a cell by computing its index from both counts, so a matrix of another size
  // would be read at wrong places or past its end. This is the one problem that ends the pass
  // before the cells are looked at.
  if (tables.cells.size() != items_nb * characters.size()) {
    add(table_matrix, 0, 0, "", "the matrix has a column per character and a row per item");
    return problems;
  }
  // The cells are checked even when the characters have problems, so that
  // one pass finds every problem of the tables but those that only the
  // written files show.

  tAtomicFile chars_file(chars_path);
  tAtomicFile items_file(items_path);
  tAtomicFile specs_file(specs_path);
  {
    // The lines are flushed into their file at the end of each block, and the files themselves
    // after all three blocks. Both must happen before check_written, which opens the temporaries
    // by name and would otherwise read files cut short.
    tDeltaLines lines(chars_file);
    write_characters(lines);
    lines.flush();
  }
  {
    tDeltaLines lines(items_file);
    write_items(lines, work);
    lines.flush();
  }
  {
    tDeltaLines lines(specs_file);
    write_specs(lines);
    lines.flush();
  }
  chars_file.flush();
  items_file.flush();
  specs_file.flush();
  // Files made from tables with known problems are not read back: the reader would only tell the
  // same faults again in other words.
  if (!problems.empty()) return problems;
  check_written(chars_file.get_temporary(), items_file.get_temporary(), specs_file.get_temporary(),
                work);
  if (!problems.empty()) return problems;
  // Reached only without problems, so a return above leaves the three files uncommitted.
  chars_file.commit();
  items_file.commit();
  specs_file.commit();
  return problems;
}

void tTableWriter::write_characters(tDeltaLines& lines) {
  lines.write_text("*CHARACTER LIST", "", "", "", tDeltaLines::any_start);
  std::string prefix;
  for (size_t k = 0; k < characters.size(); ++k) {
    const tCharacter& character = characters[k];
    const int r = static_cast<int>(k + 1);
    const std::string too_long = "has more characters without a blank than a DELTA line holds";
    lines.write_empty_line();
    prefix = "#" + number_text(r) + ". ";
    // write_text answers false when a stretch without a blank does not fit a line, as lines are
    // broken at blanks. The problem is noted and writing goes on, so that later texts are tried
    // too.
    if (!lines.write_text(prefix, character.feature, "/", "     ", tDeltaLines::any_start)) {
      add(table_characters, r, 0, character.feature, "the feature " + too_long);
    }
    for (size_t s = 0; s < character.states.size(); ++s) {
      prefix = "       " + number_text(static_cast<long long>(s + 1)) + ". ";
      if (!lines.write_text(prefix, character.states[s], "/", "          ",
                            tDeltaLines::any_start)) {
        add(table_characters, r, 0, character.states[s],
            "state " + number_text(static_cast<long long>(s + 1)) + " " + too_long);
      }
    }
    // The unit takes the place of the states and has no number before it, which is why
    // check_characters refuses one that begins with a digit.
    if ((character.type & 4) && !character.unit.empty() &&
        !lines.write_text("       ", character.unit, "/", "          ", tDeltaLines::any_start)) {
      add(table_characters, r, 0, character.unit, "the unit " + too_long);
    }
  }
}

void tTableWriter::write_items(tDeltaLines& lines, tWork& work) {
  lines.write_text("*ITEM DESCRIPTIONS", "", "", "", tDeltaLines::any_start);
  const size_t items_nb = tables.item_names.size();
  std::string token;
  bool last_coded = false;
  work.add_total(static_cast<long long>(items_nb));
  for (size_t i = 0; i < items_nb; ++i) {
    // Asks whether to stop once every 256 items, beginning with the first.
    if ((i & 255) == 0) work.check();
    last_coded = false;
    const int row = static_cast<int>(i + 1);
    const std::string name = normalized(tables.item_names[i]);
    if (name.empty()) add(table_matrix, row, 0, tables.item_names[i], "the item has no name");
    if (const std::string problem = text_problem(name); !problem.empty()) {
      add(table_matrix, row, 0, tables.item_names[i], "name: " + problem);
    }
    lines.write_empty_line();
    if (!lines.write_text("# ", name, "/", "  ", tDeltaLines::no_directive_start)) {
      add(table_matrix, row, 0, name,
          "the name has more characters without a blank than a DELTA "
          "line holds");
    }
    for (size_t c = 0; c < characters.size(); ++c) {
      // The cells are stored character by character, each with all its items. With 10 items, the
      // cell of item 4 for character 3 is at 2 * 10 + 3 = 23.
      const std::string_view given = tables.cells[c * items_nb + i];
      if (given.empty()) continue;
      const std::string cell = normalized(given);
      if (cell.empty()) continue;
      const int column = static_cast<int>(c + 1);
      // A cell "-" or "U" of a text character is written as a value, not as text, so the item
      // reads as inapplicable or unknown.
      const bool text_character = characters[c].type == char_text && cell != "-" && cell != "U";
      if (const std::string problem = cell_problem(cell, text_character); !problem.empty()) {
        add(table_matrix, row, column, given, problem);
        continue;
      }
      token = number_text(column);
      // For character 7, the text "red <dark>" gives "7<red <dark>>", the values "1/2" give
      // "7,1/2", and "<rare>,2" gives "7<rare>,2", which brings its own comma.
      if (text_character) {
        token += '<' + cell + '>';
      } else {
        if (cell[0] != '<') token += ',';
        token += cell;
      }
      if (!lines.append_word(token)) {
        add(table_matrix, row, column, given,
            "the cell has more characters without a blank than a DELTA line holds");
      }
      last_coded = true;
    }
    lines.end_line();
    work.advance(1);
  }
  // The readers take an item without attributes at the end of the file for a
  // file cut short: a directive follows the items.
  if (items_nb > 0 && !last_coded) {
    lines.write_empty_line();
    lines.write_text("*COMMENT ~ end of the items", "", "", "", tDeltaLines::any_start);
  }
}

void tTableWriter::write_specs(tDeltaLines& lines) {
  // The name and its entries go together as the text after the '*', so a long list of entries can
  // be broken over several lines.
  const auto directive = [&](std::string_view name, const std::string& entries) {
    if (!lines.write_text("*", std::string(name) + " " + entries, "", "  ",
                          tDeltaLines::no_directive_start)) {
      add(table_characters, 0, 0, name, "the directive cannot be written");
    }
  };
  int most_states = 0;
  // One entry per character, left empty where the directive has nothing to say of it. Unordered
  // multistate gets no type entry, being the type DELTA assumes. A directive whose entries are all
  // empty is left out.
  std::vector<std::string> types(characters.size());
  std::vector<std::string> states(characters.size());
  std::vector<std::string> implicit(characters.size());
  for (size_t k = 0; k < characters.size(); ++k) {
    const tCharacter& character = characters[k];
    if (character.type != char_unordered_multistate) types[k] = type_code(character.type);
    if (!(character.type & 2)) continue;
    const int states_nb = static_cast<int>(character.states.size());
    most_states = std::max(most_states, states_nb);
    states[k] = number_text(states_nb);
    const tCharacterRow& row = tables.characters[k];
    if (row.implicit_value != 0) {
      implicit[k] = number_text(row.implicit_value);
      // Two implicit values are joined by ':', so 1 and 2 give "1:2".
      if (row.implicit_value_2 != 0) implicit[k] += ':' + number_text(row.implicit_value_2);
    }
  }
  directive("NUMBER OF CHARACTERS", number_text(static_cast<long long>(characters.size())));
  directive("MAXIMUM NUMBER OF STATES", number_text(most_states));
  directive("MAXIMUM NUMBER OF ITEMS",
            number_text(static_cast<long long>(tables.item_names.size())));
  if (const std::string entries = entry_runs(types); !entries.empty()) {
    directive("CHARACTER TYPES", entries);
  }
  if (const std::string entries = entry_runs(states); !entries.empty()) {
    directive("NUMBERS OF STATES", entries);
  }
  if (const std::string entries = entry_runs(implicit); !entries.empty()) {
    directive("IMPLICIT VALUES", entries);
  }
  // A rule per controlling character and set of dependents, with every state
  // that makes them inapplicable.
  std::map<std::pair<int, int>, std::vector<int>> dependents;  // (character, state): dependents
  // If states 1 and 3 of character 2 both exclude characters 5 and 6, the first map holds (2,1)
  // and (2,3), each with the list 5, 6. The second map joins them under character 2 and that list,
  // with states 1 and 3, and the entry begins "2,1/3:".
  for (const tRuleRow& rule : tables.rules) {
    dependents[{rule.char_number, rule.state}].push_back(rule.dependent);
  }
  std::map<std::pair<int, std::vector<int>>, std::vector<int>> rules;  // states of each
  for (auto& [key, list] : dependents) {
    // The list becomes part of a key, so it must be sorted and free of duplicates: 6, 5 and 5, 6,
    // 6 would otherwise make separate rules of the same dependents.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    // The first map is ordered by character and then state, so the states of a rule arrive
    // ascending and once each.
    rules[{key.first, list}].push_back(key.second);
  }
  std::string entries;
  for (const auto& [key, states_of_rule] : rules) {
    if (!entries.empty()) entries += ' ';
    entries += number_text(key.first) + ',';
    for (size_t k = 0; k < states_of_rule.size(); ++k) {
      entries += (k > 0 ? "/" : "") + number_text(states_of_rule[k]);
    }
    entries += ':' + number_runs(key.second, ':');
  }
  if (!entries.empty()) directive("DEPENDENT CHARACTERS", entries);
}

// Reads the written files with the program's own DELTA reader and adds what its data check finds,
// which covers faults that show only when the tables are seen together as a data set. It runs on
// files whose tables passed the earlier checks.
void tTableWriter::check_written(const std::string& chars_file, const std::string& items_file,
                                 const std::string& specs_file, tWork& work) {
  try {
    const tDelta delta(chars_file.c_str(), items_file.c_str(), specs_file.c_str(), 1);
    const tCodedMatrix matrix(*delta.chars, *delta.items, delta.specs.get(), work);
    const tDataCheck check(*delta.chars, *delta.items, delta.specs.get(), matrix);
    for (const tDataCheck::tFinding& finding : check.get_findings()) {
      // Findings of lesser severity are dropped, so they do not keep the files from being
      // committed.
      if (finding.severity != tDataCheck::severity_error) continue;
      // A finding with both an item and a character points to one cell, whose text is fetched for
      // the message. The others have no such cell and are told under the characters table, with
      // row 0.
      if (finding.item > 0 && finding.char_num > 0) {
        const size_t items_nb = tables.item_names.size();
        const std::string_view cell =
            tables.cells[static_cast<size_t>(finding.char_num - 1) * items_nb + finding.item - 1];
        add(table_matrix, finding.item, finding.char_num, cell, finding.sentence);
      } else {
        add(table_characters, 0, finding.char_num, "", finding.sentence);
      }
    }
  } catch (const tDeltaError& error) {
    add(table_matrix, 0, 0, "", std::string("the files written cannot be read: ") + error.what());
  }
}
