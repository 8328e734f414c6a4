/*
 * Both public functions run one byte loop, in which only the treatment of the double quote
 * differs.
 */
#include "exchange/xml_text.h"

#include "model/text_escaping.h"

namespace {

void append_escaped(std::string& out, std::string_view text, bool in_attribute) {
  for (const char c : text) {
    if (c == '&' || c == '<' || c == '>' || (c == '"' && in_attribute)) {
      append_html(out, c);  // the entities XML shares with HTML
    } else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') {
      // Unsigned, the bytes of a multi-byte UTF-8 character count as 0x80 or more and pass whole.
      out += c;
    }
  }
}

}  // namespace

void append_xml_text(std::string& out, std::string_view text) {
  append_escaped(out, text, false);
}

void append_xml_attribute(std::string& out, std::string_view text) {
  append_escaped(out, text, true);
}
