#ifndef PELLUX_DELTA_TEXT_ENCODING_H
#define PELLUX_DELTA_TEXT_ENCODING_H

#include <string>
#include <string_view>

// The bytes of DELTA texts as UTF-8, for the files written in UTF-8 (DELTA
// files on request, SDD always).
enum tSourceEncoding {
  source_auto,          // valid UTF-8 kept, any other text read as Windows-1252
  source_windows_1252,  // every text Windows-1252
  source_latin1,        // every text ISO-8859-1
  source_utf8,          // every text UTF-8; a byte that is not, U+FFFD
};

// Whether text is valid UTF-8, as R's validUTF8() says: no overlong form, no
// surrogate, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text);

// The character of a Windows-1252 byte, as a Unicode code point; 0 for the
// five bytes that Windows-1252 leaves undefined.
unsigned windows_1252_code(unsigned char byte);

// Appends a code point (up to U+FFFF) to out in UTF-8.
void append_code_point(std::string& out, unsigned code);

// Appends the text's bytes, read in the encoding from, to out as UTF-8. The
// five bytes that Windows-1252 leaves undefined become the control
// characters of their codes, as ISO-8859-1 reads them.
void append_as_utf8(std::string& out, std::string_view text, tSourceEncoding from);

#endif
