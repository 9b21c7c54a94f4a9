#pragma once
// Byte tables of the lower-case and simplified forms, and comparisons that map bytes on
// the fly so hot paths need not build the mapped strings.

#include <array>
#include <string_view>

namespace lexarion {

using ByteTable = std::array<unsigned char, 256>;

constexpr ByteTable MakeLowerTable() {
  ByteTable t{};
  for (int b = 0; b < 256; ++b) t[b] = static_cast<unsigned char>(b);
  for (int b = 0x41; b <= 0x5A; ++b) t[b] = static_cast<unsigned char>(b + 0x20);
  for (int b : {0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0xA3, 0xAA, 0xAF}) t[b] = static_cast<unsigned char>(b + 0x10);
  t[0xA5] = 0xB9;
  t[0xBC] = 0xBE;
  for (int b = 0xC0; b <= 0xDE; ++b) {
    if (b != 0xD7) t[b] = static_cast<unsigned char>(b + 0x20);
  }
  return t;
}

constexpr ByteTable MakeSimpleTable() {
  ByteTable t = MakeLowerTable();
  constexpr unsigned char kFold[][2] = {
      {0x9C, 0x73}, {0x9F, 0x7A}, {0xE0, 0x72}, {0xE1, 0x61}, {0xE5, 0x6C},
      {0xE6, 0x63}, {0xE9, 0x65}, {0xED, 0x69}, {0xF1, 0x6E}, {0xF3, 0x6F},
      {0xF5, 0xF6}, {0xFA, 0x75}, {0xFB, 0xFC}, {0xFD, 0x79},
  };
  for (int b = 0; b < 256; ++b) {
    for (const auto& row : kFold) {
      if (t[b] == row[0]) t[b] = row[1];
    }
  }
  return t;
}

inline constexpr ByteTable kLowerTable = MakeLowerTable();
inline constexpr ByteTable kSimpleTable = MakeSimpleTable();

// -1, 0, 1 as table-mapped `text` orders before, equal to or after `key` (used unchanged).
inline int CompareMapped(const ByteTable& table, std::string_view text, std::string_view key) {
  const std::size_t n = text.size() < key.size() ? text.size() : key.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char a = table[static_cast<unsigned char>(text[i])];
    const unsigned char b = static_cast<unsigned char>(key[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (text.size() == key.size()) return 0;
  return text.size() < key.size() ? -1 : 1;
}

// -1, 0, 1 comparing the table-mapped forms of both texts.
inline int CompareBothMapped(const ByteTable& table, std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = table[static_cast<unsigned char>(a[i])];
    const unsigned char y = table[static_cast<unsigned char>(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

} // namespace lexarion
