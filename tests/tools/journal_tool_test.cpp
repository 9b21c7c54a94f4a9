/*
 * Runs the lexarion tool in-process through RunTool, or as a separate binary, against a small
 * dictionary and checks what its journal, recover, import, convert and export commands print and
 * write. SetUp writes d.dic with two entries, and LeaveJournal adds a flushed journal of three
 * edits beside it, as an editing session left unsaved would. Each test then runs commands and
 * compares the exit status, stdout and stderr text, the dictionary contents, and whether the
 * journal, lock and aside files exist. The last two tests fork real tool processes so their writes
 * race on one file.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "journal/file_lock.h"
#include "journal/journal.h"
#include "journal/journal_format.h"
#include "journal/process.h"
#include "journal/journal_support.h"
#include "journal/recovery.h"
#include "support/dictionary_builder.h"
#include "support/run_program.h"
#include "tool.h"

namespace lexarion {
namespace {

using testing::LoadInto;

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Fixture shared by every test here; file_ holds the full path of d.dic inside the test directory
// that Path resolves against.
class JournalToolTest : public testing::JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    file_ = Path("d.dic");
    // Base rewrites the named dictionary with exactly these entries, so apple sits at index 0 and
    // pear at index 1.
    Base("d.dic", {{"apple", "red"}, {"pear", "green"}});
  }

  // A Lexarion that edited the file and ended without saving.
  void LeaveJournal() {
    // Worked trace: start {apple, pear}; pear's description becomes "yellow\rripe"; fig is
    // inserted at index 1, giving {apple, fig, pear}; index 0 is removed, giving {fig, pear}. That
    // makes three journal edits, which the tests below expect as "changes: 3".
    Dictionary dic;
    ASSERT_EQ(LoadInto(dic, file_).status, LoadStatus::Loaded);
    Document doc(std::move(dic));
    Journal journal(doc, BaseOf(doc.Dic(), IdentityOf(file_)), Journal::Writer::Caller);
    doc.SetDescription(1, "yellow\rripe");
    doc.Apply({InsertEntries{{{1, 1}}, {{"fig", "sweet"}}}}, {StepName::Kind::Add, "fig", 1});
    doc.Apply({RemoveEntries{{{0, 1}}}}, {StepName::Kind::Delete, {}, 1});
    // Flush writes the edits to .d.dic.journal; the document itself is never saved, so d.dic keeps
    // its two original entries.
    journal.Flush();
  }

  // Runs the tool in this process with captured streams, so tests can compare stdout and stderr
  // exactly.
  static ProgramResult Run(const Args& args) {
    std::ostringstream out, err;
    const int status = RunTool(args, out, err);
    return {status, out.str(), err.str()};
  }

  // Loads a dictionary file and returns its entries in the order the loaded dictionary holds them;
  // a load failure is recorded as a test failure and the entries are still returned.
  EntryList Words(const std::string& file) {
    Dictionary dic;
    EXPECT_EQ(LoadInto(dic, file).status, LoadStatus::Loaded);
    return dic.Entries();
  }

  std::string file_;
};

// Before LeaveJournal there is no journal, so the command fails with a file error instead of
// printing an empty list.
TEST_F(JournalToolTest, JournalListsThePendingChanges) {
  ProgramResult r = Run({"journal", file_});
  EXPECT_EQ(r.status, kToolFileError);
  EXPECT_EQ(r.err, "lexarion-tool: " + file_ + ": no unsaved changes were found\n");

  LeaveJournal();
  r = Run({"journal", file_});
  EXPECT_EQ(r.status, kToolSuccess) << r.err;
  // The output is compared exactly only before "started: " and from "\nchanges" on, so the lines
  // between are left unchecked.
  const std::string started = r.out.substr(r.out.find("started: "));
  EXPECT_EQ(r.out.substr(0, r.out.find("started: ")),
            "journal: " + Path(".d.dic.journal") + "\nbase: " + file_ + " (unchanged)\n");
  // In text output the carriage return in pear's description is shown as the two characters
  // backslash and r; in JSON it is the escape \r.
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

// Recovering into another file leaves d.dic unchanged, so the journal is moved aside rather than
// deleted or left to be offered again.
TEST_F(JournalToolTest, RecoverSavesTheChangesAndClearsTheJournal) {
  LeaveJournal();
  ProgramResult r = Run({"recover", file_, Path("out.dic")});
  EXPECT_EQ(r.status, kToolSuccess) << r.err;
  EXPECT_EQ(r.out, "recovered: 3\nnot applied: 0\n");
  const EntryList recovered{{"fig", "sweet"}, {"pear", "yellow\rripe"}};
  EXPECT_EQ(Words(Path("out.dic")), recovered);
  // Saved elsewhere, the file still lacks them: the journal is kept aside, not offered again.
  EXPECT_EQ(Words(file_), (EntryList{{"apple", "red"}, {"pear", "green"}}));
  // The aside copy is named after the dictionary followed by a dash, under state/lexarion/aside in
  // the test directory.
  EXPECT_NE(r.err.find("the journal was kept aside as " + Path("state/lexarion/aside/d.dic-")), std::string::npos) << r.err;
  EXPECT_FALSE(FindPendingJournal(file_));

  LeaveJournal();
  // With no output path, recovery writes into d.dic itself, then removes both the journal and the
  // lock file.
  r = Run({"recover", file_});
  EXPECT_EQ(r.status, kToolSuccess) << r.err;
  EXPECT_EQ(Words(file_), recovered);
  EXPECT_FALSE(fs::exists(Path(".d.dic.journal")));
  EXPECT_FALSE(fs::exists(Path(".d.dic.lock")));
}

TEST_F(JournalToolTest, RecoverListsWhatNoLongerAppliesAndRefusesWhatCannotBeRead) {
  LeaveJournal();
  // The new base drops pear and already holds fig. Describing pear and adding fig both fail; only
  // removing apple applies. That gives recovered 1, not applied 2, and leaves {fig "theirs"}.
  Base("d.dic", {{"apple", "red"}, {"fig", "theirs"}});  // changed meanwhile
  EXPECT_NE(Run({"journal", file_}).out.find("(changed since)"), std::string::npos);
  ProgramResult r = Run({"recover", file_});
  EXPECT_EQ(r.status, kToolSuccess);
  EXPECT_EQ(r.err,
            "lexarion-tool: warning: not applied: describe \u201Cpear\u201D: no longer in the dictionary\n"
            "lexarion-tool: warning: not applied: add \u201Cfig\u201D: already in the dictionary\n");
  EXPECT_EQ(r.out, "recovered: 1\nnot applied: 2\n");
  EXPECT_EQ(Words(file_), (EntryList{{"fig", "theirs"}}));

  // A journal that cannot be read: said, nothing written, the journal left where it is.
  Put(Path(".d.dic.journal"), std::string("LXJRNL\r\n\x07\0\0\0", 12));
  const std::string before = Get(file_);
  // An unreadable header makes both commands stop with the same message, and neither d.dic nor the
  // journal is touched.
  for (const char* command : {"journal", "recover"}) {
    r = Run({command, file_});
    EXPECT_EQ(r.status, kToolFileError);
    EXPECT_EQ(r.err, "lexarion-tool: " + Path(".d.dic.journal") +
                         ": it was written by a newer Lexarion (journal version 7)\n");
  }
  EXPECT_EQ(Get(file_), before);
  EXPECT_TRUE(fs::exists(Path(".d.dic.journal")));
}

// A journal someone else made, or could have changed, is neither applied nor moved: said in one line.
TEST_F(JournalToolTest, JournalsOthersCouldHaveWrittenAreLeftAlone) {
  // Each row gives a permission mode or owner for the journal and the one-line message expected
  // for it.
  const struct {
    const char* name;
    mode_t mode;
    bool otherOwner;  // needs the superuser to make
    const char* said;
  } rows[] = {
      {"group can write", 0620, false, "other users can write it, so it was left alone"},
      {"others can write", 0602, false, "other users can write it, so it was left alone"},
      {"another user's", 0600, true, "it belongs to another user and was left alone"},
  };
  const std::string journal = Path(".d.dic.journal");
  const std::string before = Get(file_);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Handing the journal to another owner needs the superuser, so that row runs only as root.
    if (row.otherOwner && ::geteuid() != 0) continue;
    fs::remove(journal);
    LeaveJournal();
    ASSERT_EQ(::chmod(journal.c_str(), row.mode), 0);
    if (row.otherOwner) {
      ASSERT_EQ(::chown(journal.c_str(), 65534, 65534), 0);
    }
    const std::string bytes = Get(journal);
    // The journal must be refused whether it is listed, recovered into its dictionary, or named
    // directly and recovered elsewhere.
    for (const Args& args : {Args{"journal", file_}, Args{"recover", file_}, Args{"recover", journal, Path("out.dic")}}) {
      const ProgramResult r = Run(args);
      EXPECT_EQ(r.status, kToolFileError) << args[0];
      EXPECT_EQ(r.err, "lexarion-tool: " + journal + ": " + row.said + "\n");
    }
    EXPECT_EQ(Get(file_), before);
    EXPECT_FALSE(fs::exists(Path("out.dic")));
    EXPECT_EQ(Get(journal), bytes);
    // No aside folder may appear: a refused journal is never moved.
    EXPECT_FALSE(fs::exists(Path("state/lexarion/aside")));
  }
}

// Names another process or a file chose are shown with their control characters escaped.
TEST_F(JournalToolTest, HostsAndTitlesFromFilesAreShownEscaped) {
  const std::string evil = "h\x1B]2;owned\x07";
  const std::string shown = "h\\x1B]2;owned\\x07";
  JournalHeader header;
  header.BasePath = file_;
  header.Writer = {99999999, evil, "another boot"};
  Put(Path(".d.dic.journal"), EncodeHeader(header));
  ::chmod(Path(".d.dic.journal").c_str(), 0600);
  ProgramResult r = Run({"journal", file_});
  EXPECT_NE(r.out.find(" on " + shown + "\n"), std::string::npos) << r.out;

  // The test itself writes a lock record naming pid 7 and the escaped host, then holds byte 0. The
  // tool therefore sees the file as taken by that recorded process.
  const int fd = ::open(Path(".d.dic.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  const std::string lock = "lexarion-lock 1\npid=7\nhost=" + evil + "\nboot=x\nprogram=lexarion\n";
  ASSERT_EQ(::write(fd, lock.data(), lock.size()), static_cast<ssize_t>(lock.size()));
  ASSERT_EQ(LockByte(fd, 0), ByteLock::Taken);
  ASSERT_EQ(Run({"export", file_, Path("s.ifo")}).status, kToolSuccess);
  std::string ifo = Get(Path("s.ifo"));
  // 13 is the length of "bookname=Base", so exactly that text is replaced by the title holding
  // control characters.
  ifo.replace(ifo.find("bookname=Base"), 13, "bookname=" + evil);
  Put(Path("s.ifo"), ifo);
  // Importing into the locked file still succeeds, but its warning must show the recorded host
  // escaped.
  r = Run({"import", Path("s.ifo"), file_, "--into", file_});
  ::close(fd);
  EXPECT_EQ(r.status, kToolSuccess) << r.err;
  EXPECT_NE(r.err.find("(process 7 on " + shown + ")"), std::string::npos) << r.err;
  r = Run({"import", Path("s.ifo"), Path("new.dic")});
  EXPECT_EQ(r.status, kToolSuccess) << r.err;
  EXPECT_NE(r.out.find("The dictionary is titled \"" + shown + "\"."), std::string::npos) << r.out;
}

TEST_F(JournalToolTest, AJournalWhoseFileIsGoneSaysSo) {
  LeaveJournal();
  ASSERT_EQ(::unlink(file_.c_str()), 0);
  // Naming either the dictionary or its journal must report the base as missing once d.dic is
  // deleted.
  for (const std::string& named : {file_, Path(".d.dic.journal")}) {
    const ProgramResult r = Run({"journal", named});
    EXPECT_EQ(r.status, kToolSuccess) << r.err;
    EXPECT_NE(r.out.find("base: " + file_ + " (missing)\n"), std::string::npos) << r.out;
  }
}

TEST_F(JournalToolTest, WritesOntoAFileOpenInAWindowWarnFirst) {
  // This process claims the file as a window would, so the expected warning names this process's
  // pid and host.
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
  // Writing to a different file meets no claim and prints nothing on stderr.
  EXPECT_TRUE(Run({"convert", file_, Path("other.dic")}).err.empty());
}

// Imports racing into one file take turns: neither addition is lost.
TEST_F(JournalToolTest, TwoImportsIntoOneFileKeepBothAdditions) {
  Put(Path("a.tsv"), "alpha\tfirst\n");
  Put(Path("b.tsv"), "beta\tsecond\n");
  // Ten rounds give the two writers several chances to collide; each round resets d.dic to the
  // single entry x.
  for (int round = 0; round < 10; ++round) {
    Base("d.dic", {{"x", ""}});
    std::vector<pid_t> children;
    for (const char* in : {"a.tsv", "b.tsv"}) {
      const pid_t pid = ::fork();
      // The child replaces itself with the tool binary; exit status 98 is reached only if execl
      // returns.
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
    // Both additions must be present beside x, so neither import may overwrite the other's result.
    EXPECT_EQ(Words(file_), (EntryList{{"alpha", "first"}, {"beta", "second"}, {"x", ""}})) << "round " << round;
  }
}

} // namespace
} // namespace lexarion

namespace lexarion {
namespace {

// Something planted where the lock file goes never lets two imports skip their turns: the
// writes stop, saying why, and nothing is lost.
TEST_F(JournalToolTest, AnUnusableLockStopsTheWriteInsteadOfBeingSkipped) {
  Put(Path("a.tsv"), "alpha\tfirst\n");
  Put(Path("b.tsv"), "beta\tsecond\n");
  // Whatever is planted here occupies the lock file's path, so the tool cannot use it as a lock.
  const std::string lock = Path(".d.dic.lock");
  const struct {
    const char* name;
    std::function<void()> plant;
  } rows[] = {
      {"a folder", [&] { fs::create_directory(lock); }},
      {"a dangling link", [&] { fs::create_symlink(Path("elsewhere"), lock); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Clears the previous row's folder or link before planting this row's object.
    fs::remove_all(lock);
    row.plant();
    Base("d.dic", {{"x", ""}});
    // A single import must fail with a file error and name the lock path, not write without taking
    // turns.
    const ProgramResult r = Run({"import", Path("a.tsv"), file_, "--into", file_});
    EXPECT_EQ(r.status, kToolFileError);
    EXPECT_NE(r.err.find("cannot be written in turn with other writers: its lock file \u201C" + lock + "\u201D"),
              std::string::npos)
        << r.err;
    std::vector<Entry> expected{{"x", ""}};
    std::vector<std::pair<pid_t, Entry>> children;
    // stderr is silenced too, since each child is expected to print the lock error.
    for (const auto& [in, entry] : {std::pair{"a.tsv", Entry{"alpha", "first"}}, std::pair{"b.tsv", Entry{"beta", "second"}}}) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        const std::string input = Path(in);
        ::freopen("/dev/null", "w", stdout);
        ::freopen("/dev/null", "w", stderr);
        ::execl(LEXARION_TOOL_BINARY, LEXARION_TOOL_BINARY, "import", input.c_str(), file_.c_str(), "--into",
                file_.c_str(), static_cast<char*>(nullptr));
        ::_exit(98);
      }
      children.emplace_back(pid, entry);
    }
    for (const auto& [pid, entry] : children) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status));
      // Only an import that exited 0 adds its entry to the expectation, so a refused write must
      // leave d.dic unchanged, and a reported success must not be lost.
      if (WEXITSTATUS(status) == 0) expected.push_back(entry);
    }
    // Sorting by headword matches the alphabetical order Words returned for these entries in the
    // earlier tests.
    std::sort(expected.begin(), expected.end(), [](const Entry& a, const Entry& b) { return a.Word < b.Word; });
    EXPECT_EQ(Words(file_), EntryList(expected));
    // The link's target must never be created, so no write followed the dangling link.
    EXPECT_FALSE(fs::exists(Path("elsewhere")));
  }
}

} // namespace
} // namespace lexarion
