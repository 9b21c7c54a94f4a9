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

// "U+02C8": the code point's name in messages, at least four hexadecimal digits.
std::string CodePointName(char32_t codePoint);

// The first character of UTF-8 text quoted, then its code point, for messages about a
// character that may be invisible: "ˈ" (U+02C8).
std::string QuotedCharacter(std::string_view utf8);

// Length in bytes of the first character of valid UTF-8 text (0 for empty text).
std::size_t FirstCharLength(std::string_view text);

} // namespace lexarion
