/*
 * Reads a directive file and gives R its directives as parallel columns, with the arguments in a
 * list whose elements take their shape from the directive's type. pellux_directives walks the
 * directives in reading order and calls arguments_of for each, which builds vectors, lists or data
 * frames itself and leaves the types made of '#' entries to entries_of. Both write number ranges
 * out in full through expanded and gather images in tImageColumns. A zero item number or second
 * value from the core becomes NA on the way.
 */
#include "binding/directives.h"

#include <Rcpp.h>

#include <cmath>
#include <string>
#include <vector>

#include "binding/Pellux.h"
#include "binding/arguments.h"
#include "binding/binding_messages.h"
#include "binding/file_text_string.h"
#include "directives/tDirectiveFile.h"

namespace {

using tType = tArgumentType;
using tEntry = tDirectiveArguments::tEntry;

// A data frame of named columns of equal length, built as R keeps one.
SEXP data_frame(const std::vector<const char*>& names, Rcpp::List columns, R_xlen_t rows) {
  // R's compact row names are NA followed by the negated row count, so 3 rows are stored as NA,
  // -3. The count is not compared with the columns here: the caller must pass their common length,
  // and the names in the order of the columns.
  columns.names() = Rcpp::CharacterVector(names.begin(), names.end());
  columns.attr("class") = "data.frame";
  columns.attr("row.names") = Rcpp::IntegerVector::create(NA_INTEGER, -static_cast<int>(rows));
  return columns;
}

SEXP texts_of(const std::vector<std::string>& texts) {
  // Each new string goes straight into the vector, which is protected, before the next one is
  // allocated and the garbage collector can run.
  Rcpp::CharacterVector out(texts.size());
  for (size_t k = 0; k < texts.size(); ++k) SET_STRING_ELT(out, k, file_text_string(texts[k]));
  return out;
}

// The numbers of ranges, one after the other; an error for more than R
// should be asked to hold (ranges are unchecked without a data set).
std::vector<int> expanded(const std::vector<tNumberRange>& ranges, const tDirective& directive) {
  // The numbers are counted in double before memory is reserved, so a range such as 1 to
  // 2147483647 is counted without integer overflow and then refused. The ranges 3 to 5 and 9 to 9
  // count 3 + 1 = 4 and give 3, 4, 5, 9.
  constexpr double most = 16777216;
  double count = 0;
  for (const tNumberRange& range : ranges)
    count += static_cast<double>(range.last) - range.first + 1;
  if (count > most) {
    Rcpp::stop(binding_msg::directive_too_many_numbers, directive.name, directive.file,
               directive.line);
  }
  std::vector<int> numbers;
  numbers.reserve(static_cast<size_t>(count));
  for (const tNumberRange& range : ranges) {
    // The counter is wider than int so that it can step past a last number of 2147483647 and end
    // the loop.
    for (long long n = range.first; n <= range.last; ++n) numbers.push_back(static_cast<int>(n));
  }
  return numbers;
}

// The core marks a missing number with NaN. R tells NaN from NA, and missing values are expected
// as NA.
double or_na(double value) {
  return std::isnan(value) ? NA_REAL : value;
}

// The overlays of an image: one row each, with its first box (where its
// text goes) and the number of hot spots after it.
SEXP overlays_of(const tImage& image) {
  const size_t rows = image.overlays.size();
  std::vector<std::string> kind, value, text;
  Rcpp::NumericVector x(rows), y(rows), w(rows), h(rows);
  Rcpp::IntegerVector hotspots(rows);
  for (size_t k = 0; k < rows; ++k) {
    const tImage::tOverlay& overlay = image.overlays[k];
    kind.push_back(overlay.kind);
    value.push_back(overlay.value);
    text.push_back(overlay.text);
    // An overlay without boxes still gets its row, with NA for the position and size. The test
    // also keeps boxes[0] from being read when there is none.
    const bool boxed = !overlay.boxes.empty();
    x[k] = boxed ? or_na(overlay.boxes[0].x) : NA_REAL;
    y[k] = boxed ? or_na(overlay.boxes[0].y) : NA_REAL;
    w[k] = boxed ? or_na(overlay.boxes[0].w) : NA_REAL;
    h[k] = boxed ? or_na(overlay.boxes[0].h) : NA_REAL;
    // The first box is the overlay's own and the others are hot spots: three boxes give 2. Without
    // boxes the count is 0, not -1.
    hotspots[k] = boxed ? static_cast<int>(overlay.boxes.size()) - 1 : 0;
  }
  return data_frame(
      {"kind", "value", "x", "y", "w", "h", "hotspots", "text"},
      Rcpp::List::create(texts_of(kind), texts_of(value), x, y, w, h, hotspots, texts_of(text)),
      static_cast<R_xlen_t>(rows));
}

// The images of a list, each row after the key columns of its entry.
struct tImageColumns {
  std::vector<int> key;
  std::vector<std::string> name;
  std::vector<std::string> file, subject, sound, comments;
  std::vector<SEXP> overlays;

  // Adds one value to every column, so that index k means the same image in all of them. A column
  // added to the struct must be filled here too, or frame would build columns of unequal length.
  void add(int key_number, const std::string& key_name, const tImage& image) {
    // Key 0 means that the entry has no known number. It becomes NA, and the name column, where
    // shown, still tells which entry it was.
    key.push_back(key_number == 0 ? NA_INTEGER : key_number);
    name.push_back(key_name);
    file.push_back(image.file);
    subject.push_back(image.subject);
    sound.push_back(image.sound);
    comments.push_back(image.comments);
    overlays.push_back(overlays_of(image));
  }
  // The data frame, with the key column first when key_title is given.
  SEXP frame(const char* key_title, bool with_name) const {
    // A list column: each cell holds the whole overlay data frame of its image, which may have no
    // rows.
    Rcpp::List overlay_column(overlays.size());
    for (size_t k = 0; k < overlays.size(); ++k) overlay_column[k] = overlays[k];
    std::vector<const char*> names;
    Rcpp::List columns;
    // A null title leaves the key column out, for images that belong to no character or item.
    if (key_title) {
      names.push_back(key_title);
      columns.push_back(Rcpp::IntegerVector(key.begin(), key.end()));
    }
    if (with_name) {
      names.push_back("name");
      columns.push_back(texts_of(name));
    }
    // These titles must stay in the order in which the five columns are added below, because names
    // and columns are matched by position alone.
    for (const char* title : {"file", "subject", "sound", "comments", "overlays"}) {
      names.push_back(title);
    }
    columns.push_back(texts_of(file));
    columns.push_back(texts_of(subject));
    columns.push_back(texts_of(sound));
    columns.push_back(texts_of(comments));
    columns.push_back(overlay_column);
    return data_frame(names, columns, static_cast<R_xlen_t>(file.size()));
  }
};

// The switch has no default, so a compiler that checks enum switches can report a role added
// later. The empty string after it covers a value outside the enumerators.
const char* role_name(tDirectiveArguments::tInputRole role) {
  switch (role) {
    case tDirectiveArguments::input_directives:
      return "directives";
    case tDirectiveArguments::input_characters:
      return "characters";
    case tDirectiveArguments::input_items:
      return "items";
    case tDirectiveArguments::input_specifications:
      return "specifications";
    case tDirectiveArguments::input_missing:
      return "missing";
  }
  return "";
}

// R's form of the '#' entries of a list directive.
SEXP entries_of(const tDirective& directive) {
  const std::vector<tEntry>& entries = directive.arguments.entries;
  switch (directive.type) {
    // An entry for several characters is repeated, one row per character: a text given for 2 to 4
    // makes three rows with the same text.
    case tType::character_texts: {
      std::vector<int> character;
      std::vector<std::string> text;
      for (const tEntry& entry : entries) {
        for (const int c : expanded(entry.numbers, directive)) {
          character.push_back(c);
          text.push_back(entry.text);
        }
      }
      return data_frame({"character", "text"},
                        Rcpp::List::create(Rcpp::IntegerVector(character.begin(), character.end()),
                                           texts_of(text)),
                        static_cast<R_xlen_t>(text.size()));
    }
    case tType::numbered_texts: {
      Rcpp::IntegerVector number(entries.size());
      std::vector<std::string> comment, text;
      for (size_t k = 0; k < entries.size(); ++k) {
        // The entry carries a single number, kept as the start of its first range. at() throws if
        // the entry has no range, where plain indexing would read past the end.
        number[k] = entries[k].numbers.at(0).first;
        comment.push_back(entries[k].comment);
        text.push_back(entries[k].text);
      }
      return data_frame({"number", "comment", "text"},
                        Rcpp::List::create(number, texts_of(comment), texts_of(text)),
                        static_cast<R_xlen_t>(entries.size()));
    }
    case tType::item_texts: {
      Rcpp::IntegerVector item(entries.size());
      std::vector<std::string> name, text;
      for (size_t k = 0; k < entries.size(); ++k) {
        // An item that was not matched to a number has 0 here and becomes NA; its name stays in
        // the next column.
        item[k] = entries[k].item == 0 ? NA_INTEGER : entries[k].item;
        name.push_back(entries[k].name);
        text.push_back(entries[k].text);
      }
      return data_frame({"item", "name", "text"},
                        Rcpp::List::create(item, texts_of(name), texts_of(text)),
                        static_cast<R_xlen_t>(entries.size()));
    }
    // One row per item and character: item 3 with characters 1 to 2 and 5 makes three rows. An
    // entry without characters makes no row, so its item does not appear.
    case tType::item_characters: {
      std::vector<int> item, character;
      std::vector<std::string> name;
      for (const tEntry& entry : entries) {
        for (const int c : expanded(entry.characters, directive)) {
          item.push_back(entry.item == 0 ? NA_INTEGER : entry.item);
          name.push_back(entry.name);
          character.push_back(c);
        }
      }
      return data_frame(
          {"item", "name", "character"},
          Rcpp::List::create(Rcpp::IntegerVector(item.begin(), item.end()), texts_of(name),
                             Rcpp::IntegerVector(character.begin(), character.end())),
          static_cast<R_xlen_t>(item.size()));
    }
    // Takes the types without a case above, as image lists. Item images are keyed by item and also
    // show the name; the others are keyed by the first number of the entry, which must therefore
    // have one.
    default: {
      const bool of_items = directive.type == tType::item_images;
      tImageColumns columns;
      for (const tEntry& entry : entries) {
        const int key = of_items ? entry.item : entry.numbers.at(0).first;
        // One row per image, with the entry's key and name repeated; an entry without images
        // leaves no row.
        for (const tImage& image : entry.images) columns.add(key, entry.name, image);
      }
      return columns.frame(of_items ? "item" : "character", of_items);
    }
  }
}

// R's form of a directive's arguments, read with a data set of chars_nb
// characters; NULL where none were read.
SEXP arguments_of(const tDirective& directive, int chars_nb) {
  // NULL tells R that the arguments were not read, as distinct from arguments that were read and
  // are empty.
  if (!directive.arguments_read) return R_NilValue;
  const tDirectiveArguments& read = directive.arguments;
  switch (directive.type) {
    case tType::none:
    case tType::data:
    case tType::unknown:
      return R_NilValue;
    case tType::text:
    case tType::lines:
      // The new string is shielded because making the vector around it allocates, and an
      // allocation may run the garbage collector.
      return Rcpp::CharacterVector(Rcpp::Shield<SEXP>(file_text_string(read.text)));
    case tType::file:
      // File directives share one type, so the name decides. The two that read further files also
      // report the path that was used and the role in which the file was read; the others give the
      // file name alone.
      if (directive.name != "INPUT FILE" && directive.name != "INPUT DELTA FILE") {
        return Rcpp::CharacterVector(Rcpp::Shield<SEXP>(file_text_string(read.text)));
      }
      return Rcpp::List::create(Rcpp::Named("file") = texts_of({read.text}),
                                Rcpp::Named("path") = texts_of({read.input_path}),
                                Rcpp::Named("read_as") = role_name(read.input_role));
    case tType::number:
      return Rcpp::NumericVector::create(read.number);
    case tType::character:
    case tType::characters:
    case tType::items:
    case tType::numbers: {
      // A single character is kept as a range like the lists are, so these four types all reach R
      // as an integer vector.
      const std::vector<int> numbers = expanded(read.ranges, directive);
      return Rcpp::IntegerVector(numbers.begin(), numbers.end());
    }
    case tType::character_values:
    case tType::item_values:
    case tType::character_types:
    case tType::implicit_values:
    case tType::preset_characters: {
      // These five types share one record of numbers, value, second value and code. The rows are
      // built the same way for all of them, and the inner switch then picks the columns that have
      // a meaning for the type.
      std::vector<int> number, second;
      std::vector<double> value;
      std::vector<std::string> code;
      for (const tDirectiveArguments::tValue& entry : read.values) {
        // The braces wrap the entry's one range in a vector, as expanded takes several. A value of
        // 2 given for 4 to 6 makes three rows, each with value 2.
        for (const int n : expanded({entry.numbers}, directive)) {
          number.push_back(n);
          value.push_back(entry.value);
          // A second value of 0 means that none was given.
          second.push_back(entry.second == 0 ? NA_INTEGER : entry.second);
          code.push_back(entry.code);
        }
      }
      const R_xlen_t rows = static_cast<R_xlen_t>(number.size());
      const Rcpp::IntegerVector numbers(number.begin(), number.end());
      const char* key = directive.type == tType::item_values ? "item" : "character";
      switch (directive.type) {
        case tType::character_types:
          return data_frame({key, "type"}, Rcpp::List::create(numbers, texts_of(code)), rows);
        case tType::implicit_values:
          // The core keeps the values of all five types as double; for this type and the next they
          // are converted to integers for R.
          return data_frame(
              {key, "value", "value_2"},
              Rcpp::List::create(numbers, Rcpp::IntegerVector(value.begin(), value.end()),
                                 Rcpp::IntegerVector(second.begin(), second.end())),
              rows);
        case tType::preset_characters:
          return data_frame(
              {key, "column", "group"},
              Rcpp::List::create(numbers, Rcpp::IntegerVector(value.begin(), value.end()),
                                 Rcpp::IntegerVector(second.begin(), second.end())),
              rows);
        // Character values and item values end here. They differ in the title of the key column,
        // chosen above.
        default:
          return data_frame(
              {key, "value"},
              Rcpp::List::create(numbers, Rcpp::NumericVector(value.begin(), value.end())), rows);
      }
    }
    case tType::dependencies: {
      std::vector<int> character, state, dependent;
      for (const tDirectiveArguments::tDependency& rule : read.dependencies) {
        // Expanded once per rule, outside the loop over the states, as each state controls the
        // same dependents. Character 5 with states 1 and 2 and dependents 7 to 8 makes four rows:
        // 5 1 7, 5 1 8, 5 2 7 and 5 2 8.
        const std::vector<int> dependents = expanded(rule.dependents, directive);
        for (const int s : rule.states) {
          for (const int d : dependents) {
            character.push_back(rule.character);
            state.push_back(s);
            dependent.push_back(d);
          }
        }
      }
      return data_frame({"character", "state", "dependent"},
                        Rcpp::List::create(Rcpp::IntegerVector(character.begin(), character.end()),
                                           Rcpp::IntegerVector(state.begin(), state.end()),
                                           Rcpp::IntegerVector(dependent.begin(), dependent.end())),
                        static_cast<R_xlen_t>(character.size()));
    }
    case tType::character_sets: {
      // A list and not a data frame, since the sets differ in length. A set is known by its
      // position, so an empty one keeps its place as an empty vector.
      Rcpp::List sets(read.sets.size());
      for (size_t k = 0; k < read.sets.size(); ++k) {
        const std::vector<int> numbers = expanded(read.sets[k], directive);
        sets[k] = Rcpp::IntegerVector(numbers.begin(), numbers.end());
      }
      return sets;
    }
    case tType::keyword_characters:
    // The name of the second element tells R whether the numbers are items or characters.
    case tType::keyword_items: {
      const std::vector<int> numbers = expanded(read.ranges, directive);
      return Rcpp::List::create(
          Rcpp::Named("keyword") = texts_of({read.text}),
          Rcpp::Named(directive.type == tType::keyword_items ? "items" : "characters") =
              Rcpp::IntegerVector(numbers.begin(), numbers.end()));
    }
    case tType::images: {
      tImageColumns columns;
      // The key 0 and the empty name just fill their columns; frame is told below to leave both
      // out.
      for (const tImage& image : read.images) columns.add(0, "", image);
      return columns.frame(nullptr, false);
    }
    case tType::key_states: {
      std::vector<int> character, key_state;
      std::vector<double> low, high;
      Rcpp::List states_column;
      // The key states are asked for character by character, so the number of characters must come
      // from the data set. Without one it is 0 and the data frame has no rows.
      for (int c = 1; c <= chars_nb; ++c) {
        const std::vector<tKeyStates::tKeyState>& keys = read.key_states.of(c);
        for (size_t k = 0; k < keys.size(); ++k) {
          character.push_back(c);
          // Key states are numbered from 1 anew for each character.
          key_state.push_back(static_cast<int>(k) + 1);
          // A key state without a list of states is a numeric range and shows its bounds. One with
          // states shows NA for both bounds and lists the states in the last column, where a
          // numeric one has an empty vector, so that every row has a cell.
          const bool numeric = keys[k].states.empty();
          low.push_back(numeric ? keys[k].low : NA_REAL);
          high.push_back(numeric ? keys[k].high : NA_REAL);
          states_column.push_back(
              Rcpp::IntegerVector(keys[k].states.begin(), keys[k].states.end()));
        }
      }
      return data_frame(
          {"character", "key_state", "low", "high", "states"},
          Rcpp::List::create(Rcpp::IntegerVector(character.begin(), character.end()),
                             Rcpp::IntegerVector(key_state.begin(), key_state.end()),
                             Rcpp::NumericVector(low.begin(), low.end()),
                             Rcpp::NumericVector(high.begin(), high.end()), states_column),
          static_cast<R_xlen_t>(character.size()));
    }
    // The remaining types keep their arguments as '#' entries. A new type without a case here ends
    // up there too, and would be treated as an image list unless entries_of gets a case for it.
    default:
      return entries_of(directive);
  }
}

}  // namespace

// The parser may be NULL: the file is then read without a data set, and numbers are not checked
// against one. Exceptions from reading or converting are turned into R errors by the Rcpp macros,
// so none crosses the C boundary.
extern "C" SEXP pellux_directives(SEXP parser, SEXP path) {
  BEGIN_RCPP
  const tDelta* data_set = Rf_isNull(parser) ? nullptr : &parser_of(parser).data_set();
  const std::string name = Rcpp::as<std::string>(path);
  const tDirectiveFile read(name, data_set);
  const std::vector<tDirective>& directives = read.get_directives();
  const R_xlen_t rows = static_cast<R_xlen_t>(directives.size());
  Rcpp::CharacterVector file(rows), directive_name(rows), type(rows), text(rows);
  Rcpp::IntegerVector line(rows);
  Rcpp::List arguments(rows);
  // Every column is filled at the same index, so a row describes one directive across all of them,
  // in the order in which the directives were read.
  for (R_xlen_t row = 0; row < rows; ++row) {
    const tDirective& directive = directives[row];
    SET_STRING_ELT(file, row, file_text_string(directive.file));
    line[row] = directive.line;
    SET_STRING_ELT(directive_name, row, file_text_string(directive.name));
    SET_STRING_ELT(type, row, Rf_mkChar(tDirectiveTable::type_name(directive.type)));
    SET_STRING_ELT(text, row, file_text_string(directive.text));
    arguments[row] = arguments_of(directive, data_set ? data_set->chars->get_chars_nb() : 0);
  }
  // A list and not a data frame, because the notes belong to the whole reading and their number is
  // unrelated to the number of directives.
  return Rcpp::List::create(Rcpp::Named("file") = file, Rcpp::Named("line") = line,
                            Rcpp::Named("name") = directive_name, Rcpp::Named("type") = type,
                            Rcpp::Named("text") = text, Rcpp::Named("arguments") = arguments,
                            Rcpp::Named("notes") = texts_of(read.get_notes()));
  END_RCPP
}
