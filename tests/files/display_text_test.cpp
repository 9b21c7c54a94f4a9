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
      {"next line", "a\xC2\x85" "b", "a\\u0085b"},
      {"line and paragraph separators", "a\xE2\x80\xA8" "b\xE2\x80\xA9", "a\\u2028b\\u2029"},
      {"direction override", "abc\xE2\x80\xAE" "cid.exe", "abc\\u202Ecid.exe"},
      {"other C1 control", "\xC2\x9B", "\\u009B"},
      {"letters past the C1 range", "\xC2\xA0\xC3\xA9", "\xC2\xA0\xC3\xA9"},
  };
  for (const Row& row : rows) EXPECT_EQ(DisplayText(row.in), row.out) << row.name;
}

TEST(DisplayText, ALongTextKeepsItsStartAndItsEnd) {
  const std::string ellipsis = "\xE2\x80\xA6";
  const std::string fits(kMaxDisplayedCharacters, 'a');
  EXPECT_EQ(DisplayText(fits), fits);
  const std::string path = "/" + std::string(100000, 'd') + "/name.dic";
  // The path keeps its first 100 characters ('/' and 99 'd') and its last 100 (91 'd' and the 9 of
  // "/name.dic"), joined by the ellipsis.
  EXPECT_EQ(DisplayText(path), "/" + std::string(99, 'd') + ellipsis + std::string(91, 'd') + "/name.dic");
  // Escapes count as one character each and are never split.
  const std::string controls(300, '\n');
  std::string shown;
  for (int i = 0; i < 100; ++i) shown += "\\n";
  // 300 line breaks give 100 two-byte escapes on each side of the ellipsis.
  EXPECT_EQ(DisplayText(controls), shown + ellipsis + shown);
}

} // namespace
} // namespace lexarion
