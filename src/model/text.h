#pragma once
// Simplified form and byte order of Windows-1250 text. Every comparison is unsigned,
// byte by byte, a proper prefix first; nothing depends on the locale.

#include <string>
#include <string_view>

namespace lexarion {

// Same length; each of the 66 capital letters of Windows-1250 becomes its small letter.
std::string LowerText(std::string_view text);

// Lower-case form with the 14 acute and double-acute letters folded (á -> a, ő -> ö, ...).
std::string SimplifyText(std::string_view text);

// Simplified first byte of a headword (the key of the first-letter index).
unsigned char SimplifiedFirstByte(std::string_view text);

// -1, 0 or 1 as a is before, equal to or after b in unsigned byte order.
int CompareBytes(std::string_view a, std::string_view b);

// -1, 0 or 1 as SimplifyText(text) orders before, equal to or after key; key is used unchanged.
int CompareSimple(std::string_view text, std::string_view key);

// Every occurrence of oldText replaced by newText, each search restarting at the front,
// so an occurrence formed by a replacement is replaced too. A newText that contains oldText
// (which would never finish) throws std::invalid_argument. That check does not catch every
// pair that never finishes (oldText "ab", newText "bbaa" on "aab" grows without end); a
// newText shorter than oldText, as in CR LF -> CR, always finishes.
std::string ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText);

} // namespace lexarion
