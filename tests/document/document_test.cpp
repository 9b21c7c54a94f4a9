/*
 * Tests Document, the undo history around a Dictionary. Apply records an Edit under a StepName as
 * one step, and SetDescription merges typing in one entry into a step. Undo and Redo move along
 * the history, and MarkSaved sets the point that Modified compares against. Listeners hear a
 * BeforeChange and an AfterChange for each change. A bad edit throws and leaves everything as it
 * was, the history is trimmed to its limits while the newest step stays, and Save into another
 * encoding adds its conversion and title steps only when the write succeeds.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/document.h"
#include "files/temp_dir.h"
#include "model/collation.h"
#include "model/encoding.h"
#include "model/lookup.h"
#include "support/document_driver.h"

namespace lexarion {
namespace {

Dictionary Sorted(EntryList words, std::shared_ptr<const Collation> order = nullptr) {
  return testing::MakeDictionary(std::move(words), std::move(order));
}

// The heart of it: random sequences of every edit kind, undo and redo, in both encodings.
TEST(Document, RandomEditsUndoAndRedoExactly) {
  // The empty start checks that every edit kind and undo copes with no entries.
  const struct {
    const char* name;
    std::shared_ptr<const Collation> order;
    EntryList words;
  } starts[] = {
      {"windows-1250", nullptr, {{"b", "one"}, {"\xE1", "two"}, {"ch", ""}}},
      {"unicode", Collation::For("cs"), {{"č", "one"}, {"ß", "two"}, {"ch", ""}, {"Ж", "x"}}},
      {"empty", nullptr, {}},
  };
  for (const auto& start : starts) {
    // Forty fixed seeds of 150 random operations each make any failure reproducible from the seed
    // in the message.
    for (unsigned seed = 1; seed <= 40; ++seed) {
      std::mt19937 rng(seed);
      // ADD_FAILURE records a failure without stopping the loop, so the remaining seeds still run.
      try {
        testing::DriveDocument(Sorted(start.words, start.order), 150, [&rng] { return static_cast<unsigned>(rng()); });
      } catch (const testing::DriverFailure& failure) {
        ADD_FAILURE() << start.name << " seed " << seed << ": " << failure.what();
      }
    }
  }
}

TEST(Document, UndoingBackToTheSavedStateClearsModified) {
  Document doc(Sorted({{"cat", "a cat"}, {"dog", ""}}));
  // The range {1,1} with one entry inserts "cow" at index 1, between "cat" and "dog".
  doc.Apply({InsertEntries{{{1, 1}}, {{"cow", ""}}}}, {StepName::Kind::Add, "cow", 1});
  EXPECT_TRUE(doc.Modified());
  doc.SetDescription(1, "m");
  doc.SetDescription(1, "mo");
  doc.SetDescription(1, "moo");  // one step for the typing in one entry
  // There are two steps: the insert and the merged typing.
  EXPECT_EQ(doc.DoneSteps(), 2u);
  EXPECT_EQ(doc.UndoName()->kind, StepName::Kind::Description);
  EXPECT_EQ(doc.UndoName()->Headword, "cow");
  // Undo returns the index of the entry it touched, here 1.
  EXPECT_EQ(doc.Undo(), std::optional<std::size_t>(1));
  EXPECT_EQ(doc.Dic().Entries()[1], (Entry{"cow", ""}));
  doc.Undo();
  EXPECT_FALSE(doc.Modified());
  EXPECT_EQ(doc.Dic().Entries(), (EntryList{{"cat", "a cat"}, {"dog", ""}}));
  doc.Redo();
  doc.Redo();
  EXPECT_EQ(doc.Dic().Entries()[1].Description, "moo");
  EXPECT_TRUE(doc.Modified());

  // Typing after a save starts a step of its own, so undo can reach the saved text again.
  doc.MarkSaved();
  // Typing after MarkSaved does not merge into the saved step, so the count goes to 3.
  doc.SetDescription(1, "moo!");
  EXPECT_EQ(doc.DoneSteps(), 3u);
  doc.Undo();
  EXPECT_FALSE(doc.Modified());
  // A new edit drops the redo, and the saved state with it: never clean again until a save.
  doc.Undo();
  // This edit drops both redo steps, including the saved point. The undo then lands on a state
  // that was never saved, so Modified is true.
  doc.Apply({SetTitle{"Farm"}}, {StepName::Kind::Title, {}, 0});
  EXPECT_FALSE(doc.CanRedo());
  doc.Undo();
  EXPECT_TRUE(doc.Modified());
}

// Apply, Undo and Redo of the info each send one Info AfterChange, giving the count of 3.
TEST(Document, TheInfoIsAStepOfItsOwn) {
  struct Recorder final : DocumentListener {
    void AfterChange(const DocumentChange& c) override { info += c.kind == DocumentChange::Kind::Info; }
    int info = 0;
  } recorder;
  Document doc(Sorted({{"a", ""}}));
  doc.AddListener(&recorder);
  const DictionaryInfo info{"GPL\nv2", "Zoë", "https://x.example", ""};
  doc.Apply({SetInfo{info}}, {StepName::Kind::Properties, {}, 0});
  EXPECT_EQ(doc.Dic().Info(), info);
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(doc.UndoName()->kind, StepName::Kind::Properties);
  doc.Undo();
  EXPECT_TRUE(doc.Dic().Info().Empty());
  EXPECT_FALSE(doc.Modified());
  doc.Redo();
  EXPECT_EQ(doc.Dic().Info(), info);
  EXPECT_EQ(recorder.info, 3);
  doc.RemoveListener(&recorder);
}

// Every malformed edit must throw before anything is visible. The list that fails halfway has
// already set the title, yet the title and index come back and no step is recorded.
TEST(Document, ABadEditChangesNothing) {
  const Dictionary start = Sorted({{"a", "1"}, {"b", "2"}, {"c", "3"}});
  Document doc(start);
  const struct {
    const char* name;
    Edit edit;
  } rows[] = {
      {"overlapping ranges", {RemoveEntries{{{0, 2}, {1, 1}}}}},
      {"range past the end", {RemoveEntries{{{2, 2}}}}},
      {"entries do not fill the ranges", {InsertEntries{{{0, 2}}, {{"x", ""}}}}},
      {"empty headword", {InsertEntries{{{0, 1}}, {{"", ""}}}}},
      {"description of no entry", {SetDescriptions{{3}, {"x"}}}},
      {"not a permutation", {Reorder{TextEncoding::Windows1250, "", {0, 0, 1}}}},
      {"a list failing halfway", {EditList{{{SetTitle{"new"}}, {RemoveEntries{{{5, 1}}}}}}}},
  };
  for (const auto& row : rows) {
    EXPECT_ANY_THROW(doc.Apply(row.edit, {StepName::Kind::Delete, {}, 0})) << row.name;
    EXPECT_EQ(doc.Dic().Entries(), start.Entries()) << row.name;
    EXPECT_EQ(doc.Dic().Title(), start.Title()) << row.name;
    EXPECT_EQ(doc.Dic().Index(), start.Index()) << row.name;
    EXPECT_FALSE(doc.CanUndo()) << row.name;
  }
  // Windows-1250 cannot hold the Russian entry: the conversion is refused whole.
  Document unicode(Sorted({{"мир", "peace"}, {"a", "b"}}, Collation::For("")));
  // Converting to Windows-1250 throws ConversionRefused when any entry cannot be represented. The
  // entries stay in the Unicode collation's order, with "a" first.
  EXPECT_THROW(unicode.Apply({Reorder{TextEncoding::Windows1250, "", {}}}, {StepName::Kind::ConvertToWindows1250, {}, 0}),
               ConversionRefused);
  EXPECT_EQ(DictionaryEncoding(unicode.Dic()), TextEncoding::Unicode);
  EXPECT_EQ(unicode.Dic().Entries(), (EntryList{{"a", "b"}, {"мир", "peace"}}));
}

// With a limit of 5 steps, the 20 title edits keep only the last five. Undoing them all leaves
// title "14". The starting saved state was trimmed away, so the document stays modified.
TEST(Document, TheHistoryIsBounded) {
  Document doc(Sorted({{"a", ""}}));
  doc.SetLimits({5, std::size_t{1} << 20});
  for (int i = 0; i < 20; ++i) doc.Apply({SetTitle{std::to_string(i)}}, {StepName::Kind::Title, {}, 0});
  EXPECT_EQ(doc.Steps(), 5u);
  while (doc.CanUndo()) doc.Undo();
  EXPECT_EQ(doc.Dic().Title(), "14");
  EXPECT_TRUE(doc.Modified());  // the saved state fell out of the history

  // A single 5000-character title exceeds the second limit of 4096, yet the newest step is kept.
  doc.SetLimits({100, 4096});
  doc.Apply({SetTitle{std::string(5000, 'x')}}, {StepName::Kind::Title, {}, 0});
  doc.Apply({SetTitle{std::string(5000, 'y')}}, {StepName::Kind::Title, {}, 0});
  EXPECT_EQ(doc.Steps(), 1u);  // the newest step always stays
}

// Listeners hear of each change before and after it, with the places it touched.
TEST(Document, ListenersAreToldWhatChanged) {
  struct Recorder final : DocumentListener {
    void BeforeChange(const DocumentChange& c) override { heard.push_back("before " + Name(c)); }
    void AfterChange(const DocumentChange& c) override { heard.push_back(Name(c)); }
    // The index into names follows the order of DocumentChange::Kind, so the two must stay in
    // step.
    static std::string Name(const DocumentChange& c) {
      static const char* names[] = {"inserted", "removed", "described", "reordered", "loaded", "saved", "title", "modified", "history", "info"};
      std::string s = names[static_cast<int>(c.kind)];
      for (const EntryRange& r : c.Ranges) s += " " + std::to_string(r.First) + "+" + std::to_string(r.Count);
      return s;
    }
    std::vector<std::string> heard;
  } recorder;
  Document doc(Sorted({{"a", ""}, {"c", ""}}));
  doc.AddListener(&recorder);
  doc.Apply({InsertEntries{{{1, 1}}, {{"b", ""}}}}, {StepName::Kind::Add, "b", 1});
  doc.SetDescription(0, "x");
  doc.Apply({RemoveEntries{{{0, 1}, {2, 1}}}}, {StepName::Kind::Delete, {}, 2});
  doc.Undo();
  doc.MarkSaved();
  doc.Reset(Sorted({{"z", ""}}));
  // Only the first change from the clean state sends "modified". Undoing the removal is reported
  // as an insertion at the same ranges, 0+1 and 2+1. MarkSaved and Reset then report the clean
  // state, the save and the load, each followed by "history".
  EXPECT_EQ(recorder.heard,
            (std::vector<std::string>{"before inserted 1+1", "inserted 1+1", "modified", "history",
                                      "before described 0+1", "described 0+1", "history", "before removed 0+1 2+1",
                                      "removed 0+1 2+1", "history", "before inserted 0+1 2+1", "inserted 0+1 2+1",
                                      "history", "modified", "history", "saved", "before loaded", "loaded",
                                      "history"}));
  doc.RemoveListener(&recorder);
}

// The fixture provides a temporary directory, so Path gives places to save into.
class DocumentSave : public testing::TempDirTest {};

// The failed save must leave the encoding, title, step, file name and Modified as they were. The
// successful save converts to Unicode, sets the given title in UTF-8, records the file name and
// clears Modified. With false as the third argument the result is not Packed.
TEST_F(DocumentSave, AFailedSaveInAnotherEncodingChangesNothing) {
  Document doc(Sorted({{"\xE8" "aj", "tea"}}));
  doc.Apply({SetTitle{"\xC8" "aj"}}, {StepName::Kind::Title, {}, 0});
  const SaveResult failed = doc.Save(Path("no/such/folder/x.dic"), "T\xEDtul", true, TextEncoding::Unicode);
  EXPECT_FALSE(failed.saved);
  EXPECT_EQ(DictionaryEncoding(doc.Dic()), TextEncoding::Windows1250);
  EXPECT_EQ(doc.Dic().Title(), "\xC8" "aj");
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(doc.UndoName()->kind, StepName::Kind::Title);
  EXPECT_EQ(doc.Dic().FileName(), "");

  const SaveResult saved = doc.Save(Path("x.dic"), "T\xEDtul", false, TextEncoding::Unicode);
  ASSERT_TRUE(saved.saved) << saved.message;
  EXPECT_EQ(doc.Dic().FileName(), Path("x.dic"));
  EXPECT_FALSE(doc.Dic().Packed());
  EXPECT_EQ(doc.Dic().Title(), "Títul");
  EXPECT_EQ(doc.Dic().Entries(), (EntryList{{"čaj", "tea"}}));
  EXPECT_FALSE(doc.Modified());
  // The title given is a step of its own, after the conversion.
  EXPECT_EQ(doc.UndoName()->kind, StepName::Kind::Title);
  // Undo first removes the title step, leaving the converted earlier title; a second undo goes
  // back to Windows-1250 bytes.
  doc.Undo();  // no longer the saved state
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(doc.Dic().Title(), "Čaj");
  EXPECT_EQ(doc.UndoName()->kind, StepName::Kind::ConvertToUnicode);
  doc.Undo();  // back to Windows-1250
  EXPECT_EQ(doc.Dic().Title(), "\xC8" "aj");
  EXPECT_EQ(doc.Dic().Entries(), (EntryList{{"\xE8" "aj", "tea"}}));
}

// A failed save must also keep the redo step and the saved point it leads to. Redoing then reaches
// the saved state and clears Modified.
TEST_F(DocumentSave, AFailedSaveInAnotherEncodingKeepsRedoAndTheSavedState) {
  Document doc(Sorted({{"\xE8" "aj", "tea"}}));
  doc.Apply({SetTitle{"Drinks"}}, {StepName::Kind::Title, {}, 0});
  doc.MarkSaved();
  doc.Undo();  // the saved state is now a step to redo
  ASSERT_TRUE(doc.Modified());
  const SaveResult failed = doc.Save(Path("no/such/folder/x.dic"), "", true, TextEncoding::Unicode);
  EXPECT_FALSE(failed.saved);
  EXPECT_EQ(doc.Steps(), 1u);
  ASSERT_TRUE(doc.CanRedo());
  EXPECT_FALSE(doc.CanUndo());
  doc.Redo();
  EXPECT_EQ(doc.Dic().Title(), "Drinks");
  EXPECT_FALSE(doc.Modified());
}

} // namespace
} // namespace lexarion
