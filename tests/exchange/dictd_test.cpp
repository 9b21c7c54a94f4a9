/*
 * Tests the dictd reader and the StarDict, dictd and Anki writers. The unit cases build index and
 * text files in memory with Line and call ReadDictd directly, and RefusalOf turns a thrown
 * FileError into its message. RoundTripTest exports a dictionary built by Make to both formats and
 * imports it back, checks that the two formats never overwrite each other's texts, and checks this
 * also when two forked processes export at once. FreeDictTest reads the installed FreeDict files
 * once per suite into static pointers: the raw index lines and Lexarion's own import of them.
 * Sample draws entries from these, and the last two tests compare a real dictd server
 * (DictdServer) and sdcv on Lexarion's exports against the original.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "formats/dictd.h"
#include "formats/entry_text.h"
#include "formats/stardict.h"
#include "formats/text_writers.h"
#include "exchange/import.h"
#include "files/bit_buffer.h"
#include "files/temp_dir.h"
#include "model/encoding.h"
#include "model/lookup.h"
#include "support/run_program.h"

namespace lexarion {
namespace {

using namespace std::string_literals;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Flattens the read entries to headword and description pairs, so that a whole expected list can
// be compared in one EXPECT_EQ.
Entries Pairs(const ReadAll& all) {
  Entries pairs;
  for (const ExchangeEntry& e : all.Entries) pairs.emplace_back(e.Headword, e.Description);
  return pairs;
}

// An index line for `text` placed at the end of `dict`.
std::string Line(std::string& dict, const std::string& key, const std::string& text, const std::string& extra = "") {
  // The offset is dict's size before the text is appended, so the line points at the text added
  // next. For example, with an empty dict and text "ab" the line is "key\tA\tC\n". A non-empty
  // `extra` that starts with a tab becomes a fourth column.
  const std::string line = key + "\t" + DictdBase64(dict.size()) + "\t" + DictdBase64(text.size()) + extra + "\n";
  dict += text;
  return line;
}

// The message ReadDictd refuses the files with; "read" when it reads them.
std::string RefusalOf(const std::string& index, const std::string& dict, ImportSummary& counts) {
  // Only FileError is caught; any other exception still fails the test. `counts` is the caller's,
  // so it keeps what was counted before the refusal.
  ReadAll all;
  try {
    ReadDictd(index, dict, "x.index", "x.dict", all.Observer(), counts);
  } catch (const FileError& e) {
    return e.what();
  }
  return "read";
}

// Keys are lowercased, also outside ASCII. Characters such as '.', '/' and '-' are dropped, and
// runs of white space become one space, so "... Ago" keeps its leading space. Numbers are base 64
// with the most significant digit first, so 64 is "BA".
TEST(DictdTest, KeysAndNumbersAsDictdHasThem) {
  EXPECT_EQ(DictdKey("... Ago"), " ago");
  EXPECT_EQ(DictdKey("der / die / das Ihrige  \t"), "der die das ihrige ");  // runs of white space are one
  EXPECT_EQ(DictdKey("Entr\xC3\x89" "e"), "entr\xC3\xA9" "e");
  EXPECT_EQ(DictdKey("ice-cream\tcone"), "icecream cone");
  EXPECT_EQ(DictdKey("\xC4\x8C" "esko"), "\xC4\x8D" "esko");
  EXPECT_EQ(DictdBase64(0), "A");
  EXPECT_EQ(DictdBase64(64), "BA");
  // B=1, V=21 and o=40 give 4096 + 1344 + 40 = 5480.
  EXPECT_EQ(ParseDictdBase64("BVo"), 1 * 4096 + 21 * 64 + 40);
  // '=' is not a digit, so the whole number is refused rather than read in part.
  EXPECT_EQ(ParseDictdBase64("B=o"), std::nullopt);
}

TEST(DictdTest, RealSpellingsDatabaseEntriesAndLatin1) {
  std::string dict;
  std::string index;
  // The spelling without dashes is still a database entry: it is counted and not imported, and its
  // text after the first line, with leading spaces trimmed, becomes the title.
  index += Line(dict, "00databaseshort", "00-database-short\n   Old Style Title\n");
  index += Line(dict, "00-database-url", "http://x\n");
  index += Line(dict, "apple", "Apple /pron/\nfruit\n");             // at the start of the first line
  index += Line(dict, "ice cream", "Ice Cream\ncold\nsweet\n");       // the whole first line
  index += Line(dict, "ago", "... ago\nsince\n");                      // found nowhere: the key
  index += Line(dict, "polish", "pol\n", "\tPolish");                  // a fourth column
  index += Line(dict, "cafe", "caf\xE9\n");                             // not UTF-8, no 00-database-utf8
  index += Line(dict, "der die das ihrige", "der / die / das Ihrige /d/\nyours\n");  // the slashes' spaces
  // An empty key is counted in NoHeadword and leaves no entry.
  index += Line(dict, "", "Akut-Zeichen /a/\nacute\n");              // no key: left out, counted
  ReadAll all;
  ImportSummary counts;
  // The results show the rules for headwords. A first line that only repeats the key, like "Ice
  // Cream", becomes the headword and is dropped from the description. A first line that merely
  // starts with the headword stays in the description. When no line matches the key, the key
  // itself is the headword. A fourth column gives the headword.
  const std::string title = ReadDictd(index, dict, "x.index", "x.dict", all.Observer(), counts);
  EXPECT_EQ(title, "Old Style Title");
  EXPECT_EQ(counts.DatabaseEntries, 2u);
  EXPECT_EQ(counts.NoHeadword, 1u);
  EXPECT_TRUE(all.Refused.empty());
  EXPECT_EQ(Pairs(all), (Entries{{"Apple", "Apple /pron/\nfruit"},
                                 {"Ice Cream", "cold\nsweet"},
                                 {"ago", "... ago\nsince"},
                                 {"Polish", "pol"},
                                 {"cafe", "caf\xC3\xA9"},
                                 {"der / die / das Ihrige", "der / die / das Ihrige /d/\nyours"}}));
  // The Latin-1 text is converted to UTF-8 and the conversion is reported once, as a warning
  // rather than a refusal.
  ASSERT_EQ(all.Warnings.size(), 1u);
  EXPECT_NE(all.Warnings[0].find("Latin-1"), std::string::npos);
}

TEST(DictdTest, LiesAreRefusedNamingTheLine) {
  const std::string dict = "0123456789";
  // Row 1: the second line's offset A=0 and length L=11 reach past the 10-byte text. The last row
  // has an offset of 17 digits; it is refused with the same wording as a bad digit, although each
  // digit is valid.
  const std::pair<std::string, std::string> rows[] = {
      {"a\tA\tB\nb\tA\tL\n", "line 2 (\"b\") has its text at bytes 0 to 11, past the end of \"x.dict\" (10 bytes)"},
      {"a\tA\n", "line 1 is not a headword, an offset and a length"},
      {"a\tA\t*\n", "line 1 (\"a\") has an offset or length that is not a base-64 number"},
      {"a\tAAAAAAAAAAAAAAAAA\tB\n", "not a base-64 number"},
  };
  // Each index is read against the same 10-byte text; only a fragment of the message has to match.
  for (const auto& [index, message] : rows) {
    ImportSummary counts;
    const std::string what = RefusalOf(index, dict, counts);
    EXPECT_NE(what.find(message), std::string::npos) << index << ": " << what;
  }
}

TEST(DictdTest, LinesSharingOneTextAreBoundedByTheFilesSize) {
  // 20,000 short names read from one text of 1 MiB: 20 GB of reading from 1.3 MB.
  std::string dict(1 << 20, 'x');
  std::string index;
  // Every line points at offset A=0 with the whole 1 MiB as its length, so the texts add up to far
  // more than the files hold.
  const std::string line = "00-database-short\tA\t" + DictdBase64(dict.size()) + "\n";
  for (int i = 0; i < 20000; ++i) index += line;
  ImportSummary counts;
  const std::string what = RefusalOf(index, dict, counts);
  EXPECT_NE(what.find("Cannot import \"x.index\": it would make texts of more than"), std::string::npos) << what;
  // The refusal comes after only a few lines, so the size check runs while reading, not once at
  // the end.
  EXPECT_LT(counts.DatabaseEntries, 32u);
  // A few lines sharing a text are a real dictionary's alternative spellings.
  ReadAll all;
  // The key without its columns gives "00-database-short\tA\tB", which is the first byte "x" as
  // the title; colour and color share that same byte.
  index = line.substr(0, line.find('\t')) + "\tA\tB\n" + "colour\tA\tB\ncolor\tA\tB\n";
  EXPECT_EQ(ReadDictd(index, dict, "x.index", "x.dict", all.Observer(), counts), "x");
  EXPECT_EQ(all.Entries.size(), 2u);
}

// In a UTF-8 dictionary a refusal says whether the headword or its text is not UTF-8.
TEST(DictdTest, TextThatIsNotUtf8IsRefusedSayingWhich) {
  ReadAll all;
  ImportSummary counts;
  // The first line marks the dictionary as UTF-8. "ok" has length E=4 and so covers the invalid
  // "caf\xE9", while the third line's headword is itself invalid. Both lines are listed in Refused
  // with 1-based line numbers, and nothing is thrown.
  ReadDictd("00-database-utf8\tA\tA\nok\tA\tE\ncaf\xE9\tA\tB\n", "caf\xE9", "x.index", "x.dict", all.Observer(), counts);
  EXPECT_EQ(all.Refused, (std::vector<RefusedLine>{{2, "\"ok\": its text is not valid UTF-8"},
                                                   {3, "\"caf\\xE9\": not valid UTF-8"}}));
}

// A dictionary of these entries as a load gives it.
Dictionary Make(EntryList words, TextEncoding encoding) {
  // Builds an empty Unicode dictionary via InUnicode when asked, then adds the words through
  // ApplyImport with DuplicatePolicy::Append, so repeated headwords stay as separate entries.
  Document doc(encoding == TextEncoding::Unicode ? InUnicode(Dictionary()) : Dictionary());
  ImportCounts ignored;
  ApplyImport(doc, {false, {}, {}, std::move(words), DuplicatePolicy::Append}, ignored);
  return doc.Release();
}

// Temporary folder plus an encoding parameter. The TEST_F cases below use the same fixture without
// the parameter.
class RoundTripTest : public testing::TempDirTest, public ::testing::WithParamInterface<TextEncoding> {};

TEST_P(RoundTripTest, StarDictAndDictdGiveTheSameEntriesBack) {
  const TextEncoding encoding = GetParam();
  // The list covers '\r' line breaks, headwords that differ only in case, tabs in both fields, a
  // description equal to its headword and lines made only of dots.
  std::vector<Entry> words = {{"apple", "fruit\rred"},     {"Apple", "company"}, {"\xE8" "aj", "tea"},
                     {"\xC8" "esko", "Czechia"},   {"k\xF9\xF2", "horse"}, {"ice cream", "cold"},
                     {"word", "word and more"},    {"same", "same"},      {"dash-word", "a\r\rb"},
                     {"tab\tword", "x\ty"},        {"dot", ".\r..\r."}};
  if (encoding == TextEncoding::Unicode) {
    // For Unicode the same words are converted from Windows-1250 with ToExchangeText. The
    // following replace turns '\n' back into '\r', the line break the rest of this list uses.
    for (Entry& w : words) w = {ToExchangeText(w.Word, TextEncoding::Windows1250), ToExchangeText(w.Description, TextEncoding::Windows1250)};
    for (Entry& w : words) std::replace(w.Description.begin(), w.Description.end(), '\n', '\r');
    words.push_back({"\xE6\x97\xA5\xE6\x9C\xAC", "Japan"});
    words.push_back({"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1", "Greece"});
    // Of all the words, only the Unicode list gets these four, and the export is expected to
    // report one synonym for it and none for the other encoding.
    words.push_back({"colour", "\xE2\x86\x92 color"});
    words.push_back({"color", "hue"});
  }
  const Dictionary dic = Make(words, encoding);
  // The info as the formats keep it: StarDict every field on one line, dictd the description and website.
  const DictionaryInfo info{"Licence:\n\n  GPL <2>\nby\r\nus", "Zo\xC3\xAB", "https://x.example/d", "a@x.example"};
  std::filesystem::create_directories(Path("out"));
  const StarDictSummary stardict = ExportStarDict(Path("out/s.ifo"), "Title", dic.Entries(), encoding, {}, {}, info);
  EXPECT_EQ(stardict.Synonyms, encoding == TextEncoding::Unicode ? 1u : 0u);
  EXPECT_TRUE(Get(Path("out/s.ifo")).ends_with("author=Zo\xC3\xAB\nemail=a@x.example\nwebsite=https://x.example/d\n"
                                                "description=Licence:<br><br>  GPL <2><br>by<br>us\n"));
  const DictdSummary dictd = ExportDictd(Path("out/d.index"), "Title", dic.Entries(), encoding, {}, info);
  EXPECT_EQ(dictd.Written, dic.Entries().size());
  // Each format is imported into a fresh document of the same encoding. SynonymsAsEntries brings
  // the StarDict synonym back as an entry, so the lists compare equal.
  for (const auto& [format, path] : {std::pair{ImportFormat::StarDict, Path("out/s.ifo")}, std::pair{ImportFormat::Dictd, Path("out/d.index")}}) {
    Document back(Make({}, encoding));
    ImportOptions options;
    options.SynonymsAsEntries = true;
    const ImportSummary s = ImportFile(back, format, path, options);
    EXPECT_EQ(s.RefusedCount, 0u);
    EXPECT_EQ(back.Dic().Entries(), dic.Entries()) << path;
    EXPECT_EQ(back.Dic().Title(), "Title");
    DictionaryInfo kept{"Licence:\n\n  GPL <2>\nby\nus", "", "https://x.example/d", ""};
    // Only StarDict keeps the author and email; dictd brings back just the description and
    // website.
    if (format == ImportFormat::StarDict) kept.Author = info.Author, kept.Email = info.Email;
    EXPECT_EQ(back.Dic().Info(), kept) << path;
    EXPECT_TRUE(s.InfoTaken);
  }
  // Without info the files are as before: no -info entry, an unknown address.
  ExportDictd(Path("out/e.index"), "Title", dic.Entries(), encoding);
  // Without info no 00databaseinfo line is written, and importing reports InfoTaken false.
  EXPECT_EQ(Get(Path("out/e.index")).find("00databaseinfo"), std::string::npos);
  Document none(Make({}, encoding));
  EXPECT_FALSE(ImportFile(none, ImportFormat::Dictd, Path("out/e.index"), {}).InfoTaken);
  EXPECT_TRUE(none.Dic().Info().Empty());
  // `dictzip -t` checks that each compressed text file is whole.
  for (const char* file : {"out/s.dict.dz", "out/d.dict.dz"}) {
    EXPECT_EQ(RunProgram({"dictzip", "-t", Path(file)}, dir_.string()).status, 0) << file;
  }
}

// The StarDict export onto "x" already owns x.dict.dz, so the dictd export onto the same name must
// throw and leave those bytes untouched.
TEST_F(RoundTripTest, StarDictAndDictdNeverShareTheirTexts) {
  std::filesystem::create_directories(Path("out"));
  ExportStarDict(Path("out/x.ifo"), "T", {{"a", "b"}}, TextEncoding::Windows1250);
  const std::string texts = Get(Path("out/x.dict.dz"));
  EXPECT_THROW(ExportDictd(Path("out/x.index"), "T", {{"c", "d"}}, TextEncoding::Windows1250), FileError);
  EXPECT_EQ(Get(Path("out/x.dict.dz")), texts);
  ExportDictd(Path("out/y.index"), "T", {{"c", "d"}}, TextEncoding::Windows1250);
  try {
    // The reverse case: StarDict with PlainDict onto a dictd name is refused before it writes
    // y.dict, and dictd's y.dict.dz stays.
    ExportStarDict(Path("out/y.ifo"), "T", {{"a", "b"}}, TextEncoding::Windows1250, {}, {.PlainDict = true});
    ADD_FAILURE();
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("is a dictd dictionary whose texts are"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(Path("out/y.dict")));
  EXPECT_TRUE(std::filesystem::exists(Path("out/y.dict.dz")));
}

// A StarDict and a dictd export onto one name at once: never both, and what is there reads whole.
TEST_F(RoundTripTest, StarDictAndDictdExportsAtOnceNeverBothWin) {
  // 4000 entries per side make each export take long enough for the two to overlap.
  std::filesystem::create_directories(Path("out"));
  EntryList star, dictd;
  for (int i = 0; i < 4000; ++i) {
    star.push_back({"s" + std::to_string(100000 + i), "star " + std::to_string(i)});
    dictd.push_back({"d" + std::to_string(100000 + i), "dictd " + std::to_string(i)});
  }
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::filesystem::remove_all(Path("out"));
    std::filesystem::create_directories(Path("out"));
    int go[2];
    // A start gate: both children block in read until the parent closes the write end, then read
    // returns at end of file and both go on at once.
    ASSERT_EQ(::pipe(go), 0);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
      children[c] = ::fork();
      // The parent gets a child's pid and keeps forking; only the child runs the rest of this
      // block.
      if (children[c] != 0) continue;
      ::close(go[1]);
      char byte = 0;
      (void)!::read(go[0], &byte, 1);
      // The child leaves through _exit, so that the forked copy of the test process does not run
      // gtest's or any destructors. Exit 1 means its export was refused.
      try {
        if (c == 0) ExportStarDict(Path("out/x.ifo"), "S", star, TextEncoding::Windows1250);
        if (c == 1) ExportDictd(Path("out/x.index"), "D", dictd, TextEncoding::Windows1250);
      } catch (const FileError&) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    ::close(go[0]);
    ::close(go[1]);  // both start now
    bool won[2] = {};
    for (int c = 0; c < 2; ++c) {
      int status = 0;
      ASSERT_EQ(::waitpid(children[c], &status, 0), children[c]);
      ASSERT_TRUE(WIFEXITED(status));
      won[c] = WEXITSTATUS(status) == 0;
    }
    // Exactly one export must succeed.
    ASSERT_NE(won[0], won[1]);
    Document back;
    // The winner's files must import whole with all 4000 entries, and the loser's index file must
    // not exist.
    const ImportSummary s = ImportFile(back, won[0] ? ImportFormat::StarDict : ImportFormat::Dictd,
                                       Path(won[0] ? "out/x.ifo" : "out/x.index"), ImportOptions{});
    EXPECT_EQ(s.RefusedCount, 0u);
    EXPECT_EQ(back.Dic().Entries().size(), 4000u);
    EXPECT_EQ(std::filesystem::exists(Path("out/x.ifo")), won[0]);
    EXPECT_EQ(std::filesystem::exists(Path("out/x.index")), won[1]);
  }
}

INSTANTIATE_TEST_SUITE_P(BothEncodings, RoundTripTest, ::testing::Values(TextEncoding::Windows1250, TextEncoding::Unicode));

TEST(AnkiTest, HeaderQuotingAndStableGuids) {
  // The two "dog" lines check that a repeated headword gets its own GUID; "kitten\rsmall" and the
  // quoted "woof" check the CSV-style quoting.
  const EntryList words = {{"cat", "kitten\rsmall"}, {"dog", "say \"woof\""}, {"dog", "again"}, {"eel", "plain"}};
  StringSink sink;
  WriteAnkiExport(sink, "Pets\rA", words, TextEncoding::Windows1250);
  // The '\r' in the deck name is written as a space.
  const std::string deck = "Pets A";
  EXPECT_EQ(sink.bytes, "#separator:tab\n#html:false\n#notetype:Basic\n#deck:Pets A\n#guid column:1\n#columns:GUID\tFront\tBack\n" +
                            AnkiGuid(deck, "cat") + "\tcat\t\"kitten\nsmall\"\n" + AnkiGuid(deck, "dog") +
                            "\tdog\t\"say \"\"woof\"\"\"\n" + AnkiGuid(deck, "dog", 2) + "\tdog\tagain\n" +
                            AnkiGuid(deck, "eel") + "\teel\tplain\n");
  // As the README states it: FNV-1a of deck, 0, headword (and 0, repeat).
  EXPECT_EQ(AnkiGuid("Pets", "cat"), "lxb47d4f8e103b1b77");
  EXPECT_EQ(AnkiGuid("Pets", "dog", 2), "lxce21080ae8d802cb");
  // The GUID depends on the headword's case and on the deck.
  EXPECT_NE(AnkiGuid("Pets", "cat"), AnkiGuid("Pets", "Cat"));
  EXPECT_NE(AnkiGuid("Pets", "cat"), AnkiGuid("Other", "cat"));
  // The 0 byte between the deck and the headword keeps "a"+"bc" and "ab"+"c" apart.
  EXPECT_NE(AnkiGuid("a", "bc"), AnkiGuid("ab", "c"));
  // 18 characters: "lx" and 16 hex digits.
  EXPECT_EQ(AnkiGuid("Pets", "cat").size(), 18u);
}

// ---- The installed FreeDict dictionary, dictd serving it and Lexarion's export of it, and sdcv.

constexpr const char* kFreeDict = "/usr/share/dictd/freedict-eng-lat";

// Reads the installed FreeDict files once for the whole suite, because importing and decompressing
// them is the slow part.
class FreeDictTest : public testing::TempDirTest {
 protected:
  struct IndexLine {
    std::string key;
    std::string text;
  };

  static void SetUpTestSuite() {
    ASSERT_TRUE(std::filesystem::exists(kFreeDict + ".index"s)) << "needs the Debian package dict-freedict-eng-lat";
    // dictzip writes the decompressed texts to its standard output, so they can be sliced by the
    // offsets in the index.
    const ProgramResult texts = RunProgram({"dictzip", "-d", "-c", kFreeDict + ".dict.dz"s}, "/tmp");
    ASSERT_EQ(texts.status, 0) << texts.err;
    std::istringstream index(Get(kFreeDict + ".index"s));
    lines_ = new std::vector<IndexLine>;
    for (std::string line; std::getline(index, line);) {
      std::vector<std::string> f;
      std::istringstream fields(line);
      for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
      // Each line's first three tab-separated fields are key, offset and length; a missing field
      // throws from at().
      lines_->push_back({f.at(0), texts.out.substr(*ParseDictdBase64(f.at(1)), *ParseDictdBase64(f.at(2)))});
    }
    Document doc(InUnicode(Dictionary()));
    // The import goes through ImportFile into a Unicode document, as a user's import of the same
    // file would.
    summary_ = new ImportSummary(ImportFile(doc, ImportFormat::Dictd, kFreeDict + ".index"s, {}));
    dic_ = new Dictionary(doc.Release());
  }
  // Frees the three objects that SetUpTestSuite allocated with new.
  static void TearDownTestSuite() {
    delete lines_;
    delete dic_;
    delete summary_;
  }

  // 20 random entries whose key is in the index once, with the entry Lexarion made of each.
  std::vector<std::pair<IndexLine, std::optional<Entry>>> Sample() {
    // Counts how often each key occurs, so that keys shared by alternative spellings can be
    // skipped.
    std::map<std::string, int> uses;
    for (const IndexLine& l : *lines_) ++uses[l.key];
    std::vector<std::pair<IndexLine, std::optional<Entry>>> sample;
    // The fixed seed gives the same 20 entries on every run.
    std::mt19937 rng(20);
    // The loop only ends once 20 keys qualify.
    while (sample.size() < 20) {
      const IndexLine& l = (*lines_)[rng() % lines_->size()];
      // Skips shared keys, database entries and keys already drawn.
      if (uses[l.key] != 1 || l.key.starts_with("00") ||
          std::any_of(sample.begin(), sample.end(), [&l](const auto& s) { return s.first.key == l.key; })) {
        continue;
      }
      std::optional<Entry> found;
      // Finds an entry whose key matches and whose headword starts the raw text. When more than
      // one matches, the last one wins; with no match the value stays empty.
      for (const EntryRef w : dic_->Entries()) {
        if (DictdKey(w.Word) == DictdKey(l.key) && l.text.starts_with(w.Word)) found = w;
      }
      sample.emplace_back(l, found);
    }
    return sample;
  }

  static std::vector<IndexLine>* lines_;
  static Dictionary* dic_;
  static ImportSummary* summary_;
};

std::vector<FreeDictTest::IndexLine>* FreeDictTest::lines_ = nullptr;
Dictionary* FreeDictTest::dic_ = nullptr;
ImportSummary* FreeDictTest::summary_ = nullptr;

TEST_F(FreeDictTest, ImportsEveryEntryAsDictsOwnFilesHoldIt) {
  // Both spellings of the database keys count.
  const std::size_t database = std::count_if(lines_->begin(), lines_->end(), [](const IndexLine& l) {
    return l.key.starts_with("00database") || l.key.starts_with("00-database-");
  });
  EXPECT_EQ(summary_->DatabaseEntries, database);
  // Every line that is not a database entry became an entry, either added or joined onto one.
  EXPECT_EQ(summary_->Added + summary_->Joined, lines_->size() - database);
  EXPECT_EQ(summary_->RefusedCount, 0u);
  EXPECT_EQ(dic_->Title(), "English-Latin FreeDict Dictionary ver. 0.1.2");
  // The licence comes along, as dictd's 00-database-info holds it.
  const auto info = std::find_if(lines_->begin(), lines_->end(), [](const IndexLine& l) { return l.key == "00databaseinfo"; });
  ASSERT_NE(info, lines_->end());
  // The raw text ends with a newline that the stored description does not keep.
  EXPECT_EQ(dic_->Info().Description + "\n", info->text);
  EXPECT_NE(dic_->Info().Description.find("Available under the terms of the GNU General Public License ver. 2.0"),
            std::string::npos);
  EXPECT_EQ(dic_->Info().Website, "http://freedict.org/");
  EXPECT_TRUE(summary_->InfoTaken);
  for (const auto& [line, entry] : Sample()) {
    ASSERT_TRUE(entry) << line.key;
    // The text is the headword's line (when it only repeats it) and the description.
    const std::string description = ToExchangeText(entry->Description, TextEncoding::Unicode);
    // Either the raw text repeats the headword on its own line, or it is the description alone.
    const bool repeated = line.text == entry->Word + "\n" + description + "\n";
    EXPECT_TRUE(repeated || line.text == description + "\n") << line.key << ": " << line.text;
  }
}

// dictd serving databases from `folder`, on a free port of 127.0.0.1, stopped at the end.
class DictdServer {
 public:
  // Writes a dictd.conf with one database block per name and base path. The files then get
  // permissions that another user can read, and dictd is spawned in the foreground with its output
  // sent to files.
  DictdServer(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& databases)
      : folder_(folder) {
    std::string conf = "global { listen_to 127.0.0.1 }\n";
    for (const auto& [name, base] : databases) {
      conf += "database " + name + " { data \"" + base + ".dict.dz\" index \"" + base + ".index\" }\n";
    }
    std::ofstream(folder + "/dictd.conf") << conf;
    // dictd started as root reads the files as another user.
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) ::chmod(e.path().c_str(), 0644);
    ::chmod(folder.c_str(), 0755);
    ::chmod(std::filesystem::path(folder).parent_path().c_str(), 0755);
    // FreePort's number is free when it is taken, and dictd binds it next.
    port_ = FreePort();
    // With nodetach the spawned process is dictd itself, so pid_ can later be signalled and
    // reaped.
    std::vector<std::string> args{"dictd", "-d", "nodetach", "-p", std::to_string(port_), "-c", folder + "/dictd.conf",
                                  "--locale", "C.UTF-8", "--pid-file", folder + "/dictd.pid"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (folder + "/dictd.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (folder + "/dictd.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string path = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
    // dictd gets only this PATH as its environment.
    char* env[] = {const_cast<char*>(path.c_str()), nullptr};
    // A failed spawn leaves pid_ at 0, which makes Running false and the destructor do nothing.
    if (posix_spawnp(&pid_, "dictd", &actions, nullptr, argv.data(), env) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    // Polls for up to 100 × 50 ms = 5 s until the port accepts connections.
    for (int i = 0; i < 100 && pid_ > 0 && !Listening(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // SIGTERM, then waitpid to reap the server before the folder goes away.
  ~DictdServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  // True only while the process was spawned and its port accepts a connection.
  bool Running() const { return pid_ > 0 && Listening(); }

  // What `dict -i` shows of a database, its first line (the name asked for) taken out.
  std::string Info(const std::string& database) const {
    const ProgramResult r =
        RunProgram({"dict", "-h", "127.0.0.1", "-p", std::to_string(port_), "-i", database}, folder_);
    // Drops the first line. When there is no newline, min gives the size and the result is empty.
    return r.out.substr(std::min(r.out.find('\n'), r.out.size()));
  }

  // The definitions `dict` shows, the database's name taken out, in a fixed order.
  std::vector<std::string> Define(const std::string& database, const std::string& word) const {
    // Each definition in `dict`'s output starts at a "\nFrom " marker.
    const ProgramResult r =
        RunProgram({"dict", "-h", "127.0.0.1", "-p", std::to_string(port_), "-d", database, word}, folder_);
    std::vector<std::string> blocks;
    std::size_t at = r.out.find("\nFrom ");
    while (at != std::string::npos) {
      const std::size_t next = r.out.find("\nFrom ", at + 1);
      // Each block runs from its marker up to the next one, or to the end when next is npos.
      std::string block = r.out.substr(at, next - at);
      // The block starts with '\n', so searching from 1 finds the end of the "From" line.
      block.erase(0, block.find('\n', 1));  // the "From ... [database]:" line
      blocks.push_back(block);
      at = next;
    }
    // Sorting makes the order in which the server lists definitions irrelevant.
    std::sort(blocks.begin(), blocks.end());
    return blocks;
  }

 private:
  // Binding to port 0 lets the kernel choose a port; getsockname reads which one, and the socket
  // is closed to release it.
  static int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &size);
    ::close(s);
    return ntohs(addr.sin_port);
  }
  // A loopback connect succeeds only once dictd listens on port_.
  bool Listening() const {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port_));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(s);
    return ok;
  }

  std::string folder_;
  int port_ = 0;
  pid_t pid_ = 0;
};

TEST_F(FreeDictTest, ExportedToDictdARealServerAnswersAsForTheOriginal) {
  std::filesystem::create_directories(Path("db"));
  // The export carries the imported info, so that SHOW INFO can be compared below.
  const DictdSummary s = ExportDictd(Path("db/ours.index"), "Ours", dic_->Entries(), TextEncoding::Unicode, {}, dic_->Info());
  EXPECT_EQ(s.Written, dic_->Entries().size());
  std::filesystem::copy_file(kFreeDict + ".index"s, Path("db/orig.index"));
  std::filesystem::copy_file(kFreeDict + ".dict.dz"s, Path("db/orig.dict.dz"));
  const DictdServer server(Path("db"), {{"orig", Path("db/orig")}, {"ours", Path("db/ours")}});
  ASSERT_TRUE(server.Running()) << "dictd (Debian package dictd): " << Get(Path("db/dictd.err"));
  std::vector<std::string> words;
  // A sampled key that matched no entry is asked for as the key itself.
  for (const auto& [line, entry] : Sample()) words.push_back(entry ? entry->Word : line.key);
  // Mixed case and accents are found as dictd finds them in the original.
  words.insert(words.end(), {"Entr\xC3\xA9" "e", "PROT\xC3\x89G\xC3\x89" "E", "Arm", "... ago", "above all"});
  for (const std::string& word : words) {
    const std::vector<std::string> original = server.Define("orig", word);
    EXPECT_FALSE(original.empty()) << word;
    // Definitions from our export must equal the original's, once "From" lines are removed and
    // blocks sorted.
    EXPECT_EQ(server.Define("ours", word), original) << word;
  }
  // The licence, as dictd shows it (SHOW INFO).
  EXPECT_EQ(server.Info("ours"), server.Info("orig"));
  EXPECT_NE(server.Info("ours").find("GNU General Public License"), std::string::npos);
}

// sdcv runs with -n (no prompts), -e (exact search) and -j (one JSON line per word, in the order
// given).
TEST_F(FreeDictTest, ExportedToStarDictSdcvFindsTheSameWords) {
  std::filesystem::create_directories(Path("sd"));
  ExportStarDict(Path("sd/el.ifo"), "el", dic_->Entries(), TextEncoding::Unicode);
  std::vector<std::string> args{"sdcv", "-n", "-e", "-j", "--data-dir", Path("sd")};
  const auto sample = Sample();
  for (const auto& [line, entry] : sample) {
    ASSERT_TRUE(entry) << line.key;
    args.push_back(entry->Word);
  }
  // HOME and XDG_CACHE_HOME in the temporary folder keep sdcv's cache and settings out of the
  // user's own.
  std::vector<std::string> env{"HOME=" + dir_.string(), "XDG_CACHE_HOME=" + Path("cache"), "PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8"};
  const ProgramResult r = RunProgram(args, dir_.string(), "", &env);
  ASSERT_EQ(r.status, 0) << "sdcv (Debian package sdcv): " << r.err;
  std::istringstream lines(r.out);
  for (const auto& [line, entry] : sample) {
    std::string json;
    ASSERT_TRUE(std::getline(lines, json));
    bool found = false;
    // A word can have several hits; one with the same headword and description is enough.
    for (const auto& hit : nlohmann::json::parse(json)) {
      std::string definition = hit["definition"];
      // A leading newline in the definition is dropped before the comparison.
      if (definition.starts_with('\n')) definition.erase(0, 1);
      found = found || (hit["word"] == entry->Word && definition == ToExchangeText(entry->Description, TextEncoding::Unicode));
    }
    EXPECT_TRUE(found) << entry->Word << ": " << json;
  }
}

} // namespace
} // namespace lexarion
