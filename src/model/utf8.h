#pragma once
// UTF-8 coding by hand: the core checks and splits UTF-8 without a library.

#include <cstddef>
#include <string>
#include <string_view>

namespace lexarion {

// Appends the UTF-8 encoding of one code point.
void AppendUtf8(std::string& out, char32_t codePoint);

// Decodes one sequence at text[pos] and moves pos past it. A malformed sequence (overlong,
// surrogate, beyond U+10FFFF, cut short) gives U+FFFD, advances by one byte and clears ok.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos, bool& ok);

// Whether every byte belongs to a well-formed UTF-8 sequence.
bool IsValidUtf8(std::string_view text);

// Length in bytes of the first character of valid UTF-8 text (0 for empty text).
std::size_t FirstCharLength(std::string_view text);

} // namespace lexarion
