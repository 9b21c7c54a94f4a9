/*
 * Tests text search, where a matcher built from a needle returns the first span of it in a text as
 * a byte offset and a length. MakeSimplifiedMatcher matches Windows-1250 text by its simplified
 * form. MakeMatcher follows the dictionary: a default dictionary keeps the simplified form, and
 * one with a collation matches ignoring case and the accents its language ignores. MatchEntry
 * reports the headword hit and the description line hit. SearchScan runs a matcher over a list a
 * slice of entries at a time.
 */
#include "model/search.h"

#include "model/collation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lexarion {
namespace {

// Windows-1250 bytes by name, so the table reads.
const std::string kAacute = "\xE1";   // á
const std::string kAAcute = "\xC1";   // Á
const std::string kOdouble = "\xF5";  // ő
const std::string kOuml = "\xF6";     // ö
const std::string kCcaron = "\xE8";   // č
const std::string kScaron = "\x9A";   // š

TEST(SearchMatchTest, MatchingRulesOfWindows1250) {
  struct Row {
    const char* name;
    std::string needle;
    std::string text;
    std::optional<TextSpan> expected;
  };
  // "overlapping start": the false start at 0 fails on byte 2, yet the match at 1 must still be
  // found, so the search cannot skip the bytes it already compared.
  const std::vector<Row> rows = {
      {"same case", "pes", "a pes", TextSpan{2, 3}},
      {"case ignored", "PES", "Pes", TextSpan{0, 3}},
      {"acute ignored in the text", "kava", "k" + kAacute + "va", TextSpan{0, 4}},
      {"acute ignored in the needle", "K" + kAAcute + "VA", "kava", TextSpan{0, 4}},
      {"double acute folds to umlaut", kOuml, "t" + kOdouble + "r", TextSpan{1, 1}},
      {"umlaut is not a plain letter", "o", "t" + kOuml + "r", std::nullopt},
      {"caron is kept", "c", kCcaron + "aj", std::nullopt},
      {"caron matches itself", kCcaron + "AJ", "z " + kCcaron + "aj", TextSpan{2, 3}},
      {"first of several", "a", "banana", TextSpan{1, 1}},
      {"overlapping start", "aab", "aaab", TextSpan{1, 3}},
      {"longer than the text", "dogs", "dog", std::nullopt},
      {"empty needle", "", "dog", std::nullopt},
      {"zero bytes are letters too", std::string("a\0b", 3), std::string("xa\0b", 4), TextSpan{1, 3}},
      {"accented letter in any case", kScaron, "\x8A" "ek", TextSpan{0, 1}},
  };
  for (const Row& row : rows) {
    // Find gives nullopt both for no match and for an empty needle.
    EXPECT_EQ(MakeSimplifiedMatcher(row.needle)->Find(row.text), row.expected) << row.name;
  }
}

TEST(SearchMatchTest, MatchingRulesOfUnicodeByTheDictionarysOrder) {
  struct Row {
    const char* name;
    const char* language;
    std::string needle;
    std::string text;
    std::optional<TextSpan> expected;
  };
  // Spans are UTF-8 byte offsets. Two two-byte letters put "b" at 4, and e with U+0301 spans 3
  // bytes from 2 because the mark goes with its letter. A stray 0x80 after a two-byte letter is
  // one U+FFFD at 2.
  const std::vector<Row> rows = {
      {"case ignored", "", "\u00C9VA", "\u00E9va", TextSpan{0, 4}},
      {"accents ignored in the root order", "", "cap", "\u010Cáp", TextSpan{0, 5}},
      {"caron is a letter of its own in Czech", "cs", "cap", "\u010Cáp", std::nullopt},
      {"caron matches itself in Czech", "cs", "\u010CÁP", "\u010Dáp", TextSpan{0, 5}},
      {"umlaut is a letter of its own in Swedish", "sv", "o", "\u00F6", std::nullopt},
      {"a combining mark goes with its letter", "", "\u00E9", "x e\u0301y", TextSpan{2, 3}},
      {"other scripts", "", "\u0414\u041E\u041C", "\u0432 \u0434\u043E\u043C\u0435", TextSpan{3, 6}},
      {"offsets in bytes", "", "b", "\u00E1\u00E1b", TextSpan{4, 1}},
      {"punctuation counts", "", "a-b", "ab a-b", TextSpan{3, 3}},
      {"empty needle", "", "", "abc", std::nullopt},
      {"not in the text", "", "xyz", "abc", std::nullopt},
      {"Czech ch is two characters", "cs", "h", "chata", TextSpan{1, 1}},
      {"a false start just before the match", "", "sta", "ssta", TextSpan{1, 3}},
      {"characters without weight between letters", "", "ab", "a\x01" "b", TextSpan{0, 3}},
      {"at the very end", "", "b", "ab", TextSpan{1, 1}},
      {"three-byte characters", "", "\u4E2D", "a\u00E1\u4E00\u4E2D", TextSpan{6, 3}},
      {"a three-byte form of a letter", "", "a", "x\uFF42\uFF41", TextSpan{4, 3}},
      {"four-byte characters", "", "\U00020001", "\U00020000\U00020001", TextSpan{4, 4}},
      {"a malformed byte is a character", "", "ab", "a\xC5" "b", std::nullopt},
      {"a malformed byte reads as U+FFFD", "", "\uFFFD", "\u0161\x80" "c", TextSpan{2, 1}},
  };
  for (const Row& row : rows) {
    // Each row's dictionary carries only its language's collation; the empty name gives the root
    // order.
    const Dictionary dic({.Order = Collation::For(row.language)});
    EXPECT_EQ(MakeMatcher(dic, row.needle)->Find(row.text), row.expected) << row.name;
  }
  // Windows-1250 dictionaries keep the simplified form.
  EXPECT_EQ(MakeMatcher(Dictionary{}, "A")->Find("\xE1"), (TextSpan{0, 1}));
}

TEST(SearchMatchTest, MatchEntryTellsHeadwordAndLine) {
  struct Row {
    const char* name;
    Entry entry;
    std::string needle;
    std::optional<EntryMatch> expected;
  };
  // An EntryMatch holds the headword span, the shown description line as a span of the whole
  // description, and the hit inside that line, with lines split at '\r'. When only the headword
  // matches, the first line is shown, and an empty description gives the line {0,0}.
  const std::vector<Row> rows = {
      {"headword only: first line shown", {"dog", "pes\rhound"}, "do",
       EntryMatch{TextSpan{0, 2}, TextSpan{0, 3}, std::nullopt}},
      {"second line", {"dog", "pes\rhound"}, "HOUND", EntryMatch{std::nullopt, TextSpan{4, 5}, TextSpan{0, 5}}},
      {"both", {"hound", "a hound"}, "hound", EntryMatch{TextSpan{0, 5}, TextSpan{0, 7}, TextSpan{2, 5}}},
      {"middle line", {"x", "one\rtwo\rthree"}, "w", EntryMatch{std::nullopt, TextSpan{4, 3}, TextSpan{1, 1}}},
      {"empty description", {"cat", ""}, "a", EntryMatch{TextSpan{1, 1}, TextSpan{0, 0}, std::nullopt}},
      {"no match", {"cat", "kočka"}, "dog", std::nullopt},
  };
  for (const Row& row : rows) {
    const auto matcher = MakeSimplifiedMatcher(row.needle);
    EXPECT_EQ(MatchEntry(*matcher, row.entry), row.expected) << row.name;
    // EntryMatches must agree with whether MatchEntry found anything.
    EXPECT_EQ(EntryMatches(*matcher, row.entry), row.expected.has_value()) << row.name;
  }
  // SpanText cuts the span out of the text, here the second line.
  EXPECT_EQ(SpanText("pes\rhound", TextSpan{4, 5}), "hound");
}

TEST(SearchScanTest, SlicesFindWhatOneScanFinds) {
  EntryList words;
  for (int i = 0; i < 1000; ++i) {
    words.push_back({"w" + std::to_string(i), i % 7 == 0 ? "a pes" : "a cat"});
  }
  const auto expected = SearchAll(words, *MakeSimplifiedMatcher("PES"));
  // i = 0, 7, ..., 994 hold "a pes", which makes 143 entries. The upper-case needle shows that
  // case is ignored.
  ASSERT_EQ(expected.size(), 143u);

  SearchScan scan(words, MakeSimplifiedMatcher("pes"));
  std::vector<std::size_t> found;
  int slices = 0;
  while (!scan.Step(64, found)) ++slices;
  EXPECT_EQ(found, expected);
  // 1000 entries at 64 per step take 16 steps, and only the last one returns true, so 15 are
  // counted.
  EXPECT_EQ(slices, 15);
  EXPECT_TRUE(scan.Done());
  // After the last step, Position equals the list size.
  EXPECT_EQ(scan.Position(), words.size());
  // A finished scan stays finished.
  EXPECT_TRUE(scan.Step(64, found));
  EXPECT_EQ(found.size(), expected.size());
}

TEST(SearchScanTest, EmptyListIsDoneAtOnce) {
  EntryList words;
  SearchScan scan(words, MakeSimplifiedMatcher("a"));
  std::vector<std::size_t> found;
  // With nothing to scan, the first step already reports completion.
  EXPECT_TRUE(scan.Step(10, found));
  EXPECT_TRUE(found.empty());
}

} // namespace
} // namespace lexarion
