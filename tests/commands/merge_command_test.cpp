/*
 * Tests the merge commands on conflicts between "ours" and "theirs". ChosenText turns a conflict
 * and a choice into the text to keep, or nullopt to drop the entry. MergedText gives the text an
 * unsettled conflict leaves in its entry. SettleConflicts finds entries still holding that text
 * and rewrites them in one step. ApplyMerge applies a PlanMerge result as one Merge step, or does
 * nothing when the plan is empty. Conflicts carry UTF-8 text while the dictionary here is in
 * Windows-1250, so settling must match across encodings.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands/merge_command.h"
#include "support/dictionary_builder.h"

namespace lexarion {
namespace {

using testing::MakeDictionary;
using Kind = MergeConflict::Kind;
using Choice = ConflictChoice;

// By default the conflict is for the first entry with headword "apple". The occurrence picks among
// entries that share a headword: occurrence 1 below settles the second "apple".
MergeConflict Conflict(Kind kind, std::optional<std::string> ours, std::optional<std::string> theirs,
                       std::string headword = "apple", std::size_t occurrence = 0) {
  return {kind, std::move(headword), occurrence, std::move(ours), std::move(theirs)};
}

// Both joins the two sides with "\r" and skips an empty side. A side where the entry was removed
// gives nullopt when chosen, so the entry goes. Under Both the surviving side is kept.
TEST(ChosenText, EachChoiceKeepsItsSideBothOrNothing) {
  struct Row {
    const char* name;
    MergeConflict conflict;
    Choice choice;
    std::optional<std::string> text;  // none: the entry goes
  };
  const Row rows[] = {
      {"changed, ours", Conflict(Kind::ChangedOnBoth, "red", "green"), Choice::Ours, "red"},
      {"changed, theirs", Conflict(Kind::ChangedOnBoth, "red", "green"), Choice::Theirs, "green"},
      {"changed, both", Conflict(Kind::ChangedOnBoth, "red\rround", "green"), Choice::Both, "red\rround\rgreen"},
      {"changed, both, ours empty", Conflict(Kind::ChangedOnBoth, "", "green"), Choice::Both, "green"},
      {"changed, both, theirs empty", Conflict(Kind::ChangedOnBoth, "red", ""), Choice::Both, "red"},
      {"added, theirs", Conflict(Kind::AddedOnBoth, "red", "green"), Choice::Theirs, "green"},
      {"removed in ours, ours", Conflict(Kind::RemovedInOurs, std::nullopt, "green"), Choice::Ours, std::nullopt},
      {"removed in ours, theirs", Conflict(Kind::RemovedInOurs, std::nullopt, "green"), Choice::Theirs, "green"},
      {"removed in ours, both", Conflict(Kind::RemovedInOurs, std::nullopt, "green"), Choice::Both, "green"},
      {"removed in theirs, theirs", Conflict(Kind::RemovedInTheirs, "red", std::nullopt), Choice::Theirs, std::nullopt},
      {"removed in theirs, both", Conflict(Kind::RemovedInTheirs, "red", std::nullopt), Choice::Both, "red"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ChosenText(row.conflict, row.choice), row.text) << row.name;
  }
  // An unsettled change on both sides leaves the marked form of both texts; a removal conflict
  // leaves the surviving text. A Title conflict is not about an entry.
  EXPECT_EQ(MergedText(Conflict(Kind::ChangedOnBoth, "red", "green")), MarkedConflict("red", "green"));
  EXPECT_EQ(MergedText(Conflict(Kind::RemovedInOurs, std::nullopt, "green")), "green");
  EXPECT_FALSE(IsEntryConflict(Conflict(Kind::Title, "A", "B", "")));
}

// The dictionary is sorted on construction, so the byte-valued entry ends up last among the
// expected entries.
TEST(SettleConflicts, FindsEachEntryStillMarkedAndChangesItAsOneStep) {
  // Windows-1250 headwords and texts (0xE8: č), the conflicts' in UTF-8.
  Document doc(MakeDictionary({{"apple", MarkedConflict("red", "green")},
                               {"apple", MarkedConflict("sour", "sweet")},
                               {"\xE8" "aj", MarkedConflict("\xE8" "ern\xFD", "zelen\xFD")},
                               {"fig", "kept"},
                               {"pear", "edited since"}}));
  // Headwords and texts here are the UTF-8 forms of the dictionary's Windows-1250 bytes.
  const std::vector<MergeConflict> conflicts{
      Conflict(Kind::ChangedOnBoth, "sour", "sweet", "apple", 1),
      Conflict(Kind::AddedOnBoth, "\xC4\x8D" "ern\xC3\xBD", "zelen\xC3\xBD", "\xC4\x8D" "aj"),
      Conflict(Kind::RemovedInOurs, std::nullopt, "kept", "fig"),
      Conflict(Kind::ChangedOnBoth, "a", "b", "pear"),
      Conflict(Kind::Title, "A", "B", ""),
  };
  // "pear" no longer holds the marked text, and a Title conflict names no entry, so both give
  // false. "fig" holds the text its removal conflict leaves, so choosing Ours removes it.
  EXPECT_EQ(SettleConflicts(doc, conflicts, Choice::Ours), (std::vector<bool>{true, true, true, false, false}));
  // The first "apple" stays marked because no conflict named occurrence 0.
  EXPECT_EQ(doc.Dic().Entries(), (EntryList{{"apple", MarkedConflict("red", "green")},
                                            {"apple", "sour"},
                                            {"pear", "edited since"},
                                            {"\xE8" "aj", "\xE8" "ern\xFD"}}));
  // Three entries were settled, all in one Merge step with Count 3.
  ASSERT_EQ(doc.Steps(), 1u);
  EXPECT_EQ(doc.UndoName()->kind, StepName::Kind::Merge);
  EXPECT_EQ(doc.UndoName()->Count, 3u);
  // Settled, they are not settled again.
  EXPECT_EQ(SettleConflicts(doc, {conflicts[0]}, Choice::Theirs), std::vector<bool>{false});
  // One entry: a step named for it.
  EXPECT_EQ(SettleConflicts(doc, {Conflict(Kind::ChangedOnBoth, "red", "green")}, Choice::Both), std::vector<bool>{true});
  // With one entry settled, the step is a Description step named for that headword, not a Merge
  // step.
  EXPECT_EQ(doc.Dic().Entries()[0].Description, "red\rgreen");
  EXPECT_EQ(doc.UndoName()->kind, StepName::Kind::Description);
  EXPECT_EQ(doc.UndoName()->Headword, "apple");
}

// Merging a dictionary with itself plans nothing, so ApplyMerge returns false and adds no step.
// Otherwise the step's Count equals plan.Changes.Total().
TEST(ApplyMerge, IsOneStepNamedMergeOrNone) {
  const Dictionary ours = MakeDictionary({{"apple", "red"}});
  Document doc{Dictionary(ours)};
  MergePlan same = PlanMerge(nullptr, ours, ours);
  EXPECT_FALSE(ApplyMerge(doc, same));
  EXPECT_EQ(doc.Steps(), 0u);
  MergePlan plan = PlanMerge(nullptr, ours, MakeDictionary({{"fig", "new"}}));
  EXPECT_TRUE(ApplyMerge(doc, plan));
  EXPECT_EQ(doc.Dic().Entries(), (EntryList{{"apple", "red"}, {"fig", "new"}}));
  ASSERT_EQ(doc.Steps(), 1u);
  EXPECT_EQ(doc.UndoName()->kind, StepName::Kind::Merge);
  EXPECT_EQ(doc.UndoName()->Count, plan.Changes.Total());
}

} // namespace
} // namespace lexarion
