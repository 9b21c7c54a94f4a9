#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "exchange/export.h"
#include "files/temp_dir.h"
#include "model/lookup.h"
#include "model/text.h"
#include "support/run_program.h"

namespace lexarion {
namespace {

using namespace std::string_literals;

using Hits = std::vector<std::pair<std::string, std::string>>;

class StarDictTest : public testing::TempDirTest {
 protected:
  // Looks every word up with the real reader, one process for all of them; for each word the
  // (headword, definition) pairs it shows.
  std::vector<Hits> Sdcv(const std::vector<std::string>& words) {
    // Its history and caches go to the test folder.
    std::vector<std::string> env{"HOME=" + dir_.string(), "XDG_CACHE_HOME=" + Path("cache"), "PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8"};
    std::vector<std::string> args{"sdcv", "-n", "-e", "-j", "-x", "--data-dir", Path("dict")};
    args.insert(args.end(), words.begin(), words.end());
    const ProgramResult r = RunProgram(args, dir_.string(), "", &env);
    EXPECT_EQ(r.status, 0) << "sdcv (Debian package sdcv): " << r.err;
    std::vector<Hits> found;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      Hits hits;
      for (const auto& hit : nlohmann::json::parse(line)) {
        std::string definition = hit["definition"];
        if (definition.rfind('\n', 0) == 0) definition.erase(0, 1);  // the reader puts one in front
        hits.emplace_back(hit["word"], std::move(definition));
      }
      found.push_back(std::move(hits));
    }
    return found;
  }

  std::string Target() {
    std::filesystem::create_directories(Path("dict"));
    return Path("dict/mine.ifo");
  }
};

TEST_F(StarDictTest, WritesSortedIndexAndLeavesOutEmptyDescriptions) {
  const TWordList words = {{"B", "2"}, {"apple", "one\rtwo\r\nthree"}, {"Apple", "company"},
                           {"b", "3"}, {"empty", ""}, {"\xE8" "aj", "tea"}};
  const StarDictSummary s = ExportStarDict(Target(), "My\rwords", words, TextEncoding::Windows1250);
  EXPECT_EQ(s.Written, 5u);
  EXPECT_EQ(s.EmptyDescriptions, 1u);
  EXPECT_EQ(Get(Path("dict/mine.dict")), "2one\ntwo\nthreecompany3tea");
  const auto item = [](const std::string& word, int offset, int size) {
    return word + '\0' + "\0\0\0"s + static_cast<char>(offset) + "\0\0\0"s + static_cast<char>(size);
  };
  const std::string idx = item("Apple", 14, 7) + item("apple", 1, 13) + item("B", 0, 1) + item("b", 21, 1) +
                          item("\xC4\x8D" "aj", 22, 3);
  EXPECT_EQ(Get(Path("dict/mine.idx")), idx);
  EXPECT_EQ(Get(Path("dict/mine.ifo")), "StarDict's dict ifo file\nversion=2.4.2\nwordcount=5\nidxfilesize=" +
                                            std::to_string(idx.size()) + "\nbookname=My words\nsametypesequence=m\n");
}

TEST_F(StarDictTest, TheRealReaderFindsAccentedWordsAndCaseTwins) {
  const TWordList words = {{"polish", "to make shiny"}, {"Polish", "of Poland"}, {"\xE8" "aj", "tea"},
                           {"\xC8" "esko", "Czechia"}, {"k\xF9\xF2", "horse"}, {"naive", "x\ry"}};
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
  EXPECT_TRUE(has(found[5], "naive", "x\ny"));
  EXPECT_TRUE(found[6].empty());
}

TEST_F(StarDictTest, TheRealReaderFindsEveryWordOfTenThousand) {
  std::mt19937 rng(10000);
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-'\xE1\xE8\xE9\xEC\xED\xF3\xF9\xFA\xFD\x9A\x9E\xC8\x8A\x8E";
  TWordList words;
  std::set<std::string> seen;  // lower-case forms: unique ignoring case
  while (words.size() < 10000) {
    std::string w(1 + rng() % 12, 'a');
    for (char& c : w) c = letters[rng() % letters.size()];
    if (w[0] == '-') continue;  // would be taken for an option
    if (!seen.insert(LowerText(w)).second) continue;
    words.push_back({w, "d" + std::to_string(words.size()) + "\r" + w});
  }
  ASSERT_EQ(ExportStarDict(Target(), "Random", words, TextEncoding::Windows1250).Written, 10000u);
  std::vector<std::string> queries;
  for (const TWord& w : words) queries.push_back(ToExchangeText(w.Word, TextEncoding::Windows1250));
  const auto found = Sdcv(queries);
  ASSERT_EQ(found.size(), words.size());
  std::size_t missing = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto hit = std::make_pair(queries[i], ToExchangeText(words[i].Description, TextEncoding::Windows1250));
    if (std::find(found[i].begin(), found[i].end(), hit) == found[i].end()) {
      if (++missing < 5) ADD_FAILURE() << "not found: " << queries[i];
    }
  }
  EXPECT_EQ(missing, 0u);
}

TEST_F(StarDictTest, ACancelledExportLeavesTheOldFiles) {
  const std::string target = Target();
  ExportStarDict(target, "Old", {{"old", "word"}}, TextEncoding::Windows1250);
  const std::string ifo = Get(Path("dict/mine.ifo")), idx = Get(Path("dict/mine.idx")),
                    dict = Get(Path("dict/mine.dict"));
  for (const int allowed : {0, 1}) {  // before and after the .dict is written
    const Progress stop = [allowed, calls = 0](std::uint64_t, std::uint64_t) mutable { return calls++ < allowed; };
    EXPECT_THROW(ExportStarDict(target, "New", {{"new", "words"}, {"more", "x"}}, TextEncoding::Windows1250, stop),
                 ExchangeCancelled);
    EXPECT_EQ(Get(Path("dict/mine.ifo")), ifo);
    EXPECT_EQ(Get(Path("dict/mine.idx")), idx);
    EXPECT_EQ(Get(Path("dict/mine.dict")), dict);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("dict")), {}), 3);
  }
  EXPECT_EQ(Sdcv({"old"}).at(0).at(0).second, "word");
}

} // namespace
} // namespace lexarion
