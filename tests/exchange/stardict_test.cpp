/*
 * Tests the StarDict exporter and importer by writing dictionaries into a temporary folder and
 * checking the exact bytes of the .ifo, .idx and .dict files, then by looking the words up with
 * the command-line reader run as a child process. StarDictTest gives every test Sdcv, which runs
 * that reader over the exported folder, and Target, which names the export; StarDictRaceTest adds
 * two reference exports and a Snapshot reader. Later tests check how existing files are replaced:
 * cancelled, refused, read-only and interrupted exports must leave the old set whole and no
 * staging files behind. The race tests fork exporters that write to one name while the parent
 * keeps reading.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "formats/entry_text.h"
#include "formats/stardict.h"
#include "exchange/import.h"
#include "model/encoding.h"
#include "files/atomic_file.h"
#include "files/temp_dir.h"
#include "model/lookup.h"
#include "model/text.h"
#include "support/run_program.h"

namespace lexarion {
namespace {

using namespace std::string_literals;

using Hits = std::vector<std::pair<std::string, std::string>>;

// Each test works in its own folder from TempDirTest; Path, Get and Put name, read and write files
// in it.
class StarDictTest : public testing::TempDirTest {
 protected:
  // Looks every word up with the real reader, one process for all of them; for each word the
  // (headword, definition) pairs it shows.
  std::vector<Hits> Sdcv(const std::vector<std::string>& words, bool exact = true) {
    // Its history and caches go to the test folder.
    std::vector<std::string> env{"HOME=" + dir_.string(), "XDG_CACHE_HOME=" + Path("cache"), "PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8"};
    // The flags ask for non-interactive JSON output using only the dictionaries in the test's dict
    // folder; the reader prints one line, a JSON array of hits, for each word in order.
    std::vector<std::string> args{"sdcv", "-n", "-j", "-x", "--data-dir", Path("dict")};
    // Without -e the reader may also return looser matches, such as the same word in another
    // letter case.
    if (exact) args.push_back("-e");
    args.insert(args.end(), words.begin(), words.end());
    const ProgramResult r = RunProgram(args, dir_.string(), "", &env);
    // A failing run is recorded as a test failure but its output is still parsed, so a later size
    // check reports what went wrong.
    EXPECT_EQ(r.status, 0) << "sdcv (Debian package sdcv): " << r.err;
    std::vector<Hits> found;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      Hits hits;
      for (const auto& hit : nlohmann::json::parse(line)) {
        std::string definition = hit["definition"];
        // rfind with position 0 only tests the first character, so exactly one leading newline is
        // dropped and a definition that begins with blank lines keeps the rest.
        if (definition.rfind('\n', 0) == 0) definition.erase(0, 1);  // the reader puts one in front
        hits.emplace_back(hit["word"], std::move(definition));
      }
      found.push_back(std::move(hits));
    }
    return found;
  }

  // Creates the dict folder first, so an export can write there, and returns the .ifo path that
  // names the whole set.
  std::string Target() {
    std::filesystem::create_directories(Path("dict"));
    return Path("dict/mine.ifo");
  }
};

// The .dict keeps the input order, B, apple, Apple, b, then the last word, while the .idx is
// sorted ignoring case, with the capitalised twin first.
TEST_F(StarDictTest, WritesSortedIndexAndLeavesOutEmptyDescriptions) {
  const EntryList words = {{"B", "2"}, {"apple", "one\rtwo\r\nthree"}, {"Apple", "company"},
                           {"b", "3"}, {"empty", ""}, {"\xE8" "aj", "tea"}};
  // PlainDict asks for an uncompressed .dict, whose bytes can be compared directly; the other
  // tests get .dict.dz.
  const StarDictSummary s = ExportStarDict(Target(), "My\rwords", words, TextEncoding::Windows1250, {}, {.PlainDict = true});
  EXPECT_EQ(s.Written, 5u);
  EXPECT_EQ(s.EmptyDescriptions, 1u);
  // Offsets follow from this string: "2" at 0 (1 byte), "one\ntwo\nthree" at 1 (13 bytes),
  // "company" at 14 (7), "3" at 21 (1), "tea" at 22 (3); the empty entry takes no space and no
  // index item.
  EXPECT_EQ(Get(Path("dict/mine.dict")), "2one\ntwo\nthreecompany3tea");
  // Builds one index item: the word, a NUL, then offset and size as 32-bit big-endian numbers;
  // only the low byte is filled in, so these values must fit in one byte.
  const auto item = [](const std::string& word, int offset, int size) {
    return word + '\0' + "\0\0\0"s + static_cast<char>(offset) + "\0\0\0"s + static_cast<char>(size);
  };
  const std::string idx = item("Apple", 14, 7) + item("apple", 1, 13) + item("B", 0, 1) + item("b", 21, 1) +
                          item("\xC4\x8D" "aj", 22, 3);
  EXPECT_EQ(Get(Path("dict/mine.idx")), idx);
  // The carriage return in the title becomes a space, and idxfilesize must equal the exact byte
  // length of the .idx.
  EXPECT_EQ(Get(Path("dict/mine.ifo")), "StarDict's dict ifo file\nversion=2.4.2\nwordcount=5\nidxfilesize=" +
                                            std::to_string(idx.size()) + "\nbookname=My words\nsametypesequence=m\n");
}

TEST_F(StarDictTest, TheRealReaderFindsAccentedWordsAndCaseTwins) {
  const EntryList words = {{"polish", "to make shiny"}, {"Polish", "of Poland"}, {"\xE8" "aj", "tea"},
                           {"\xC8" "esko", "Czechia"}, {"k\xF9\xF2", "horse"}, {"naive", "x\ry"}};
  // Uses the default compressed .dict.dz, which the reader has to open.
  ExportStarDict(Target(), "Test", words, TextEncoding::Windows1250);
  const auto found = Sdcv({"polish", "Polish", "čaj", "Česko", "kůň", "naive", "missing"});
  ASSERT_EQ(found.size(), 7u);
  const auto has = [](const Hits& hits, const std::string& word, const std::string& definition) {
    return std::find(hits.begin(), hits.end(), std::make_pair(word, definition)) != hits.end();
  };
  EXPECT_TRUE(has(found[0], "polish", "to make shiny"));
  EXPECT_TRUE(has(found[1], "Polish", "of Poland"));
  EXPECT_TRUE(has(found[2], "čaj", "tea"));
  EXPECT_TRUE(has(found[3], "Česko", "Czechia"));
  EXPECT_TRUE(has(found[4], "kůň", "horse"));
  // The carriage return stored in the description reaches the reader as a newline.
  EXPECT_TRUE(has(found[5], "naive", "x\ny"));
  // A word that is not in the dictionary gives an empty array, not a missing line.
  EXPECT_TRUE(found[6].empty());
}

// Synonyms come in as entries "→ HEADWORD" (the tool's default) and go back out to the .syn;
// those a lookup would take for their own headword are named, not added to it.
TEST_F(StarDictTest, SynonymsComeInAndGoBackOut) {
  // Encodes a 32-bit number big-endian, the byte order .idx and .syn use; in the .syn the number
  // is the position of the headword in the .idx, 0 or 1 here.
  const auto be32 = [](std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
  std::filesystem::create_directories(Path("in"));
  // Two headwords: "colour" at offset 0 with 3 bytes of "huebig" ("hue"), "New York City" at
  // offset 3 with 3 bytes ("big").
  const std::string idx = "colour\0"s + be32(0) + be32(3) + "New York City\0"s + be32(3) + be32(3);
  Put(Path("in/d.idx"), idx);
  Put(Path("in/d.dict"), "huebig");
  // Four synonyms: three for colour (two differ only in case from it or from "color") and "new
  // york" for index 1.
  Put(Path("in/d.syn"), "Colour\0"s + be32(0) + "color\0"s + be32(0) + "COLOR\0"s + be32(0) + "new york\0"s + be32(1));
  Put(Path("in/d.ifo"), "StarDict's dict ifo file\nversion=2.4.2\nwordcount=2\nsynwordcount=4\nidxfilesize=" +
                            std::to_string(idx.size()) + "\nbookname=B\nsametypesequence=m\n");
  Document doc(InUnicode(Dictionary()));
  const ImportSummary s = ImportFile(doc, ImportFormat::StarDict, Path("in/d.ifo"), {});
  EXPECT_EQ(s.RefusedCount, 0u);
  // Entries come back sorted ignoring case, each kept synonym as an arrow entry pointing to its
  // headword.
  const EntryList imported = {{"color", "\xE2\x86\x92 colour"}, {"colour", "hue"},
                              {"new york", "\xE2\x86\x92 New York City"}, {"New York City", "big"}};
  EXPECT_EQ(doc.Dic().Entries(), imported);
  ASSERT_EQ(s.Warnings.size(), 1u);
  EXPECT_EQ(s.Warnings[0], "2 synonyms were not kept (they differ from their headword, or from another synonym of it, "
                           "only in letter case, which a lookup ignores): \"Colour\", \"COLOR\"");

  // An entry pointing to several headwords is a synonym of each.
  EntryList exported = doc.Dic().Entries();
  // The description holds two arrow lines, so tint becomes a synonym of both headwords; with color
  // and new york that gives 4 .syn items.
  exported.push_back({"tint", "\xE2\x86\x92 colour\r\xE2\x86\x92 New York City"});
  const StarDictSummary out = ExportStarDict(Target(), "B", exported, TextEncoding::Unicode);
  EXPECT_EQ(out.Synonyms, 4u);
  EXPECT_NE(Get(Path("dict/mine.ifo")).find("\nsynwordcount=4\n"), std::string::npos);
  const auto found = Sdcv({"color", "new york", "tint"});
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], (Hits{{"colour", "hue"}}));
  EXPECT_EQ(found[1], (Hits{{"New York City", "big"}}));
  // tint must find something; which of its two headwords the reader shows is not pinned down.
  EXPECT_FALSE(found[2].empty());
  // The case twins left out are found as the reader finds any word in another case.
  const auto twins = Sdcv({"Colour", "COLOR"}, false);
  ASSERT_EQ(twins.size(), 2u);
  for (const Hits& hits : twins) EXPECT_EQ(hits, (Hits{{"colour", "hue"}}));
  // And back in, the same dictionary.
  Document back(InUnicode(Dictionary()));
  const ImportSummary again = ImportFile(back, ImportFormat::StarDict, Target(), {});
  EXPECT_TRUE(again.Warnings.empty());
  // A round trip through the exporter keeps the entries, the multi-target synonym included, and
  // raises no warning.
  EXPECT_EQ(back.Dic().Entries(), exported);
}

TEST_F(StarDictTest, TheRealReaderFindsEveryWordOfTenThousand) {
  // A fixed seed makes the ten thousand words the same on every run.
  std::mt19937 rng(10000);
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-'\xE1\xE8\xE9\xEC\xED\xF3\xF9\xFA\xFD\x9A\x9E\xC8\x8A\x8E";
  EntryList words;
  std::set<std::string> seen;  // lower-case forms: unique ignoring case
  while (words.size() < 10000) {
    // Word length is 1 to 12 bytes, each byte chosen from the letters string.
    std::string w(1 + rng() % 12, 'a');
    for (char& c : w) c = letters[rng() % letters.size()];
    if (w[0] == '-') continue;  // would be taken for an option
    if (!seen.insert(LowerText(w)).second) continue;
    // The description holds the entry's number and the word itself, so a hit proves the right
    // definition was found.
    words.push_back({w, "d" + std::to_string(words.size()) + "\r" + w});
  }
  ASSERT_EQ(ExportStarDict(Target(), "Random", words, TextEncoding::Windows1250).Written, 10000u);
  std::vector<std::string> queries;
  // Queries and expected hits are converted as the export converts them, so both sides compare the
  // same bytes.
  for (const Entry& w : words) queries.push_back(ToExchangeText(w.Word, TextEncoding::Windows1250));
  const auto found = Sdcv(queries);
  ASSERT_EQ(found.size(), words.size());
  std::size_t missing = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto hit = std::make_pair(queries[i], ToExchangeText(words[i].Description, TextEncoding::Windows1250));
    if (std::find(found[i].begin(), found[i].end(), hit) == found[i].end()) {
      // Only the first four misses are reported one by one; the count check below still catches
      // all of them.
      if (++missing < 5) ADD_FAILURE() << "not found: " << queries[i];
    }
  }
  EXPECT_EQ(missing, 0u);
}

TEST_F(StarDictTest, ACancelledExportLeavesTheOldFiles) {
  const std::string target = Target();
  ExportStarDict(target, "Old", {{"old", "word"}}, TextEncoding::Windows1250);
  const std::string ifo = Get(Path("dict/mine.ifo")), idx = Get(Path("dict/mine.idx")),
                    dict = Get(Path("dict/mine.dict.dz"));
  for (const int allowed : {0, 1}) {  // before and after the .dict is written
    // The callback returns true while calls is below allowed: with 0 the first progress report
    // cancels, with 1 the second does.
    const Progress stop = [allowed, calls = 0](std::uint64_t, std::uint64_t) mutable { return calls++ < allowed; };
    EXPECT_THROW(ExportStarDict(target, "New", {{"new", "words"}, {"more", "x"}}, TextEncoding::Windows1250, stop),
                 ExchangeCancelled);
    EXPECT_EQ(Get(Path("dict/mine.ifo")), ifo);
    EXPECT_EQ(Get(Path("dict/mine.idx")), idx);
    EXPECT_EQ(Get(Path("dict/mine.dict.dz")), dict);
    // Exactly three entries in the folder: the old set and no leftover staging files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("dict")), {}), 3);
  }
  // The old set still reads as a dictionary after both cancellations.
  EXPECT_EQ(Sdcv({"old"}).at(0).at(0).second, "word");
}

// Files of the folder whose names are not in `expected`: temporary files left behind.
std::vector<std::string> Others(const std::filesystem::path& dir, const std::set<std::string>& expected) {
  // Only names are compared, so a file that is expected but absent is not reported.
  std::vector<std::string> others;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (!expected.contains(e.path().filename().string())) others.push_back(e.path().filename().string());
  }
  return others;
}

TEST_F(StarDictTest, TargetsAreReplacedAsDictionarySavesReplaceThem) {
  // One table row per starting state of the folder: make builds it over a fresh old export, error
  // is the expected message and check, when set, inspects what is left.
  struct Row {
    const char* name;
    std::function<void(const std::string& base)> make;  // the folder's state before the export
    std::string error;                                  // empty: the export succeeds
    std::function<void(const std::string& base)> check;
  };
  // lstat, not stat, so a symbolic link reports itself instead of its target.
  const auto mode = [](const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
  };
  const std::string base = Path("dict/mine");
  // Probes whether this process may create a character device; without that right the device row
  // falls back to a pipe and expects the pipe message.
  const bool devices = ::mknod(Path("probe").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
  ::unlink(Path("probe").c_str());
  const Row rows[] = {
      {"regular files, a user's own .idx.new left alone",
       [&](const std::string& b) { Put(b + ".idx.new", "mine"); }, "",
       [&](const std::string& b) { EXPECT_EQ(Get(b + ".idx.new"), "mine"); }},
      {"symbolic links written through",
       [&](const std::string& b) {
         std::filesystem::create_directories(Path("real"));
         for (const char* ext : {".ifo", ".idx", ".dict.dz"}) {
           std::filesystem::rename(b + ext, Path("real/r") + ext);
           ASSERT_EQ(::symlink((Path("real/r") + ext).c_str(), (b + ext).c_str()), 0);
         }
       },
       "",
       [&](const std::string& b) {
         for (const char* ext : {".ifo", ".idx", ".dict.dz"}) {
           EXPECT_TRUE(S_ISLNK(mode(b + ext))) << ext;
           EXPECT_EQ(Get(Path("real/r") + ext), Get(b + ext)) << ext;
         }
       }},
      {"a staging-like symbolic link is no staging file",
       [&](const std::string& b) { ASSERT_EQ(::symlink(Path("elsewhere").c_str(), (b + ".ifo.new").c_str()), 0); }, "",
       [&](const std::string&) { EXPECT_FALSE(std::filesystem::exists(Path("elsewhere"))); }},
      {"mode 0600 kept",
       [&](const std::string& b) {
         for (const char* ext : {".ifo", ".idx", ".dict.dz"}) ASSERT_EQ(::chmod((b + ext).c_str(), 0600), 0);
       },
       "",
       [&](const std::string& b) {
         for (const char* ext : {".ifo", ".idx", ".dict.dz"}) EXPECT_EQ(mode(b + ext) & 07777, 0600u) << ext;
       }},
      {"a pipe at .dict.dz", [&](const std::string& b) { ::unlink((b + ".dict.dz").c_str()); ASSERT_EQ(::mkfifo((b + ".dict.dz").c_str(), 0600), 0); },
       "Cannot save to \"" + base + ".dict.dz\": it is a pipe, not a regular file.",
       [&](const std::string& b) { EXPECT_TRUE(S_ISFIFO(mode(b + ".dict.dz"))); }},
      {"a folder at .ifo", [&](const std::string& b) { ::unlink((b + ".ifo").c_str()); ASSERT_EQ(::mkdir((b + ".ifo").c_str(), 0700), 0); },
       "Cannot save to \"" + base + ".ifo\": it is a folder, not a regular file.",
       [&](const std::string& b) { EXPECT_TRUE(S_ISDIR(mode(b + ".ifo"))); }},
      {".dict and .idx one file", [&](const std::string& b) { ::unlink((b + ".dict.dz").c_str()); ASSERT_EQ(::symlink("mine.idx", (b + ".dict.dz").c_str()), 0); },
       "Cannot save to \"" + base + ".idx\": it is the same file as \"" + base + ".dict.dz\".", {}},
      // The files an export does without are checked before anything goes.
      {"a folder at .dict", [&](const std::string& b) { ASSERT_EQ(::mkdir((b + ".dict").c_str(), 0700), 0); },
       "Cannot save to \"" + base + ".dict\": it is a folder, not a regular file.",
       [&](const std::string& b) { EXPECT_TRUE(S_ISDIR(mode(b + ".dict"))); }},
      {"a folder at .syn", [&](const std::string& b) { ASSERT_EQ(::mkdir((b + ".syn").c_str(), 0700), 0); },
       "Cannot save to \"" + base + ".syn\": it is a folder, not a regular file.",
       [&](const std::string& b) { EXPECT_TRUE(S_ISDIR(mode(b + ".syn"))); }},
      {"a pipe at .dict", [&](const std::string& b) { ASSERT_EQ(::mkfifo((b + ".dict").c_str(), 0600), 0); },
       "Cannot save to \"" + base + ".dict\": it is a pipe, not a regular file.",
       [&](const std::string& b) { EXPECT_TRUE(S_ISFIFO(mode(b + ".dict"))); }},
      {"a device at .dict (made by the superuser)",
       [&](const std::string& b) {
         // Usually refused without the superuser's rights; the pipe takes its place so the row
         // still tests a non-regular file.
         if (::mknod((b + ".dict").c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
           ASSERT_EQ(::mkfifo((b + ".dict").c_str(), 0600), 0);
         }
       },
       "Cannot save to \"" + base + ".dict\": it is " + (devices ? "a device" : "a pipe") + ", not a regular file.",
       [&](const std::string& b) { EXPECT_FALSE(S_ISREG(mode(b + ".dict"))); }},
  };
  // Each row starts from an empty dict and real folder and a fresh old export, so no row sees
  // another's leftovers.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(Path("dict"));
    std::filesystem::remove_all(Path("real"));
    ExportStarDict(Target(), "Old", {{"old", "word"}}, TextEncoding::Windows1250);
    row.make(base);
    // Records the old files that can still be read, so a refused export can be shown to have left
    // them byte for byte.
    const auto before = [&] {
      std::map<std::string, std::string> files;
      for (const char* ext : {".ifo", ".idx", ".dict.dz"}) {
        if (S_ISREG(mode(base + ext)) || S_ISLNK(mode(base + ext))) files[ext] = Get(base + ext);
      }
      return files;
    }();
    std::string error;
    try {
      ExportStarDict(Target(), "New", {{"new", "words"}}, TextEncoding::Windows1250);
    } catch (const FileError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, row.error);
    // A successful export must be readable; a refused one must have left every recorded file
    // unchanged.
    if (row.error.empty()) {
      EXPECT_EQ(Sdcv({"new"}).at(0).at(0).second, "words");
    } else {
      for (const auto& [ext, bytes] : before) EXPECT_EQ(Get(base + ext), bytes) << ext;
    }
    if (row.check) row.check(base);
    // The reader leaves its own cache, .idx.oft.
    EXPECT_EQ(Others(Path("dict"), {"mine.ifo", "mine.idx", "mine.dict.dz", "mine.idx.new", "mine.ifo.new", "mine.idx.oft",
                                    "mine.dict", "mine.syn"}),
              std::vector<std::string>());
  }
}

TEST_F(StarDictTest, AReadOnlyFileIsNotReplaced) {
  // Drops the four-byte ".ifo" suffix, so the export is named by its base path alone.
  const std::string base = Target().substr(0, Target().size() - 4);
  ExportStarDict(base, "Old", {{"old", "word"}}, TextEncoding::Windows1250);
  // Files are opened to everyone except the .idx, so the only obstacle is that read-only file.
  for (const char* ext : {".ifo", ".idx", ".dict.dz"}) ASSERT_EQ(::chmod((base + ext).c_str(), 0666), 0);
  ASSERT_EQ(::chmod((base + ".idx").c_str(), 0444), 0);
  // Both folders are made writable so the export run through Unprivileged is not refused by the
  // folder itself.
  for (const std::string& dir : {dir_.string(), Path("dict")}) ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
  const std::string ifo = Get(base + ".ifo");
  const std::string message = Unprivileged([&] {
    try {
      ExportStarDict(base, "New", {{"new", "words"}}, TextEncoding::Windows1250);
      return std::string("saved");
    } catch (const FileError& e) {
      return std::string(e.what());
    }
  });
  // The failure is on the .idx, and the .ifo keeps its old bytes.
  EXPECT_EQ(message, "Cannot create file \"" + base + ".idx\". Permission denied");
  EXPECT_EQ(Get(base + ".ifo"), ifo);
  EXPECT_EQ(Others(Path("dict"), {"mine.ifo", "mine.idx", "mine.dict.dz"}), std::vector<std::string>());
}

TEST_F(StarDictTest, ANameIsNeeded) {
  // An empty path, a bare ".ifo" and a folder path each lack a dictionary name.
  for (const std::string& target : {""s, Path("dict/.ifo"), Path("dict/")}) {
    try {
      ExportStarDict(target, "T", {{"a", "b"}}, TextEncoding::Windows1250);
      ADD_FAILURE() << target;
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot save to \"" + target + "\": the dictionary needs a file name.");
    }
  }
  // No refused export may create any file.
  EXPECT_EQ(FileCount(), 0u);
}

// Exports of two different dictionaries onto one name, and what a reader may meet there.
class StarDictRaceTest : public StarDictTest {
 protected:
  // A dictionary variant and the exact bytes its export produces when no other export runs.
  struct Variant {
    std::string title;
    EntryList words;
    std::string ifo, idx, dict;  // as a lone export writes them
  };

  // Exports each variant alone into a scratch folder with the same base name, so the recorded
  // bytes are what a whole set at the target must equal.
  void SetUp() override {
    StarDictTest::SetUp();
    variants_ = {{"A", {{"a", "1"}}, {}, {}, {}}, {"B", {{"bb", "22"}, {"ccc", "333"}, {"dddd", "4444"}}, {}, {}, {}}};
    for (Variant& v : variants_) {
      std::filesystem::create_directories(Path("ref"));
      ExportStarDict(Path("ref/mine"), v.title, v.words, TextEncoding::Windows1250);
      v.ifo = Get(Path("ref/mine.ifo"));
      v.idx = Get(Path("ref/mine.idx"));
      v.dict = Get(Path("ref/mine.dict.dz"));
      std::filesystem::remove_all(Path("ref"));
    }
    target_ = Target();
  }

  // Writes the chosen variant onto the shared target.
  void Export(int variant) {
    const Variant& v = variants_[static_cast<std::size_t>(variant)];
    ExportStarDict(target_, v.title, v.words, TextEncoding::Windows1250);
  }

  // Reads the set as a reader does, .ifo first. "none" when there is no .ifo, "changed" when
  // another export replaced it meanwhile, "mixed" for files of different exports, else the title.
  std::string Snapshot() {
    const std::string base = Path("dict/mine");
    // The open descriptor pins the .ifo inode read here; fstat records it before the other files
    // are read.
    const int fd = ::open((base + ".ifo").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "none";
    struct stat opened {};
    ::fstat(fd, &opened);
    const std::string ifo = Get(base + ".ifo"), idx = Get(base + ".idx"), dict = Get(base + ".dict.dz");
    struct stat now {};
    // A different inode afterwards means an export replaced the .ifo while the three files were
    // read, so their mix says nothing and is reported as "changed".
    const bool same = ::stat((base + ".ifo").c_str(), &now) == 0 && now.st_ino == opened.st_ino;
    ::close(fd);  // held open till here: its inode cannot come back as another file's
    if (!same) return "changed";
    for (const Variant& v : variants_) {
      // The .ifo picks the variant; its .idx and .dict.dz must then be that variant's too, or the
      // set is mixed.
      if (ifo == v.ifo) return idx == v.idx && dict == v.dict ? v.title : "mixed";
    }
    return "mixed";
  }

  std::vector<Variant> variants_;
  std::string target_;
};

// Two children keep exporting variants A and B onto one name while the parent reads snapshots
// until both have exited.
TEST_F(StarDictRaceTest, TwoExportsOntoOneNameNeverMix) {
  constexpr int kRounds = 150;
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = ::fork();
    // In the child: exports its own variant kRounds times and leaves with _exit, so the parent's
    // test state copied by fork is not torn down twice.
    if (children[c] == 0) {
      int status = 0;
      try {
        for (int i = 0; i < kRounds; ++i) Export(c);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "export failed: %s\n", e.what());
        status = 1;
      }
      ::_exit(status);
    }
  }
  std::map<std::string, int> seen;
  // Polls without blocking; a child reaped with a clean exit is set to 0 and stops being counted
  // as running.
  for (int running = 2; running > 0;) {
    ++seen[Snapshot()];
    running = 0;
    for (pid_t& child : children) {
      int status = 0;
      if (child > 0 && ::waitpid(child, &status, WNOHANG) == child) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        child = 0;
      }
      running += child > 0 ? 1 : 0;
    }
  }
  // "changed" and "none" are allowed; only a set made of two exports fails.
  EXPECT_EQ(seen["mixed"], 0);
  const std::string last = Snapshot();
  // After both finish, one whole variant remains and no staging file is left.
  EXPECT_TRUE(last == "A" || last == "B") << last;
  EXPECT_EQ(Others(Path("dict"), {"mine.ifo", "mine.idx", "mine.dict.dz"}), std::vector<std::string>());
}

TEST_F(StarDictRaceTest, AnInterruptedExportLeavesOneWholeSet) {
  // The target starts as a whole variant A, so every round has an old set to keep.
  Export(0);
  std::mt19937 rng(7);
  std::map<int, int> ends;
  for (int round = 0; round < 40; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    // The child installs the signal cleanup, reports ready through the pipe, then exports A and B
    // alternately until killed.
    if (child == 0) {
      ::close(ready[0]);
      RemoveTempFileOnSignals();
      (void)!::write(ready[1], "r", 1);
      for (int i = 0;; ++i) Export((round + i) % 2);
    }
    ::close(ready[1]);
    char c = 0;
    // Waits for the ready byte, so the signal never arrives before the handler is installed.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::usleep(static_cast<useconds_t>(rng() % 3000));
    ::kill(child, round % 3 == 0 ? SIGTERM : SIGINT);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must die by the signal itself, not exit normally.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    ++ends[WTERMSIG(status)];
    const std::string now = Snapshot();
    // Whatever point the export reached, the folder holds one whole variant and no staging file.
    ASSERT_TRUE(now == "A" || now == "B") << "round " << round << ": " << now;
    ASSERT_EQ(Others(Path("dict"), {"mine.ifo", "mine.idx", "mine.dict.dz"}), std::vector<std::string>()) << round;
  }
  // Both signals must have been exercised.
  EXPECT_GT(ends[SIGINT], 0);
  EXPECT_GT(ends[SIGTERM], 0);
}

} // namespace
} // namespace lexarion
