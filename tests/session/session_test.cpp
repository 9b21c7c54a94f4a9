/*
 * Drives Session end to end on real files: loading with locks, journal recovery and encoding
 * questions; saving with overwrite checks, merges and Save As; watching the disk; closing; and
 * folding in conflict copies left by file synchronisation. FakePrompts stands in for both the
 * dialogs and the file watch. It answers from its public fields and records the questions in call
 * order, so each case sets the answers, calls Session methods and compares what was asked.
 * SessionTest builds on JournalTest, whose Base writes dictionary files and whose Path gives their
 * full paths. It also supplies a reload callback that a case can make wait.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "journal/journal_support.h"
#include "commands/dictionary_commands.h"
#include "session/session.h"
#include "session/sync_copies.h"

namespace lexarion {
namespace {

// Answers as told and writes down what was asked and noted.
class FakePrompts final : public SessionPrompts, public FileWatch {
 public:
  // Answers returned by the Ask methods. Each defaults to refusing or cancelling, except exit,
  // which defaults to yes.
  bool openAnyway = false;
  bool recover = false;
  OverwriteAnswer overwrite = OverwriteAnswer::Cancel;
  SaveChangesAnswer saveChanges = SaveChangesAnswer::Cancel;
  bool exit = true;
  // The Ask calls and the telling calls that have no field of their own, in call order.
  // TellNotApplied, TellMerged, AskMergeCopies' list and Watch record into their own fields.
  std::vector<std::string> asked;
  std::vector<DiskNote> notes;
  std::string watched;
  std::size_t notApplied = 0;
  // When set, LoadProgress hands back a callback that always returns false, so the load is
  // cancelled at its first progress report.
  bool cancelLoad = false;
  bool asUtf8 = false;
  // The answers of the Save As and title dialogs. nullopt stands for a dialog that was cancelled.
  std::optional<SaveTarget> target;
  std::vector<FileFormat> offered;
  std::optional<std::string> title;
  bool mergeCopies = false;
  std::vector<std::string> copiesOffered;
  std::vector<MergeKind> merged;
  std::vector<MergeConflict> conflicts;

  bool AskOpenAnyway(const std::string&, const LockOwner&) override {
    asked.push_back("open anyway");
    return openAnyway;
  }
  bool AskRecover(const std::string&, const JournalContents&, BaseMatch) override {
    asked.push_back("recover");
    return recover;
  }
  void TellUnread(const JournalContents&) override { asked.push_back("unread"); }
  void TellNotApplied(const std::vector<NotAppliedEdit>& edits) override { notApplied = edits.size(); }
  OverwriteAnswer AskOverwriteChanged(const std::string&) override {
    asked.push_back("overwrite");
    return overwrite;
  }
  void TellJournalError(const std::string&) override { asked.push_back("journal error"); }
  void TellMerged(const std::string&, MergeKind kind, const std::vector<MergeConflict>& found) override {
    merged.push_back(kind);
    conflicts.insert(conflicts.end(), found.begin(), found.end());
  }
  bool AskMergeCopies(const std::string&, const std::vector<std::string>& copies) override {
    asked.push_back("merge copies");
    copiesOffered = copies;
    return mergeCopies;
  }
  // DiskNote::None is dropped, so notes holds only checks that had something to report.
  void Note(DiskNote note, const std::string&) override {
    if (note != DiskNote::None) notes.push_back(note);
  }
  SaveChangesAnswer AskSaveChanges() override {
    asked.push_back("save changes");
    return saveChanges;
  }
  bool AskExit() override {
    asked.push_back("exit");
    return exit;
  }
  // An empty function means the load gets no progress callback at all.
  std::function<bool(std::uint64_t, std::uint64_t)> LoadProgress(const std::string&) override {
    if (!cancelLoad) return {};
    return [](std::uint64_t, std::uint64_t) { return false; };
  }
  void TellLoadFailed(LoadStatus status, const std::string&) override {
    asked.push_back(status == LoadStatus::OpenError ? "cannot open" : "not loaded");
  }
  void TellLoadWarning(const std::string&) override { asked.push_back("warning"); }
  bool AskOpenAsUtf8(const std::string&) override {
    asked.push_back("utf-8");
    return asUtf8;
  }
  std::optional<SaveTarget> AskSaveTarget(const std::string&, FileFormat format) override {
    asked.push_back("save as");
    offered.push_back(format);
    return target;
  }
  std::optional<std::string> AskTitle() override {
    asked.push_back("title");
    return title;
  }
  // Only failed saves are recorded, so a successful save leaves the list unchanged.
  void TellSaved(const SaveResult& result) override {
    if (!result.saved) asked.push_back("save failed");
  }
  // Watch keeps the last path it was given; Rewatch is ignored.
  void Watch(const std::string& path) override { watched = path; }
  void Rewatch(const std::string&) override {}
};

class SessionTest : public testing::JournalTest {
 protected:
  // `f.dic` opened in the session.
  void Open(Session& session, EntryList words) {
    // Writes f.dic with these entries and loads it. The ASSERT ends only this helper, so the
    // caller goes on even after a failed load.
    Base("f.dic", std::move(words));
    ASSERT_TRUE(session.Load(Path("f.dic")));
  }
  // Reloads as the window does; `wait` makes it a reload that has to wait for a question.
  bool Reload(Session& session, const std::string& path) {
    // Counts every call, even one that waits. With wait_ set it returns false without loading;
    // otherwise it loads and returns true.
    ++reloads_;
    if (wait_) return false;
    session.Load(path);
    return true;
  }
  FakePrompts prompts_;
  int reloads_ = 0;
  bool wait_ = false;
};

TEST_F(SessionTest, AFileHeldElsewhereOpensOnlyWhenTheUserSaysSo) {
  const struct {
    const char* name;
    bool held;
    bool answer;
    bool opens;
  } cases[] = {
      {"free", false, false, true},
      {"held, opened anyway", true, true, true},
      {"held, cancelled", true, false, false},
  };
  // The file is written once. Each case builds a new session and, when the file is held, a second
  // claim.
  Base("f.dic", {{"apple", "red"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePrompts prompts;
    prompts.openAnyway = c.answer;
    Session session(prompts, prompts, {});
    std::optional<LockClaim> other;
    // A claim made by the test itself stands for another window holding the file.
    if (c.held) other = ClaimFile(Path("f.dic"));
    EXPECT_EQ(session.Load(Path("f.dic")), c.opens);
    EXPECT_EQ(prompts.asked, c.held ? std::vector<std::string>{"open anyway"} : std::vector<std::string>{});
    // When the open is cancelled, the session's empty document stays empty.
    EXPECT_EQ(session.Doc().Dic().Entries().size(), c.opens ? 1u : 0u);
    if (!c.opens) continue;
    EXPECT_EQ(prompts.watched, Path("f.dic"));
    // The lock is this window's only when nobody else had it.
    other.reset();
    const LockClaim after = ClaimFile(Path("f.dic"));
    EXPECT_EQ(after.HeldBy.has_value(), !c.held);
  }
}

TEST_F(SessionTest, LeftChangesAreOfferedOnceAndRecoveredOnYes) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    {
      // This block stands for a window that crashed. Its journal records two edits against f.dic
      // as first written, is flushed, and goes out of scope, while the file itself stays
      // untouched.
      Document crashed(Base("f.dic", {{"apple", "red"}, {"pear", "green"}}));
      Journal journal(crashed, BaseOf(crashed.Dic(), IdentityOf(Path("f.dic"))), Journal::Writer::Caller);
      crashed.SetDescription(1, "yellow");
      // Removes apple, so with the earlier description change the recovered list is pear with
      // yellow.
      crashed.Apply({RemoveEntries{{{0, 1}}}}, {StepName::Kind::Delete, {}, 1});
      journal.Flush();
    }
    FakePrompts prompts;
    prompts.recover = yes;
    Session session(prompts, prompts, {});
    session.Load(Path("f.dic"));
    EXPECT_EQ(prompts.asked, std::vector<std::string>{"recover"});
    EXPECT_EQ(session.Doc().Dic().Entries(),
              (yes ? EntryList{{"pear", "yellow"}} : EntryList{{"apple", "red"}, {"pear", "green"}}));
    EXPECT_EQ(session.Doc().Modified(), yes);
    EXPECT_EQ(prompts.notApplied, 0u);
    // Answered either way, it is not offered again.
    session.Load(Path("f.dic"));
    EXPECT_EQ(prompts.asked.size(), 1u);
    session.Close();
  }
}

TEST_F(SessionTest, SaveAsksBeforeOverwritingAFileChangedElsewhere) {
  using Asked = std::vector<std::string>;
  const struct {
    const char* name;
    bool changed;
    OverwriteAnswer answer;
    bool written;
    Asked asked;
  } cases[] = {
      {"unchanged", false, OverwriteAnswer::Cancel, true, {}},
      {"overwrite", true, OverwriteAnswer::Overwrite, true, {"overwrite"}},
      {"save as, cancelled there", true, OverwriteAnswer::SaveAs, false, {"overwrite", "save as"}},
      {"cancel", true, OverwriteAnswer::Cancel, false, {"overwrite"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePrompts prompts;
    prompts.overwrite = c.answer;
    Session session(prompts, prompts, {});
    Open(session, {{"apple", "red"}});
    // Rewriting f.dic after the load is what makes it changed elsewhere.
    if (c.changed) Base("f.dic", {{"apple", "theirs"}});
    session.Doc().SetDescription(0, "green");
    EXPECT_EQ(session.Save(), c.written);
    EXPECT_EQ(prompts.asked, c.asked);
    // The file shows our text only when written; otherwise it keeps their text or the original.
    EXPECT_EQ(LoadDictionary(Path("f.dic")).dictionary.Entries()[0].Description,
              c.written ? "green" : (c.changed ? "theirs" : "red"));
    EXPECT_EQ(session.Doc().Modified(), !c.written);
    // Written, the file is the session's again: the next save asks nothing.
    if (c.written) {
      // The file just written is now the session's own, so this save asks nothing and appends
      // nothing to asked.
      EXPECT_TRUE(session.Save());
      EXPECT_EQ(prompts.asked, c.asked);
    }
    // Another file is written without asking.
    prompts.asked.clear();
    // Save As to another file writes without the overwrite question.
    prompts.target = SaveTarget{Path("other.dic"), FileFormat::Packed};
    EXPECT_TRUE(session.SaveAs());
    EXPECT_EQ(prompts.asked, Asked{"save as"});
  }
}

TEST_F(SessionTest, SaveAsWritesTheFormatPickedAndNamesAnUntitledDictionary) {
  using Asked = std::vector<std::string>;
  const struct {
    const char* name;
    bool titled;
    std::optional<FileFormat> picked;  // none: the dialog is cancelled
    std::optional<std::string> title;  // the title dialog's answer
    bool written;
    Asked asked;
  } cases[] = {
      {"titled, text", true, FileFormat::Text, std::nullopt, true, {"save as"}},
      {"titled, Unicode packed", true, FileFormat::UnicodePacked, std::nullopt, true, {"save as"}},
      {"titled, Unicode text", true, FileFormat::UnicodeText, std::nullopt, true, {"save as"}},
      {"dialog cancelled", true, std::nullopt, std::nullopt, false, {"save as"}},
      {"untitled, named", false, FileFormat::Packed, "Named", true, {"save as", "title"}},
      {"untitled, naming cancelled", false, FileFormat::UnicodeText, std::nullopt, false, {"save as", "title"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePrompts prompts;
    Session session(prompts, prompts, {});
    session.Doc().Reset(testing::MakeDictionary({{"apple", "red"}}));
    // The title is set through Apply as an undoable step.
    if (c.titled) session.Doc().Apply({SetTitle{"Fruit"}}, {StepName::Kind::Title, {}, 0});
    if (c.picked) prompts.target = SaveTarget{Path("out.dic"), *c.picked};
    prompts.title = c.title;
    EXPECT_EQ(session.SaveAs(), c.written);
    // SaveAsDone agrees with what SaveAs returned.
    EXPECT_EQ(session.SaveAsDone(), c.written);
    EXPECT_EQ(prompts.asked, c.asked);
    // The dialog is offered the dictionary's current format, Packed, in every row. The picked
    // format takes effect only when the file is written.
    EXPECT_EQ(prompts.offered, std::vector<FileFormat>{FileFormat::Packed});
    const Dictionary& dic = session.Doc().Dic();
    EXPECT_EQ(std::filesystem::exists(Path("out.dic")), c.written);
    if (c.written) {
      const Dictionary file = LoadDictionary(Path("out.dic")).dictionary;
      EXPECT_EQ(FormatOf(file), *c.picked);
      EXPECT_EQ(FormatOf(dic), *c.picked);
      // A titled dictionary keeps its title; an untitled one takes the title dialog's answer.
      EXPECT_EQ(file.Title(), c.titled ? "Fruit" : *c.title);
      EXPECT_EQ(dic.FileName(), Path("out.dic"));
      EXPECT_FALSE(session.Doc().Modified());
    } else {
      // Nothing asked for is applied: no title, format or encoding.
      EXPECT_EQ(dic.Title(), c.titled ? "Fruit" : "");
      // After a cancel, the format is still Packed even though a different one may have been
      // picked.
      EXPECT_EQ(FormatOf(dic), FileFormat::Packed);
    }
    std::filesystem::remove(Path("out.dic"));
    session.Close();
  }
}

TEST_F(SessionTest, ALoadThatFailsTellsWhyAndKeepsOrResetsTheDictionary) {
  using Asked = std::vector<std::string>;
  const struct {
    const char* name;
    std::string bytes;  // of the file; empty: there is none
    bool cancel;
    bool asUtf8;
    bool tried;
    Asked asked;
    EntryList entries;  // what the dictionary holds afterwards
    TextEncoding encoding;
  } cases[] = {
      {"missing", "", false, false, false, {"cannot open"}, {{"kept", ""}}, TextEncoding::Windows1250},
      {"unknown format", "Xelm\x09", false, false, true, {"not loaded"}, {{"kept", ""}}, TextEncoding::Windows1250},
      {"damaged", std::string("Xelm\x01\xff\xff\xff", 8), false, false, true, {"not loaded"}, {}, TextEncoding::Windows1250},
      {"cancelled", "Title\r\n\r\n@word\r\nits description\r\n", true, false, true, {}, {}, TextEncoding::Windows1250},
      {"UTF-8 kept as Windows-1250", "T\r\n\r\n@\xC5\x99" "eka\r\nriver\r\n", false, false, true, {"utf-8"},
       {{"\xC5\x99" "eka", "river"}}, TextEncoding::Windows1250},
      {"UTF-8 read again as Unicode", "T\r\n\r\n@\xC5\x99" "eka\r\nriver\r\n", false, true, true, {"utf-8"},
       {{"\xC5\x99" "eka", "river"}}, TextEncoding::Unicode},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Path("in.dic"));
    // An empty bytes field means no file, which is why the file is removed above for every row.
    if (!c.bytes.empty()) {
      std::ofstream(Path("in.dic"), std::ios::binary) << c.bytes;
    }
    FakePrompts prompts;
    prompts.cancelLoad = c.cancel;
    prompts.asUtf8 = c.asUtf8;
    Session session(prompts, prompts, {});
    // The dictionary that a failed load may keep or reset.
    session.Doc().Reset(testing::MakeDictionary({{"kept", ""}}));
    EXPECT_EQ(session.Load(Path("in.dic")), c.tried);
    EXPECT_EQ(prompts.asked, c.asked);
    EXPECT_EQ(session.Doc().Dic().Entries(), c.entries);
    EXPECT_EQ(DictionaryEncoding(session.Doc().Dic()), c.encoding);
    session.Close();
  }
}

TEST_F(SessionTest, AChangeOnDiskReloadsWhatHoldsNoUnsavedChange) {
  const struct {
    const char* name;
    bool modified;
    bool wait;
    bool removed;
    int reloads;
    std::vector<DiskNote> notes;
  } cases[] = {
      {"unmodified", false, false, false, 1, {DiskNote::Reloaded}},
      {"unmodified, reload waits", false, true, false, 1, {}},
      {"modified: told once", true, false, false, 0, {DiskNote::WillAsk}},
      {"removed", false, false, true, 0, {DiskNote::Gone, DiskNote::Gone}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompts_ = FakePrompts();
    reloads_ = 0;
    wait_ = c.wait;
    // The callback holds session by reference before the session is fully built. It is only called
    // from CheckDisk.
    Session session(prompts_, prompts_, [&session, this](const std::string& path) { return Reload(session, path); });
    Open(session, {{"apple", "red"}});
    if (c.modified) session.Doc().SetDescription(0, "green");
    if (c.removed) {
      std::filesystem::remove(Path("f.dic"));
    } else {
      Base("f.dic", {{"apple", "theirs"}});
    }
    // The second check shows each change is acted on once. When unmodified, the first check
    // reloads and the second finds nothing new. When modified, the first check notes WillAsk and
    // nothing reloads. A removed file is noted Gone on each check. With wait only one check runs,
    // and nothing is noted although the callback was called.
    session.CheckDisk();
    if (!c.wait) session.CheckDisk();
    EXPECT_EQ(reloads_, c.reloads);
    EXPECT_EQ(prompts_.notes, c.notes);
    if (c.reloads == 1 && !c.wait) {
      EXPECT_EQ(session.Doc().Dic().Entries(), (EntryList{{"apple", "theirs"}}));
    }
    // Modified, Save asks even though the check has looked at the file already.
    if (c.modified) {
      // The WillAsk note does not count as having seen the change. Save still asks, and the
      // default Cancel leaves the document unsaved.
      EXPECT_FALSE(session.Save());
      EXPECT_EQ(prompts_.asked, std::vector<std::string>{"overwrite"});
    }
    session.Close();
  }
}

TEST_F(SessionTest, UnsavedChangesAreSavedLetGoOrKeptBeforeClosing) {
  using Asked = std::vector<std::string>;
  const struct {
    const char* name;
    bool modified;
    bool askExit;
    bool askSave;
    bool exit;
    SaveChangesAnswer answer;
    bool pick;  // a file is picked in Save As
    bool closes;
    Asked asked;
  } cases[] = {
      {"nothing unsaved", false, false, true, true, SaveChangesAnswer::Cancel, false, true, {}},
      {"let go", true, false, true, true, SaveChangesAnswer::Discard, false, true, {"save changes"}},
      {"saved", true, false, true, true, SaveChangesAnswer::Save, true, true, {"save changes", "save as"}},
      {"save cancelled", true, false, true, true, SaveChangesAnswer::Save, false, false, {"save changes", "save as"}},
      {"kept", true, false, true, true, SaveChangesAnswer::Cancel, true, false, {"save changes"}},
      {"not asked to save", true, false, false, true, SaveChangesAnswer::Cancel, false, true, {}},
      {"exit confirmed", true, true, true, true, SaveChangesAnswer::Discard, false, true, {"exit", "save changes"}},
      {"exit declined", true, true, true, false, SaveChangesAnswer::Discard, false, false, {"exit"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePrompts prompts;
    prompts.exit = c.exit;
    prompts.saveChanges = c.answer;
    if (c.pick) prompts.target = SaveTarget{Path("saved.dic"), FileFormat::Packed};
    Session session(prompts, prompts, {});
    session.Doc().Reset(testing::MakeDictionary({{"apple", "red"}}));
    session.Doc().Apply({SetTitle{"Fruit"}}, {StepName::Kind::Title, {}, 0});
    // MarkSaved makes the titled document clean, so only SetDescription can make it modified.
    session.Doc().MarkSaved();
    if (c.modified) session.Doc().SetDescription(0, "green");
    EXPECT_EQ(session.MayClose(c.askExit, c.askSave), c.closes);
    EXPECT_EQ(prompts.asked, c.asked);
    // saved.dic exists only when a target was ready and closing went ahead. In the "kept" row a
    // target was ready but never asked for.
    EXPECT_EQ(std::filesystem::exists(Path("saved.dic")), c.pick && c.closes);
    std::filesystem::remove(Path("saved.dic"));
    session.Close();
  }
}


TEST_F(SessionTest, MergeAtSaveTakesTheirChangesFromTheBaseOrTheirUnion) {
  using Asked = std::vector<std::string>;
  const struct {
    const char* name;
    const char* base;  // what becomes of the copy of the file as opened
    MergeKind kind;
    EntryList result;
  } cases[] = {
      {"three-way", "kept", MergeKind::FromBase, {{"apple", "red"}, {"kiwi", "new"}, {"mango", ""}}},
      // Without the base, pear's removal over there is not known for one: it stays.
      {"base gone", "removed", MergeKind::WithoutBase, {{"apple", "red"}, {"kiwi", "new"}, {"mango", ""}, {"pear", "green"}}},
      {"base changed", "changed", MergeKind::WithoutBase,
       {{"apple", "red"}, {"kiwi", "new"}, {"mango", ""}, {"pear", "green"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePrompts prompts;
    prompts.overwrite = OverwriteAnswer::Merge;
    Session session(prompts, prompts, {});
    Open(session, {{"apple", "red"}, {"pear", "green"}});
    // The copy of f.dic as opened, which the merge uses as its base. It is deleted or altered
    // below to force a merge without a base.
    const std::string copy = BaseCopy::PathFor(Path("f.dic"));
    ASSERT_TRUE(std::filesystem::exists(copy));
    if (std::string(c.base) == "removed") std::filesystem::remove(copy);
    if (std::string(c.base) == "changed") std::ofstream(copy, std::ios::binary | std::ios::app) << "x";
    ASSERT_TRUE(AddWord(session.Doc(), "mango"));
    Base("f.dic", {{"apple", "red"}, {"kiwi", "new"}});
    // Nothing is written: the merge is there to be looked at, and saved.
    EXPECT_FALSE(session.Save());
    // Only the overwrite question was asked; the merge itself asks nothing.
    EXPECT_EQ(prompts.asked, Asked{"overwrite"});
    EXPECT_EQ(prompts.merged, std::vector<MergeKind>{c.kind});
    EXPECT_TRUE(prompts.conflicts.empty());
    EXPECT_EQ(session.Doc().Dic().Entries(), c.result);
    EXPECT_TRUE(session.Doc().Modified());
    ASSERT_NE(session.Doc().UndoName(), nullptr);
    // The merge is one undoable step of its own.
    EXPECT_EQ(session.Doc().UndoName()->kind, StepName::Kind::Merge);
    // The file on disk is the one the session holds now: Save writes without asking.
    EXPECT_TRUE(session.Save());
    // The session now holds the file as it is on disk, so the second Save asks nothing more.
    EXPECT_EQ(prompts.asked, Asked{"overwrite"});
    EXPECT_EQ(LoadDictionary(Path("f.dic")).dictionary.Entries(), c.result);
    // The undo of the merge, saved, takes back only what it merged.
    session.Doc().Undo();
    // Two undos take back first the merge and then mango, leaving the list as first opened.
    session.Doc().Undo();
    EXPECT_EQ(session.Doc().Dic().Entries(), (EntryList{{"apple", "red"}, {"pear", "green"}}));
    session.Close();
    // Closing the session removes the copy of the base.
    EXPECT_FALSE(std::filesystem::exists(copy));
  }
}

TEST_F(SessionTest, ConflictsOfAMergeAtSaveAreMarkedAndTold) {
  FakePrompts prompts;
  prompts.overwrite = OverwriteAnswer::Merge;
  Session session(prompts, prompts, {});
  Open(session, {{"apple", "red"}, {"pear", "green"}});
  session.Doc().SetDescription(0, "ours");
  Base("f.dic", {{"apple", "theirs"}, {"pear", "green"}});
  EXPECT_FALSE(session.Save());
  ASSERT_EQ(prompts.conflicts.size(), 1u);
  // The one conflict is apple, the entry both sides changed. Pear was changed by neither side, so
  // it is not reported.
  EXPECT_EQ(prompts.conflicts[0].Headword, "apple");
  EXPECT_EQ(prompts.conflicts[0].Ours, "ours");
  EXPECT_EQ(prompts.conflicts[0].Theirs, "theirs");
  // The merged description holds both sides, in the form MarkedConflict builds.
  EXPECT_EQ(session.Doc().Dic().Entries()[0].Description, MarkedConflict("ours", "theirs"));
  // Changed again over there: Save asks again.
  Base("f.dic", {{"apple", "third"}});
  prompts.overwrite = OverwriteAnswer::Cancel;
  // Cancel this time, so nothing is written and the second overwrite question is recorded.
  EXPECT_FALSE(session.Save());
  EXPECT_EQ(prompts.asked, (std::vector<std::string>{"overwrite", "overwrite"}));
  session.Close();
}

TEST_F(SessionTest, SynchronisationCopiesAreOfferedMergedAndSetAsideAfterTheSave) {
  // Two conflict-copy names for f.dic in the same folder, in two different naming patterns.
  const std::string syncthing = "f.sync-conflict-20261217-140312-ABCDEF7.dic";
  const std::string nextcloud = "f (conflicted copy 2026-12-17 140312).dic";
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "merge" : "not now");
    Base(syncthing, {{"apple", "red"}, {"fig", "from the phone"}});
    Base(nextcloud, {{"apple", "red"}, {"lime", "from the laptop"}});
    // A link is nobody's copy: it is not offered, let alone followed.
    std::filesystem::create_symlink(Path(syncthing), Path("f.sync-conflict-20261217-140313-LINK.dic"));
    FakePrompts prompts;
    prompts.mergeCopies = yes;
    Session session(prompts, prompts, {});
    Open(session, {{"apple", "red"}});
    EXPECT_EQ(prompts.asked, std::vector<std::string>{"merge copies"});
    // The copies are offered as full paths, in name order, and the link is left out.
    EXPECT_EQ(prompts.copiesOffered, (std::vector<std::string>{Path(nextcloud), Path(syncthing)}));
    const EntryList merged{{"apple", "red"}, {"fig", "from the phone"}, {"lime", "from the laptop"}};
    EXPECT_EQ(session.Doc().Dic().Entries(), (yes ? merged : EntryList{{"apple", "red"}}));
    // One undo step for each merged copy.
    EXPECT_EQ(session.Doc().Steps(), yes ? 2u : 0u);
    EXPECT_EQ(prompts.merged, (yes ? std::vector<MergeKind>{MergeKind::Copy, MergeKind::Copy} : std::vector<MergeKind>{}));
    // Offered once while the file is open.
    session.Load(Path("f.dic"));
    // The load above added no question, so the copies are not offered again.
    EXPECT_EQ(prompts.asked.size(), 1u);
    session.Close();
    std::filesystem::remove(Path("f.sync-conflict-20261217-140313-LINK.dic"));
  }
  // Saved, the merged copies go aside, whole; nothing is lost.
  FakePrompts prompts;
  prompts.mergeCopies = true;
  Session session(prompts, prompts, {});
  Open(session, {{"apple", "red"}});
  ASSERT_EQ(prompts.merged.size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(Path(syncthing)));
  EXPECT_TRUE(session.Save());
  // After the save, both merged copies are gone from the folder. They move to the aside folder
  // under state, where the first copy is read back whole with its own entries.
  EXPECT_FALSE(std::filesystem::exists(Path(syncthing)));
  EXPECT_FALSE(std::filesystem::exists(Path(nextcloud)));
  const std::string aside = Path("state") + "/lexarion/aside/";
  EXPECT_EQ(LoadDictionary(aside + syncthing).dictionary.Entries(), (EntryList{{"apple", "red"}, {"fig", "from the phone"}}));
  EXPECT_TRUE(std::filesystem::exists(aside + nextcloud));
  session.Close();
  FakePrompts again;
  Session next(again, again, {});
  Open(next, {{"apple", "red"}});
  // A fresh session finds no copies left to offer.
  EXPECT_TRUE(again.asked.empty());
  next.Close();
}

} // namespace
} // namespace lexarion
