#ifndef PELLUX_DELTA_TDELTASPECS_H
#define PELLUX_DELTA_TDELTASPECS_H

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "delta/tDeltaCharList.h"
#include "delta/tKeyStates.h"
#include "file/tDeltaFile.h"

// A DELTA specifications file: its directives, the character types it gives
// (written into the character list), implicit values, dependency rules, key
// states, and the counts it declares of the data set. It is the one reader
// of these directives: every use of them asks it.
class tDeltaSpecs {
 public:
  // A count that a directive declares, in file order: NUMBER OF
  // CHARACTERS, MAXIMUM NUMBER OF STATES and MAXIMUM NUMBER OF ITEMS give a
  // number; each entry "from[-to],n" of NUMBERS OF STATES gives the states of
  // a range of characters.
  struct tDeclaredCount {
    enum tKind {
      number_of_characters,
      maximum_number_of_states,
      maximum_number_of_items,
      numbers_of_states
    };
    tKind kind;
    int value = -1;  // the number, or the states of the entry; -1 when none is read
    int from = 0;    // the characters of an entry of NUMBERS OF STATES
    int to = 0;
    std::string entry;  // an entry of NUMBERS OF STATES as written, when it does not read
  };
  // A KEY STATES entry that does not read: as written, and why.
  struct tKeyStatesError {
    std::string entry;
    std::string message;  // the key states' own message, "Key states of character 3: ..."
  };

  struct tImplVal {
    int primary_value = 0;    // after the comma; 0 when the character has none
    int secondary_value = 0;  // after the colon; 0 when there is none
  };
  struct tCharDep {
    int char_number = 0;           // the controlling character
    std::uint32_t state_mask = 0;  // state s (1 to 32) is bit 1 << (s - 1)
    int dep_count = 0;             // dependent numbers as written, repeats counted
    // The dependent characters, kept as ascending, disjoint ranges of
    // numbers rather than one mark per character of the list: a rule costs
    // what its text costs, whatever the number of characters.
    struct tRange {
      int first;
      int last;
      int dependents_before;  // dependent characters in the ranges before this one
    };
    std::vector<tRange> dep_ranges;
    int list_chars_nb = 0;  // characters of the list when the rule was read

    // Whether the rule is for character char_number in the given state; false
    // for a state outside 1 to 32.
    bool applies_to(int char_number, int state) const;
    // Whether character c depends; false outside 1 to list_chars_nb.
    bool is_dependent(int c) const;
    // The dep_index-th dependent character in increasing order among the
    // first limit characters; 0 when there is none.
    int get_dependent(int dep_index, int limit) const;
  };

  // A CHARACTER TYPES entry that a character's type could not take: the
  // character keeps its type (from the characters file, or an earlier
  // entry) and the parse goes on.
  struct tTypeConflict {
    int char_number = 0;
    int kept_type = 0;     // the type code the character keeps
    int written_type = 0;  // the type code of the entry
  };

  // An object without file or character list; parsing it answers 0.
  tDeltaSpecs();
  // An object on the named file and the character list (not owned), parsed
  // at once when parse_now is nonzero.
  tDeltaSpecs(const char* name, tDeltaCharList* char_list, int parse_now);
  ~tDeltaSpecs();
  tDeltaSpecs(const tDeltaSpecs&) = delete;
  tDeltaSpecs& operator=(const tDeltaSpecs&) = delete;

  // A new file, unparsed until the next parse, which happens at once when
  // parse_now is nonzero. The old values and rules stay until then.
  void set_filename(const char* name, int parse_now);
  // The file name; empty when there is no file.
  std::string get_filename() const;
  // 1 once the file was read to its end, else 0.
  int is_parsed() const { return parsed; }

  // Reads the directives and interprets them: 1 on success, 0 without a
  // file. Raises the parse errors.
  int parse_specs();
  // Interprets the stored directives; 1.
  int parse_specs_detail();
  // Each takes one whole directive text, its name included.
  void parse_char_types(const std::string& text);
  void parse_implicit_values(const std::string& text);
  void parse_char_dependencies(const std::string& text);
  // Read entry by entry: an entry that does not read is kept as an error,
  // never raised.
  void parse_key_states(const std::string& text);
  // Reads the key states of every KEY STATES directive again, by the
  // character types the list has now (after a change of a type).
  void read_key_states();
  void parse_declared_count(const std::string& text);

  // Implicit value which (1 primary, 2 secondary) of a character; 0 when not
  // parsed, when the character is out of range or which is neither 1 nor 2.
  int get_implicit_value(int char_number, int which) const;
  // dep_count of the rule for (character, state); 0 when there is none.
  int get_depchar_nb(int char_number, int state) const;
  // The dep_index-th dependent character, in increasing order, of the rule
  // for (character, state); 0 when there is none.
  int get_depchar(int char_number, int state, int dep_index) const;
  // 1 when dep_char_num depends in the rule for (character, state), else 0.
  int is_dependent(int dep_char_num, int char_number, int state) const;
  // get_depchar for every dep_index from 1 to get_depchar_nb, the zeros left
  // out: the dependent characters in increasing order; empty without a rule.
  std::vector<int> get_all_depchar(int char_number, int state) const;

  // The CHARACTER TYPES entries the last parse could not apply, in file order; empty when none.
  const std::vector<tTypeConflict>& get_type_conflicts() const { return type_conflicts; }
  // The sentence that says what a conflict is and what was done.
  static std::string describe(const tTypeConflict& conflict);

  // The directive texts (after their '*', continuation lines joined).
  const std::vector<std::string>& get_directives() const { return directives; }
  // The dependency rules in file order.
  const std::vector<tCharDep>& get_char_deps() const { return char_deps; }
  // The key states of the KEY STATES directives' entries that read; none
  // when there are none or the file is not parsed.
  const tKeyStates& get_key_states() const { return key_states; }
  // The KEY STATES entries that do not read, in file order; empty when all read.
  const std::vector<tKeyStatesError>& get_key_states_errors() const { return key_states_errors; }
  // The key states, after raising "Error parsing %s : %s" (the file, the
  // key states' message) for the first entry that does not read.
  const tKeyStates& require_key_states() const;
  // The counts that the directives declare, in file order; empty when none does.
  const std::vector<tDeclaredCount>& get_declared_counts() const { return declared_counts; }
  // Whether a NUMBERS OF STATES directive is there (then it lists every
  // multistate character that has other than two states).
  bool declares_numbers_of_states() const { return numbers_of_states_declared; }
  // The list's dump routine, which the parser's text dumps call: it writes nothing.
  void retrieve_all() const {}

 private:
  int chars_nb() const;
  // The first rule for (character, state) when both are in range, else nullptr.
  const tCharDep* find_rule(int char_number, int state) const;
  // Every rule for (character, state), in file order.
  std::vector<const tCharDep*> find_rules(int char_number, int state) const;
  // get_depchar answered from the rules for one (character, state).
  int depchar_among(const std::vector<const tCharDep*>& rules, int dep_index) const;
  [[noreturn]] void raise_parsing_error() const;
  void check_character(int char_number) const;
  // The "from[-to]," that begins a type or value entry, the position moved
  // past the ','; raises "Error parsing %s" when no ',' follows.
  std::pair<int, int> read_entry_range(const char*& p, const char* end) const;

  std::unique_ptr<tDeltaFile> file;
  std::vector<std::string> directives;
  int parsed = 0;
  std::vector<tImplVal> impl_values;
  std::vector<tCharDep> char_deps;
  tKeyStates key_states;
  std::vector<tKeyStatesError> key_states_errors;
  std::vector<tDeclaredCount> declared_counts;
  bool numbers_of_states_declared = false;
  std::vector<tTypeConflict> type_conflicts;
  tDeltaCharList* char_list = nullptr;
};

#endif
