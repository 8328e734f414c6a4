#ifndef PELLUX_EXCHANGE_TTABLEWRITER_H
#define PELLUX_EXCHANGE_TTABLEWRITER_H

#include <string>
#include <string_view>
#include <vector>

#include "delta/tDeltaLines.h"
#include "work/tWork.h"

// A data set kept as tables, as a spreadsheet keeps it, written as DELTA
// files: the characters (feature, type, unit, implicit values), their
// states, a matrix of cells (a row per item, a column per character) and the
// dependency rules. Every text and cell is checked first; the files are
// then read back with the DELTA readers and checked as a data check checks
// a data set, so a cell that names no state or is no number is found with
// the same grammar. Only tables without a problem are written.
//
// Texts are UTF-8; line breaks and tabs in them become blanks, and blanks
// around them are dropped. A cell is what an attribute holds after its
// character number: for a multistate or numeric character its values
// ("1/3", "2-4(-7)", "U", "-"), "<comment>" alone or "<comment>,values";
// for a text character its text, which the file holds as a comment.
class tTableWriter {
 public:
  struct tCharacterRow {
    std::string_view feature;
    std::string_view
        type;  // a type name as the tables write it ("real_numeric") or its code ("RN")
    std::string_view unit;   // empty for none
    int implicit_value = 0;  // 0 for none
    int implicit_value_2 = 0;
  };
  struct tStateRow {
    int char_number;
    int state;
    std::string_view text;
  };
  struct tRuleRow {
    int char_number;  // the controlling character
    int state;
    int dependent;  // a character made inapplicable when the controlling one has the state
  };
  struct tTables {
    std::vector<tCharacterRow> characters;
    std::vector<tStateRow> states;
    std::vector<std::string_view> item_names;
    // Column-major: the cell of item i and character c at (c - 1) * items + i - 1; empty for none.
    std::vector<std::string_view> cells;
    std::vector<tRuleRow> rules;
  };
  enum tTable { table_characters, table_states, table_matrix, table_rules };
  struct tProblem {
    tTable table;
    int row;              // 1-based, in its table; the item for the matrix
    int column;           // the character of a matrix cell; 0 in the other tables
    std::string text;     // what the row or cell holds
    std::string problem;  // what is wrong, one sentence
  };

  // The writer of tables; the texts they point at must outlive it.
  explicit tTableWriter(const tTables& tables) : tables(tables) {}

  // Checks the tables and writes them to the three files, each whole, all
  // three or none; answers the problems found, empty when the files are
  // written. Reports the items written to work and stops when it asks.
  // Raises a tWriteError when a file cannot be written.
  std::vector<tProblem> write(const std::string& chars_path, const std::string& items_path,
                              const std::string& specs_path, tWork& work);

 private:
  struct tCharacter {
    std::string feature;
    int type = 0;
    std::string unit;
    std::vector<std::string> states;
  };

  void check_characters();
  void check_states();
  void check_rules();
  void write_characters(tDeltaLines& lines);
  void write_items(tDeltaLines& lines, tWork& work);
  void write_specs(tDeltaLines& lines);
  // Reads the written files back and adds what a data check finds wrong in their cells.
  void check_written(const std::string& chars_file, const std::string& items_file,
                     const std::string& specs_file, tWork& work);
  void add(tTable table, int row, int column, std::string_view text, std::string problem);

  const tTables& tables;
  std::vector<tCharacter> characters;
  std::vector<tProblem> problems;
};

#endif
