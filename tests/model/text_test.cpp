/*
 * Tests the Windows-1250 text helpers. LowerText lowers capitals byte for byte, and SimplifyText
 * lowers and then folds some accented letters while keeping others. CompareSimple orders a text by
 * its simplified form against a key that is already simplified, CompareBytes orders by unsigned
 * bytes, and ReplaceAll replaces occurrences until none is left. ReplaceAll is also checked
 * against a literal restart-from-the-front replacement on random texts.
 */
#include "model/text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace lexarion {
namespace {

TEST(SimplifyText, WorkedExamples) {
  struct Row {
    const char* in;
    const char* out;
  };
  const Row rows[] = {
      {"\x8CWI\xCATY", "swi\xEAty"},                          // ŚWIĘTY -> swięty
      {"\xC1rv\xEDzt\xFBr\xF5", "arvizt\xFCr\xF6"},           // Árvíztűrő -> arviztürö
      {"\xC8\xE1p", "\xE8" "ap"},                              // Čáp -> čap
      {"", ""},
      {"\xDD\xFD\xDA\xC9", "yyue"},                            // capitals are lowered first
      {"\xD7\xF7\x8A\x9A", "\xD7\xF7\x9A\x9A"},                // × ÷ unchanged; Š -> š kept
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SimplifyText(row.in), row.out) << row.in;
  }
}

TEST(SimplifyText, TablesCoverExactlyTheCapitalsAndFolds) {
  int capitals = 0;
  int folds = 0;
  // Over all 256 bytes, 66 capitals are changed by LowerText and 14 other bytes only by
  // SimplifyText; every other byte maps to itself.
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const std::string lower = LowerText(one);
    ASSERT_EQ(lower.size(), 1u);
    if (lower != one) ++capitals;
    if (lower == one && SimplifyText(one) != one) ++folds;
    // Simplifying does not depend on case: a capital and its lower form simplify alike.
    EXPECT_EQ(SimplifyText(one), SimplifyText(lower));
  }
  EXPECT_EQ(capitals, 66);
  EXPECT_EQ(folds, 14);
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // Each byte maps to exactly one byte, so the length is kept.
  EXPECT_EQ(SimplifyText(all).size(), 256u);
}

TEST(CompareSimple, SimplifiedOrder) {
  // Each text orders before the next one.
  const char* order[] = {" x", "9", "abel", "apple", "Apples", "zebra", "\x9E" "a", "\xE8" "aj"};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
    // Only the first argument is simplified by CompareSimple, so the key is passed through
    // SimplifyText first.
    EXPECT_EQ(CompareSimple(order[i], SimplifyText(order[i + 1])), -1) << order[i];
    EXPECT_EQ(CompareSimple(order[i + 1], SimplifyText(order[i])), 1) << order[i];
  }
  EXPECT_EQ(CompareSimple("\xC1" "bel", "abel"), 0);
  EXPECT_EQ(CompareSimple("abel", "Abel"), 1);  // the key is used unchanged
  EXPECT_EQ(CompareSimple("", ""), 0);
  EXPECT_EQ(CompareSimple("", "a"), -1);
  // A longer text with the same start orders after the shorter one, even when the extra byte is
  // zero.
  EXPECT_EQ(CompareSimple(std::string("a\0", 2), "a"), 1);
}

TEST(CompareBytes, UnsignedWithPrefixFirst) {
  // Bytes compare unsigned, so 0xE8 orders after 'a'.
  EXPECT_EQ(CompareBytes("a", "\xE8"), -1);
  EXPECT_EQ(CompareBytes("ab", "a"), 1);
  EXPECT_EQ(CompareBytes("ab", "ab"), 0);
  EXPECT_EQ(CompareBytes("", "\x01"), -1);
}

TEST(ReplaceAll, Table) {
  struct Row {
    std::string text, oldText, newText, expected;
  };
  // A replacement can form a new occurrence, and that one is replaced too. "aaaa" with "aa" to "a"
  // goes to "aaa", then "aa", then "a", and "aab" with "ab" to "ba" goes to "aba", then "baa". An
  // empty old text leaves the text unchanged.
  const Row rows[] = {
      {"a\r\r\n\nb", "\r\n", "\r", "a\r\rb"},  // a replacement forms a new occurrence
      {"abc", "", "x", "abc"},
      {"", "a", "x", ""},
      {"abc", "d", "x", "abc"},
      {"abc", "\n", "\r", "abc"},
      {"a\nb\nc", "\n", "\r", "a\rb\rc"},
      {"concatenate", "cat", std::string(1, '\0'), std::string("con\0enate", 9)},
      {"aab", "ab", "ba", "baa"},
      {"aaaa", "aa", "a", "a"},
      {"xx", "xx", "", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ReplaceAll(row.text, row.oldText, row.newText), row.expected) << row.text;
  }
}

// The rule as stated: replace the first occurrence, then search again from the front.
std::string RestartingReplace(std::string r, const std::string& oldText, const std::string& newText) {
  // An empty old text leaves the text unchanged, as ReplaceAll does.
  if (oldText.empty()) return r;
  for (std::size_t p = r.find(oldText); p != std::string::npos; p = r.find(oldText)) {
    r.replace(p, oldText.size(), newText);
  }
  return r;
}

TEST(ReplaceAll, MatchesRestartingSearchOnRandomTexts) {
  std::mt19937 rng(12345);
  auto randomText = [&](std::size_t maxLen) {
    std::string s(rng() % (maxLen + 1), 'a');
    for (char& c : s) c = "ab\r\n"[rng() % 4];
    return s;
  };
  for (int round = 0; round < 5000; ++round) {
    const std::string oldText = randomText(3);
    std::string newText = randomText(3);
    // Rounds whose new text holds the old text are skipped, since ReplaceAll refuses them and the
    // restarting loop would never end.
    if (oldText.empty() || newText.find(oldText) != std::string::npos) continue;
    const std::string text = randomText(30);
    ASSERT_EQ(ReplaceAll(text, oldText, newText), RestartingReplace(text, oldText, newText))
        << "round " << round;
  }
}

TEST(ReplaceAll, ReplacementHoldingTheOldTextIsRefused) {
  EXPECT_THROW(ReplaceAll("a\nb", "\n", "\r\n"), std::invalid_argument);
  // An empty text comes back as it is, without the refusal.
  EXPECT_EQ(ReplaceAll("", "\n", "\r\n"), "");
}

TEST(ReplaceAll, LongChainStaysCorrect) {
  // Every replacement forms a new occurrence with the byte before it.
  const std::string text = std::string(200000, '\r') + std::string(200000, '\n');
  // Each "\r\n" replaced by "\r" puts the new '\r' next to the following '\n', so the 200000
  // replacements chain outward from the middle until only carriage returns remain.
  EXPECT_EQ(ReplaceAll(text, "\r\n", "\r"), std::string(200000, '\r'));
}

} // namespace
} // namespace lexarion
