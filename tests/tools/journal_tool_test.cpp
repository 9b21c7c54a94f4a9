#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "journal/file_lock.h"
#include "journal/journal.h"
#include "journal/journal_support.h"
#include "journal/recovery.h"
#include "support/run_program.h"
#include "tool.h"

namespace lexarion {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

class JournalToolTest : public testing::JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    file_ = Path("d.dic");
    Base("d.dic", {{"apple", "red"}, {"pear", "green"}});
  }

  // A Lexarion that edited the file and ended without saving.
  void LeaveJournal() {
    Dictionary dic;
    ASSERT_EQ(LoadDictionary(dic, file_).status, LoadStatus::Loaded);
    Document doc(std::move(dic));
    Journal journal(doc, BaseOf(doc.Dic(), IdentityOf(file_)), Journal::Writer::Caller);
    doc.SetDescription(1, "yellow\rripe");
    doc.Apply({InsertEntries{{{1, 1}}, {{"fig", "sweet"}}}}, {StepName::Kind::Add, "fig", 1});
    doc.Apply({RemoveEntries{{{0, 1}}}}, {StepName::Kind::Delete, {}, 1});
    journal.Flush();
  }

  static ProgramResult Run(const Args& args) {
    std::ostringstream out, err;
    const int status = RunTool(args, out, err);
    return {status, out.str(), err.str()};
  }

  TWordList Words(const std::string& file) {
    Dictionary dic;
    EXPECT_EQ(LoadDictionary(dic, file).status, LoadStatus::Loaded);
    return dic.Words;
  }

  std::string file_;
};

TEST_F(JournalToolTest, JournalListsThePendingChanges) {
  ProgramResult r = Run({"journal", file_});
  EXPECT_EQ(r.status, kToolFileError);
  EXPECT_EQ(r.err, "lexarion-tool: " + file_ + ": no unsaved changes were found\n");

  LeaveJournal();
  r = Run({"journal", file_});
  EXPECT_EQ(r.status, kToolSuccess) << r.err;
  const std::string started = r.out.substr(r.out.find("started: "));
  EXPECT_EQ(r.out.substr(0, r.out.find("started: ")),
            "journal: " + Path(".d.dic.journal") + "\nbase: " + file_ + " (unchanged)\n");
  EXPECT_EQ(started.substr(started.find("\nchanges")),
            "\nchanges: 3\ndescribe \u201Cpear\u201D: yellow\\rripe\nadd \u201Cfig\u201D: sweet\nremove \u201Capple\u201D\n");

  r = Run({"journal", "--json", file_});
  EXPECT_EQ(r.status, kToolSuccess);
  EXPECT_NE(r.out.find(R"("base":{"path":")" + file_ + R"(","state":"unchanged"})"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"("changes":3,"unread":0,"edits":[{"kind":"describe","headword":"pear","description":"yellow\rripe"},)"
                       R"({"kind":"add","headword":"fig","description":"sweet"},{"kind":"remove","headword":"apple"}]})"),
            std::string::npos)
      << r.out;
  // The journal file itself may be named.
  EXPECT_EQ(Run({"journal", Path(".d.dic.journal")}).out, Run({"journal", file_}).out);
}

TEST_F(JournalToolTest, RecoverSavesTheChangesAndClearsTheJournal) {
  LeaveJournal();
  ProgramResult r = Run({"recover", file_, Path("out.dic")});
  EXPECT_EQ(r.status, kToolSuccess) << r.err;
  EXPECT_EQ(r.out, "recovered: 3\nnot applied: 0\n");
  const TWordList recovered{{"fig", "sweet"}, {"pear", "yellow\rripe"}};
  EXPECT_EQ(Words(Path("out.dic")), recovered);
  // Saved elsewhere, the file still lacks them: the journal is kept aside, not offered again.
  EXPECT_EQ(Words(file_), (TWordList{{"apple", "red"}, {"pear", "green"}}));
  EXPECT_NE(r.err.find("the journal was kept aside as " + Path("state/lexarion/aside/d.dic-")), std::string::npos) << r.err;
  EXPECT_FALSE(FindPendingJournal(file_));

  LeaveJournal();
  r = Run({"recover", file_});
  EXPECT_EQ(r.status, kToolSuccess) << r.err;
  EXPECT_EQ(Words(file_), recovered);
  EXPECT_FALSE(fs::exists(Path(".d.dic.journal")));
  EXPECT_FALSE(fs::exists(Path(".d.dic.lock")));
}

TEST_F(JournalToolTest, RecoverListsWhatNoLongerAppliesAndRefusesWhatCannotBeRead) {
  LeaveJournal();
  Base("d.dic", {{"apple", "red"}, {"fig", "theirs"}});  // changed meanwhile
  EXPECT_NE(Run({"journal", file_}).out.find("(changed since)"), std::string::npos);
  ProgramResult r = Run({"recover", file_});
  EXPECT_EQ(r.status, kToolSuccess);
  EXPECT_EQ(r.err,
            "lexarion-tool: warning: not applied: describe \u201Cpear\u201D: no longer in the dictionary\n"
            "lexarion-tool: warning: not applied: add \u201Cfig\u201D: already in the dictionary\n");
  EXPECT_EQ(r.out, "recovered: 1\nnot applied: 2\n");
  EXPECT_EQ(Words(file_), (TWordList{{"fig", "theirs"}}));

  // A journal that cannot be read: said, nothing written, the journal left where it is.
  Put(Path(".d.dic.journal"), std::string("LXJRNL\r\n\x07\0\0\0", 12));
  const std::string before = Get(file_);
  for (const char* command : {"journal", "recover"}) {
    r = Run({command, file_});
    EXPECT_EQ(r.status, kToolFileError);
    EXPECT_EQ(r.err, "lexarion-tool: " + Path(".d.dic.journal") +
                         ": it was written by a newer Lexarion (journal version 7)\n");
  }
  EXPECT_EQ(Get(file_), before);
  EXPECT_TRUE(fs::exists(Path(".d.dic.journal")));
}

TEST_F(JournalToolTest, WritesOntoAFileOpenInAWindowWarnFirst) {
  const LockClaim window = ClaimFile(file_);
  ASSERT_TRUE(window.Lock);
  Put(Path("in.tsv"), "kiwi\thairy\n");
  const std::string warning = "lexarion-tool: warning: \u201C" + file_ + "\u201D is open in another Lexarion window (process " +
                              std::to_string(::getpid()) + " on " + ThisProcess().Host + ").\n";
  for (const Args& args : {Args{"convert", file_, file_, "--text"}, Args{"import", Path("in.tsv"), file_, "--into", file_}}) {
    const ProgramResult r = Run(args);
    EXPECT_EQ(r.status, kToolSuccess) << r.err;
    EXPECT_EQ(r.err.substr(0, warning.size()), warning) << args[0];
  }
  EXPECT_TRUE(Run({"convert", file_, Path("other.dic")}).err.empty());
}

// Imports racing into one file take turns: neither addition is lost.
TEST_F(JournalToolTest, TwoImportsIntoOneFileKeepBothAdditions) {
  Put(Path("a.tsv"), "alpha\tfirst\n");
  Put(Path("b.tsv"), "beta\tsecond\n");
  for (int round = 0; round < 10; ++round) {
    Base("d.dic", {{"x", ""}});
    std::vector<pid_t> children;
    for (const char* in : {"a.tsv", "b.tsv"}) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        const std::string input = Path(in);
        ::freopen("/dev/null", "w", stdout);
        ::execl(LEXARION_TOOL_BINARY, LEXARION_TOOL_BINARY, "import", input.c_str(), file_.c_str(), "--into",
                file_.c_str(), static_cast<char*>(nullptr));
        ::_exit(98);
      }
      children.push_back(pid);
    }
    for (const pid_t pid : children) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(Words(file_), (TWordList{{"alpha", "first"}, {"beta", "second"}, {"x", ""}})) << "round " << round;
  }
}

} // namespace
} // namespace lexarion
