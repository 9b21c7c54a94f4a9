#include "files/display_text.h"

#include <gtest/gtest.h>

namespace lexarion {
namespace {

TEST(DisplayText, KeepsValidTextAndEscapesTheRest) {
  struct Row {
    const char* name;
    std::string in;
    std::string out;
  };
  const Row rows[] = {
      {"plain", "/home/u/words.dic", "/home/u/words.dic"},
      {"UTF-8 letters", "/tmp/\xD0\xB6/\xC3\xB8.dic", "/tmp/\xD0\xB6/\xC3\xB8.dic"},
      {"line breaks and tab", "a\nb\rc\td", "a\\nb\\rc\\td"},
      {"other controls", std::string("a\0b\x1B\x7F", 5), "a\\x00b\\x1B\\x7F"},
      {"stray continuation", "a\x80z", "a\\x80z"},
      {"Windows-1250 byte", "\xE8" "aj", "\\xE8aj"},
      {"cut sequence at the end", "ok\xE2\x82", "ok\\xE2\\x82"},
      {"overlong form", "\xC0\xAF", "\\xC0\\xAF"},
      {"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const Row& row : rows) EXPECT_EQ(DisplayText(row.in), row.out) << row.name;
}

} // namespace
} // namespace lexarion
