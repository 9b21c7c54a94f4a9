/*
 * Checks three-way and two-way merging of dictionaries, and the listing of differences between two
 * of them. Every merge goes through Merged, which plans with PlanMerge, applies the plan's change
 * to a Document built on OURS as one import step, checks the index, then undoes that step and
 * expects OURS back. A table of rows drives the entry rules under both a Windows-1250 and a
 * Unicode order, comparing the merged entries, the per-side tallies and the conflicts found. Other
 * tests cover conflict markers, titles and properties, sides held in different encodings, and
 * CompareDictionaries.
 */
#include "merge/merge.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "merge/difference.h"
#include "model/collation.h"
#include "model/encoding.h"
#include "support/dictionary_builder.h"
#include "support/document_driver.h"

namespace lexarion {
namespace {

using testing::MakeDictionary;
using Kind = MergeConflict::Kind;

// OURS with the plan applied as one step of its document; checked to be in order and to undo
// back to OURS.
Dictionary Merged(const Dictionary* base, const Dictionary& ours, const Dictionary& theirs, MergePlan& plan) {
  // The plan is written to the caller's variable so its tallies, conflicts and encoding can be
  // checked after the merged dictionary is returned.
  plan = PlanMerge(base, ours, theirs);
  Document doc(ours);
  // A plan that changes nothing is not applied, so a merge with nothing to do records no step in
  // the document.
  if (plan.Changed()) doc.Apply(plan.Change, {StepName::Kind::Import, {}, 0});
  testing::CheckIndex(doc.Dic(), {"a", "b", "cat"}, true);
  // The result is taken into its own variable before Undo rolls the document back.
  const Dictionary result = doc.Dic();
  doc.Undo();
  EXPECT_EQ(testing::Take(doc.Dic()), testing::Take(ours)) << "one step, undone";
  return result;
}

// The expected description wherever a row's two sides give "1" and "2" for the same entry.
const std::string kAB = MarkedConflict("1", "2");

// One merge case: counts holds the expected numbers of changes taken from OURS, taken from THEIRS
// and made alike on both sides, and conflicts lists each expected conflict's kind and headword in
// order.
struct Row {
  const char* name;
  std::optional<EntryList> base;  // none: the union of two
  EntryList ours, theirs, result;
  MergeTally counts;
  std::vector<std::pair<Kind, std::string>> conflicts;
};

// A row with a conflict expects all-zero tallies, so a conflicting entry is not counted as a
// change from either side. In "changes all over", OURS adds a, redescribes b, removes d and adds g
// (4), while THEIRS adds c and e, redescribes f, removes h and adds k (5). The merge gives a, B,
// c, e, F, g, j, k.
const Row kRows[] = {
    {"nothing changed", EntryList{{"a", "1"}, {"b", "2"}}, {{"a", "1"}, {"b", "2"}}, {{"a", "1"}, {"b", "2"}},
     {{"a", "1"}, {"b", "2"}}, {}, {}},
    {"theirs adds", EntryList{{"a", "1"}}, {{"a", "1"}}, {{"a", "1"}, {"b", "2"}}, {{"a", "1"}, {"b", "2"}}, {0, 1, 0}, {}},
    {"ours adds", EntryList{{"a", "1"}}, {{"a", "1"}, {"b", "2"}}, {{"a", "1"}}, {{"a", "1"}, {"b", "2"}}, {1, 0, 0}, {}},
    {"theirs removes", EntryList{{"a", "1"}, {"b", "2"}}, {{"a", "1"}, {"b", "2"}}, {{"b", "2"}}, {{"b", "2"}}, {0, 1, 0}, {}},
    {"ours removes", EntryList{{"a", "1"}, {"b", "2"}}, {{"b", "2"}}, {{"a", "1"}, {"b", "2"}}, {{"b", "2"}}, {1, 0, 0}, {}},
    {"theirs describes", EntryList{{"a", "1"}}, {{"a", "1"}}, {{"a", "x"}}, {{"a", "x"}}, {0, 1, 0}, {}},
    {"the same description on both", EntryList{{"a", "1"}}, {{"a", "x"}}, {{"a", "x"}}, {{"a", "x"}}, {0, 0, 1}, {}},
    {"the same entry added on both", EntryList{}, {{"a", "1"}}, {{"a", "1"}}, {{"a", "1"}}, {0, 0, 1}, {}},
    {"removed on both", EntryList{{"a", "1"}, {"b", "2"}}, {{"b", "2"}}, {{"b", "2"}}, {{"b", "2"}}, {0, 0, 1}, {}},
    {"described differently", EntryList{{"a", "0"}}, {{"a", "1"}}, {{"a", "2"}}, {{"a", kAB}}, {}, {{Kind::ChangedOnBoth, "a"}}},
    {"added differently", EntryList{}, {{"a", "1"}}, {{"a", "2"}}, {{"a", kAB}}, {}, {{Kind::AddedOnBoth, "a"}}},
    {"removed in ours, described in theirs", EntryList{{"a", "0"}, {"b", ""}}, {{"b", ""}}, {{"a", "2"}, {"b", ""}},
     {{"a", "2"}, {"b", ""}}, {}, {{Kind::RemovedInOurs, "a"}}},
    {"removed in theirs, described in ours", EntryList{{"a", "0"}}, {{"a", "1"}}, {}, {{"a", "1"}}, {}, {{Kind::RemovedInTheirs, "a"}}},
    // The second "a" changed in OURS, the first in THEIRS: each keeps its place.
    {"repeated headwords matched in order", EntryList{{"a", "1"}, {"a", "2"}}, {{"a", "1"}, {"a", "y"}},
     {{"a", "x"}, {"a", "2"}}, {{"a", "x"}, {"a", "y"}}, {1, 1, 0}, {}},
    {"a repeat added after the others", EntryList{{"a", "1"}, {"b", ""}}, {{"a", "1"}, {"b", ""}},
     {{"a", "1"}, {"a", "2"}, {"b", ""}}, {{"a", "1"}, {"a", "2"}, {"b", ""}}, {0, 1, 0}, {}},
    {"a conflict in a repeat", EntryList{{"a", "1"}, {"a", "0"}}, {{"a", "1"}, {"a", "1"}}, {{"a", "1"}, {"a", "2"}},
     {{"a", "1"}, {"a", kAB}}, {}, {{Kind::ChangedOnBoth, "a"}}},
    {"case twins are two entries", EntryList{{"Cat", "0"}}, {{"Cat", "0"}, {"cat", "1"}}, {{"Cat", "2"}},
     {{"Cat", "2"}, {"cat", "1"}}, {1, 1, 0}, {}},
    // Removals, insertions and descriptions on both sides, between and beside each other.
    {"changes all over", EntryList{{"b", "b"}, {"d", "d"}, {"f", "f"}, {"h", "h"}, {"j", "j"}},
     {{"a", "a"}, {"b", "B"}, {"f", "f"}, {"g", "g"}, {"h", "h"}, {"j", "j"}},
     {{"b", "b"}, {"c", "c"}, {"d", "d"}, {"e", "e"}, {"f", "F"}, {"j", "j"}, {"k", "k"}},
     {{"a", "a"}, {"b", "B"}, {"c", "c"}, {"e", "e"}, {"f", "F"}, {"g", "g"}, {"j", "j"}, {"k", "k"}}, {4, 5, 0}, {}},
    {"the union of two", std::nullopt, {{"a", "1"}, {"b", "2"}}, {{"b", "2"}, {"c", "3"}}, {{"a", "1"}, {"b", "2"}, {"c", "3"}},
     {1, 1, 0}, {}},
    {"the union marks a difference", std::nullopt, {{"a", "1"}}, {{"a", "2"}}, {{"a", kAB}}, {}, {{Kind::AddedOnBoth, "a"}}},
};

// The same rules in both encodings: Windows-1250 and a Unicode order.
TEST(Merge, RulesInBothEncodings) {
  // The null collation gives the Windows-1250 run and the "cs" collation the Unicode run, as the
  // name suffix and the encoding check below confirm.
  for (const std::shared_ptr<const Collation>& order : {std::shared_ptr<const Collation>(), Collation::For("cs")}) {
    for (const Row& row : kRows) {
      const std::string name = std::string(row.name) + (order ? " (Unicode)" : " (Windows-1250)");
      std::optional<Dictionary> base;
      // A row without a base passes nullptr, which asks PlanMerge for the union of the two sides.
      if (row.base) base = MakeDictionary(*row.base, order);
      MergePlan plan;
      const Dictionary result = Merged(base ? &*base : nullptr, MakeDictionary(row.ours, order), MakeDictionary(row.theirs, order), plan);
      EXPECT_EQ(result.Entries(), row.result) << name;
      EXPECT_EQ(DictionaryEncoding(result), order ? TextEncoding::Unicode : TextEncoding::Windows1250) << name;
      EXPECT_EQ(plan.Changes.FromOurs, row.counts.FromOurs) << name;
      EXPECT_EQ(plan.Changes.FromTheirs, row.counts.FromTheirs) << name;
      EXPECT_EQ(plan.Changes.OnBoth, row.counts.OnBoth) << name;
      std::vector<std::pair<Kind, std::string>> conflicts;
      for (const MergeConflict& c : plan.Conflicts) conflicts.emplace_back(c.kind, c.Headword);
      EXPECT_EQ(conflicts, row.conflicts) << name;
      // The plan reports a change exactly when the result differs from OURS; "ours adds" and "ours
      // removes" expect none.
      EXPECT_EQ(plan.Changed(), row.ours != row.result) << name;
    }
  }
}

TEST(Merge, ConflictMarkersAndSides) {
  // Lines are joined with "\r", OURS's text follows the opening marker and THEIRS's follows
  // "=======". An empty side adds no line of its own.
  EXPECT_EQ(MarkedConflict("one\rtwo", "three"), "<<<<<<< ours\rone\rtwo\r=======\rthree\r>>>>>>> theirs");
  EXPECT_EQ(MarkedConflict("", "x"), "<<<<<<< ours\r=======\rx\r>>>>>>> theirs");
  // What a window needs to resolve a conflict: which entry, and each side's text in UTF-8.
  const Dictionary base = MakeDictionary({{"a", "0"}, {"\xE8" "aj", "0"}, {"\xE8" "aj", "0"}});
  // Both sides change only the second repeat of the headword, and to different texts. THEIRS also
  // removes "a", which OURS left alone, so exactly one conflict arises. Occurrence 1 names that
  // second repeat, counting from zero.
  const MergePlan plan = PlanMerge(&base, MakeDictionary({{"a", "0"}, {"\xE8" "aj", "0"}, {"\xE8" "aj", "\x9A"}}),
                                   MakeDictionary({{"\xE8" "aj", "0"}, {"\xE8" "aj", "2"}}));
  ASSERT_EQ(plan.Conflicts.size(), 1u);
  // The headword and both sides' texts come back in UTF-8 even though the dictionaries are built
  // without a Unicode order.
  EXPECT_EQ(plan.Conflicts[0].Headword, "čaj");
  EXPECT_EQ(plan.Conflicts[0].Occurrence, 1u);
  EXPECT_EQ(plan.Conflicts[0].Ours, "š");
  EXPECT_EQ(plan.Conflicts[0].Theirs, "2");
}

TEST(Merge, TitleAndProperties) {
  // Titles follow the entry rule: a change on one side wins, and different changes on both sides
  // keep OURS's title and report a Title conflict. Without a base, an empty OURS title takes
  // THEIRS's, while two different non-empty titles conflict.
  const struct {
    std::optional<std::string> base;
    std::string ours, theirs, result;
    bool conflict;
  } rows[] = {
      {"T", "T", "U", "U", false}, {"T", "U", "T", "U", false}, {"T", "U", "U", "U", false},
      {"T", "U", "V", "U", true},  {std::nullopt, "", "V", "V", false}, {std::nullopt, "U", "V", "U", true},
  };
  for (const auto& row : rows) {
    const std::string name = row.base.value_or("(none)") + "/" + row.ours + "/" + row.theirs;
    std::optional<Dictionary> base;
    // A base holding no entries, built only to carry the base title.
    if (row.base) base = MakeDictionary({}, nullptr, *row.base);
    MergePlan plan;
    const Dictionary result = Merged(base ? &*base : nullptr, MakeDictionary({{"a", ""}}, nullptr, row.ours),
                                     MakeDictionary({{"a", ""}}, nullptr, row.theirs), plan);
    EXPECT_EQ(result.Title(), row.result) << name;
    EXPECT_EQ(plan.Conflicts.size(), row.conflict ? 1u : 0u) << name;
    if (row.conflict) {
      EXPECT_EQ(plan.Conflicts[0].kind, Kind::Title) << name;
    }
  }
  // The properties follow the same rule as a whole.
  Dictionary base = InUnicode(MakeDictionary({}));
  Dictionary ours = base, theirs = base;
  testing::ChangeParts(theirs, [](DictionaryParts& p) { p.Info.Author = "Eva"; });
  MergePlan plan;
  EXPECT_EQ(Merged(&base, ours, theirs, plan).Info().Author, "Eva");
  testing::ChangeParts(ours, [](DictionaryParts& p) { p.Info.Author = "Jan"; });
  // Once OURS changes the author too, the two sides differ, so OURS's value is kept and a single
  // Properties conflict is reported.
  EXPECT_EQ(Merged(&base, ours, theirs, plan).Info().Author, "Jan");
  ASSERT_EQ(plan.Conflicts.size(), 1u);
  EXPECT_EQ(plan.Conflicts[0].kind, Kind::Properties);
}

// Sides in other encodings are compared in OURS's; the result is Unicode only when it must be.
TEST(Merge, EncodingsOfTheSides) {
  // The rows show that the result keeps OURS's encoding unless THEIRS adds text Windows-1250
  // cannot hold. When the base had such an entry and OURS removed it, the removal wins and the
  // result stays Windows-1250.
  const Dictionary w1250 = MakeDictionary({{"\xE8" "aj", "tea"}, {"ryba", "fish"}});
  const Dictionary unicode = InUnicode(w1250, "cs");
  Dictionary withJapanese = unicode;
  testing::ChangeParts(withJapanese, [](DictionaryParts& p) { p.Entries.push_back({"茶", "tea"}); });
  const struct {
    const char* name;
    const Dictionary *base, *ours, *theirs;
    TextEncoding encoding;
    std::size_t entries;
  } rows[] = {
      {"the same entries in the other encoding", &w1250, &w1250, &unicode, TextEncoding::Windows1250, 2},
      {"theirs adds what Windows-1250 cannot hold", &w1250, &w1250, &withJapanese, TextEncoding::Unicode, 3},
      {"the base held it, ours removed it", &withJapanese, &w1250, &withJapanese, TextEncoding::Windows1250, 2},
      {"ours is Unicode", &w1250, &unicode, &w1250, TextEncoding::Unicode, 2},
  };
  for (const auto& row : rows) {
    MergePlan plan;
    const Dictionary result = Merged(row.base, *row.ours, *row.theirs, plan);
    EXPECT_EQ(plan.Encoding, row.encoding) << row.name;
    EXPECT_EQ(DictionaryEncoding(result), row.encoding) << row.name;
    EXPECT_EQ(result.Entries().size(), row.entries) << row.name;
    EXPECT_TRUE(plan.Conflicts.empty()) << row.name;
    // When the result keeps OURS's encoding, the plan changes something only if the entry count
    // differs. For example, the first row compares the same two entries in Unicode and plans no
    // change.
    if (row.encoding == DictionaryEncoding(*row.ours)) {
      EXPECT_EQ(plan.Changed(), row.entries != row.ours->Entries().size()) << row.name;
    }
  }
}

TEST(Difference, EntriesInOrderAndTheTitle) {
  using D = EntryDifference::Kind;
  const Dictionary before = MakeDictionary({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"c", "4"}}, nullptr, "Old");
  const Dictionary after = MakeDictionary({{"\xE1", "new"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}, nullptr, "New");
  // Entries are listed in order. A headword replaced at a position shows as a removal plus an
  // addition, so the second "c" and the new "d" appear separately.
  const DictionaryDifference d = CompareDictionaries(before, after);
  EXPECT_EQ(d.OldTitle, "Old");
  EXPECT_EQ(d.NewTitle, "New");
  std::vector<std::pair<D, std::string>> entries;
  for (const EntryDifference& e : d.Entries) entries.emplace_back(e.kind, e.Headword);
  const std::vector<std::pair<D, std::string>> expected{{D::Removed, "a"}, {D::Added, "á"}, {D::Removed, "c"}, {D::Added, "d"}};
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(d.Entries[1].New, "new");
  // An added entry carries only its new text and has no old one.
  EXPECT_FALSE(d.Entries[1].Old);

  const DictionaryDifference changed = CompareDictionaries(before, MakeDictionary({{"a", "1"}, {"b", "x"}, {"c", "3"}, {"c", "4"}}, nullptr, "Old"));
  ASSERT_EQ(changed.Entries.size(), 1u);
  EXPECT_EQ(changed.Entries[0].kind, D::Changed);
  EXPECT_EQ(changed.Entries[0].Old, "2");
  EXPECT_EQ(changed.Entries[0].New, "x");
  // A dictionary and its conversion to Unicode hold no difference, either way round.
  EXPECT_TRUE(CompareDictionaries(before, InUnicode(before, "cs")).Empty());
  EXPECT_TRUE(CompareDictionaries(InUnicode(before), before).Empty());
}

} // namespace
} // namespace lexarion
