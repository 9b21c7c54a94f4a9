/*
 * Tests the command-line exchange tool's show, export, import, convert and info commands. Most
 * runs go in-process through RunTool with captured streams; some run the built binary through
 * RunProgram or fork so that the real standard streams, environment and working folder take part.
 * Before each test the fixture saves a four-entry dictionary, d.dic, in the temporary folder. Each
 * test then checks the exit status (success, usage error or file error), the exact output and
 * error text, and the files left behind, reading dictionaries back through LoadInto. Some tests
 * need pdftotext, pdfinfo or dictionaries installed under /usr/share/dictd, and the PDF tests are
 * built only when LEXARION_TOOL_PDF is defined.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/dictionary_io.h"
#include "model/encoding.h"
#include "files/temp_dir.h"
#include "support/dictionary_builder.h"
#include "support/pdf_text.h"
#include "support/run_program.h"
#include "tool.h"

namespace lexarion {
namespace {

using testing::LoadInto;

using Args = std::vector<std::string>;

// Path, Put, Get and dir_ come from TempDirTest; every file a test names lives in its temporary
// folder.
class ExchangeToolTest : public testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // The "\r" inside the first description is its line break: show prints it as a newline, TSV
    // writes it as a backslash-n and CSV keeps it inside quotes. "empty" has an empty description,
    // which the StarDict export leaves out.
    Dictionary dic({.Entries = {{"cat", "a cat\rfeline"}, {"Dog", "a dog"}, {"\xE8" "aj", "tea"}, {"empty", ""}}});
    // An ASSERT in SetUp stops the test before its body runs, so no test runs without d.dic.
    ASSERT_TRUE(SaveDictionary(dic, Path("d.dic"), "Animals", true).saved);
  }

  // In-process run: no child and no stream files, just the status and the text written to the two
  // string streams.
  static ProgramResult Run(const Args& args) {
    std::ostringstream out, err;
    const int status = RunTool(args, out, err);
    return {status, out.str(), err.str()};
  }

  // The real binary with `input` on standard input.
  ProgramResult RunBinary(const Args& args, const std::string& input) {
    // LEXARION_TOOL_BINARY is a path with a slash, so posix_spawnp inside RunProgram runs it as
    // given rather than searching PATH.
    Args all{LEXARION_TOOL_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    // RunProgram passes the streams through files named stdin, stdout and stderr in dir_, so a
    // test must not use those names for its own files.
    return RunProgram(all, dir_.string(), input);
  }

  // The entries of a file; Unicode ones when `unicode`, converted if need be.
  EntryList Words(const std::string& file, bool unicode = false) {
    // The EXPECTs let the test go on after a failed load; it then compares the entries of an empty
    // dictionary.
    Dictionary dic;
    EXPECT_EQ(LoadInto(dic, file).status, LoadStatus::Loaded) << file;
    // This checks the file's encoding against `unicode`; nothing here converts the entries.
    EXPECT_EQ(DictionaryEncoding(dic) == TextEncoding::Unicode, unicode) << file;
    return dic.Entries();
  }
};

TEST_F(ExchangeToolTest, ShowPrintsFoundEntriesAndNamesTheMissing) {
  // Lookups ignore case ("CAT" finds cat, "dog" finds Dog) and answer in query order. One missing
  // query makes the status a file error, though the found entries are still printed.
  ProgramResult r = Run({"show", Path("d.dic"), "CAT", "čaj", "ñu", "dog"});
  EXPECT_EQ(r.status, kToolFileError);
  EXPECT_EQ(r.out, "cat\na cat\nfeline\n\nčaj\ntea\n\nDog\na dog\n");
  EXPECT_EQ(r.err, "not found: ñu\n");

  // With --json every query, found or not, becomes one object in a single array on one line.
  r = Run({"show", "--json", Path("d.dic"), "dog", "bird"});
  EXPECT_EQ(r.status, kToolFileError);
  EXPECT_EQ(r.out, R"([{"query":"dog","found":true,"headword":"Dog","description":"a dog"},)"
                   R"({"query":"bird","found":false,"headword":null,"description":null}])" "\n");

  // An empty description gives the headword line and then only the blank separator; every query
  // was found, so the status is success.
  r = Run({"show", Path("d.dic"), "empty"});
  EXPECT_EQ(r.status, kToolSuccess);
  EXPECT_EQ(r.out, "empty\n\n");

  // A query byte that cannot be UTF-8 is a usage error, as is a show command with no query; a
  // missing dictionary is a file error.
  EXPECT_EQ(Run({"show", Path("d.dic"), "\xFF"}).status, kToolUsageError);
  EXPECT_EQ(Run({"show", Path("d.dic")}).status, kToolUsageError);
  EXPECT_EQ(Run({"show", Path("missing.dic"), "a"}).status, kToolFileError);
}

TEST_F(ExchangeToolTest, ExportChoosesTheFormatByFlagOrExtension) {
  // Both expected texts follow the dictionary's stored order, not the fixture's literal order. CSV
  // adds a header row, ends records with CRLF and quotes the description that holds a raw newline.
  const std::string tsv = "cat\ta cat\\nfeline\nDog\ta dog\nempty\t\nčaj\ttea\n";
  const std::string csv = "headword,description\r\ncat,\"a cat\nfeline\"\r\nDog,a dog\r\nempty,\r\nčaj,tea\r\n";
  struct Row {
    Args args;
    std::string file;  // where the output goes; empty for standard output
    std::string expected;
  };
  // The extension picks the format unless a flag overrides it (o.txt with --csv). "-" writes to
  // standard output, and there a flag is needed, since a bare "-" is refused further down.
  const Row rows[] = {
      {{"export", Path("d.dic"), Path("o.tsv")}, Path("o.tsv"), tsv},
      {{"export", Path("d.dic"), Path("o.csv")}, Path("o.csv"), csv},
      {{"export", Path("d.dic"), Path("o.txt"), "--csv"}, Path("o.txt"), csv},
      {{"export", "--tsv", Path("d.dic"), "-"}, "", tsv},
  };
  for (const Row& row : rows) {
    const ProgramResult r = Run(row.args);
    // args[2] only labels the failing row.
    EXPECT_EQ(r.status, kToolSuccess) << row.args[2] << ": " << r.err;
    EXPECT_EQ(row.file.empty() ? r.out : Get(row.file), row.expected) << row.args[2];
  }

  // StarDict: by extension, or a base name with the flag; the old files are replaced, the
  // .dict of one form by the other.
  for (const Args& args : {Args{"export", Path("d.dic"), Path("s.ifo"), "--plain-dict"},
                           Args{"export", Path("d.dic"), Path("s"), "--to", "stardict"}}) {
    const ProgramResult r = Run(args);
    EXPECT_EQ(r.status, kToolSuccess) << r.err;
    // The empty description is dropped with a warning, which leaves wordcount=3 of the four
    // entries.
    EXPECT_NE(r.err.find("warning: 1 entry with an empty description left out: \u201Cempty\u201D\n"), std::string::npos) << r.err;
    EXPECT_NE(Get(Path("s.ifo")).find("\nwordcount=3\n"), std::string::npos);
    EXPECT_NE(Get(Path("s.ifo")).find("\nbookname=Animals\n"), std::string::npos);
    // Both runs write the base name s, so each run's check of the missing other form shows that
    // the old .dict or .dict.dz was removed.
    const bool plain = args.back() == "--plain-dict";
    EXPECT_EQ(std::filesystem::exists(Path("s.dict")), plain);
    EXPECT_EQ(std::filesystem::exists(Path("s.dict.dz")), !plain);
    if (plain) {
      // Only the length is compared, so the order of the descriptions does not matter: 5 + 12 + 3
      // = 20 bytes, with the line break stored as one newline.
      EXPECT_EQ(Get(Path("s.dict")).size(), std::string("a doga cat\nfeline" "tea").size());
    }
  }

  // Refused: an unknown extension, "-" without a format, StarDict to standard output, two format
  // flags, an unknown --to, and --plain-dict for a dictd target.
  for (const Args& args : {Args{"export", Path("d.dic"), Path("o.doc")}, Args{"export", Path("d.dic"), "-"},
                           Args{"export", Path("d.dic"), "-", "--stardict"}, Args{"export", Path("d.dic"), Path("o.tsv"), "--tsv", "--csv"},
                           Args{"export", Path("d.dic"), Path("o.tsv"), "--to", "xml"},
                           Args{"export", Path("d.dic"), Path("o.index"), "--plain-dict"}}) {
    EXPECT_EQ(Run(args).status, kToolUsageError) << args[2];
  }
  // A missing output folder is a file error, not a usage error.
  EXPECT_EQ(Run({"export", Path("d.dic"), Path("no/folder/o.tsv")}).status, kToolFileError);
}

#ifdef LEXARION_TOOL_PDF
TEST_F(ExchangeToolTest, ExportWritesAPdfWithoutADisplay) {
  // Whatever platform the environment names, the tool needs no display.
  std::vector<std::string> env;
  // Copies the environment without any display variable, then names the X11 platform with no
  // DISPLAY to go with it. A tool or helper that opened a display would fail, so success shows
  // that it needs none.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string var = *e;
    if (!var.starts_with("DISPLAY=") && !var.starts_with("WAYLAND_DISPLAY=") && !var.starts_with("QT_QPA_PLATFORM=")) {
      env.push_back(var);
    }
  }
  env.push_back("QT_QPA_PLATFORM=xcb");
  // The three ways to ask for PDF: by extension, by --to pdf, and by --pdf with an unrelated
  // extension.
  for (const Args& args : {Args{"export", Path("d.dic"), Path("a.pdf")}, Args{"export", "--to", "pdf", Path("d.dic"), Path("b.out")},
                           Args{"export", "--pdf", Path("d.dic"), Path("c.bin")}}) {
    Args all{LEXARION_TOOL_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    const ProgramResult r = RunProgram(all, dir_.string(), "", &env);
    EXPECT_EQ(r.status, kToolSuccess) << r.err;
    // No warning at all is expected on standard error.
    EXPECT_EQ(r.err, "");
    const std::string text = PdfText(args.back());
    // LinesInOrder needs each part at the start of a line in pdftotext's UTF-8 text, in this
    // order, starting with the title.
    EXPECT_TRUE(LinesInOrder(text, Args{"Animals", "cat", "a cat", "feline", "Dog", "a dog", "empty", "\xC4\x8D" "aj", "tea"}))
        << args.back() << ":\n" << text;
  }
  // Refused: PDF to standard output, an unknown --to, a PDF --to with --tsv, and --to with no
  // value.
  for (const Args& args : {Args{"export", Path("d.dic"), "-", "--pdf"}, Args{"export", Path("d.dic"), Path("o"), "--to", "xml"},
                           Args{"export", Path("d.dic"), Path("o"), "--to", "pdf", "--tsv"}, Args{"export", Path("d.dic"), Path("o"), "--to"}}) {
    EXPECT_EQ(Run(args).status, kToolUsageError) << args.back();
  }
  const ProgramResult r = Run({"export", Path("d.dic"), Path("no/folder/o.pdf")});
  EXPECT_EQ(r.status, kToolFileError);
  // Even when the output fails, the error carries the tool's name prefix.
  EXPECT_TRUE(r.err.starts_with("lexarion-tool: ")) << r.err;
}

TEST_F(ExchangeToolTest, ExportFindsThePdfProgramWhereThePackageInstallsIt) {
  // The tool as installed: its PDF program in ../libexec/lexarion, or missing.
  std::filesystem::create_directories(Path("usr/bin"));
  // A fake install prefix: the copied binary looks for its helper relative to its own place, at
  // ../libexec/lexarion, not at the build path.
  std::filesystem::copy_file(LEXARION_TOOL_BINARY, Path("usr/bin/lexarion-tool"));
  // A hand-written Unicode text dictionary: a title line, a blank line, then "@headword" and
  // description lines, all ending in CRLF.
  std::ofstream(Path("u.dic"), std::ios::binary) << "Drinks\r\n\r\n@\xC4\x8D" "aj\r\ntea\r\n";
  const Args args{Path("usr/bin/lexarion-tool"), "export", "--utf-8", Path("u.dic"), Path("u.pdf")};

  ProgramResult r = RunProgram(args, dir_.string());
  // With no helper the export fails, names the path it looked for, and leaves no PDF behind.
  EXPECT_EQ(r.status, kToolFileError);
  EXPECT_TRUE(r.err.starts_with("lexarion-tool: cannot write PDF: its program lexarion-pdf-export is missing")) << r.err;
  EXPECT_NE(r.err.find(Path("usr/libexec/lexarion/lexarion-pdf-export")), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(Path("u.pdf")));

  std::filesystem::create_directories(Path("usr/libexec/lexarion"));
  // A symbolic link is enough for the helper to be found and run.
  std::filesystem::create_symlink(LEXARION_PDF_EXPORT_BINARY, Path("usr/libexec/lexarion/lexarion-pdf-export"));
  r = RunProgram(args, dir_.string());
  EXPECT_EQ(r.status, kToolSuccess) << r.err;
  EXPECT_EQ(r.err, "");  // --utf-8 went along: no warning that the file looks like UTF-8
  EXPECT_TRUE(LinesInOrder(PdfText(Path("u.pdf")), Args{"Drinks", "\xC4\x8D" "aj", "tea"})) << PdfText(Path("u.pdf"));
}
#endif

TEST_F(ExchangeToolTest, ExportThenImportGivesTheSameEntries) {
  // The example is converted in memory because an import without --windows-1250 makes a Unicode
  // dictionary, which is what it is compared with.
  Dictionary unicode;
  ASSERT_EQ(LoadInto(unicode, LEXARION_EXAMPLES_DIR "/en-cs.dic").status, LoadStatus::Loaded);
  unicode = InUnicode(unicode);
  for (const char* name : {"sample.tsv", "sample.csv"}) {
    // The export reads the example file itself, not the converted copy.
    ASSERT_EQ(Run({"export", LEXARION_EXAMPLES_DIR "/en-cs.dic", Path(name)}).status, kToolSuccess);
    ProgramResult r = Run({"import", Path(name), Path("back.dic")});
    EXPECT_EQ(r.status, kToolSuccess) << r.err;
    // Back by default, the entries equal the Unicode conversion; with --windows-1250 they equal
    // the example's own entries.
    EXPECT_EQ(Words(Path("back.dic"), true), unicode.Entries()) << name;
    r = Run({"import", Path(name), Path("back.dic"), "--windows-1250"});
    EXPECT_EQ(r.status, kToolSuccess) << r.err;
    // The same back.dic is written over in the second import, so each comparison reads the file
    // just made.
    EXPECT_EQ(Words(Path("back.dic")), Words(LEXARION_EXAMPLES_DIR "/en-cs.dic")) << name;
  }
}

TEST_F(ExchangeToolTest, ImportMergesByThePolicy) {
  // A byte-order mark and a "#notetype:basic" header line come before the three entries. The
  // summary counts only cat, bird and CAT, so neither is read as an entry.
  const std::string in = "\xEF\xBB\xBF#notetype:basic\ncat\tkitten\nbird\tpták\nCAT\tkocour\n";
  Put(Path("in.tsv"), in);
  struct Row {
    const char* policy;
    std::string cat;
    std::string summary;
  };
  // Worked case: "cat" and "CAT" join into "kitten\rkocour" (joined: 1), and bird is new (added:
  // 1). keep leaves d.dic's description, replace puts the joined one in its place, and append adds
  // it after the old lines.
  const Row rows[] = {
      // The input's own "cat" and "CAT" are joined first; the policy meets the dictionary's "cat".
      {"keep", "a cat\rfeline", "added: 1\nreplaced: 0\nappended: 0\nleft alone: 1\nrefused: 0\njoined: 1\n"},
      {"replace", "kitten\rkocour", "added: 1\nreplaced: 1\nappended: 0\nleft alone: 0\nrefused: 0\njoined: 1\n"},
      {"append", "a cat\rfeline\rkitten\rkocour", "added: 1\nreplaced: 0\nappended: 1\nleft alone: 0\nrefused: 0\njoined: 1\n"},
  };
  for (const Row& row : rows) {
    // --into d.dic makes out.dic hold the fixture's four entries plus bird, five in all, with bird
    // sorted first.
    const ProgramResult r = Run({"import", Path("in.tsv"), Path("out.dic"), "--into", Path("d.dic"), "--on-duplicate", row.policy});
    EXPECT_EQ(r.status, kToolSuccess) << row.policy << ": " << r.err;
    EXPECT_EQ(r.out, row.summary) << row.policy;
    const EntryList words = Words(Path("out.dic"));
    ASSERT_EQ(words.size(), 5u) << row.policy;
    // Words reads out.dic as Windows-1250, like d.dic, so bird's description is compared in that
    // encoding.
    EXPECT_EQ(words[0], (Entry{"bird", "pt\xE1k"})) << row.policy;
    EXPECT_EQ(words[1], (Entry{"cat", row.cat})) << row.policy;
  }
  // An unknown policy name is a usage error.
  EXPECT_EQ(Run({"import", Path("in.tsv"), Path("o.dic"), "--on-duplicate", "merge"}).status, kToolUsageError);

  // A new dictionary, titled, in the text format.
  ASSERT_EQ(Run({"import", Path("in.tsv"), Path("t.dic"), "--text", "--title", "Zvířata", "--windows-1250"}).status,
            kToolSuccess);
  // In the text format the joined description is written as two lines, and the title is saved in
  // the Windows-1250 encoding that --windows-1250 chose.
  EXPECT_EQ(Get(Path("t.dic")), "Zv\xED\xF8" "ata\r\n\r\n@bird\r\npt\xE1k\r\n@cat\r\nkitten\r\nkocour\r\n");
}

TEST_F(ExchangeToolTest, RefusedLinesStopTheImportUnlessSkipped) {
  Put(Path("in.csv"), "headword,description\nok,1\nmañana,x\n\"a\"b,c\n,empty\nlast,2\n");
  Put(Path("old.dic"), "keep me");
  // old.dic is not a dictionary; a failed import leaves it byte for byte as it was.
  ProgramResult r = Run({"import", Path("in.csv"), Path("old.dic"), "--windows-1250"});
  EXPECT_EQ(r.status, kToolFileError);
  const std::string at = "lexarion-tool: " + Path("in.csv") + ":";
  EXPECT_NE(r.err.find(at + "3: the character 'ñ' (U+00F1) cannot be held by Windows-1250\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(at + "4: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(at + "5: the headword is empty\n"), std::string::npos) << r.err;
  EXPECT_EQ(Get(Path("old.dic")), "keep me");

  // With --skip-bad, the two good entries are written over old.dic in sorted order.
  r = Run({"import", Path("in.csv"), Path("old.dic"), "--skip-bad", "--windows-1250"});
  EXPECT_EQ(r.status, kToolSuccess) << r.err;
  EXPECT_EQ(Words(Path("old.dic")), (EntryList{{"last", "2"}, {"ok", "1"}}));

  EXPECT_EQ(Run({"import", Path("missing.tsv"), Path("o.dic")}).status, kToolFileError);
  // With a folder as input, the error carries the system's own message.
  r = Run({"import", dir_.string(), Path("o.dic")});
  EXPECT_EQ(r.status, kToolFileError);
  EXPECT_NE(r.err.find("Is a directory"), std::string::npos) << r.err;
  // --unicode cannot go with --into, and --title needs a value.
  EXPECT_EQ(Run({"import", Path("in.csv"), Path("o.dic"), "--unicode", "--into", Path("old.dic")}).status, kToolUsageError);
  EXPECT_EQ(Run({"import", Path("in.csv"), Path("o.dic"), "--title"}).status, kToolUsageError);
}

TEST_F(ExchangeToolTest, ANewDictionaryIsUnicodeAndTakesWhatWindows1250CannotHold) {
  // The input is UTF-8, the third headword the same word in capitals. Being unable to be held is
  // no error here: without --windows-1250 the new dictionary is Unicode.
  Put(Path("in.tsv"), "ma\xC3\xB1" "ana\ttomorrow\ncat\tkitten\nMA\xC3\x91" "ANA\tlater\n");
  ProgramResult r = Run({"import", Path("in.tsv"), Path("u.dic"), "--on-duplicate", "append"});
  EXPECT_EQ(r.status, kToolSuccess) << r.err;
  // Three lines give two entries because the capital spelling joins the first (joined: 1). With no
  // --into there is nothing to append to, so "appended" stays 0.
  EXPECT_EQ(r.out, "added: 2\nreplaced: 0\nappended: 0\nleft alone: 0\nrefused: 0\njoined: 1\n");
  // "root" is the language when none was asked for.
  EXPECT_EQ(Run({"info", Path("u.dic")}).out, "format: packed-unicode\ntitle: \nentries: 2\nlanguage: root\n");
  r = Run({"show", Path("u.dic"), "MAÑANA"});
  // The capital query finds the headword as first spelled, with both joined lines.
  EXPECT_EQ(r.out, "mañana\ntomorrow\nlater\n");
  r = Run({"export", Path("u.dic"), "-", "--tsv"});
  EXPECT_EQ(r.out, "cat\tkitten\nmañana\ttomorrow\\nlater\n");
}

TEST_F(ExchangeToolTest, LanguageOrdersTheImportOrTheConversion) {
  // In the Czech order "ch" sorts after "h", which the export shows as cukr, hrad, chata.
  Put(Path("in.tsv"), "chata\tcottage\nhrad\tcastle\ncukr\tsugar\n");
  ProgramResult r = Run({"import", Path("in.tsv"), Path("cs.dic"), "--language", "cs"});
  ASSERT_EQ(r.status, kToolSuccess) << r.err;
  EXPECT_EQ(Run({"info", Path("cs.dic")}).out, "format: packed-unicode\ntitle: \nentries: 3\nlanguage: cs\n");
  EXPECT_EQ(Run({"export", Path("cs.dic"), "-", "--tsv"}).out, "cukr\tsugar\nhrad\tcastle\nchata\tcottage\n");
  // German order, where "ch" is two letters.
  ASSERT_EQ(Run({"convert", Path("cs.dic"), Path("de.dic"), "--language", "de"}).status, kToolSuccess);
  // In German order chata comes first, so the convert re-sorted the entries.
  EXPECT_EQ(Run({"export", Path("de.dic"), "-", "--tsv"}).out, "chata\tcottage\ncukr\tsugar\nhrad\tcastle\n");
  // A Windows-1250 dictionary given an order becomes Unicode, its title converted with it.
  ASSERT_TRUE(SaveDictionary(Dictionary({.Entries = {{"\xE8" "aj", "tea"}}}), Path("w.dic"), "\xC8" "aj", true).saved);
  r = Run({"convert", Path("w.dic"), Path("wcs.dic"), "--language", "cs"});
  ASSERT_EQ(r.status, kToolSuccess) << r.err;
  EXPECT_EQ(Run({"info", Path("wcs.dic")}).out, "format: packed-unicode\ntitle: \u010Caj\nentries: 1\nlanguage: cs\n");

  struct Row {
    const char* name;
    Args args;
  };
  // Refused: a tag with a space, an empty tag, no value, an order with --windows-1250, and an
  // order with --into.
  const Row wrong[] = {
      {"not a tag", {"import", Path("in.tsv"), Path("x.dic"), "--language", "c s"}},
      {"empty", {"convert", Path("cs.dic"), Path("x.dic"), "--language", ""}},
      {"no value", {"convert", Path("cs.dic"), Path("x.dic"), "--language"}},
      {"windows-1250", {"import", Path("in.tsv"), Path("x.dic"), "--language", "cs", "--windows-1250"}},
      {"into", {"import", Path("in.tsv"), Path("x.dic"), "--language", "cs", "--into", Path("cs.dic")}},
  };
  for (const Row& row : wrong) EXPECT_EQ(Run(row.args).status, kToolUsageError) << row.name;
}

TEST_F(ExchangeToolTest, OtherProgramsDictionariesBothWays) {
  // dictd and StarDict out and back in (empty descriptions aside, which StarDict leaves out),
  // the title taken from them; Anki by extension.
  const EntryList words = Words(Path("d.dic"));
  // dictd's .index and StarDict's .ifo, each exported into out/ and imported back; each import
  // prints the title it found in the file.
  for (const char* target : {"out/d.index", "out/s.ifo"}) {
    std::filesystem::create_directories(Path("out"));
    ProgramResult r = Run({"export", Path("d.dic"), Path(target)});
    ASSERT_EQ(r.status, kToolSuccess) << target << ": " << r.err;
    r = Run({"import", Path(target), Path("back.dic"), "--windows-1250"});
    ASSERT_EQ(r.status, kToolSuccess) << target << ": " << r.err;
    EXPECT_NE(r.out.find("The dictionary is titled \"Animals\"."), std::string::npos) << r.out;
    EntryList expected = words;
    // StarDict leaves out the empty-description entry, so it is taken out of the expected list
    // too.
    if (std::string(target).ends_with(".ifo")) {
      expected.KeepOnly([&expected](std::size_t i) { return !expected[i].Description.empty(); });
    }
    EXPECT_EQ(Words(Path("back.dic")), expected) << target;
  }
  // .txt gives Anki's notes, and says so.
  ProgramResult anki = Run({"export", Path("d.dic"), Path("notes.txt")});
  ASSERT_EQ(anki.status, kToolSuccess);
  EXPECT_EQ(anki.err, "lexarion-tool: note: " + Path("notes.txt") +
                          " is written as notes for Anki's import (.txt); --to tsv writes tab-separated text\n");
  EXPECT_TRUE(Get(Path("notes.txt")).starts_with("#separator:tab\n#html:false\n#notetype:Basic\n#deck:Animals\n"));
  // --to anki writes the same bytes to a file without that extension.
  EXPECT_EQ(Run({"export", Path("d.dic"), Path("x"), "--to", "anki"}).status, kToolSuccess);
  EXPECT_EQ(Get(Path("x")), Get(Path("notes.txt")));

  // Refused: an unknown option, an unknown --from, StarDict from standard input, two input
  // formats, and dictd to standard output.
  const Args wrong[] = {
      {"import", Path("in.tsv"), Path("o.dic"), "--synonyms"},
      {"import", Path("in.tsv"), Path("o.dic"), "--from", "xml"},
      {"import", "-", Path("o.dic"), "--from", "stardict"},
      {"import", Path("in.tsv"), Path("o.dic"), "--csv", "--from", "dictd"},
      {"export", Path("d.dic"), "-", "--to", "dictd"},
  };
  for (const Args& args : wrong) EXPECT_EQ(Run(args).status, kToolUsageError) << args.back();
}

TEST_F(ExchangeToolTest, TheInfoOfAFreeDictDictionaryIsKeptShownAndWarnedOf) {
  // This test needs the installed dictd file and does not check that it exists first.
  const std::string freeDict = "/usr/share/dictd/freedict-eng-lat.index";
  ProgramResult r = Run({"import", freeDict, Path("el.dic")});
  ASSERT_EQ(r.status, kToolSuccess) << r.err;
  EXPECT_NE(r.out.find("The dictionary took its description and website from the input."), std::string::npos) << r.out;
  r = Run({"info", Path("el.dic")});
  EXPECT_TRUE(r.out.starts_with("format: packed-unicode\ntitle: English-Latin FreeDict Dictionary ver. 0.1.2\n")) << r.out;
  // One line each, its line breaks shown as \n.
  EXPECT_NE(r.out.find("\nlanguage: root\ndescription: English-Latin FreeDict Dictionary\\n\\nMaintainer: [up for "
                       "grabs]\\n\\nEdition: 0.1.2\\n"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(r.out.ends_with("\\n   Thanks!\nwebsite: http://freedict.org/\n")) << r.out;
  // Six lines in all: format, title, entries, language, description and website.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 6);

  // Into the Windows-1250 formats: saved without it, and said so.
  const Dictionary small(
      {.Entries = {{"a", "b"}}, .Order = Collation::For(""), .Info = {"GPL", "", "https://x.example", ""}});
  ASSERT_TRUE(SaveDictionary(small, Path("i.dic"), "T", true).saved);
  // Two ways into Windows-1250, convert and import; each saves without the properties, warns, and
  // leaves info with no description line.
  for (const Args& args : {Args{"convert", Path("i.dic"), Path("w.dic"), "--windows-1250", "--text"},
                           Args{"import", freeDict, Path("w.dic"), "--windows-1250", "--skip-bad"}}) {
    r = Run(args);
    EXPECT_EQ(r.status, kToolSuccess) << r.err;
    EXPECT_NE(r.err.find("lexarion-tool: warning: The Windows-1250 formats have no place for the dictionary's properties "
                         "(description and website): the file was saved without them. Save the dictionary as a Unicode "
                         "one to keep them.\n"),
              std::string::npos)
        << args[0] << ": " << r.err;
    EXPECT_EQ(Run({"info", Path("w.dic")}).out.find("description"), std::string::npos);
  }

  // Other control characters are shown escaped; empty fields not at all.
  const Dictionary dic({.Order = Collation::For(""), .Info = {"", "A\x1B[2J\tB\xE2\x80\xAE", "", ""}});
  // Saved with false, the dictionary reports the text format, as the expected info shows.
  ASSERT_TRUE(SaveDictionary(dic, Path("c.dic"), "T", false).saved);
  EXPECT_EQ(Run({"info", Path("c.dic")}).out,
            "format: text-unicode\ntitle: T\nentries: 0\nlanguage: root\nauthor: A\\x1B[2J\\tB\\u202E\n");
}

TEST_F(ExchangeToolTest, ImportRefusesOtherProgramsFilesAndWarnsOfInexactText) {
  // A dictd index alone: read as a dictionary by its name, refused as text under any other
  // name; the parts of a dictionary other than the one opened are refused by their names.
  const std::string index = "apple\tTo\tBk\nbanana\tBT\tx\n";
  const std::pair<const char*, const char*> rows[] = {
      {"d.index", "(or .dict) cannot be read"},
      {"d.IFO", "it is not a StarDict .ifo file"},
      {"d.idx", "not a dictionary of its own: import its .ifo file instead"},
      {"d.dict", "not a dictionary of its own"},
      {"d.dict.dz", "not a dictionary of its own"},
      {"d.txt", "separated text"},
  };
  for (const auto& [name, message] : rows) {
    Put(Path(name), index);
    const ProgramResult r = Run({"import", Path(name), Path("o.dic")});
    EXPECT_EQ(r.status, kToolFileError) << name;
    EXPECT_NE(r.err.find(message), std::string::npos) << name << ": " << r.err;
    EXPECT_FALSE(std::filesystem::exists(Path("o.dic"))) << name;
  }
  // The text format drops a line break that ends a description: the import says so.
  Put(Path("in.tsv"), "cat\tkitten\\n\n");
  const ProgramResult r = Run({"import", Path("in.tsv"), Path("t.dic"), "--text"});
  EXPECT_EQ(r.status, kToolSuccess) << r.err;
  EXPECT_NE(r.err.find("warning: " + InexactDescriptionMessage("cat")), std::string::npos) << r.err;
}

TEST_F(ExchangeToolTest, BinaryImportsFromStandardInputAndExportsToStandardOutput) {
  // Standard input comes from a file here, and the quoted CSV field keeps its comma. Words expects
  // Unicode, the default for a new dictionary.
  ProgramResult r = RunBinary({"import", "-", Path("o.dic"), "--csv"}, "one,\"1, 2\"\r\ntwo,x\r\n");
  EXPECT_EQ(r.status, kToolSuccess) << r.err;
  EXPECT_EQ(Words(Path("o.dic"), true), (EntryList{{"one", "1, 2"}, {"two", "x"}}));
  // The export reads nothing from standard input, so it is given an empty input.
  r = RunBinary({"export", Path("o.dic"), "-", "--tsv"}, "");
  EXPECT_EQ(r.status, kToolSuccess) << r.err;
  EXPECT_EQ(r.out, "one\t1, 2\ntwo\tx\n");
}

TEST_F(ExchangeToolTest, ImportDoesNotWriteAnEmptyLoadOverItself) {
  // A file with no header loads with a warning and no entries. Importing into it and writing back
  // over it would drop its bytes, so the tool refuses and leaves them unchanged.
  const std::string bytes = "no header\n@dog\npes\n";  // loads with a warning and no entries
  Put(Path("h.dic"), bytes);
  Put(Path("in.tsv"), "cat\tkitten\n");
  ProgramResult r = Run({"import", Path("in.tsv"), Path("h.dic"), "--into", Path("h.dic")});
  EXPECT_EQ(r.status, kToolFileError);
  EXPECT_NE(r.err.find("lexarion-tool: not writing over \"" + Path("h.dic") + "\""), std::string::npos) << r.err;
  EXPECT_EQ(Get(Path("h.dic")), bytes);
  // Writing the result to another file is allowed; the empty load adds nothing to it.
  r = Run({"import", Path("in.tsv"), Path("new.dic"), "--into", Path("h.dic")});
  EXPECT_EQ(r.status, kToolSuccess) << r.err;
  EXPECT_EQ(Words(Path("new.dic")), (EntryList{{"cat", "kitten"}}));
}

TEST_F(ExchangeToolTest, ManyRefusedLinesAreReportedInShort) {
  // 250 lines, each refused for an empty headword.
  std::string input;
  for (int i = 0; i < 250; ++i) input += "\tno headword\n";
  Put(Path("in.tsv"), input);
  const ProgramResult r = Run({"import", Path("in.tsv"), Path("o.dic")});
  EXPECT_EQ(r.status, kToolFileError);
  const std::string at = "lexarion-tool: " + Path("in.tsv") + ":";
  const std::string reason = ": the headword is empty\n";
  std::size_t listed = 0;
  for (std::size_t p = 0; (p = r.err.find(reason, p)) != std::string::npos; p += reason.size()) ++listed;
  EXPECT_EQ(listed, 100u) << r.err;
  // The first 100 are listed line by line, then one line counts the rest (250 − 100 = 150), then
  // the total.
  EXPECT_NE(r.err.find(at + "100: the headword is empty\n" + "lexarion-tool: " + Path("in.tsv") +
                       ": 150 more lines refused\nlexarion-tool: 250 lines refused;"),
            std::string::npos)
      << r.err;
}

TEST_F(ExchangeToolTest, ExportRefusesAStarDictWithoutAName) {
  // An empty name for a StarDict export is a file error.
  const ProgramResult r = Run({"export", Path("d.dic"), "", "--stardict"});
  EXPECT_EQ(r.status, kToolFileError);
  EXPECT_EQ(r.err, "lexarion-tool: Cannot save to \"\": the dictionary needs a file name.\n");
  // The relative ".ifo" is checked in the test process's working folder, not in dir_.
  EXPECT_FALSE(std::filesystem::exists(".ifo"));
  // An extension alone names no file, in the current folder as in another.
  std::filesystem::create_directories(Path("sub"));
  // The binary runs with dir_ as its working folder, so the relative targets land there; the
  // message repeats each target as given.
  for (const std::string target : {".ifo", ".index", ".tsv", ".csv", ".txt", ".pdf", "sub/.tsv", "sub/.index"}) {
    const ProgramResult named = RunProgram({LEXARION_TOOL_BINARY, "export", Path("d.dic"), target}, dir_.string());
    EXPECT_EQ(named.status, kToolFileError) << target;
    EXPECT_EQ(named.err, "lexarion-tool: Cannot save to \"" + target + "\": the dictionary needs a file name.\n");
  }
  // Only the stream files and the fixture's files may be in dir_; none of them starts with a dot.
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    EXPECT_NE(e.path().filename().string().front(), '.') << e.path();  // no hidden file written
  }
  EXPECT_TRUE(std::filesystem::is_empty(Path("sub")));
}

// The binary with standard output closed or on a full device; standard error to a file.
int RunWithBadStdout(const Args& args, bool closed, const std::string& errFile) {
  // In the child, the error file becomes descriptor 2 and descriptor 1 is closed. If not left
  // closed, /dev/full takes the lowest free descriptor, 1, or the child exits with 99; a failed
  // execv exits with 98.
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, 2);
    ::close(1);
    if (!closed && ::open("/dev/full", O_WRONLY) != 1) ::_exit(99);
    // execv takes non-const char pointers; the strings live in the child's copy of `args` until
    // the exec.
    std::vector<char*> argv{const_cast<char*>(LEXARION_TOOL_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(98);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // -1 when the child ended by a signal rather than an exit.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The import saves its file before the summary fails to be written, so the status stays success
// with a warning; info, whose output is its result, fails.
TEST_F(ExchangeToolTest, AnUnwritableSummaryDoesNotFailASavedImport) {
  Put(Path("in.tsv"), "cat\tkitten\n");
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "/dev/full");
    // Removed so that each pass imports into a new file rather than one the last pass left.
    std::filesystem::remove(Path("o.dic"));
    EXPECT_EQ(RunWithBadStdout({"import", Path("in.tsv"), Path("o.dic")}, closed, Path("err")), kToolSuccess);
    EXPECT_EQ(Get(Path("err")), "lexarion-tool: warning: the summary could not be written to standard output; " +
                                    Path("o.dic") + " was saved\n");
    EXPECT_EQ(Words(Path("o.dic"), true), (EntryList{{"cat", "kitten"}}));
    // Where the output is the result, its loss stays a failure.
    EXPECT_EQ(RunWithBadStdout({"info", Path("o.dic")}, closed, Path("err")), kToolFileError);
  }
}

TEST_F(ExchangeToolTest, LeftOutEntriesAreNamed) {
  // Five of the six headwords have no letter or digit; only "cat" is exported to dictd.
  Dictionary dic({.Entries = {{"!", "a"}, {"?", "b"}, {"...", "c"}, {"--", "d"}, {"cat", "e"}, {"~", "f"}}});
  ASSERT_TRUE(SaveDictionary(dic, Path("p.dic"), "", true).saved);
  const ProgramResult r = Run({"export", Path("p.dic"), Path("p.index")});
  EXPECT_EQ(r.status, kToolSuccess);
  // The warning names the first three left out in the order shown, then counts the rest: 5 − 3 =
  // 2.
  EXPECT_EQ(r.err, "lexarion-tool: warning: 5 entries left out (their headwords have no letter or digit dictd could look "
                   "up): \u201C!\u201D, \u201C--\u201D, \u201C...\u201D and 2 more\n");
}

TEST_F(ExchangeToolTest, AMissingOutputFolderIsToldBeforeAnythingIsRead) {
  // The inputs are missing too: the folder is what the command finds first.
  const Args commands[] = {{"import", Path("gone.tsv"), Path("no/o.dic")},
                           {"export", Path("gone.dic"), Path("no/o.tsv")},
                           {"convert", Path("gone.dic"), Path("no/o.dic")}};
  for (const Args& args : commands) {
    const ProgramResult r = Run(args);
    EXPECT_EQ(r.status, kToolFileError);
    EXPECT_EQ(r.err, "lexarion-tool: Cannot create file \"" + args[2] + "\": the folder \"" + Path("no") +
                         "\" does not exist. Nothing was written.\n") << args[0];
  }
}

// FreeDict's German-English dictionary as Debian installs it (dict-freedict-deu-eng).
TEST_F(ExchangeToolTest, FreeDictGermanEnglishImportsByDefault) {
  // Needs the installed package file; the ASSERT says which one when it is missing.
  const std::string index = "/usr/share/dictd/freedict-deu-eng.index";
  ASSERT_TRUE(std::filesystem::exists(index)) << "needs the Debian package dict-freedict-deu-eng";
  std::size_t keyless = 0;  // index lines whose headword is empty
  std::istringstream lines(Get(index));
  // Counts the index lines that start with a tab, whose headword is empty; the ASSERT that some
  // exist keeps the count check below meaningful.
  for (std::string line; std::getline(lines, line);) keyless += line.starts_with('\t');
  ASSERT_GT(keyless, 0u);
  ProgramResult r = Run({"import", index, Path("o.dic")});
  ASSERT_EQ(r.status, kToolSuccess) << r.err;
  // Such lines are left out with a note, not refused.
  EXPECT_NE(r.out.find("refused: 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(std::to_string(keyless) + " index lines without a headword were left out."), std::string::npos) << r.out;
  // Spellings with " / ", whose keys have the slash and a space less.
  r = Run({"show", Path("o.dic"), "der / die / das Ihrige", "die Ihrigen / die ihrigen"});
  EXPECT_EQ(r.status, kToolSuccess) << r.err;
  EXPECT_TRUE(r.out.starts_with("der / die / das Ihrige\n")) << r.out;
  EXPECT_NE(r.out.find("\n\ndie Ihrigen / die ihrigen\n"), std::string::npos) << r.out;
}

} // namespace
} // namespace lexarion
