#ifndef PELLUX_MODEL_TDATACHECK_H
#define PELLUX_MODEL_TDATACHECK_H

#include <string>
#include <string_view>
#include <vector>

#include "delta/tDeltaCharList.h"
#include "delta/tDeltaItemList.h"
#include "delta/tDeltaSpecs.h"
#include "model/tCodedMatrix.h"
#include "work/tWork.h"

// The problems of a data set that a taxonomist fixes before publishing:
// what the files say that the coded matrix cannot hold, or holds otherwise
// than other readers would. The coded matrix's cell flags point at the cells
// to look at; each finding names its item, character and attribute as
// written and says in one sentence what is wrong and what was expected.
//
// Severities: an error is data that is lost or misread (a value naming no
// state, an attribute for no character, a second attribute for a character,
// an item read into another, key states that do not read); a warning is
// data that reads but contradicts itself or is read otherwise elsewhere (a
// value for an inapplicable character, counts the specifications declare, a
// character type the characters file contradicts, a duplicated name, a tab,
// a variant item without its main item); a note is harmless to read but
// worth a look (a
// declared maximum above what the files need, two items that no character
// separates by the match rules of identification's defaults).
class tDataCheck {
 public:
  enum tSeverity { severity_error, severity_warning, severity_note };
  enum tProblem {
    problem_character_outside,          // an attribute for a character that does not exist
    problem_state_outside,              // a value naming no state of its multistate character
    problem_state_fractional,           // a value of a multistate character that is no whole number
    problem_not_a_number,               // a value of a numeric character that is no number
    problem_coded_again,                // a later attribute for a character the item coded already
    problem_coded_though_inapplicable,  // a value where a dependency rule makes the character
                                        // inapplicable
    problem_implicit_value,             // an implicit value that is no state of its character
    problem_rule,             // a dependency rule naming a character or state that does not exist
    problem_declared_count,   // a count of the specifications that the files disagree with
    problem_duplicated_name,  // an item name that an earlier item has
    problem_tab,              // a tab inside an attribute
    problem_name_runs_on,     // an item name holding " #": its '/' is missing
    problem_inseparable,      // two items that no character separates
    problem_type_conflict,    // a CHARACTER TYPES entry the character's type cannot take
    problem_variant_alone,    // a variant item ("#+") with no main item before it
    problem_key_states,       // a KEY STATES entry that does not read
  };
  static constexpr int problems_nb = problem_key_states + 1;
  // The pairs of items that no character separates noted at most, beyond
  // which a note about the whole data set says there are more.
  static constexpr int max_inseparable = 1000;

  struct tFinding {
    tSeverity severity;
    tProblem problem;
    int item;          // 0 for a finding about the whole data set
    int char_num;      // the character number as written; 0 when about no character
    int attribute;     // the attribute's number in its item; 0 when about no attribute
    std::string text;  // the attribute as written (number, comment, comma, values); empty when none
    std::string sentence;  // what is wrong and what was expected
  };

  // Checks the lists (specs may be null; unparsed specifications count as
  // none) against the coded matrix built from them; with inseparable, the
  // work on whose threads to find them, also the pairs of items that no
  // character separates.
  tDataCheck(const tDeltaCharList& chars, const tDeltaItemList& items, const tDeltaSpecs* specs,
             const tCodedMatrix& matrix, tWork* inseparable = nullptr);

  // The findings: those about the whole data set first, then by item and
  // character, each item's in written order; empty for a clean data set.
  const std::vector<tFinding>& get_findings() const { return findings; }

  // "error", "warning" or "note".
  static const char* severity_name(tSeverity severity);
  // A short name of the problem, such as "character coded twice"; empty out of range.
  static const char* problem_name(tProblem problem);

 private:
  // The checks of the specifications: declared counts, character types,
  // implicit values, rules.
  void check_declared_counts();
  void check_type_conflicts();
  // One entry of NUMBERS OF STATES; marks the characters it lists.
  void check_numbers_of_states(const tDeltaSpecs::tDeclaredCount& entry,
                               std::vector<bool>& listed_chars);
  // The KEY STATES entries that do not read.
  void check_key_states();
  void check_implicit_values();
  void check_rules();
  // The checks of the items: names, the attributes' numbers and tabs, and the
  // cells that the coded matrix flagged.
  void check_names();
  void check_attributes();
  void check_flagged_cells();
  // The pairs of items that no character separates (tInseparable), on the threads of work.
  void check_inseparable(tWork& work);
  void check_cell(int item, int char_num, int flags);
  // The findings about the values of one attribute of a multistate or numeric character.
  void check_values(int item, int attribute_num, const tAttrDescr& attribute);
  // Says which rule makes the item's character inapplicable.
  std::string explain_inapplicable(int item, int char_num) const;

  void add(tSeverity severity, tProblem problem, int item, int char_num, std::string sentence);
  void add(tSeverity severity, tProblem problem, int item, int attribute_num,
           const tAttrDescr& attribute, std::string sentence);

  const tDeltaCharList& chars;
  const tDeltaItemList& items;
  const tDeltaSpecs* specs;
  const tCodedMatrix& matrix;
  std::vector<tFinding> findings;
};

#endif
