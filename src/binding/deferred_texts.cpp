#include "binding/deferred_texts.h"

#include <R_ext/Altrep.h>
#include <R_ext/Print.h>

#include <string_view>
#include <utility>

namespace {

using tSharedColumn = std::shared_ptr<const tTextColumn>;

// A vector's data1 is an external pointer to its tSharedColumn, whose
// protected value is a character vector of the strings made so far, by text
// number (R_NilValue before the first). Once the vector is made whole, its
// data2 is the whole vector and data1 is R_NilValue; before, data2 is R_NilValue.
R_altrep_class_t texts_class;

void free_column(SEXP pointer) {
  delete static_cast<tSharedColumn*>(R_ExternalPtrAddr(pointer));
  R_ClearExternalPtr(pointer);
}

const tTextColumn& column_of(SEXP x) {
  return **static_cast<const tSharedColumn*>(R_ExternalPtrAddr(R_altrep_data1(x)));
}

SEXP new_texts(tSharedColumn column, SEXP made) {
  SEXP const pointer = PROTECT(R_MakeExternalPtr(nullptr, R_NilValue, made));
  R_RegisterCFinalizerEx(pointer, free_column, TRUE);
  R_SetExternalPtrAddr(pointer, new tSharedColumn(std::move(column)));
  SEXP const x = R_new_altrep(texts_class, pointer, R_NilValue);
  UNPROTECT(1);
  return x;
}

// The strings made so far of a vector not made whole, allocated at the first.
SEXP made_strings(SEXP x) {
  SEXP const pointer = R_altrep_data1(x);
  SEXP made = R_ExternalPtrProtected(pointer);
  if (made == R_NilValue) {
    made = Rf_allocVector(STRSXP, column_of(x).texts_nb());
    R_SetExternalPtrProtected(pointer, made);
  }
  return made;
}

// The R string of text number of column, made once into made.
SEXP string_of(const tTextColumn& column, SEXP made, tTextColumn::tNumber number) {
  if (number == tTextColumn::na) return NA_STRING;
  // A string not made yet is the empty one, which is text blank alone.
  SEXP string = STRING_ELT(made, number);
  if (string != R_BlankString || number == tTextColumn::blank) return string;
  const std::string_view text = column.text(number);
  string = Rf_mkCharLenCE(text.data(), static_cast<int>(text.size()),
                          column.utf8() ? CE_UTF8 : CE_NATIVE);
  SET_STRING_ELT(made, number, string);
  return string;
}

// The vector made whole: every string made, then the column let go.
SEXP whole_of(SEXP x) {
  SEXP whole = R_altrep_data2(x);
  if (whole != R_NilValue) return whole;
  const tTextColumn& column = column_of(x);
  const auto size = static_cast<R_xlen_t>(column.size());
  whole = PROTECT(Rf_allocVector(STRSXP, size));
  SEXP const made = made_strings(x);
  for (R_xlen_t i = 0; i < size; ++i)
    SET_STRING_ELT(whole, i, string_of(column, made, column.cell(i)));
  R_set_altrep_data2(x, whole);
  SEXP const pointer = R_altrep_data1(x);
  free_column(pointer);
  R_SetExternalPtrProtected(pointer, R_NilValue);
  R_set_altrep_data1(x, R_NilValue);
  UNPROTECT(1);
  return whole;
}

R_xlen_t texts_length(SEXP x) {
  SEXP const whole = R_altrep_data2(x);
  return whole != R_NilValue ? XLENGTH(whole) : static_cast<R_xlen_t>(column_of(x).size());
}

SEXP texts_elt(SEXP x, R_xlen_t i) {
  SEXP const whole = R_altrep_data2(x);
  if (whole != R_NilValue) return STRING_ELT(whole, i);
  const tTextColumn& column = column_of(x);
  return string_of(column, made_strings(x), column.cell(static_cast<size_t>(i)));
}

void texts_set_elt(SEXP x, R_xlen_t i, SEXP value) {
  // The value may be a string just made, which making the vector whole must not collect.
  PROTECT(value);
  SET_STRING_ELT(whole_of(x), i, value);
  UNPROTECT(1);
}

// R asks for a writable pointer, which the API gives only read-only: a string
// vector's elements are set through SET_STRING_ELT all the same.
void* texts_dataptr(SEXP x, Rboolean) {
  return const_cast<SEXP*>(STRING_PTR_RO(whole_of(x)));
}

const void* texts_dataptr_or_null(SEXP x) {
  SEXP const whole = R_altrep_data2(x);
  return whole != R_NilValue ? STRING_PTR_RO(whole) : nullptr;
}

// A copy shares the column, and the strings made so far; one of a vector
// made whole is left to R, which copies the whole vector.
SEXP texts_duplicate(SEXP x, Rboolean) {
  if (R_altrep_data2(x) != R_NilValue) return nullptr;
  SEXP const pointer = R_altrep_data1(x);
  SEXP made = R_ExternalPtrProtected(pointer);
  if (made != R_NilValue) made = Rf_duplicate(made);
  PROTECT(made);
  SEXP const copy = new_texts(*static_cast<const tSharedColumn*>(R_ExternalPtrAddr(pointer)), made);
  UNPROTECT(1);
  return copy;
}

// No state of its own: R then writes the vector as a plain one, element by
// element, and reads it back as one, with or without the package.
SEXP texts_serialized_state(SEXP) {
  return nullptr;
}

Rboolean texts_inspect(SEXP x, int pre, int deep, int pvec,
                       void (*inspect_subtree)(SEXP, int, int, int)) {
  SEXP const whole = R_altrep_data2(x);
  if (whole != R_NilValue) {
    Rprintf(" Pellux texts, made whole\n");
    inspect_subtree(whole, pre, deep, pvec);
  } else {
    const tTextColumn& column = column_of(x);
    Rprintf(" Pellux texts, %.0f cells of %.0f distinct texts, made when asked for\n",
            static_cast<double>(column.size()), static_cast<double>(column.texts_nb()));
  }
  return TRUE;
}

}  // namespace

void register_deferred_texts(DllInfo* dll) {
  texts_class = R_make_altstring_class("pellux_texts", "Pellux", dll);
  R_set_altrep_Length_method(texts_class, texts_length);
  R_set_altrep_Inspect_method(texts_class, texts_inspect);
  R_set_altrep_Duplicate_method(texts_class, texts_duplicate);
  R_set_altrep_Serialized_state_method(texts_class, texts_serialized_state);
  R_set_altvec_Dataptr_method(texts_class, texts_dataptr);
  R_set_altvec_Dataptr_or_null_method(texts_class, texts_dataptr_or_null);
  R_set_altstring_Elt_method(texts_class, texts_elt);
  R_set_altstring_Set_elt_method(texts_class, texts_set_elt);
}

SEXP deferred_texts(std::shared_ptr<const tTextColumn> column) {
  return new_texts(std::move(column), R_NilValue);
}
