/*
 * Cuts a directive file into directives at their '*' and turns each into a record with arguments
 * read by type. The constructor starts read_file, which gathers the lines of one directive at a
 * time and hands them to finish; finish stores the record and, for an input directive, calls
 * follow_input, which may call read_file again. That recursion runs before the naming file goes
 * on, so the directives come out in reading order. The levels share the growing lists of
 * directives and notes, the stack of files under way and the count of files read.
 */
#include "directives/tDirectiveFile.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

#include "delta/line_parsing.h"
#include "delta/tDeltaError.h"
#include "directives/directive_text.h"

namespace {

namespace fs = std::filesystem;
using tRole = tDirectiveArguments::tInputRole;

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Where directives begin in a line: a '*' that is the line's first
// character but blanks, and a '*' after a blank that a name of the table follows.
std::vector<size_t> directive_starts(std::string_view line) {
  // For "*HEADING Birds *SHOW x" the result is {0, 15}: the second '*' counts because a blank
  // precedes it and SHOW is in the table. In "5 *3" there is no start, so the line stays argument
  // text.
  std::vector<size_t> starts;
  size_t first = 0;
  while (first < line.size() && is_blank(line[first])) ++first;
  if (first < line.size() && line[first] == '*') starts.push_back(first);
  for (size_t k = first + 1; k < line.size(); ++k) {
    if (line[k] != '*' || !is_blank(line[k - 1])) continue;
    size_t name = k + 1;
    while (name < line.size() && is_blank(line[name])) ++name;
    // The test for a capital only spares a table search: match finds no word before any other
    // character either.
    if (name < line.size() && line[name] >= 'A' && line[name] <= 'Z' &&
        tDirectiveTable::match(line.substr(k + 1)).entry != nullptr) {
      starts.push_back(k);
    }
  }
  return starts;
}

// Compares the files behind the paths, so two spellings of one path agree. A path that cannot be
// examined gives false instead of an exception.
bool same_file(const std::string& a, const std::string& b) {
  std::error_code failure;
  return fs::equivalent(a, b, failure) && !failure;
}

bool file_exists(const fs::path& path) {
  std::error_code failure;
  return fs::exists(path, failure);
}

bool equal_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    // The casts matter: a negative char, such as an accented letter may be, is outside what
    // tolower accepts.
    if (std::tolower(static_cast<unsigned char>(a[k])) !=
        std::tolower(static_cast<unsigned char>(b[k]))) {
      return false;
    }
  }
  return true;
}

// Looks at the full name taken from the table, so an abbreviated "*INP FIL" counts as well.
bool is_input(const tDirective& directive) {
  return directive.name == "INPUT FILE" || directive.name == "INPUT DELTA FILE";
}

}  // namespace

tDirectiveFile::tDirectiveFile(const std::string& path, const tDelta* data_set)
    : data_set(data_set) {
  // The context must be filled before read_file runs, since finish passes it on with each
  // directive that has arguments to read.
  if (data_set) {
    context.chars = data_set->chars.get();
    context.items = data_set->items.get();
  }
  read_file(path);
}

// Compares whole names, not abbreviations. The pointers lead into the directives list and last
// only as long as that list does.
std::vector<const tDirective*> tDirectiveFile::find_all(std::string_view name) const {
  std::vector<const tDirective*> found;
  for (const tDirective& directive : directives) {
    if (directive.name == name) found.push_back(&directive);
  }
  return found;
}

tRole tDirectiveFile::read_file(const std::string& path) {
  ++files_read;
  // Pushed before any line is read, so that a file naming itself is found in the stack; each
  // return below pops it again.
  reading.push_back(path);
  tDeltaFile file(path.c_str());
  open_for_parse(file);
  tParseCloser closer(file);
  char line[tDeltaFile::line_capacity];
  tPending pending;
  bool under_way = false;
  int line_nb = 0;
  for (;;) {
    if (!file.read_line(line, tDeltaFile::line_capacity)) {
      if (!file.eof()) raise_error(msg::error_reading, path.c_str());
      break;
    }
    ++line_nb;
    // This view looks into the line buffer, which the next read overwrites; pending therefore
    // keeps copies.
    const std::string_view text(line);
    const std::vector<size_t> starts = directive_starts(text);
    if (starts.empty()) {
      // Lines before the first directive belong to none.
      if (under_way) pending.more.emplace_back(text);
      continue;
    }
    // What stands before the line's first '*' still belongs to the directive under way.
    if (under_way && !trimmed(text.substr(0, starts.front())).empty()) {
      pending.more.emplace_back(text.substr(0, starts.front()));
    }
    for (size_t k = 0; k < starts.size(); ++k) {
      // Must come before pending is replaced. For an INPUT FILE this call reads the whole named
      // file before the current line goes on.
      if (under_way) finish(path, pending);
      const size_t end = k + 1 < starts.size() ? starts[k + 1] : text.size();
      pending = tPending();
      pending.line = line_nb;
      pending.first = std::string(text.substr(starts[k] + 1, end - starts[k] - 1));
      // Trimming comes before match, because match.length is an offset into first as it is stored
      // here.
      if (k + 1 < starts.size()) pending.first = std::string(trimmed(pending.first));
      pending.match = tDirectiveTable::match(pending.first);
      under_way = true;
      // The rest of a file that begins a data list is the list: its own reader's.
      if (pending.match.entry && pending.match.entry->type == tArgumentType::data) {
        const std::string name = pending.match.entry->name;
        finish(path, pending);
        reading.pop_back();
        // A data directive of any other name, KEY CHARACTER LIST included, is reported as
        // characters.
        return name == "ITEM DESCRIPTIONS" ? tDirectiveArguments::input_items
                                           : tDirectiveArguments::input_characters;
      }
    }
  }
  if (under_way) finish(path, pending);
  reading.pop_back();
  return tDirectiveArguments::input_directives;
}

void tDirectiveFile::finish(const std::string& path, tPending& pending) {
  tDirective directive;
  directive.file = path;
  directive.line = pending.line;
  const tDirectiveTable::tMatch& match = pending.match;
  directive.written_name = match.written;
  directive.name = match.entry ? match.entry->name : match.written;
  directive.type = match.entry ? match.entry->type : tArgumentType::unknown;

  // Empty lines at the end belong to no directive.
  while (!pending.more.empty() && trimmed(pending.more.back()).empty()) pending.more.pop_back();
  directive.source = "*" + pending.first;
  std::string later_lines;
  for (const std::string& more : pending.more) {
    directive.source += '\n';
    directive.source += more;
    // Drops the blank lines before the first filled one but keeps those in between, as
    // fixed-format arguments may need them.
    if (!later_lines.empty() || !trimmed(more).empty()) {
      if (!later_lines.empty()) later_lines += '\n';
      later_lines += more;
    }
  }
  // With "CHAR RELIAB 1,5" the match has length 11, which leaves "1,5" as the text.
  directive.text = std::string(trimmed(std::string_view(pending.first).substr(match.length)));
  for (const std::string& more : pending.more) {
    const std::string_view words = trimmed(more);
    if (words.empty()) continue;
    if (!directive.text.empty()) directive.text += '\n';
    directive.text += words;
  }

  const tArgumentType type = directive.type;
  if (type != tArgumentType::data) {
    // Fixed-format lines keep their blanks, and start on the next line.
    const std::string& arguments_text = type == tArgumentType::lines ? later_lines : directive.text;
    try {
      directive.arguments = tDirectiveArguments::read(type, arguments_text, context);
    } catch (const tDeltaError& error) {
      // The error from read says only what is malformed; the file, line and directive are added
      // here.
      raise_error(msg::directive_error, path.c_str(), directive.line, directive.name.c_str(),
                  error.what());
    }
  }
  directive.arguments_read = type != tArgumentType::unknown && type != tArgumentType::data &&
                             (type != tArgumentType::key_states || context.chars != nullptr);
  if (type == tArgumentType::key_states && !context.chars) {
    notes.push_back(formatted(msg::note_key_states_unread, path.c_str(), directive.line));
  }
  for (const tDirectiveArguments::tEntry& entry : directive.arguments.entries) {
    // Without items no name can be looked up, so an unresolved one is worth a note only when the
    // context has them.
    if (entry.name.empty() || entry.item != 0 || !context.items) continue;
    notes.push_back(formatted(msg::note_item_not_found, path.c_str(), directive.line,
                              directive.name.c_str(), entry.name.c_str()));
  }
  // Asked before the move below empties the record. The index is passed on, not a reference,
  // because nested reading makes the list grow.
  const bool input = is_input(directive);
  directives.push_back(std::move(directive));
  if (input) follow_input(directives.size() - 1);
}

void tDirectiveFile::follow_input(size_t index) {
  // Copies, since read_file may append to directives and move its records. For the same reason the
  // role reference is not used after that call, and the record is indexed anew.
  const std::string naming = directives[index].file;
  const int line = directives[index].line;
  const std::string name = directives[index].name;
  const std::string written = directives[index].arguments.text;
  const std::string found = find_input(naming, written);
  directives[index].arguments.input_path = found;
  tRole& role = directives[index].arguments.input_role;
  if (data_set) {
    const std::pair<const std::string, tRole> data_files[] = {
        {data_set->chars->get_filename(), tDirectiveArguments::input_characters},
        {data_set->items->get_filename(), tDirectiveArguments::input_items},
        {data_set->specs ? data_set->specs->get_filename() : std::string(),
         tDirectiveArguments::input_specifications}};
    for (const auto& [data_file, data_role] : data_files) {
      // An absent specifications file has an empty name and is passed over.
      if (data_file.empty() || !same_file(found, data_file)) continue;
      role = data_role;
      return;
    }
  }
  // A missing file leaves a note and reading goes on, unlike the errors below.
  if (!file_exists(found)) {
    role = tDirectiveArguments::input_missing;
    notes.push_back(formatted(msg::note_input_missing, naming.c_str(), line, name.c_str(),
                              written.c_str(), found.c_str()));
    return;
  }
  // A device or a pipe could be read without end.
  std::error_code failure;
  if (!fs::is_regular_file(found, failure)) {
    raise_error(msg::input_file_not_regular, naming.c_str(), line, name.c_str(), found.c_str());
  }
  // Only files still under way are compared, so naming a file twice in a row is allowed, while
  // naming it from within itself is not.
  for (const std::string& under_way : reading) {
    if (same_file(under_way, found)) {
      raise_error(msg::input_file_loop, naming.c_str(), line, name.c_str(), found.c_str());
    }
  }
  // The given file counts too: up to 32 files can be under way at once.
  if (static_cast<int>(reading.size()) >= max_nesting) {
    raise_error(msg::input_file_depth, naming.c_str(), line, name.c_str(), max_nesting);
  }
  // The depth limit does not bound the total: if each file names the next one twice, the reads
  // double at every level.
  if (files_read >= max_files) {
    raise_error(msg::input_file_count, naming.c_str(), line, name.c_str(), max_files);
  }
  const tRole read_as = read_file(found);
  directives[index].arguments.input_role = read_as;
}

// Tries the name as written, then with '/' for '\', then a file name that differs only in case;
// the folders must agree in case. When nothing fits, the path as written comes back, so that the
// caller can report it.
std::string tDirectiveFile::find_input(const std::string& naming, const std::string& name) const {
  const fs::path folder = fs::path(naming).parent_path();
  auto beside = [&](const fs::path& path) { return path.is_absolute() ? path : folder / path; };
  const fs::path as_written = beside(fs::path(name));
  if (file_exists(as_written)) return as_written.string();
  // Data sets made on Windows may write folders with '\' and names in another case.
  std::string slashed = name;
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  const fs::path with_slashes = beside(fs::path(slashed));
  if (file_exists(with_slashes)) return with_slashes.string();
  fs::path parent = with_slashes.parent_path();
  // An empty path cannot be listed, so a bare file name is looked for in the current folder.
  if (parent.empty()) parent = ".";
  const std::string wanted = with_slashes.filename().string();
  std::error_code failure;
  fs::path alike;
  int alike_nb = 0;
  for (fs::directory_iterator entry(parent, failure), end; !failure && entry != end;
       entry.increment(failure)) {
    if (!equal_ignoring_case(entry->path().filename().string(), wanted)) continue;
    alike = entry->path();
    ++alike_nb;
  }
  // Two candidates such as "Chars" and "CHARS" leave the choice open, so neither is taken.
  return alike_nb == 1 ? alike.string() : as_written.string();
}
