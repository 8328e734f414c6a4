/*
 * Turns the lists' dumps into strings by redirecting Rcout while a list's retrieve_all runs. Each
 * capture ends inside capture_dump, before the next list is dumped, so captures follow one another
 * and never nest. The combined dumps leave the specifications section out when there are none,
 * whereas get_specs_debug answers with a message.
 */
#include <sstream>
#include <streambuf>
#include <string>

#include "binding/Pellux.h"
#include "binding/binding_messages.h"

namespace {
constexpr const char* rule = "========================================\n";

// Sends Rcout into a string for its lifetime. The console's buffer is put
// back by the destructor, so also when a dump routine throws.
class tRcoutCapture {
 public:
  // Setting a new buffer returns the old one, which is kept in saved for the destructor.
  tRcoutCapture() : saved(Rcpp::Rcout.rdbuf(buffer.rdbuf())) {}
  ~tRcoutCapture() { Rcpp::Rcout.rdbuf(saved); }
  tRcoutCapture(const tRcoutCapture&) = delete;
  tRcoutCapture& operator=(const tRcoutCapture&) = delete;

  std::string text() const { return buffer.str(); }

 private:
  // Declared before saved because members are initialised in this order: the stream must exist
  // before its buffer is given to Rcout.
  std::stringstream buffer;
  std::streambuf* saved;
};

// What a list's dump routine writes to Rcout.
template <typename tList>
std::string capture_dump(const tList& list) {
  tRcoutCapture capture;
  list.retrieve_all();
  // The text is copied out before capture is destroyed and Rcout gets its own buffer back.
  return capture.text();
}
}  // namespace

std::string Pellux::get_chars_debug() const {
  return capture_dump(*delta->chars);
}

std::string Pellux::get_items_debug() const {
  return capture_dump(*delta->items);
}

std::string Pellux::get_specs_debug() const {
  const tDeltaSpecs* specs = find_specs();
  return specs ? capture_dump(*specs) : binding_msg::no_specifications_text;
}

std::string Pellux::get_all_debug() const {
  std::ostringstream out;
  out << "=== Characters ===\n" << get_chars_debug();
  out << "\n=== Items ===\n" << get_items_debug();
  if (const tDeltaSpecs* specs = find_specs())
    out << "\n=== Specifications ===\n" << capture_dump(*specs);
  return out.str();
}

std::string Pellux::retrieve_all() const {
  std::ostringstream out;
  out << rule << "     CHARACTER FILE DEBUG\n" << rule << get_chars_debug();
  out << "\n" << rule << "     ITEM FILE DEBUG\n" << rule << get_items_debug();
  if (const tDeltaSpecs* specs = find_specs())
    out << "\n" << rule << "     SPECIFICATIONS FILE DEBUG\n" << rule << capture_dump(*specs);
  return out.str();
}
