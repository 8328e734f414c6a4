#include "exchange/xml_text.h"

namespace {

void append_escaped(std::string& out, std::string_view text, bool in_attribute) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        if (in_attribute) {
          out += "&quot;";
        } else {
          out += c;
        }
        break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') {
          out += c;
        }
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
