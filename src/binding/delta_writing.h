#ifndef PELLUX_BINDING_DELTA_WRITING_H
#define PELLUX_BINDING_DELTA_WRITING_H

#include <Rcpp.h>

// The package's internal functions that write DELTA data sets as files
// (exchange/tDeltaWriter.h). Files are written whole or not at all; a
// failure raises an error of class tWriteError that names the file and the
// cause.
extern "C" {

// Writes the parser's data set to the three files named by paths (chars,
// items, specs): the given characters and items (1-based numbers, each
// checked, distinct) in their order, implicit values as attributes when
// implicit is TRUE, texts converted to UTF-8 from the encoding named by
// from ("auto", "windows-1252", "latin1" or "utf-8") unless from is NULL.
// Returns what the files could not keep, a sentence each.
SEXP pellux_write_delta(SEXP parser, SEXP paths, SEXP characters, SEXP items, SEXP implicit,
                        SEXP from);

// Writes the directive file named by source to the file named by target
// (exchange/tDirectiveRenumbering.h), renumbered for the given characters and
// items of the parser's data set as pellux_write_delta writes them. Returns
// a list of written (FALSE for a file that is not written: one of data) and
// notes (what is left out, a sentence each).
SEXP pellux_write_directive_file(SEXP parser, SEXP source, SEXP target, SEXP characters,
                                 SEXP items);

// Writes a data set given as tables to the three files named by paths
// (exchange/tTableWriter.h): characters, a list of feature, type, unit
// (character vectors) and implicit_value, implicit_value_2 (integer vectors,
// 0 for none); states, a list of character, state (integers) and text;
// names, the item names; cells, a character vector of the matrix in column
// order (NA for none); rules, a list of character, state and dependent
// (integers). Texts are read as UTF-8. Returns the problems as a list of
// table ("characters", "states", "matrix" or "dependencies"), row, column
// (0 outside the matrix), text and problem; nothing is written unless it is
// empty.
SEXP pellux_write_delta_tables(SEXP paths, SEXP characters, SEXP states, SEXP names, SEXP cells,
                               SEXP rules);

// Writes the parser's data set to the file named by path as SDD 1.1
// (exchange/tSddWriter.h), its texts read in the encoding named by from (as
// pellux_write_delta's), labelled title ("" for the characters file's SHOW
// text), created at created (xs:dateTime) by Pellux version, with the images
// of the directive files named by image_files (a character vector). Returns
// what SDD could not hold, a sentence each.
SEXP pellux_write_sdd(SEXP parser, SEXP path, SEXP from, SEXP title, SEXP created, SEXP version,
                      SEXP image_files);

// Reads the SDD document named by file (exchange/tSddReader.h) and writes
// its data set to the three files named by paths, as pellux_write_delta_tables
// writes tables. Returns a list of problems (as pellux_write_delta_tables
// returns them; nothing is written unless there are none) and notes (what
// the DELTA files do not hold of the document); its character and taxon
// images go to the two files named by image_paths (cimages, timages), each
// only when there are some. A document that is not SDD raises "Cannot read
// ... as SDD".
SEXP pellux_read_sdd(SEXP file, SEXP paths, SEXP image_paths);
}

#endif
