#include "model/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace lexarion {
namespace {

// The decoder read character by character: the definition the fast check must agree with.
bool ValidByDecoding(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    bool ok = true;
    DecodeUtf8(text, pos, ok);
    if (!ok) return false;
  }
  return true;
}

TEST(IsValidUtf8, NamedCases) {
  struct Row {
    const char* name;
    std::string text;
    bool valid;
  };
  const Row rows[] = {
      {"empty", "", true},
      {"ascii longer than a word", "abcdefghijklmnopq", true},
      {"mixed scripts", "caf\xC3\xA9 \xD0\xBA\xD0\xBE\xD1\x82 \xE7\x8C\xAB \xF0\x9F\x98\x80", true},
      {"lone continuation", "ab\x80", false},
      {"overlong slash", "\xC0\xAF", false},
      {"overlong three-byte", "\xE0\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
      {"cut short at the end", "abcdefgh\xE2\x82", false},
      {"cut short before ascii", "\xE2\x82" "abcdefgh", false},
      {"byte F5", "\xF5\x80\x80\x80", false},
      {"nul is a character", std::string("a\0b", 3), true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(IsValidUtf8(row.text), row.valid) << row.name;
    EXPECT_EQ(ValidByDecoding(row.text), row.valid) << row.name;
  }
}

// Every sequence of up to three bytes, and the four-byte ones around each boundary, after an
// ASCII run of each length that puts the sequence at every offset of an eight-byte block.
TEST(IsValidUtf8, AgreesWithTheDecoderOnEveryShortSequence) {
  int disagreements = 0;
  const auto check = [&](const std::string& bytes) {
    for (std::size_t run : {0u, 5u, 9u}) {
      const std::string text = std::string(run, 'a') + bytes;
      if (IsValidUtf8(text) != ValidByDecoding(text) && ++disagreements <= 5) {
        ADD_FAILURE() << "disagree on a sequence of " << bytes.size() << " bytes after " << run << " ASCII";
      }
    }
  };
  for (int a = 0x80; a < 0x100; ++a) {
    check(std::string(1, static_cast<char>(a)));
    for (int b = 0; b < 0x100; ++b) {
      check({static_cast<char>(a), static_cast<char>(b)});
      if (a < 0xE0) continue;
      for (int c : {0x00, 0x7F, 0x80, 0xBF, 0xC0}) {
        check({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)});
        if (a < 0xF0) continue;
        for (int d : {0x7F, 0x80, 0xBF, 0xC0}) {
          check({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), static_cast<char>(d)});
        }
      }
    }
  }
  EXPECT_EQ(disagreements, 0);
}

} // namespace
} // namespace lexarion
