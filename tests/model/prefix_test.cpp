/*
 * Tests prefix selection over a sorted entry list. PrefixRun gives the first position and the
 * count of the run of entries that start with a prefix, and FindPrefix gives the one entry a typed
 * prefix selects, or -1. In the Windows-1250 form, PrefixRun ignores case and acute accents but
 * keeps carons, while FindPrefix ignores case only. With a Collation, the run follows the
 * language's order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/collation.h"
#include "model/lookup.h"
#include "model/prefix.h"

namespace lexarion {
namespace {

EntryList Words(const std::vector<std::string>& heads) {
  EntryList words;
  for (const std::string& h : heads) words.push_back({h, ""});
  return words;
}

TEST(PrefixRun, OneRunOfTheSortedListCaseAndAccentsIgnored) {
  // á is 0xE1, Á 0xC1, č 0xE8.
  const EntryList words = Words({"apple", "\xC1" "pr", "apricot", "b", "\xE8" "aj"});
  struct Row {
    const char* name;
    std::string prefix;
    EntryRun run;
  };
  // An empty run still reports where the prefix would go. "x" and "c" sit at 4 before 0xE8, a
  // prefix after all entries gets 5, and the empty prefix covers all five.
  const Row rows[] = {
      {"a", "a", {0, 3}},          {"ap", "AP", {0, 3}},    {"apr", "\xE1" "pr", {1, 2}},
      {"whole word", "b", {3, 1}}, {"none", "x", {4, 0}},   {"after all", "\xE8" "b", {5, 0}},
      {"caron kept", "c", {4, 0}}, {"empty", "", {0, 5}},
  };
  for (const Row& row : rows) EXPECT_EQ(PrefixRun(words, row.prefix), row.run) << row.name;
}

TEST(FindPrefix, IgnoresCaseButNotAccents) {
  const EntryList words = Words({"abc", "\xC1" "bel", "b\xE1r", "Bear", "kiwi"});
  struct Row {
    std::string prefix;
    int row;
  };
  // Accents count, so "be" skips the entry with 0xE1 as its second byte and selects "Bear" at 3.
  // An empty or absent prefix gives -1.
  const Row rows[] = {
      {"a", 0},  {"AB", 0},  {"\xE1", 1}, {"\xE1" "b", 1}, {"b", 2}, {"be", 3},
      {"BEA", 3}, {"ki", 4}, {"kx", -1},  {"z", -1},       {"", -1}, {"0", -1},
  };
  for (const Row& row : rows) EXPECT_EQ(FindPrefix(words, row.prefix), row.row) << row.prefix;
}

// In a Unicode dictionary the run follows the collation (Czech: "ch" after "h", "č" apart from
// "c"); the typed prefix selects ignoring letter case only.
TEST(PrefixRun, UnicodeFollowsTheLanguage) {
  const auto czech = Collation::For("cs");
  EntryList words = Words({"cukr", "čaj", "Čas", "hrad", "chata", "Chlapec", "ÿ", "日本"});
  SortWords(words, *czech);
  // -100 marks a missing headword, so it cannot pass for FindPrefix's -1.
  const auto at = [&](const char* head) {
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i].Word == head) return static_cast<int>(i);
    }
    return -100;
  };
  struct Row {
    const char* prefix;
    std::size_t count;   // of the run
    const char* first;   // FindPrefix's entry; nullptr for none
  };
  const Row rows[] = {
      {"č", 2, "čaj"}, {"ČA", 2, "čaj"}, {"c", 1, "cukr"}, {"ch", 2, "chata"}, {"CHL", 1, "Chlapec"},
      {"h", 1, "hrad"}, {"日", 1, "日本"}, {"x", 0, nullptr},
  };
  for (const Row& row : rows) {
    const EntryRun run = PrefixRun(words, row.prefix, *czech);
    EXPECT_EQ(run.count, row.count) << row.prefix;
    const int found = FindPrefix(words, row.prefix, *czech);
    EXPECT_EQ(found, row.first ? at(row.first) : -1) << row.prefix;
    if (row.first) {
      // The selected entry is the first one of the run.
      EXPECT_EQ(static_cast<std::size_t>(found), run.first) << row.prefix;
    }
  }
  // An empty prefix selects no entry under the collation either.
  EXPECT_EQ(FindPrefix(words, "", *czech), -1);
}

} // namespace
} // namespace lexarion
