#ifndef PELLUX_EXCHANGE_XML_TEXT_H
#define PELLUX_EXCHANGE_XML_TEXT_H

#include <string>
#include <string_view>

// UTF-8 texts written into an XML document: the one place where a text is
// escaped for XML.

// Appends text as XML character data: '&', '<' and '>' as entities, and the
// control characters that XML 1.0 does not allow (all below U+0020 but tab,
// line feed and carriage return) dropped. text must be UTF-8.
void append_xml_text(std::string& out, std::string_view text);

// Appends text as the value of an XML attribute in double quotes: as
// append_xml_text, and '"' as an entity too.
void append_xml_attribute(std::string& out, std::string_view text);

#endif
