/*
 * Converts entry text between UTF-8 with LF breaks and a dictionary's bytes, which are UTF-8 or
 * Windows-1250 with CR breaks. ToDictionaryText validates each non-ASCII character and maps it
 * through a reverse table built once from Cp1250ToUnicode. It fails with a reason instead of
 * substituting a character. AppendExchangeText goes the other way through a table of each byte's
 * UTF-8 form. In both directions CR LF, CR and LF each count as one break.
 */
#include "formats/entry_text.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <cstdio>

#include "files/display_text.h"
#include "model/codepage.h"

namespace lexarion {

namespace {

// The Windows-1250 byte of each code point below 0x2200 (all the code page holds), or -1.
const std::array<std::int16_t, 0x2200>& Cp1250Bytes() {
  // Built once, on first use.
  static const auto table = [] {
    std::array<std::int16_t, 0x2200> t;
    t.fill(-1);
    for (int b = 0; b < 256; ++b) t[Cp1250ToUnicode(static_cast<unsigned char>(b))] = static_cast<std::int16_t>(b);
    return t;
  }();
  return table;
}

// The code point of a well-formed UTF-8 sequence.
char32_t DecodeOne(std::string_view one) {
  // Precondition: a valid 2- to 4-byte sequence, since any other length is decoded as 4 bytes. For
  // example, C3 A9 gives (0x03 << 6) | 0x29 = U+00E9.
  const auto c = [&one](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(one[i])); };
  switch (one.size()) {
    case 2: return (c(0) & 0x1F) << 6 | (c(1) & 0x3F);
    case 3: return (c(0) & 0x0F) << 12 | (c(1) & 0x3F) << 6 | (c(2) & 0x3F);
    default: return (c(0) & 0x07) << 18 | (c(1) & 0x3F) << 12 | (c(2) & 0x3F) << 6 | (c(3) & 0x3F);
  }
}

} // namespace

std::string NormalizeLineBreaks(std::string_view text, char lineBreak) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      // CR LF counts as one break: "a\r\nb\nc" with '\r' gives "a\rb\rc".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out.push_back(lineBreak);
    } else if (c == '\n') {
      out.push_back(lineBreak);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::optional<std::string> ToDictionaryText(std::string_view utf8, TextEncoding encoding,
                                            std::string& reason) {
  if (encoding == TextEncoding::Unicode) {
    // Unicode dictionaries keep the bytes; only line breaks change.
    if (IsValidUtf8(utf8)) return NormalizeLineBreaks(utf8, '\r');
    reason = kInvalidUtf8Reason;
    return std::nullopt;
  }
  // One pass: runs of plain ASCII are copied whole, line breaks become CR, other characters
  // go through the code page.
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t run = i;
    while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) < 0x80 && utf8[run] != '\r' &&
           utf8[run] != '\n') {
      ++run;
    }
    out.append(utf8.substr(i, run - i));
    i = run;
    if (i == utf8.size()) break;
    if (utf8[i] == '\r' || utf8[i] == '\n') {
      i += utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n' ? 2 : 1;
      out.push_back('\r');
      continue;
    }
    // The character takes the lead byte and every continuation byte after it; validating that
    // slice refuses stray continuation bytes and bad leads.
    std::size_t end = i + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    const std::string_view one = utf8.substr(i, end - i);
    if (!IsValidUtf8(one)) {
      reason = kInvalidUtf8Reason;
      return std::nullopt;
    }
    const char32_t cp = DecodeOne(one);
    // Code points past the table, or without a byte in it, are refused.
    const int byte = cp < Cp1250Bytes().size() ? Cp1250Bytes()[cp] : -1;
    if (byte < 0) {
      reason = "the character '" + std::string(one) + "' (" + CodePointName(cp) + ") cannot be held by Windows-1250";
      return std::nullopt;
    }
    out.push_back(static_cast<char>(byte));
    i = end;
  }
  return out;
}

void AppendExchangeText(std::string& out, std::string_view bytes, TextEncoding encoding) {
  // The UTF-8 form of every Windows-1250 byte, made once.
  static const auto kUtf8 = [] {
    std::array<std::string, 256> table;
    for (int b = 0; b < 256; ++b) table[b] = Cp1250ToUtf8(std::string(1, static_cast<char>(b)));
    return table;
  }();
  const bool utf8 = encoding == TextEncoding::Unicode;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      out.push_back('\n');
    } else if (c < 0x80 || utf8) {
      out.push_back(static_cast<char>(c));
    } else {
      out += kUtf8[c];
    }
  }
}

std::string ToExchangeText(std::string_view bytes, TextEncoding encoding) {
  std::string out;
  out.reserve(bytes.size());
  AppendExchangeText(out, bytes, encoding);
  return out;
}

std::string InvalidUtf8Reason(std::string_view headword, std::string_view text) {
  const std::string quoted = "\"" + DisplayText(headword) + "\": ";
  // "its text is" is added only when the headword is valid and the text is not; otherwise the
  // reason refers to the headword.
  return quoted + (IsValidUtf8(headword) && !IsValidUtf8(text) ? "its text is " : "") + kInvalidUtf8Reason;
}

} // namespace lexarion
