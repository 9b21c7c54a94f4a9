#pragma once
// Markup of other dictionaries' texts (HTML, XDXF, Pango) as the plain text Lexarion keeps.

#include <string>
#include <string_view>

namespace lexarion {

// Parsed by libxml2's HTML parser, which recovers from broken markup in linear time: tags
// removed (with what script and style elements hold, and comments), every named and numeric
// character reference decoded, <br> and the ends of blocks (paragraphs, divisions, list items, table
// rows, headings) made line breaks; runs of line breaks at the start and end dropped. Input
// that is not valid UTF-8 may give output that is not either.
std::string MarkupToText(std::string_view markup);

} // namespace lexarion
