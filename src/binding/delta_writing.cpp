/*
 * Moves data between R and DELTA or SDD files: it writes a parser's data set, a renumbered
 * directive file or plain R tables, and reads an SDD file into DELTA files. The entry points turn
 * their R arguments into C++ strings, choices or tables, throwing on a wrong shape, and then pass
 * them to a writer, the longer jobs inside a tRWork. Notes and problems go back to R as values,
 * while exceptions become R errors. Tables from R and tables read from SDD go through the same
 * tTableWriter, so their problems are reported in the same form.
 */
#include "binding/delta_writing.h"

#include <Rcpp.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "binding/Pellux.h"
#include "binding/arguments.h"
#include "binding/binding_messages.h"
#include "binding/tRWork.h"
#include "binding/text_decoding.h"
#include "directives/tDirectiveFile.h"
#include "exchange/tDeltaWriter.h"
#include "exchange/tDirectiveRenumbering.h"
#include "exchange/tSddReader.h"
#include "exchange/tSddWriter.h"
#include "exchange/tTableWriter.h"
#include "file/tAtomicFile.h"

namespace {

// The file names: three strings in the encoding of the session's file names.
std::vector<std::string> paths_of(SEXP paths) {
  // The type is tested first, because STRING_ELT may be used on a character vector only.
  if (TYPEOF(paths) != STRSXP || Rf_xlength(paths) != 3) {
    throw std::invalid_argument(binding_msg::paths_three);
  }
  std::vector<std::string> names;
  // Rf_translateChar may return memory that R reclaims after the call, so each name is copied into
  // a std::string of its own.
  for (R_xlen_t k = 0; k < 3; ++k) names.emplace_back(Rf_translateChar(STRING_ELT(paths, k)));
  return names;
}

// The element of the list named name, of the type wanted, length elements long.
SEXP column_of(SEXP list, const char* name, int type, R_xlen_t length) {
  SEXP const names = Rf_getAttrib(list, R_NamesSymbol);
  // A list without names has R_NilValue here, so the loop does not start and the column is
  // reported as lacking.
  for (R_xlen_t k = 0; TYPEOF(names) == STRSXP && k < Rf_xlength(list); ++k) {
    if (std::string_view(CHAR(STRING_ELT(names, k))) != name) continue;
    SEXP const column = VECTOR_ELT(list, k);
    // A negative length accepts any number of rows. Callers ask so for a table's first column and
    // then demand its length of the others, so that one index is valid in all of them. Types are
    // not converted: a double column where INTSXP is wanted is refused.
    if (TYPEOF(column) == type && (length < 0 || Rf_xlength(column) == length)) return column;
    // The first element of that name decides; one of the wrong type or length ends in the same
    // error as a missing one.
    break;
  }
  throw std::invalid_argument(std::string(binding_msg::tables_lack_column) + name);
}

// The UTF-8 text of a string; empty for NA. Valid until the call returns.
std::string_view utf8_text(SEXP strings, R_xlen_t k) {
  SEXP const string = STRING_ELT(strings, k);
  if (string == NA_STRING) return {};
  // The result is either the string's own bytes or a converted copy in R's transient memory, so
  // the view owns nothing.
  return Rf_translateCharUTF8(string);
}

const char* table_name(tTableWriter::tTable table) {
  switch (table) {
    case tTableWriter::table_characters:
      return "characters";
    case tTableWriter::table_states:
      return "states";
    case tTableWriter::table_matrix:
      return "matrix";
    // Takes the table of rules, and also any value without a case of its own.
    default:
      return "dependencies";
  }
}

// The problems of tables as R gets them: a list of table, row, column, text and problem.
Rcpp::List problems_list(const std::vector<tTableWriter::tProblem>& problems) {
  const auto count = static_cast<R_xlen_t>(problems.size());
  Rcpp::CharacterVector table(count), text(count), problem(count);
  Rcpp::IntegerVector row(count), column(count);
  for (R_xlen_t k = 0; k < count; ++k) {
    const tTableWriter::tProblem& found = problems[static_cast<size_t>(k)];
    table[k] = table_name(found.table);
    row[k] = found.row;
    column[k] = found.column;
    // Marking the text as UTF-8 keeps R from reading its bytes in the session's native encoding.
    text[k] = Rcpp::String(found.text, CE_UTF8);
    problem[k] = Rcpp::String(found.problem, CE_UTF8);
  }
  return Rcpp::List::create(Rcpp::Named("table") = table, Rcpp::Named("row") = row,
                            Rcpp::Named("column") = column, Rcpp::Named("text") = text,
                            Rcpp::Named("problem") = problem);
}

// A file name: one string in the encoding of the session's file names.
std::string path_of(SEXP path) {
  if (TYPEOF(path) != STRSXP || Rf_xlength(path) != 1 || STRING_ELT(path, 0) == NA_STRING) {
    throw std::invalid_argument(binding_msg::path_one);
  }
  return Rf_translateChar(STRING_ELT(path, 0));
}

}  // namespace

extern "C" SEXP pellux_write_delta(SEXP parser, SEXP paths, SEXP characters, SEXP items,
                                   SEXP implicit, SEXP from) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  const std::vector<std::string> names = paths_of(paths);
  tDeltaWriter::tChoice choice;
  choice.characters = checked_characters(pellux, characters);
  const int items_nb = pellux.data_set().items->get_items_nb();
  choice.items = checked_items(pellux, items);
  choice.implicit = tFlag(implicit);
  // The texts in UTF-8: each converted from the encoding the parser was read in.
  std::unique_ptr<tConversionContext> context;
  // The decoder is declared after the context, so it is destroyed before it. Its address is handed
  // out only once it sits in its final place inside the optional, and it has to outlive the
  // writer, which gets that address through choice.
  std::optional<tTextDecoder> decoder;
  if (!Rf_isNull(from)) {
    decoder.emplace(decoder_of(Rcpp::as<std::string>(from), context));
    if (context) context->decoder = &*decoder;
    choice.to_utf8 = &*decoder;
  }
  tRWork r_work(binding_msg::bar_writing_the_delta_files);
  const std::vector<std::string> notes = r_work.run([&](tWork& work) {
    // The choice is moved into the writer, so this function can be run once only.
    tDeltaWriter writer(pellux.data_set(), pellux.coded_matrix(work), std::move(choice));
    writer.write(names[0], names[1], names[2], work);
    return writer.get_notes();
  });
  Rcpp::CharacterVector result = Rcpp::wrap(notes);
  // Asked after the writing, since the bytes are decoded during it; without a from encoding there
  // is no decoder and the attribute is FALSE.
  result.attr("undefined_bytes") = decoder && decoder->met_undefined_bytes();
  return result;
  END_RCPP
}

extern "C" SEXP pellux_write_directive_file(SEXP parser, SEXP source, SEXP target, SEXP characters,
                                            SEXP items) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  const tDelta& data = pellux.data_set();
  // Each chosen number's place in the choice is its written number.
  const auto renumbering = [](const std::vector<int>& chosen, int count) {
    std::vector<int> numbers(static_cast<size_t>(count), 0);
    // With 5 and 2 chosen out of 6, the result is 0, 2, 0, 0, 1, 0: number 5 is written as 1,
    // number 2 as 2, and 0 marks those left out. Chosen numbers have to lie between 1 and count,
    // as they index the vector directly.
    for (size_t k = 0; k < chosen.size(); ++k) numbers[chosen[k] - 1] = static_cast<int>(k + 1);
    return numbers;
  };
  tDirectiveRenumbering renumbered(
      renumbering(checked_characters(pellux, characters), data.chars->get_chars_nb()),
      renumbering(checked_items(pellux, items), data.items->get_items_nb()));
  const bool written = renumbered.write(path_of(source), data, path_of(target));
  return Rcpp::List::create(Rcpp::Named("written") = written,
                            Rcpp::Named("notes") = Rcpp::wrap(renumbered.get_notes()));
  END_RCPP
}

extern "C" SEXP pellux_write_delta_tables(SEXP paths, SEXP characters, SEXP states, SEXP names,
                                          SEXP cells, SEXP rules) {
  BEGIN_RCPP
  const std::vector<std::string> files = paths_of(paths);
  tTableWriter::tTables tables;
  SEXP const features = column_of(characters, "feature", STRSXP, -1);
  const R_xlen_t chars_nb = Rf_xlength(features);
  SEXP const types = column_of(characters, "type", STRSXP, chars_nb);
  SEXP const units = column_of(characters, "unit", STRSXP, chars_nb);
  SEXP const implicit = column_of(characters, "implicit_value", INTSXP, chars_nb);
  SEXP const implicit_2 = column_of(characters, "implicit_value_2", INTSXP, chars_nb);
  for (R_xlen_t c = 0; c < chars_nb; ++c) {
    // The tables hold views of the R strings, which stay valid because R keeps the arguments of a
    // call alive until it returns. An NA implicit value is passed on as NA_INTEGER.
    tables.characters.push_back({utf8_text(features, c), utf8_text(types, c), utf8_text(units, c),
                                 INTEGER(implicit)[c], INTEGER(implicit_2)[c]});
  }
  SEXP const state_chars = column_of(states, "character", INTSXP, -1);
  const R_xlen_t states_nb = Rf_xlength(state_chars);
  SEXP const state_numbers = column_of(states, "state", INTSXP, states_nb);
  SEXP const state_texts = column_of(states, "text", STRSXP, states_nb);
  for (R_xlen_t k = 0; k < states_nb; ++k) {
    tables.states.push_back(
        {INTEGER(state_chars)[k], INTEGER(state_numbers)[k], utf8_text(state_texts, k)});
  }
  if (TYPEOF(names) != STRSXP || TYPEOF(cells) != STRSXP) {
    throw std::invalid_argument(binding_msg::names_and_cells);
  }
  for (R_xlen_t i = 0; i < Rf_xlength(names); ++i) tables.item_names.push_back(utf8_text(names, i));
  tables.cells.reserve(static_cast<size_t>(Rf_xlength(cells)));
  for (R_xlen_t k = 0; k < Rf_xlength(cells); ++k) tables.cells.push_back(utf8_text(cells, k));
  SEXP const rule_chars = column_of(rules, "character", INTSXP, -1);
  const R_xlen_t rules_nb = Rf_xlength(rule_chars);
  SEXP const rule_states = column_of(rules, "state", INTSXP, rules_nb);
  SEXP const dependents = column_of(rules, "dependent", INTSXP, rules_nb);
  for (R_xlen_t k = 0; k < rules_nb; ++k) {
    tables.rules.push_back(
        {INTEGER(rule_chars)[k], INTEGER(rule_states)[k], INTEGER(dependents)[k]});
  }

  tRWork r_work(binding_msg::bar_writing_the_delta_files);
  const std::vector<tTableWriter::tProblem> problems = r_work.run([&](tWork& work) {
    tTableWriter writer(tables);
    return writer.write(files[0], files[1], files[2], work);
  });
  return problems_list(problems);
  END_RCPP
}

extern "C" SEXP pellux_write_sdd(SEXP parser, SEXP path, SEXP from, SEXP title, SEXP created,
                                 SEXP version, SEXP image_files) {
  BEGIN_RCPP
  Pellux& pellux = parser_of(parser);
  const std::string file = tFileName(path);
  std::unique_ptr<tConversionContext> context;
  const tTextDecoder decoder = decoder_of(Rcpp::as<std::string>(from), context);
  if (context) context->decoder = &decoder;
  if (TYPEOF(image_files) != STRSXP) throw std::invalid_argument(binding_msg::image_files);
  std::vector<std::string> image_paths;
  for (R_xlen_t k = 0; k < Rf_xlength(image_files); ++k) {
    // Each element is wrapped as a vector of one string, so that path_of can check it, and an NA
    // among them is refused.
    image_paths.push_back(path_of(Rf_ScalarString(STRING_ELT(image_files, k))));
  }
  tSddWriter::tDocument document;
  document.title = Rcpp::as<std::string>(title);
  document.created = Rcpp::as<std::string>(created);
  document.generator = Rcpp::as<std::string>(version);
  tRWork r_work(binding_msg::bar_writing_the_sdd_file);
  const std::vector<std::string> notes = r_work.run([&](tWork& work) {
    tSddWriter writer(pellux.data_set(), pellux.coded_matrix(work), decoder, std::move(document));
    // The images have to be added before write, which puts the whole document into the file.
    for (const std::string& images : image_paths) {
      writer.add_images(tDirectiveFile(images, &pellux.data_set()));
    }
    writer.write(file, work);
    return writer.get_notes();
  });
  Rcpp::CharacterVector result = Rcpp::wrap(notes);
  result.attr("undefined_bytes") = decoder.met_undefined_bytes();
  return result;
  END_RCPP
}

extern "C" SEXP pellux_read_sdd(SEXP file, SEXP paths, SEXP image_paths) {
  BEGIN_RCPP
  const std::string path = tFileName(file);
  const std::vector<std::string> files = paths_of(paths);
  // The length is checked before the two elements are read by index below.
  if (TYPEOF(image_paths) != STRSXP || Rf_xlength(image_paths) != 2) {
    throw std::invalid_argument(binding_msg::image_files);
  }
  const std::string image_files[] = {path_of(Rf_ScalarString(STRING_ELT(image_paths, 0))),
                                     path_of(Rf_ScalarString(STRING_ELT(image_paths, 1)))};
  tRWork r_work(binding_msg::bar_reading_the_sdd_file);
  Rcpp::List result;
  r_work.run([&](tWork& work) {
    // The reader stays alive until the lambda ends, so its tables, images and notes can be used
    // throughout the writing.
    const tSddReader reader(path, work);
    tTableWriter writer(reader.get_tables());
    const std::vector<tTableWriter::tProblem> problems =
        writer.write(files[0], files[1], files[2], work);
    // The images go beside the data files once those are written.
    const std::string* images[] = {&reader.get_character_images(), &reader.get_taxon_images()};
    // A single problem with the tables stops the loop before its first round, so no image file is
    // written then.
    for (int k = 0; k < 2 && problems.empty(); ++k) {
      // An empty text means there are no images of that kind, and no file is made for it.
      if (images[k]->empty()) continue;
      tAtomicFile image_file(image_files[k]);
      image_file.write(*images[k]);
      image_file.commit();
    }
    result = Rcpp::List::create(Rcpp::Named("problems") = problems_list(problems),
                                Rcpp::Named("notes") = Rcpp::wrap(reader.get_notes()));
    // The list leaves through the captured result, as the reader and the problems end with this
    // function; the 0 is merely a value for run to return.
    return 0;
  });
  return result;
  END_RCPP
}
