#pragma once
// Windows-1250 <-> Unicode by a fixed table (never the machine's locale).
// The five bytes Windows-1250 leaves unassigned (0x81, 0x83, 0x88, 0x90, 0x98)
// map to the C1 controls of the same value, so every byte round-trips.

#include <optional>
#include <string>
#include <string_view>

namespace lexarion {

// The Unicode code point of a Windows-1250 byte.
char32_t Cp1250ToUnicode(unsigned char byte);

// The Windows-1250 byte for a code point, or nothing when the code page cannot hold it.
std::optional<unsigned char> UnicodeToCp1250(char32_t codePoint);

std::string Cp1250ToUtf8(std::string_view text);

// Converts UTF-8 to Windows-1250. Returns nothing when the text is not valid UTF-8 or
// holds a character the code page cannot hold; `badChar` then receives that character
// (or U+FFFD for malformed UTF-8).
std::optional<std::string> Utf8ToCp1250(std::string_view text, char32_t* badChar = nullptr);

// UTF-8 encoding of one code point (for messages naming a character).
std::string CodePointToUtf8(char32_t codePoint);

} // namespace lexarion
