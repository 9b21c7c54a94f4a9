#include "files/display_text.h"

#include <cstdio>
#include <string>

namespace lexarion {
namespace {

// Length of the valid UTF-8 sequence at the front of `s` (shortest form, no surrogates,
// at most U+10FFFF), or 0 when there is none.
std::size_t ValidSequence(std::string_view s) {
  const auto b = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  if (c < 0x80) return 1;
  std::size_t len = 0;
  unsigned char lo = 0x80;
  unsigned char hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < len || b(1) < lo || b(1) > hi) return 0;
  for (std::size_t i = 2; i < len; ++i) {
    if (b(i) < 0x80 || b(i) > 0xBF) return 0;
  }
  return len;
}

void AppendHex(std::string& out, unsigned char c) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(c));
  out += hex;
}

// The code point of a valid sequence of `len` bytes.
char32_t CodePoint(std::string_view s, std::size_t len) {
  const auto b = [&s](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
  if (len == 1) return b(0);
  char32_t cp = b(0) & (0x7F >> len);
  for (std::size_t i = 1; i < len; ++i) cp = (cp << 6) | (b(i) & 0x3F);
  return cp;
}

// Characters that end a line or turn the text around them, though they show nothing: the C1
// controls (NEL among them), the line and paragraph separators and the direction overrides.
bool Invisible(char32_t cp) {
  return (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069);
}

// Calls `piece` with the shown form of each character or stray byte of `text`, in order.
template <typename Piece>
void ForEachShown(std::string_view text, Piece piece) {
  std::string shown;
  while (!text.empty()) {
    shown.clear();
    const std::size_t len = ValidSequence(text);
    const auto c = static_cast<unsigned char>(text.front());
    if (len == 0) {
      AppendHex(shown, c);
      text.remove_prefix(1);
      piece(shown);
      continue;
    }
    const char32_t cp = CodePoint(text, len);
    if (cp == '\n') {
      shown = "\\n";
    } else if (cp == '\r') {
      shown = "\\r";
    } else if (cp == '\t') {
      shown = "\\t";
    } else if (cp < 0x20 || cp == 0x7F) {
      AppendHex(shown, c);
    } else if (Invisible(cp)) {
      char u[12];
      std::snprintf(u, sizeof u, "\\u%04X", static_cast<unsigned>(cp));
      shown = u;
    } else {
      shown.assign(text.substr(0, len));
    }
    text.remove_prefix(len);
    piece(shown);
  }
}

} // namespace

std::string DisplayText(std::string_view text) {
  std::size_t count = 0;
  ForEachShown(text, [&count](const std::string&) { ++count; });
  // A long text keeps its start and its end (a path's folder and its file name).
  const std::size_t half = kMaxDisplayedCharacters / 2;
  const bool cut = count > kMaxDisplayedCharacters;
  std::string out;
  std::size_t index = 0;
  ForEachShown(text, [&](const std::string& shown) {
    if (!cut || index < half || index >= count - half) out += shown;
    if (cut && index == half) out += "\xE2\x80\xA6";  // …
    ++index;
  });
  return out;
}

std::string EscapedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachShown(text, [&out](const std::string& shown) { out += shown; });
  return out;
}

} // namespace lexarion
