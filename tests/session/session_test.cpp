#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "journal/journal_support.h"
#include "session/session.h"

namespace lexarion {
namespace {

// Answers as told and writes down what was asked and noted.
class FakePrompts final : public SessionPrompts, public FileWatch {
 public:
  bool openAnyway = false;
  bool recover = false;
  OverwriteAnswer overwrite = OverwriteAnswer::Cancel;
  SaveChangesAnswer saveChanges = SaveChangesAnswer::Cancel;
  bool exit = true;
  std::vector<std::string> asked;
  std::vector<DiskNote> notes;
  std::string watched;
  std::size_t notApplied = 0;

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
  void Watch(const std::string& path) override { watched = path; }
  void Rewatch(const std::string&) override {}
};

class SessionTest : public testing::JournalTest {
 protected:
  // `f.dic` opened in the session, as the window opens it.
  void Open(Session& session, EntryList words) {
    const Dictionary dic = Base("f.dic", std::move(words));
    ASSERT_TRUE(session.MayOpen(Path("f.dic")));
    session.Doc().Reset(dic);
    session.Opened(Path("f.dic"));
  }
  // Reloads as the window does; `wait` makes it a reload that has to wait for a question.
  bool Reload(Session& session, const std::string& path) {
    ++reloads_;
    if (wait_) return false;
    session.Doc().Reset(LoadDictionary(path).dictionary);
    session.Opened(path);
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
  Base("f.dic", {{"apple", "red"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePrompts prompts;
    prompts.openAnyway = c.answer;
    Session session(prompts, prompts, {});
    std::optional<LockClaim> other;
    if (c.held) other = ClaimFile(Path("f.dic"));
    EXPECT_EQ(session.MayOpen(Path("f.dic")), c.opens);
    EXPECT_EQ(prompts.asked, c.held ? std::vector<std::string>{"open anyway"} : std::vector<std::string>{});
    if (!c.opens) continue;
    session.Opened(Path("f.dic"));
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
      Document crashed(Base("f.dic", {{"apple", "red"}, {"pear", "green"}}));
      Journal journal(crashed, BaseOf(crashed.Dic(), IdentityOf(Path("f.dic"))), Journal::Writer::Caller);
      crashed.SetDescription(1, "yellow");
      crashed.Apply({RemoveEntries{{{0, 1}}}}, {StepName::Kind::Delete, {}, 1});
      journal.Flush();
    }
    FakePrompts prompts;
    prompts.recover = yes;
    Session session(prompts, prompts, {});
    const Dictionary dic = LoadDictionary(Path("f.dic")).dictionary;
    session.Doc().Reset(dic);
    session.Opened(Path("f.dic"));
    EXPECT_EQ(prompts.asked, std::vector<std::string>{"recover"});
    EXPECT_EQ(session.Doc().Dic().Entries(),
              (yes ? EntryList{{"pear", "yellow"}} : EntryList{{"apple", "red"}, {"pear", "green"}}));
    EXPECT_EQ(session.Doc().Modified(), yes);
    EXPECT_EQ(prompts.notApplied, 0u);
    // Answered either way, it is not offered again.
    session.Doc().Reset(dic);
    session.Opened(Path("f.dic"));
    EXPECT_EQ(prompts.asked.size(), 1u);
    session.Close();
  }
}

TEST_F(SessionTest, SaveAsksBeforeOverwritingAFileChangedElsewhere) {
  const struct {
    const char* name;
    bool changed;
    OverwriteAnswer answer;
    Session::SaveDecision decision;
  } cases[] = {
      {"unchanged", false, OverwriteAnswer::Cancel, Session::SaveDecision::Write},
      {"overwrite", true, OverwriteAnswer::Overwrite, Session::SaveDecision::Write},
      {"save as", true, OverwriteAnswer::SaveAs, Session::SaveDecision::SaveAs},
      {"cancel", true, OverwriteAnswer::Cancel, Session::SaveDecision::Cancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePrompts prompts;
    prompts.overwrite = c.answer;
    Session session(prompts, prompts, {});
    Open(session, {{"apple", "red"}});
    if (c.changed) Base("f.dic", {{"apple", "theirs"}});
    session.Doc().SetDescription(0, "green");
    const Session::SaveOutcome outcome = session.Save(Path("f.dic"), "Mine", true, TextEncoding::Windows1250);
    EXPECT_EQ(outcome.decision, c.decision);
    EXPECT_EQ(prompts.asked, c.changed ? std::vector<std::string>{"overwrite"} : std::vector<std::string>{});
    const bool written = c.decision == Session::SaveDecision::Write;
    EXPECT_EQ(outcome.result.saved, written);
    EXPECT_EQ(LoadDictionary(Path("f.dic")).dictionary.Entries()[0].Description,
              written ? "green" : (c.changed ? "theirs" : "red"));
    // Written, the file is the session's again: the next save asks nothing.
    if (written) {
      EXPECT_EQ(session.Save(Path("f.dic"), "Mine", true, TextEncoding::Windows1250).decision,
                Session::SaveDecision::Write);
      EXPECT_EQ(prompts.asked.size(), c.changed ? 1u : 0u);
    }
    // Another file is written without asking.
    EXPECT_TRUE(session.Save(Path("other.dic"), "Mine", true, TextEncoding::Windows1250).result.saved);
    EXPECT_EQ(prompts.asked.size(), c.changed ? 1u : 0u);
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
    Session session(prompts_, prompts_, [&session, this](const std::string& path) { return Reload(session, path); });
    Open(session, {{"apple", "red"}});
    if (c.modified) session.Doc().SetDescription(0, "green");
    if (c.removed) {
      std::filesystem::remove(Path("f.dic"));
    } else {
      Base("f.dic", {{"apple", "theirs"}});
    }
    session.CheckDisk();
    if (!c.wait) session.CheckDisk();
    EXPECT_EQ(reloads_, c.reloads);
    EXPECT_EQ(prompts_.notes, c.notes);
    if (c.reloads == 1 && !c.wait) {
      EXPECT_EQ(session.Doc().Dic().Entries(), (EntryList{{"apple", "theirs"}}));
    }
    // Modified, Save asks even though the check has looked at the file already.
    if (c.modified) {
      EXPECT_EQ(session.Save(Path("f.dic"), "Base", true, TextEncoding::Windows1250).decision,
                Session::SaveDecision::Cancel);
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
    bool saved;  // what the save reports
    bool closes;
    Asked asked;
    int saves;
  } cases[] = {
      {"nothing unsaved", false, false, true, true, SaveChangesAnswer::Cancel, false, true, {}, 0},
      {"let go", true, false, true, true, SaveChangesAnswer::Discard, false, true, {"save changes"}, 0},
      {"saved", true, false, true, true, SaveChangesAnswer::Save, true, true, {"save changes"}, 1},
      {"save failed or cancelled", true, false, true, true, SaveChangesAnswer::Save, false, false, {"save changes"}, 1},
      {"kept", true, false, true, true, SaveChangesAnswer::Cancel, true, false, {"save changes"}, 0},
      {"not asked to save", true, false, false, true, SaveChangesAnswer::Cancel, false, true, {}, 0},
      {"exit confirmed", true, true, true, true, SaveChangesAnswer::Discard, false, true, {"exit", "save changes"}, 0},
      {"exit declined", true, true, true, false, SaveChangesAnswer::Discard, false, false, {"exit"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePrompts prompts;
    prompts.exit = c.exit;
    prompts.saveChanges = c.answer;
    Session session(prompts, prompts, {});
    session.Doc().Reset(testing::MakeDictionary({{"apple", "red"}}));
    session.Opened({});
    if (c.modified) session.Doc().SetDescription(0, "green");
    int saves = 0;
    EXPECT_EQ(session.MayClose(c.askExit, c.askSave, [&] { return ++saves, c.saved; }), c.closes);
    EXPECT_EQ(prompts.asked, c.asked);
    EXPECT_EQ(saves, c.saves);
    session.Close();
  }
}

} // namespace
} // namespace lexarion
