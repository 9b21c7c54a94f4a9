/*
 * Tests the tool's merge, diff and textconv commands, first in process through RunTool and then
 * through git, which runs the built binary as its merge driver and text converter. MergeToolTest
 * saves dictionaries into a temporary folder per test and checks the exit status, the printed
 * report and the files the merge writes. The folder comes from TempDirTest, whose Path, Get and
 * Put all resolve inside it. GitDriverTest builds on that fixture with a repository in the same
 * folder. Each git call there runs with an environment from which the user's and the machine's git
 * settings are removed.
 */
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/dictionary_io.h"
#include "files/temp_dir.h"
#include "merge_commands.h"
#include "model/encoding.h"
#include "support/dictionary_builder.h"
#include "support/run_program.h"
#include "tool.h"

namespace lexarion {
namespace {

using testing::LoadInto;
using testing::MakeDictionary;
using Args = std::vector<std::string>;

class MergeToolTest : public testing::TempDirTest {
 protected:
  // Runs the base SetUp first so Path and Save work in the temporary folder. base.dic is the
  // common ancestor that the three-way merges below start from.
  void SetUp() override {
    TempDirTest::SetUp();
    Save("base.dic", {{"cat", "a cat"}, {"dog", "a dog"}, {"owl", "a bird"}});
  }

  // A packed Windows-1250 file, or one as `unicode` or `packed` say.
  std::string Save(const std::string& name, EntryList entries, const std::string& title = "Animals", bool packed = true,
                   bool unicode = false) {
    // Builds the dictionary from the entries and the title. With `unicode` set it is re-encoded by
    // InUnicode before saving, so the encoding follows that flag and `packed` chooses the layout.
    Dictionary dic = MakeDictionary(std::move(entries), nullptr, title);
    if (unicode) dic = InUnicode(dic);
    // EXPECT rather than ASSERT: a failed save is reported with the file name, and the path is
    // still returned to the caller.
    EXPECT_TRUE(SaveDictionary(dic, Path(name), dic.Title(), packed).saved) << name;
    return Path(name);
  }

  // RunTool writes to in-memory streams, so the status, stdout and stderr can be compared exactly
  // without starting a process.
  static ProgramResult Run(const Args& args) {
    std::ostringstream out, err;
    const int status = RunTool(args, out, err);
    return {status, out.str(), err.str()};
  }

  // A load that does not report Loaded fails the test but still returns the default dictionary, so
  // each later expectation reports its own mismatch.
  Dictionary Loaded(const std::string& name) {
    Dictionary dic;
    EXPECT_EQ(LoadInto(dic, Path(name)).status, LoadStatus::Loaded) << name;
    return dic;
  }
};

TEST_F(MergeToolTest, MergeWritesTheResultAndEndsAsTheConflictsSay) {
  Save("ours.dic", {{"ant", "small"}, {"cat", "a cat"}, {"dog", "a good dog"}, {"owl", "a bird"}});
  Save("theirs.dic", {{"cat", "a kitten"}, {"dog", "a dog"}, {"owl", "a bird"}}, "Pets");
  ProgramResult r = Run({"merge", Path("base.dic"), Path("ours.dic"), Path("theirs.dic")});
  EXPECT_EQ(r.status, kToolSuccess) << r.err;
  // Four changes: ours adds ant and changes dog, which makes 2; theirs changes cat and renames the
  // title to Pets, which makes 2. Nothing was changed on both sides, so there are no conflicts.
  EXPECT_EQ(r.out, "changes: 4 (2 from ours, 2 from theirs, 0 made on both sides)\nconflicts: 0\n");
  EXPECT_EQ(r.err, "");
  Dictionary merged = Loaded("ours.dic");  // OUT defaults to OURS
  // Only theirs changed the title, so the merged file takes Pets.
  EXPECT_EQ(merged.Title(), "Pets");
  EXPECT_EQ(merged.Entries(), (EntryList{{"ant", "small"}, {"cat", "a kitten"}, {"dog", "a good dog"}, {"owl", "a bird"}}));

  // Both change the dog, theirs removes the owl ours changed; -o leaves OURS alone.
  Save("theirs.dic", {{"cat", "a cat"}, {"dog", "a bad dog"}}, "Animals");
  const std::string ours = Get(Path("ours.dic"));
  Save("ours.dic", {{"cat", "a cat"}, {"dog", "a good dog"}, {"owl", "an owl"}}, "Animals");
  r = Run({"merge", Path("base.dic"), Path("ours.dic"), Path("theirs.dic"), "-o", Path("out.dic")});
  // Conflicts left in the result give kToolFound, not success.
  EXPECT_EQ(r.status, kToolFound);
  // Neither side makes a clean change here, so the change count is 0. Dog was changed differently
  // on both sides. Owl was removed by theirs and changed by ours, so it stays with ours's
  // description.
  EXPECT_EQ(r.out, "changes: 0 (0 from ours, 0 from theirs, 0 made on both sides)\nconflicts: 2\n"
                   "conflict: \u201Cdog\u201D (changed differently on both sides)\n"
                   "conflict: \u201Cowl\u201D (removed in theirs, changed in ours: kept as changed)\n");
  // The conflicting description carries both sides between git-style markers, with the parts
  // joined by \r. With -o the result goes to out.dic instead of OURS.
  EXPECT_EQ(Loaded("out.dic").Entries(),
            (EntryList{{"cat", "a cat"}, {"dog", "<<<<<<< ours\ra good dog\r=======\ra bad dog\r>>>>>>> theirs"}, {"owl", "an owl"}}));

  // Without a base: the union.
  r = Run({"merge", Path("ours.dic"), Path("theirs.dic"), "-o", Path("union.dic")});
  // Without a base the result is the union of {cat, dog, owl} and {cat, dog}, which is 3
  // headwords. Dog still differs between the two, so the status is kToolFound.
  EXPECT_EQ(r.status, kToolFound);
  EXPECT_EQ(Loaded("union.dic").Entries().size(), 3u);
}

// An error writes nothing: OURS stays as it was and OUT is not made.
TEST_F(MergeToolTest, ErrorsAreStatusTwoAndWriteNothing) {
  // The path of ours is kept so that its bytes can be compared after every failing run.
  const std::string ours = Save("ours.dic", {{"cat", "x"}});
  Save("theirs.dic", {{"cat", "y"}});
  // The expected message shows that the reader recognises this header's format name but not the
  // file as a whole.
  Put(Path("unknown.dic"), std::string("Xelm\x07\x00\x00", 7));
  Put(Path("unended.dic"), "Title\r\n@cat\r\na cat\r\n");  // no empty line ends the header: no entries
  // Snapshot of OURS's bytes; every row must leave it exactly like this.
  const std::string before = Get(ours);
  // Each row holds a label, the arguments and a fragment that stderr must contain.
  const struct {
    const char* name;
    Args args;
    const char* message;
  } rows[] = {
      {"missing theirs", {"merge", Path("base.dic"), ours, Path("missing.dic")}, "missing.dic"},
      {"unknown format", {"merge", Path("base.dic"), ours, Path("unknown.dic")}, "Unknown Xelm format"},
      {"no entries read", {"merge", Path("unended.dic"), ours, Path("theirs.dic")}, "no entries were read"},
      {"one file", {"merge", ours}, "usage:"},
      {"four files", {"merge", ours, ours, ours, ours}, "usage:"},
      {"-o without a file", {"merge", ours, Path("theirs.dic"), "-o"}, "usage:"},
      {"no such folder", {"merge", ours, Path("theirs.dic"), "-o", Path("none/out.dic")}, "does not exist"},
      {"diff of a missing file", {"diff", ours, Path("missing.dic")}, "missing.dic"},
      {"diff of one file", {"diff", ours}, "usage:"},
  };
  // Every case must exit with kToolTrouble, mention its fragment, leave OURS byte for byte as it
  // was and leave no out.dic behind.
  for (const auto& row : rows) {
    const ProgramResult r = Run(row.args);
    EXPECT_EQ(r.status, kToolTrouble) << row.name;
    EXPECT_NE(r.err.find(row.message), std::string::npos) << row.name << ": " << r.err;
    EXPECT_EQ(Get(ours), before) << row.name;
    EXPECT_FALSE(std::filesystem::exists(Path("out.dic"))) << row.name;
  }
}

// The result keeps OURS's format and encoding; Unicode when Windows-1250 cannot hold it.
TEST_F(MergeToolTest, ResultKeepsOursFormatAndEncoding) {
  // Each row sets ours's layout and encoding, whether theirs is saved as Unicode, the headword
  // theirs adds and the expected first line of `info`.
  const struct {
    const char* name;
    bool oursPacked, oursUnicode, theirsUnicode;
    std::string theirsAdds;
    const char* format;
  } rows[] = {
      {"packed", true, false, false, "ant", "format: packed\n"},
      {"text", false, false, false, "ant", "format: text\n"},
      {"text, theirs Unicode", false, false, true, "ant", "format: text\n"},
      {"text, theirs adds what Windows-1250 cannot hold", false, false, true, "\xE8\x8C\xB6", "format: text-unicode\n"},
      {"packed Unicode, theirs Windows-1250", true, true, false, "ant", "format: packed-unicode\n"},
  };
  for (const auto& row : rows) {
    // Ours is saved again in each row because the previous merge overwrote it.
    const std::string ours = Save("ours.dic", {{"cat", "a cat"}, {"dog", "a dog"}, {"owl", "a bird"}}, "Animals",
                                  row.oursPacked, row.oursUnicode);
    // Theirs starts from the base converted to Unicode, so the added headword can be any text.
    // ChangeParts then appends one entry.
    Dictionary theirs = InUnicode(Loaded("base.dic"));
    testing::ChangeParts(theirs, [&row](DictionaryParts& p) { p.Entries.push_back({row.theirsAdds, "new"}); });
    // For the rows where theirs is Windows-1250, the copy is converted back before saving; those
    // rows only add "ant".
    if (!row.theirsUnicode) theirs = ReorderedCopy(theirs, TextEncoding::Windows1250);
    // Theirs is saved as text in every row, so only ours decides the result's layout.
    ASSERT_TRUE(SaveDictionary(theirs, Path("theirs.dic"), theirs.Title(), false).saved) << row.name;
    const ProgramResult r = Run({"merge", Path("base.dic"), ours, Path("theirs.dic")});
    EXPECT_EQ(r.status, kToolSuccess) << row.name << ": " << r.err;
    // Only the prefix of the `info` output, the format line, is compared.
    EXPECT_EQ(Run({"info", ours}).out.substr(0, std::string(row.format).size()), row.format) << row.name;
    // The 3 base entries plus the one theirs adds give 4.
    EXPECT_EQ(Loaded("ours.dic").Entries().size(), 4u) << row.name;
  }
}

TEST_F(MergeToolTest, DiffListsChangedEntriesInOrder) {
  // Against the base, new.dic adds ant and a headword that holds an escape sequence. It also
  // changes cat, drops dog, keeps owl and renames the title.
  Save("new.dic", {{"ant", "small"}, {"cat", "a kitten"}, {"owl", "a bird"}, {"x\x1B[2J", ""}}, "Pets");
  // Any difference makes diff exit with kToolFound.
  ProgramResult r = Run({"diff", Path("base.dic"), Path("new.dic")});
  EXPECT_EQ(r.status, kToolFound);
  // Control characters in a headword are shown, not sent to the terminal.
  EXPECT_EQ(r.out, "title: \u201C" "Animals\u201D \u2192 \u201CPets\u201D\n+ ant\n~ cat\n- dog\n+ x\\x1B[2J\n");
  r = Run({"diff", "--json", Path("base.dic"), Path("new.dic")});
  EXPECT_EQ(r.out, R"({"title":{"old":"Animals","new":"Pets"},"entries":[)"
                   R"({"change":"added","headword":"ant","old":null,"new":"small"},)"
                   R"({"change":"changed","headword":"cat","old":"a cat","new":"a kitten"},)"
                   R"({"change":"removed","headword":"dog","old":"a dog","new":null},)"
                   R"({"change":"added","headword":"x\u001b[2J","old":null,"new":""}]})" "\n");

  // A file and its conversions to the other format and encoding are the same.
  for (const Args& flags : {Args{"--text"}, Args{"--unicode"}, Args{"--text", "--unicode", "--language", "cs"}}) {
    // Each flag set converts new.dic into a different layout or encoding, or both, before diffing.
    Args convert{"convert", Path("new.dic"), Path("converted.dic")};
    convert.insert(convert.end(), flags.begin(), flags.end());
    ASSERT_EQ(Run(convert).status, kToolSuccess);
    // The diff runs in both directions and must print nothing and succeed. This shows that diff
    // compares entries and title, not format or encoding.
    for (const Args& args : {Args{"diff", Path("new.dic"), Path("converted.dic")}, Args{"diff", Path("converted.dic"), Path("new.dic")}}) {
      r = Run(args);
      EXPECT_EQ(r.status, kToolSuccess) << flags.back() << ": " << r.out;
      EXPECT_EQ(r.out, "") << flags.back();
    }
  }
}

TEST_F(MergeToolTest, TextconvPrintsTitleThenOneLinePerEntry) {
  // 0xE8 is č in Windows-1250, as the expected output shows. The title ends in an escape byte, and
  // the second headword contains a tab.
  Save("d.dic", {{"\xE8" "aj", "tea\rhot"}, {"a\tb", ""}}, "T\x1B");
  const ProgramResult r = Run({"textconv", Path("d.dic")});
  EXPECT_EQ(r.status, kToolSuccess);
  // The title line comes first, then one line per entry in dictionary order (a\tb before čaj) as
  // headword, tab, description. The tab in the headword, the \r in the description and the escape
  // in the title are written as escapes, so each entry stays on one line.
  EXPECT_EQ(r.out, "title: T\\x1B\na\\tb\t\nčaj\ttea\\rhot\n");
  // A missing file is a file error, while a missing argument is a usage error.
  EXPECT_EQ(Run({"textconv", Path("missing.dic")}).status, kToolFileError);
  EXPECT_EQ(Run({"textconv"}).status, kToolUsageError);
}

// git with the tool as merge driver and text conversion, in a repository of its own.
class GitDriverTest : public MergeToolTest {
 protected:
  // Runs the base SetUp first so that base.dic and the folder exist before the repository is made
  // inside it.
  void SetUp() override {
    MergeToolTest::SetUp();
    // No settings of the machine or the user take part.
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string var = *e;
      if (!var.starts_with("HOME=") && !var.starts_with("GIT_")) env_.push_back(var);
    }
    // HOME points at the temporary folder, so no user git configuration is found, and
    // GIT_CONFIG_NOSYSTEM=1 makes git skip the system-wide one.
    env_.push_back("HOME=" + dir_.string());
    env_.push_back("GIT_CONFIG_NOSYSTEM=1");
    // The binary path is put in single quotes because git runs the driver command through a shell,
    // where a path with spaces would otherwise be split.
    const std::string tool = std::string("'") + LEXARION_TOOL_BINARY + "'";
    std::filesystem::create_directory(Path("repo"));
    Git({"init", "-q", "-b", "main"});
    Git({"config", "user.name", "Test"});
    Git({"config", "user.email", "test@example.invalid"});
    // git replaces %O, %A and %B with the ancestor, ours and theirs files. It takes the result
    // from %A and treats a nonzero exit as a conflict.
    Git({"config", "merge.lexarion.driver", tool + " merge %O %A %B"});
    // With textconv, git diff and git log show the tool's one-line-per-entry text instead of
    // binary bytes.
    Git({"config", "diff.lexarion.textconv", tool + " textconv"});
    // The attributes file ties every .dic file to both the merge driver and the text conversion.
    Put(Path("repo/.gitattributes"), "*.dic merge=lexarion diff=lexarion\n");
    Save("repo/words.dic", {{"cat", "a cat"}, {"dog", "a dog"}, {"owl", "a bird"}});
    // The base commit on main is the ancestor of both branches that Branches makes.
    Commit("base");
  }

  // Every git command runs as `git -C repo` from the temporary folder with the scrubbed
  // environment in env_.
  ProgramResult Git(const Args& args) {
    Args all{"git", "-C", Path("repo")};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram(all, dir_.string(), {}, &env_);
  }

  // ASSERT inside a void helper only returns from the helper, so the calling test goes on after a
  // failed commit.
  void Commit(const std::string& message) {
    ASSERT_EQ(Git({"add", "-A"}).status, 0);
    const ProgramResult r = Git({"commit", "-q", "-m", message});
    ASSERT_EQ(r.status, 0) << r.err;
  }

  // A branch from main that saves `theirs` as the dictionary, then main saves `ours`.
  void Branches(EntryList ours, EntryList theirs) {
    // The theirs branch starts from the base commit made in SetUp.
    ASSERT_EQ(Git({"checkout", "-q", "-b", "theirs"}).status, 0);
    Save("repo/words.dic", std::move(theirs));
    Commit("theirs");
    // Switching back to main before committing ours means a later `git merge theirs` brings theirs
    // into main.
    ASSERT_EQ(Git({"checkout", "-q", "main"}).status, 0);
    Save("repo/words.dic", std::move(ours));
    Commit("ours");
  }

  // Filled once in SetUp and passed to every RunProgram call made by Git.
  std::vector<std::string> env_;
};

TEST_F(GitDriverTest, ChangesToDifferentEntriesMergeCleanly) {
  // Ours adds ant, and theirs changes cat and removes owl. The changes touch different entries, so
  // the driver merges them without a conflict.
  Branches({{"ant", "small"}, {"cat", "a cat"}, {"dog", "a dog"}, {"owl", "a bird"}},
           {{"cat", "a kitten"}, {"dog", "a dog"}});
  const ProgramResult r = Git({"merge", "-q", "--no-edit", "theirs"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(Loaded("repo/words.dic").Entries(), (EntryList{{"ant", "small"}, {"cat", "a kitten"}, {"dog", "a dog"}}));
  // Empty porcelain output means the merge was committed and the working tree is clean.
  EXPECT_EQ(Git({"status", "--porcelain"}).out, "");
  // The history shows the entries that changed, not "Binary files differ".
  const std::string log = Git({"log", "-p", "-n", "1", "theirs"}).out;
  // The textconv lines take the form headword, tab, description, so the log shows entry-level
  // edits.
  EXPECT_NE(log.find("-cat\ta cat\n+cat\ta kitten\n"), std::string::npos) << log;
  EXPECT_NE(log.find("-owl\ta bird\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Binary"), std::string::npos) << log;
}

TEST_F(GitDriverTest, ChangesToOneEntryAreAConflictMarkedInTheFile) {
  Branches({{"cat", "a cat"}, {"dog", "a good dog"}, {"owl", "a bird"}}, {{"cat", "a cat"}, {"dog", "a bad dog"}, {"owl", "a bird"}});
  const ProgramResult r = Git({"merge", "--no-edit", "theirs"});
  // git merge exits 1 when the driver reports a conflict.
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("conflict: \u201C" "dog\u201D"), std::string::npos) << r.out;
  // Index 1 is dog, the second entry in order.
  EXPECT_EQ(Loaded("repo/words.dic").Entries()[1].Description, "<<<<<<< ours\ra good dog\r=======\ra bad dog\r>>>>>>> theirs");
  // UU marks the file as unmerged, changed on both sides.
  EXPECT_EQ(Git({"status", "--porcelain"}).out, "UU words.dic\n");
  const std::string diff = Git({"diff", "HEAD", "--", "words.dic"}).out;
  // The text conversion escapes \r, so the conflict markers appear on one diff line.
  EXPECT_NE(diff.find("+dog\t<<<<<<< ours\\ra good dog\\r=======\\ra bad dog\\r>>>>>>> theirs\n"), std::string::npos) << diff;
  // Nothing but the dictionary and git's own are left in the folder.
  for (const auto& e : std::filesystem::directory_iterator(Path("repo"))) {
    // Only the names git and the test created may remain; the driver must leave no temporary or
    // backup files.
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == ".git" || name == ".gitattributes" || name == "words.dic") << name;
  }
}

} // namespace
} // namespace lexarion
