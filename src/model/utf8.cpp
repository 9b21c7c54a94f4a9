#include "model/utf8.h"

#include <array>
#include <cstdint>
#include <cstdio>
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

namespace {

// The check is a state machine over bytes. Each state is also its bit offset in a 64-bit row
// per byte, which holds the next state for every current one: one load and one shift a byte,
// without branches that mixed scripts would keep mispredicting.
enum Utf8State : std::uint8_t {
  kAccept = 0,   // between characters
  kError = 6,    // not UTF-8; stays
  kTail1 = 12,   // one continuation byte to go
  kTail2 = 18,
  kTail3 = 24,
  kAfterE0 = 30, // second byte A0..BF (shorter forms are overlong)
  kAfterED = 36, // second byte 80..9F (above are surrogates)
  kAfterF0 = 42, // second byte 90..BF (overlong below)
  kAfterF4 = 48, // second byte 80..8F (above U+10FFFF)
};

constexpr Utf8State NextState(Utf8State state, unsigned char b) {
  const bool continuation = (b & 0xC0) == 0x80;
  const auto within = [b](unsigned char low, unsigned char high) { return b >= low && b <= high; };
  switch (state) {
    case kAccept:
      if (b < 0x80) return kAccept;
      if (b < 0xC2) return kError;
      if (b < 0xE0) return kTail1;
      if (b == 0xE0) return kAfterE0;
      if (b == 0xED) return kAfterED;
      if (b < 0xF0) return kTail2;
      if (b == 0xF0) return kAfterF0;
      if (b < 0xF4) return kTail3;
      if (b == 0xF4) return kAfterF4;
      return kError;
    case kTail1: return continuation ? kAccept : kError;
    case kTail2: return continuation ? kTail1 : kError;
    case kTail3: return continuation ? kTail2 : kError;
    case kAfterE0: return within(0xA0, 0xBF) ? kTail1 : kError;
    case kAfterED: return within(0x80, 0x9F) ? kTail1 : kError;
    case kAfterF0: return within(0x90, 0xBF) ? kTail2 : kError;
    case kAfterF4: return within(0x80, 0x8F) ? kTail2 : kError;
    case kError: break;
  }
  return kError;
}

constexpr std::array<std::uint64_t, 256> kUtf8Rows = [] {
  constexpr Utf8State states[] = {kAccept, kError, kTail1, kTail2, kTail3, kAfterE0, kAfterED, kAfterF0, kAfterF4};
  std::array<std::uint64_t, 256> rows{};
  for (int b = 0; b < 256; ++b) {
    for (const Utf8State s : states) rows[b] |= std::uint64_t{NextState(s, static_cast<unsigned char>(b))} << s;
  }
  return rows;
}();

} // namespace

bool IsValidUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::uint64_t state = kAccept;
  std::size_t pos = 0;
  while (pos + 16 <= n) {
    std::uint64_t low, high;
    std::memcpy(&low, s + pos, 8);
    std::memcpy(&high, s + pos + 8, 8);
    // Most text is ASCII: between characters, sixteen such bytes are skipped at once.
    if (state == kAccept && ((low | high) & 0x8080808080808080ULL) == 0) {
      pos += 16;
      continue;
    }
    // Only the low six bits are the state; a shift by them needs no masking on x86.
    for (const std::size_t end = pos + 16; pos < end; ++pos) state = kUtf8Rows[s[pos]] >> (state & 63);
    state &= 63;
    if (state == kError) return false;
  }
  for (; pos < n; ++pos) state = kUtf8Rows[s[pos]] >> (state & 63);
  return (state & 63) == kAccept;
}

std::size_t FirstCharLength(std::string_view text) {
  if (text.empty()) return 0;
  std::size_t pos = 0;
  bool ok = true;
  DecodeUtf8(text, pos, ok);
  return pos;
}

std::string CodePointName(char32_t codePoint) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

std::string QuotedCharacter(std::string_view utf8) {
  std::size_t pos = 0;
  bool ok = true;
  const char32_t c = DecodeUtf8(utf8, pos, ok);
  if (!ok) {  // a byte that is no character: shown as \xNN
    char byte[8];
    std::snprintf(byte, sizeof byte, "\\x%02X", static_cast<unsigned char>(utf8[0]));
    return "\"" + std::string(byte) + "\"";
  }
  return "\"" + std::string(utf8.substr(0, pos)) + "\" (" + CodePointName(c) + ")";
}

} // namespace lexarion
