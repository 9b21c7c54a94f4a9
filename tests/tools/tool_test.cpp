/*
 * Tests the tool's commands for reading, converting, looking up, searching, exporting and
 * importing dictionaries, together with their help texts, flags, warnings and exit statuses. Most
 * tests call RunTool in process with string streams. Two run the built binary in a child process:
 * RunBinary checks real exit codes and the use of stdout and stderr, and the memory test runs it
 * under an address-space limit. Each test works in its own folder, made with mkdtemp in SetUp and
 * removed in TearDown; Write, Read and Path all resolve inside it. Known byte strings give fixed
 * packed and text inputs, and outputs are compared exactly. The binary rows show that file errors
 * exit with 1 and wrong usage with 2.
 */
#include "tool.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/dictionary_io.h"
#include "files/packed_format.h"
#include "lexarion/version.h"
#include "model/collation.h"
#include "model/dictionary.h"
#include "model/lookup.h"
#include "support/dictionary_builder.h"
#include "support/run_program.h"

namespace lexarion {
namespace {

using testing::LoadInto;

namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using namespace std::string_literals;

// The 22-byte packed file: title 'animals', one entry 'cat' / 'a cat, Cat'.
const std::string kAnimalsPacked =
    "Xelm\x01\x80\x06\x61\x80\x45\xFA\x04\x60\xFA\x00\xCD\xDB\xF4\x21\xC0\xF4\x7D"s;
// The empty dictionary with an empty title.
const std::string kEmptyPacked = "Xelm\x01\xBE\x0F"s;
// A text file exactly as the writer produces it.
const std::string kAnimalsText = "Animals\r\n\r\n@cat\r\na cat\r\n%home\r\n@dog\r\n";
// 'apple', 'zebra', 'čaj' (č is 0xE8) with the title 'Čeština'.
const std::string kFruitText = "\xC8" "e\x9Atina\r\n\r\n@apple\r\n@zebra\r\n@\xE8" "aj\r\n";

// A packed file with the given title and the single entry 'a'.
std::string PackedFile(const std::string& title) {
  // Writes a packed file into memory and returns its bytes, so a test can choose a title that the
  // tool must clean up before printing it.
  StringSink sink;
  WritePackedDictionary(sink, title, {{"a", ""}});
  return sink.bytes;
}

// Holds the exit status and the captured stdout and stderr of one run.
struct RunResult {
  int status;
  std::string out;
  std::string err;
};

class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so the string's own buffer must be writable; each test
    // gets a new, unique folder.
    std::string pattern = (fs::temp_directory_path() / "lexarion-tool-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  // remove_all also deletes the links, pipes and outputs that tests leave.
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::string Write(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps \r\n unchanged. The temporary stream is closed at the end of the
    // statement, so the file is complete before its path is returned.
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }

  static std::string Read(const std::string& path) {
    // Reads the whole file as raw bytes; a missing file gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static RunResult Run(const Args& args) {
    std::ostringstream out, err;
    const int status = RunTool(args, out, err);
    return {status, out.str(), err.str()};
  }

  // Runs the real binary with stdout and stderr captured in files.
  RunResult RunBinary(const Args& args) const {
    // The first argument is the built binary's path. The child runs in the test's folder, so
    // relative outputs land there.
    std::vector<std::string> all{LEXARION_TOOL_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    const ProgramResult r = RunProgram(all, dir_.string());
    return {r.status, r.out, r.err};
  }

  fs::path dir_;
};

#ifndef LEXARION_SANITIZED  // the sanitizers reserve more address space than any limit here
// Memory running out is an error like any other: a message and exit status 1, not an abort.
TEST_F(ToolTest, TooLittleMemoryIsAnErrorNotAnAbort) {
  // 5,000,000 entries of the form "@wN", "d" in a text dictionary, plus the same words as
  // tab-separated lines for import.
  std::string text = "T\n\n", tsv;
  for (int i = 0; i < 5000000; ++i) {
    const std::string word = "w" + std::to_string(i);
    text += "@" + word + "\nd\n";
    tsv += word + "\td\n";
  }
  const std::string dic = Write("many.dic", text), lines = Write("many.tsv", tsv);
  for (const Args& args : {Args{"info", dic}, Args{"import", lines, Path("out.dic")}}) {
    // prlimit caps the address space at 200,000,000 bytes, so loading runs out of memory. The
    // binary must still exit with kToolFileError and print its "lexarion-tool: " message.
    std::vector<std::string> all{"prlimit", "--as=200000000", LEXARION_TOOL_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    const ProgramResult r = RunProgram(all, dir_.string());
    EXPECT_EQ(r.status, kToolFileError) << args[0] << ": " << r.err;
    EXPECT_NE(r.err.find("lexarion-tool: "), std::string::npos) << args[0];
  }
  // The failed import must not leave a partial out.dic.
  EXPECT_FALSE(fs::exists(Path("out.dic")));
}
#endif

TEST_F(ToolTest, InfoPrintsFormatTitleAndCount) {
  struct Row {
    const char* name;
    std::string bytes;
    std::string expected;
  };
  // An empty file reads as text with an empty title and no entries. In the title
  // "two\r\nlines\nhere", each \r and each \n becomes a space, so \r\n gives the two spaces in
  // "two  lines".
  const Row rows[] = {
      {"packed", kAnimalsPacked, "format: packed\ntitle: animals\nentries: 1\n"},
      {"empty packed", kEmptyPacked, "format: packed\ntitle: \nentries: 0\n"},
      {"text", kAnimalsText, "format: text\ntitle: Animals\nentries: 2\n"},
      {"accented title", kFruitText, "format: text\ntitle: Čeština\nentries: 3\n"},
      {"empty file", "", "format: text\ntitle: \nentries: 0\n"},
      {"line breaks in title", PackedFile("two\r\nlines\nhere"), "format: packed\ntitle: two  lines here\nentries: 1\n"},
  };
  for (const Row& row : rows) {
    const RunResult r = Run({"info", Write("d.dic", row.bytes)});
    EXPECT_EQ(r.status, kToolSuccess) << row.name;
    EXPECT_EQ(r.out, row.expected) << row.name;
    EXPECT_EQ(r.err, "") << row.name;
  }
}

// French, Russian and Japanese entries in a Unicode text file ordered for Czech.
const std::string kMixedUnicodeText =
    "\xEF\xBB\xBFSlovník\r\nlanguage=cs\r\n\r\n@crème\r\ncream\r\n@мир\r\npeace\r\n@猫\r\ncat\r\n@chata\r\n@hotel\r\n";

TEST_F(ToolTest, UnicodeFormatsAndEncodingFlags) {
  const std::string input = Write("mixed.dic", kMixedUnicodeText);
  // The language line appears because the header holds language=cs.
  EXPECT_EQ(Run({"info", input}).out, "format: text-unicode\ntitle: Slovník\nentries: 5\nlanguage: cs\n");

  struct Row {
    const char* name;
    Args flags;
    std::string format;
  };
  const Row rows[] = {
      {"packed", {"--packed"}, "packed-unicode"},
      {"text, flag first", {"--text", "--unicode"}, "text-unicode"},
      {"both flags", {"--unicode", "--packed"}, "packed-unicode"},
  };
  for (const Row& row : rows) {
    Args args{"convert", input, Path("out.dic")};
    // The flags go right after the command and before the paths, to check that options are
    // accepted ahead of positional arguments.
    args.insert(args.begin() + 1, row.flags.begin(), row.flags.end());
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, kToolSuccess) << row.name << r.err;
    EXPECT_EQ(Run({"info", Path("out.dic")}).out, "format: " + row.format + "\ntitle: Slovník\nentries: 5\nlanguage: cs\n")
        << row.name;
  }
  // Czech order: crème, hotel, chata, мир, 猫; case ignored, accents not ("creme" goes before
  // "crème").
  const RunResult looked = Run({"lookup", Path("out.dic"), "CHATA", "МИР", "猫", "creme", "ch"});
  EXPECT_EQ(looked.status, kToolSuccess) << looked.err;
  EXPECT_EQ(looked.out, "2\n3\n4\n-1\n-3\n");
  // A lone 0xFF byte is not valid UTF-8, so the text is refused as wrong usage.
  EXPECT_EQ(Run({"lookup", Path("out.dic"), "\xFF"}).status, kToolUsageError);
}

TEST_F(ToolTest, EncodingConversionsBothWays) {
  // Windows-1250 -> Unicode -> Windows-1250 gives the same bytes.
  const std::string fruit = Write("fruit.dic", kFruitText);
  ASSERT_EQ(Run({"convert", fruit, Path("u.dic"), "--unicode"}).status, kToolSuccess);
  // Without a language in the source, the Unicode file reports language root.
  EXPECT_EQ(Run({"info", Path("u.dic")}).out, "format: text-unicode\ntitle: Čeština\nentries: 3\nlanguage: root\n");
  ASSERT_EQ(Run({"convert", Path("u.dic"), Path("back.dic"), "--windows-1250"}).status, kToolSuccess);
  // Converting back must give the original bytes exactly.
  EXPECT_EQ(Read(Path("back.dic")), kFruitText);

  // What Windows-1250 cannot hold is refused, naming the entries; the output stays as it was.
  const std::string mixed = Write("mixed.dic", kMixedUnicodeText);
  // kept.dic holds "old" beforehand, so any write to it would show.
  Write("kept.dic", "old");
  const RunResult refused = Run({"convert", "--windows-1250", mixed, Path("kept.dic")});
  EXPECT_EQ(refused.status, kToolFileError);
  // Each refused entry is named together with its first character that Windows-1250 lacks, and
  // that character's code point.
  EXPECT_NE(refused.err.find("\"crème\" (\"è\" (U+00E8))\n\"мир\" (\"м\" (U+043C))\n\"猫\" (\"猫\" (U+732B))"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(Read(Path("kept.dic")), "old");

  // The two encoding flags exclude each other, and giving both is wrong usage.
  const RunResult both = Run({"convert", mixed, Path("x.dic"), "--unicode", "--windows-1250"});
  EXPECT_EQ(both.status, kToolUsageError);
  EXPECT_NE(both.err.find("give --unicode or --windows-1250, not both"), std::string::npos);
}

TEST_F(ToolTest, LoadFailuresExitOneWithTheMessage) {
  struct Row {
    const char* name;
    std::string bytes;
    std::string message;
  };
  // An unknown version, a packed file that is cut off, and a text file with a headword marker but
  // no headword. Each must fail info, lookup and convert the same way.
  const Row rows[] = {
      {"version 3", "Xelm\x03\xBE\x0F"s, std::string(kUnknownFormatMessage)},
      {"cut off", "Xelm\x01\x80\x06"s, std::string(kReadErrorMessage)},
      {"marker alone", "Title\r\n\r\n@\r\n", std::string(kReadErrorMessage)},
  };
  for (const Row& row : rows) {
    const std::string file = Write("bad.dic", row.bytes);
    for (const Args& args : {Args{"info", file}, Args{"lookup", file, "a"},
                             Args{"convert", file, Path("out.dic")}}) {
      const RunResult r = Run(args);
      EXPECT_EQ(r.status, kToolFileError) << row.name << ' ' << args[0];
      EXPECT_EQ(r.out, "") << row.name;
      EXPECT_NE(r.err.find(row.message), std::string::npos) << row.name << ": " << r.err;
      // Every load failure message must name the file it came from.
      EXPECT_NE(r.err.find(file), std::string::npos) << row.name << ": " << r.err;
    }
    // A convert whose input failed to load must not create its output.
    EXPECT_FALSE(fs::exists(Path("out.dic"))) << row.name;
  }
  const RunResult missing = Run({"info", Path("missing.dic")});
  EXPECT_EQ(missing.status, kToolFileError);
  EXPECT_NE(missing.err.find("missing.dic"), std::string::npos) << missing.err;
}

TEST_F(ToolTest, CommandHelpPrintsThatCommandsUsageAlone) {
  const std::vector<std::string> commands = {"info",   "convert", "lookup", "search",  "show",
                                             "export", "import",  "merge",  "diff", "textconv"};
  for (const std::string& command : commands) {
    for (const char* flag : {"--help", "-h"}) {
      const RunResult r = Run({command, flag});
      EXPECT_EQ(r.status, kToolSuccess) << command;
      EXPECT_EQ(r.err, "") << command;
      const std::string& help = r.out;
      // Per-command help starts with that command's usage line and has a description line that
      // begins with the command name. It ends with the exit-status legend, whose last item is "2
      // wrong usage.".
      EXPECT_TRUE(help.starts_with("usage: lexarion-tool " + command + " ")) << help;
      EXPECT_NE(help.find("\n" + command + " "), std::string::npos) << "no description: " << help;
      EXPECT_TRUE(help.ends_with("2 wrong usage.\n")) << help;
      // No other command's synopsis may appear in it.
      for (const std::string& other : commands) {
        if (other != command) {
          EXPECT_EQ(help.find("lexarion-tool " + other + " "), std::string::npos) << help;
        }
      }
      // Every line is one of the full usage text's.
      std::istringstream lines(help.substr(std::string("usage: ").size()));
      for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(ToolUsageText().find(line + "\n"), std::string::npos) << line;
      }
    }
  }
  // The whole synopsis of a command that takes two lines.
  EXPECT_NE(Run({"import", "--help"}).out.find("[--on-duplicate keep|replace|append]"), std::string::npos);
  // The short forms of the format options are listed with the long ones.
  EXPECT_NE(Run({"export", "--help"}).out.find("| --tsv | --csv | --stardict | --pdf]"), std::string::npos);
  EXPECT_NE(Run({"import", "--help"}).out.find("dictd | --tsv | --csv]"), std::string::npos);
  EXPECT_NE(Run({"import", "--help"}).out.find("[--no-synonyms]"), std::string::npos);
}

TEST_F(ToolTest, WrongUsageExitsTwoWithUsageText) {
  const std::string file = Write("d.dic", kFruitText);
  struct Row {
    Args args;
    std::string mentions;
  };
  // Each row is wrong usage and must print nothing to stdout, a fragment naming the problem and
  // the full usage text to stderr. The lookup row with missing.dic shows that the texts are
  // checked before the file is opened.
  const Row rows[] = {
      {{}, "no command"},
      {{"frob", file}, "frob"},
      {{"info"}, "info"},
      {{"info", file, file}, "info"},
      {{"convert", file}, "convert"},
      {{"convert", file, Path("o.dic"), Path("p.dic")}, "convert"},
      {{"convert", file, Path("o.dic"), "--packed", "--text"}, "not both"},
      {{"convert", file, Path("o.dic"), "--zip"}, "--zip"},
      {{"lookup", file}, "lookup"},
      {{"lookup", Path("missing.dic"), "apple", "ñandú"}, "'ñ' (U+00F1)"},
      {{"lookup", file, "\xFF" "a"}, "not valid UTF-8"},
      {{"--help", "info"}, "--help"},
      {{"search", file}, "search"},
      {{"search", file, "a", "b"}, "search"},
      {{"search", file, "a", "--xml"}, "--xml"},
      {{"search", file, "ñ"}, "'ñ' (U+00F1)"},
  };
  for (const Row& row : rows) {
    const RunResult r = Run(row.args);
    const std::string where = row.args.empty() ? "(none)" : row.args[0] + " " + row.mentions;
    EXPECT_EQ(r.status, kToolUsageError) << where;
    EXPECT_EQ(r.out, "") << where;
    EXPECT_NE(r.err.find(row.mentions), std::string::npos) << where << ": " << r.err;
    EXPECT_NE(r.err.find(ToolUsageText()), std::string::npos) << where;
  }
  // None of the failed converts may create o.dic.
  EXPECT_FALSE(fs::exists(Path("o.dic")));
}

// A text dictionary another program wrote: UTF-8 without a byte-order mark.
const std::string kUtf8WithoutMark = "Slovník\r\n\r\n@řeka\r\nriver\r\n@žena\r\nwoman\r\n";

TEST_F(ToolTest, Utf8TextWithoutAMarkWarnsAndIsReadSoWithUtf8Flag) {
  const std::string file = Write("cs.dic", kUtf8WithoutMark);
  // Without --utf-8: read as Windows-1250, as always, with a warning that names the flag.
  const RunResult plain = Run({"info", file});
  EXPECT_EQ(plain.status, kToolSuccess);
  // The title shows UTF-8 bytes read one by one as Windows-1250 characters, and the warning names
  // the --utf-8 flag.
  EXPECT_EQ(plain.out, "format: text\ntitle: SlovnĂ­k\nentries: 2\n");
  EXPECT_EQ(plain.err, "warning: \"" + file + "\" looks like UTF-8 text without a byte-order mark and was read as "
                       "Windows-1250; give --utf-8 to read it as a Unicode dictionary\n");
  // A negative result: the headwords were read as other characters, so řeka is not found.
  EXPECT_TRUE(Run({"lookup", file, "řeka"}).out.starts_with("-"));

  struct Row {
    Args args;
    std::optional<std::string> out;  // nothing: not compared
  };
  // --utf-8 is accepted before, between or after the other arguments, and with it no warning is
  // printed.
  const Row rows[] = {
      {{"info", "--utf-8", file}, "format: text-unicode\ntitle: Slovník\nentries: 2\nlanguage: root\n"},
      {{"lookup", file, "ŘEKA", "žena", "--utf-8"}, "0\n1\n"},
      {{"search", "--utf-8", file, "ZENA"}, "žena\n"},
      {{"show", file, "řeka", "--utf-8"}, "řeka\nriver\n"},
      {{"export", file, Path("out.tsv"), "--utf-8"}, ""},
      {{"convert", file, Path("out.dic"), "--utf-8"}, ""},
      {{"import", Write("in.tsv", "most\tbridge\n"), Path("merged.dic"), "--into", file, "--text", "--utf-8"},
       std::nullopt},
  };
  for (const Row& row : rows) {
    const RunResult r = Run(row.args);
    EXPECT_EQ(r.status, kToolSuccess) << row.args[0] << ": " << r.err;
    // value_or(r.out) turns the comparison into a no-op for rows with no expected output.
    EXPECT_EQ(r.out, row.out.value_or(r.out)) << row.args[0];
    EXPECT_EQ(r.err, "") << row.args[0];
  }
  EXPECT_EQ(Read(Path("out.tsv")), "řeka\triver\nžena\twoman\n");
  EXPECT_EQ(Run({"info", Path("out.dic")}).out, "format: text-unicode\ntitle: Slovník\nentries: 2\nlanguage: root\n");
  // The 2 entries from cs.dic plus the 1 imported line give 3.
  EXPECT_EQ(Run({"info", Path("merged.dic")}).out, "format: text-unicode\ntitle: Slovník\nentries: 3\nlanguage: root\n");
  // After "--" it is a text like any other.
  const RunResult text = Run({"show", file, "--", "--utf-8"});
  // Not finding the text is a file error; the message names the text as given.
  EXPECT_EQ(text.status, kToolFileError);
  EXPECT_TRUE(text.err.ends_with("not found: --utf-8\n")) << text.err;
}

TEST_F(ToolTest, LookupPrintsOneResultPerText) {
  const std::string file = Write("d.dic", kFruitText);
  const RunResult r = Run({"lookup", file, "APPLE", "Čaj", "b", "aa", "ža", "zz", "0", "", "apples"});
  EXPECT_EQ(r.status, kToolSuccess) << r.err;
  // With apple, zebra, čaj at 0 to 2: "b" would go at 1 and gives -2, while "aa", "0" and the
  // empty text would go at 0 and give -1. "ža" and "zz" would go at 2 and give -3, and "apples"
  // gives -2.
  EXPECT_EQ(r.out, "0\n2\n-2\n-1\n-3\n-3\n-1\n-1\n-2\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(ToolTest, SearchFindsHeadwordsAndDescriptions) {
  // 'Kůň' (ů is 0xF9, ň 0xF2) / 'horse\rKŮŇ', 'dog' / 'pes\rhound', 'cat' / 'Kočka' (č 0xE8).
  const std::string file = Write("d.dic", "Zvířata\r\n\r\n@cat\r\nKo\xE8ka\r\n@dog\r\npes\r\nhound\r\n"
                                          "@K\xF9\xF2\r\nhorse\r\nK\xD9\xD2\r\n");
  struct Row {
    Args args;
    std::string out;
  };
  // Search ignores case and looks in headwords and in each description line. "o" matches cat
  // through Kočka, dog through its headword and Kůň through horse. With --json each hit gives the
  // matching line, and after "--" the word --json is the search text.
  const Row rows[] = {
      {{"search", file, "HOUND"}, "dog\n"},
      {{"search", file, "o"}, "cat\ndog\nKůň\n"},
      {{"search", file, "kůň"}, "Kůň\n"},
      {{"search", file, "nothing"}, ""},
      {{"search", "--json", file, "ůň"}, R"([{"headword":"Kůň","line":"KŮŇ"}])" "\n"},
      {{"search", file, "hou", "--json"}, R"([{"headword":"dog","line":"hound"}])" "\n"},
      {{"search", file, "zzz", "--json"}, "[]\n"},
      {{"search", file, "--", "--json"}, ""},
  };
  for (const Row& row : rows) {
    const RunResult r = Run(row.args);
    EXPECT_EQ(r.status, kToolSuccess) << row.args[2] << r.err;
    EXPECT_EQ(r.out, row.out) << row.args[2];
  }
  EXPECT_EQ(Run({"search", Path("missing.dic"), "a"}).status, kToolFileError);
}

TEST_F(ToolTest, SearchInAUnicodeDictionaryFollowsItsLanguage) {
  // A Unicode dictionary ordered for Czech, saved as text.
  Dictionary dic({.Entries = {{"\u010Daj", "tea"}, {"cukr", "sugar\r\u010Cesky cukr"}, {"\u65E5", "sun"}}, .Order = Collation::For("cs")});
  const std::string file = Path("u.dic");
  ASSERT_TRUE(SaveDictionary(dic, file, "U", false).saved);
  // Uppercase Č finds the headword čaj.
  EXPECT_EQ(Run({"search", file, "\u010CAJ"}).out, "\u010Daj\n");
  // Czech keeps č apart from c; the line shown is the one that matches.
  EXPECT_EQ(Run({"search", file, "\u010De", "--json"}).out, "[{\"headword\":\"cukr\",\"line\":\"\u010Cesky cukr\"}]\n");
  EXPECT_EQ(Run({"search", file, "\u65E5"}).out, "\u65E5\n");
  // Invalid UTF-8 in the search text is wrong usage, here as well.
  EXPECT_EQ(Run({"search", file, "\xFF"}).status, kToolUsageError);
}

TEST_F(ToolTest, ConvertKeepsOrSwitchesTheFormat) {
  struct Row {
    const char* name;
    std::string input;
    Args flags;
    std::string expected;  // the output file, byte for byte
  };
  // With no flag the format is kept byte for byte. An empty packed dictionary converted to text
  // gives an empty title line and the blank line that ends the header.
  const Row rows[] = {
      {"packed kept", kAnimalsPacked, {}, kAnimalsPacked},
      {"text kept", kAnimalsText, {}, kAnimalsText},
      {"empty packed to text", kEmptyPacked, {"--text"}, "\r\n\r\n"},
      {"flag first", kEmptyPacked, {"--packed"}, kEmptyPacked},
  };
  for (const Row& row : rows) {
    Args args{"convert"};
    args.insert(args.end(), row.flags.begin(), row.flags.end());
    args.push_back(Write("in.dic", row.input));
    args.push_back(Path("out.dic"));
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, kToolSuccess) << row.name << ": " << r.err;
    EXPECT_EQ(r.err, "") << row.name;
    EXPECT_EQ(Read(Path("out.dic")), row.expected) << row.name;
  }

  // Text to packed and back gives the same text file.
  const std::string text = Write("t.dic", kAnimalsText);
  ASSERT_EQ(Run({"convert", text, Path("p.dic"), "--packed"}).status, kToolSuccess);
  EXPECT_EQ(Run({"info", Path("p.dic")}).out, "format: packed\ntitle: Animals\nentries: 2\n");
  ASSERT_EQ(Run({"convert", Path("p.dic"), Path("back.dic"), "--text"}).status, kToolSuccess);
  EXPECT_EQ(Read(Path("back.dic")), kAnimalsText);
}

TEST_F(ToolTest, ConvertWarnsWhenAtSignsAreReplaced) {
  // A description line that starts with @ would read as a headword in a text file, so convert
  // writes it as %home and warns.
  Dictionary dic({.Entries = {{"cat", "a cat\r@home"}}});
  ASSERT_TRUE(SaveDictionary(dic, Path("at.dic"), "Animals", true).saved);
  const RunResult r = Run({"convert", Path("at.dic"), Path("out.dic"), "--text"});
  EXPECT_EQ(r.status, kToolSuccess);
  EXPECT_NE(r.err.find("warning"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(kAtReplacedMessage), std::string::npos) << r.err;
  EXPECT_EQ(Read(Path("out.dic")), "Animals\r\n\r\n@cat\r\na cat\r\n%home\r\n");
}

TEST_F(ToolTest, ConvertSaveFailureExitsOneAndKeepsTheOldFile) {
  const std::string input = Write("in.dic", kAnimalsText);
  // The folder does not exist, so saving fails and the message names the output.
  RunResult r = Run({"convert", input, Path("no/such/folder/out.dic")});
  EXPECT_EQ(r.status, kToolFileError);
  EXPECT_NE(r.err.find("out.dic"), std::string::npos) << r.err;

  // A headword with a line break cannot go into a text file.
  Dictionary dic({.Entries = {{"two\rlines", "x"}}});
  ASSERT_TRUE(SaveDictionary(dic, Path("break.dic"), "T", true).saved);
  const std::string old = Write("old.dic", kAnimalsText);
  r = Run({"convert", Path("break.dic"), old, "--text"});
  EXPECT_EQ(r.status, kToolFileError);
  EXPECT_NE(r.err, "");
  EXPECT_EQ(Read(old), kAnimalsText);
}

TEST_F(ToolTest, SampleDictionaryTwinsHoldTheSameEntries) {
  Dictionary packed, text;
  // The paired sample files in the examples folder must both load.
  ASSERT_EQ(LoadInto(packed, LEXARION_EXAMPLES_DIR "/en-cs.dic").status, LoadStatus::Loaded);
  ASSERT_EQ(LoadInto(text, LEXARION_EXAMPLES_DIR "/en-cs.txt.dic").status, LoadStatus::Loaded);
  EXPECT_TRUE(packed.Packed());
  EXPECT_FALSE(text.Packed());
  EXPECT_EQ(packed.Title(), "English - Czech");
  EXPECT_EQ(text.Title(), packed.Title());
  EXPECT_GE(packed.Entries().size(), 40u);
  // The packed and text samples must hold equal entry lists.
  EXPECT_EQ(text.Entries(), packed.Entries());
}

TEST_F(ToolTest, BinaryExitStatusAndStreams) {
  const std::string file = Write("d.dic", kFruitText);
  Dictionary dic({.Entries = {{"cat", "@home"}}});
  ASSERT_TRUE(SaveDictionary(dic, Path("at.dic"), "", true).saved);
  struct Row {
    Args args;
    int status;
    std::string out;
    bool errEmpty;
  };
  // Through the real binary, success is 0, a missing file is 1 and wrong usage is 2. The at-sign
  // convert succeeds but writes its warning to stderr. --help and --version print to stdout only.
  const Row rows[] = {
      {{"info", file}, 0, "format: text\ntitle: Čeština\nentries: 3\n", true},
      {{"lookup", file, "zebra", "čaj"}, 0, "1\n2\n", true},
      {{"convert", Path("at.dic"), Path("o.dic"), "--text"}, 0, "", false},
      {{"info", Path("missing.dic")}, 1, "", false},
      {{}, 2, "", false},
      {{"lookup", file, "€uro", "ǅ"}, 2, "", false},
      {{"--help"}, 0, ToolUsageText(), true},
      {{"--version"}, 0, "lexarion-tool " + std::string(kVersion) + "\n", true},
  };
  for (const Row& row : rows) {
    const RunResult r = RunBinary(row.args);
    const std::string where = row.args.empty() ? "(none)" : row.args[0];
    EXPECT_EQ(r.status, row.status) << where << ": " << r.err;
    EXPECT_EQ(r.out, row.out) << where;
    EXPECT_EQ(r.err.empty(), row.errEmpty) << where << ": " << r.err;
  }
}

TEST_F(ToolTest, EmptyTextLoadsWarnAndAreNotWrittenBack) {
  const std::string bytes = "no header\n@dog\npes\n";
  const std::string file = Write("h.dic", bytes);
  // The exact warning for text whose header has no empty line after it.
  const std::string warning =
      "warning: No entries were read from \"" + file + "\": the header is not ended by an empty line.\n";
  RunResult r = Run({"info", file});
  EXPECT_EQ(r.status, kToolSuccess);
  EXPECT_EQ(r.out, "format: text\ntitle: no header\nentries: 0\n");
  EXPECT_EQ(r.err, warning);

  // Over its own input (also through a link) the empty load is refused; elsewhere it is written.
  const std::string link = Path("link.dic");
  // A symbolic link to the input, so that writing over the input through another path is also
  // caught.
  ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
  for (const std::string& out : {file, link}) {
    r = Run({"convert", file, out});
    EXPECT_EQ(r.status, kToolFileError);
    // rfind at 0 checks that stderr begins with the warning, followed by the refusal; the input's
    // bytes must stay as they were.
    EXPECT_EQ(r.err.rfind(warning, 0), 0u) << r.err;
    EXPECT_EQ(Read(file), bytes);
  }
  r = Run({"convert", file, Path("copy.dic")});
  EXPECT_EQ(r.status, kToolSuccess) << r.err;
  // To a different file the empty result is written, and only the warning is printed.
  EXPECT_EQ(r.err, warning);
}

TEST_F(ToolTest, ConvertWarnsWhenLineBreaksChange) {
  // "end\r" loses its trailing \r in a text file and causes a warning for berry. "a\nb" is written
  // as two lines.
  Dictionary dic({.Entries = {{"apple", "ok"}, {"berry", "end\r"}, {"cherry", "a\nb"}}});
  ASSERT_TRUE(SaveDictionary(dic, Path("p.dic"), "T", true).saved);
  const RunResult r = Run({"convert", Path("p.dic"), Path("t.dic"), "--text"});
  EXPECT_EQ(r.status, kToolSuccess);
  EXPECT_EQ(r.err, "warning: " + InexactDescriptionMessage("berry") + "\n");
  EXPECT_EQ(Read(Path("t.dic")), "T\r\n\r\n@apple\r\nok\r\n@berry\r\nend\r\n@cherry\r\na\r\nb\r\n");
}

TEST_F(ToolTest, ConvertRefusesTargetsThatAreNotFiles) {
  const std::string input = Write("in.dic", kAnimalsText);
  const std::string fifo = Path("fifo");
  // A named pipe as the output. The tool must refuse it with a message, and lstat then shows it is
  // still a pipe.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const RunResult r = Run({"convert", input, fifo});
  EXPECT_EQ(r.status, kToolFileError);
  EXPECT_EQ(r.err, "lexarion-tool: Cannot save to \"" + fifo + "\": it is a pipe, not a regular file.\n");
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(ToolTest, MessagesStayOneLineOfValidText) {
  // The newline and the invalid byte in the path are printed as \n and \xFF, so the message stays
  // one line of valid UTF-8.
  const RunResult missing = Run({"info", Path("two\nlines\xFF.dic")});
  EXPECT_EQ(missing.status, kToolFileError);
  EXPECT_EQ(missing.err, "lexarion-tool: Cannot open file \"" + Path("two\\nlines\\xFF.dic") +
                             "\". No such file or directory\n");
  // An option that contains an incomplete UTF-8 byte is printed escaped in the same way.
  const RunResult option = Run({"convert", "--\xC3", "a", "b"});
  EXPECT_EQ(option.status, kToolUsageError);
  EXPECT_EQ(option.err.rfind("lexarion-tool: unknown option '--\\xC3'\n", 0), 0u) << option.err;
}

} // namespace
} // namespace lexarion
