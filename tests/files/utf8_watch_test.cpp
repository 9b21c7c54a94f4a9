/*
 * Checks that LooksLikeUtf8 answers true only for well-formed UTF-8 that holds at least one
 * non-ASCII sequence. It also checks that a Utf8Watch fed the same bytes one at a time reaches the
 * same verdict, so a sequence split across reads is still judged whole, and bad, cut-off or
 * out-of-range sequences still fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "files/utf8_watch.h"

namespace lexarion {
namespace {

TEST(Utf8Watch, TellsUtf8TextWithMoreThanAscii) {
  struct Row {
    const char* name;
    std::string bytes;
    bool utf8;
  };
  const Row rows[] = {
      {"Czech in UTF-8", "\xC5\x99" "eka\r\nriver", true},
      {"German in UTF-8", "Stra\xC3\x9F" "e, \xC3\xBC" "ber", true},
      {"four bytes", "\xF0\x9F\x93\x96 book", true},
      {"ASCII only", "river\r\nstreet", false},
      {"empty", "", false},
      {"Czech in Windows-1250", "\xF8" "eka", false},
      {"German in Windows-1250", "Stra\xDF" "e", false},
      {"Windows-1250 that happens to be UTF-8", "\xC4\x8D", true},  // "Ä" + "Ť"; only the user can tell
      {"cut short at the end", "reka\xC5", false},
      {"overlong", "\xC0\xAF", false},
      {"overlong of three bytes", "\xE0\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"continuation without a lead", "a\x80", false},
      {"lead without continuation", "\xC5" "a", false},
      {"non-ASCII after a long ASCII run", std::string(100, 'a') + "\xC3\xA9", true},
      {"a bad byte after a long ASCII run", std::string(100, 'a') + "\xE9", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(LooksLikeUtf8(row.bytes), row.utf8) << row.name;
    // Byte by byte, as a file read in pieces splits its sequences.
    Utf8Watch watch;
    // Each Feed gets a one-byte view of the local c, so the watch must keep any unfinished
    // sequence itself between calls; it cannot rely on the view staying valid.
    for (char c : row.bytes) watch.Feed(std::string_view(&c, 1));
    EXPECT_EQ(watch.LooksLikeUtf8(), row.utf8) << row.name << " (byte by byte)";
  }
}

} // namespace
} // namespace lexarion
