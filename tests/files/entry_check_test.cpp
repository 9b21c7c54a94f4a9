#include "files/entry_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/collation.h"
#include "model/lookup.h"

namespace lexarion {
namespace {

// The entries arrive in pieces, as a reader hands over its chunks, the last one to Finish; what
// is found must not depend on where the pieces end, nor on whether a thread checked them.
EntryCheckResult CheckInPieces(const EntryList& words, std::size_t piece) {
  UnicodeEntryCheck check(Collation::For(""));
  const std::vector<EntryList::Slot> records = words.Records();
  const std::span<const EntryList::Slot> all(records);
  std::size_t i = 0;
  for (; i + piece < words.size(); i += piece) check.Add(all.subspan(i, piece));
  return check.Finish(all.subspan(i));
}

EntryList SortedWords(std::size_t count) {
  EntryList words;
  for (std::size_t i = 0; i < count; ++i) words.push_back({"слово " + std::to_string(i * 7919 % count), ""});
  SortWords(words, *Collation::For(""));
  return words;
}

TEST(UnicodeEntryCheck, SortedEntriesGiveTheSamplesOfTheWholeList) {
  const EntryList words = SortedWords(100);
  const KeySamples expected = BuildKeySamples(words, *Collation::For(""));
  for (std::size_t piece : {1u, 7u, 16u, 100u}) {
    const EntryCheckResult r = CheckInPieces(words, piece);
    EXPECT_TRUE(r.inOrder) << piece;
    EXPECT_FALSE(r.firstInvalid) << piece;
    EXPECT_EQ(r.samples.Prefixes, expected.Prefixes) << piece;
    EXPECT_EQ(r.samples.Positions, expected.Positions) << piece;
    EXPECT_EQ(r.samples.Entries, words.size()) << piece;
  }
}

TEST(UnicodeEntryCheck, DisorderAndInvalidTextAcrossPieces) {
  struct Row {
    const char* name;
    std::size_t swapAt;     // entries swapAt - 1 and swapAt trade places; 0 for none
    std::size_t invalidAt;  // this entry's description is not UTF-8; SIZE_MAX for none
    bool inOrder;
  };
  const Row rows[] = {
      {"disorder where a piece ends", 10, SIZE_MAX, false},
      {"disorder inside a piece", 13, SIZE_MAX, false},
      {"invalid in a later piece", 0, 25, true},
      {"invalid after disorder", 3, 40, false},
  };
  for (const Row& row : rows) {
    std::vector<Entry> words = SortedWords(50).Values();
    if (row.swapAt > 0) std::swap(words[row.swapAt - 1], words[row.swapAt]);
    if (row.invalidAt != SIZE_MAX) words[row.invalidAt].Description = "caf\xE9";
    const EntryCheckResult r = CheckInPieces(EntryList(words), 10);
    if (row.invalidAt != SIZE_MAX) {
      EXPECT_EQ(r.firstInvalid, row.invalidAt) << row.name;
    } else {
      EXPECT_EQ(r.inOrder, row.inOrder) << row.name;
      EXPECT_FALSE(r.firstInvalid) << row.name;
    }
  }
}

TEST(UnicodeEntryCheck, DroppedWithoutFinishLeavesNothingRunning) {
  const std::vector<EntryList::Slot> words = SortedWords(1000).Records();
  for (int round = 0; round < 20; ++round) {
    UnicodeEntryCheck check(Collation::For(""));
    check.Add(words);
  }
}

} // namespace
} // namespace lexarion
