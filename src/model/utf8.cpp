#include "model/utf8.h"

#include <cstdint>
#include <cstring>

namespace lexarion {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char32_t DecodeUtf8(std::string_view text, std::size_t& pos, bool& ok) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  ok = true;
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; min = 0x80; }
  else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; min = 0x800; }
  else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; min = 0x10000; }
  else { ok = false; ++pos; return 0xFFFD; }
  if (pos + extra >= text.size()) { ok = false; ++pos; return 0xFFFD; }
  for (int i = 1; i <= extra; ++i) {
    const auto c = static_cast<unsigned char>(text[pos + i]);
    if ((c & 0xC0) != 0x80) { ok = false; ++pos; return 0xFFFD; }
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ok = false; ++pos; return 0xFFFD; }
  pos += extra + 1;
  return cp;
}

bool IsValidUtf8(std::string_view text) {
  const std::size_t n = text.size();
  std::size_t pos = 0;
  while (pos < n) {
    // Most text is ASCII: skip eight such bytes at a time.
    if (pos + 8 <= n) {
      std::uint64_t chunk;
      std::memcpy(&chunk, text.data() + pos, 8);
      if ((chunk & 0x8080808080808080ULL) == 0) {
        pos += 8;
        continue;
      }
    }
    bool ok = true;
    DecodeUtf8(text, pos, ok);
    if (!ok) return false;
  }
  return true;
}

std::size_t FirstCharLength(std::string_view text) {
  if (text.empty()) return 0;
  std::size_t pos = 0;
  bool ok = true;
  DecodeUtf8(text, pos, ok);
  return pos;
}

} // namespace lexarion
