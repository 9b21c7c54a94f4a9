/*
 * Tests headword lookup in a sorted entry list: FindWord's search from a first-letter index, the
 * index itself, AddEntry's inserts into a Document, and SortWords' order. FindWord returns the
 * position of a match, or -(insertion point)-1 when nothing matches, so -1 means before entry 0.
 * Order is by simplified form first, then lower-case form, then file order. Matching is by
 * lower-case form, so case is ignored but accents are not. Random tests check FindWord against
 * ScanFindWord and SortWords against std::stable_sort with the same keys.
 */
#include "model/lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "model/text.h"
#include "support/dictionary_builder.h"

namespace lexarion {
namespace {

using testing::AddEntry;
using testing::MakeDictionary;

// Each description is "d:" plus its headword, so the sort tests can see that descriptions travel
// with their words.
EntryList Entries(std::initializer_list<const char*> words) {
  EntryList list;
  for (const char* w : words) list.push_back({w, std::string("d:") + w});
  return list;
}

std::vector<std::string> Headwords(const EntryList& list) {
  std::vector<std::string> out;
  for (const Entry& w : list) out.push_back(w.Word);
  return out;
}

// The plain forward scan from the first-letter start, which FindWord must agree with.
int ScanFindWord(const EntryList& words, const FirstLetterIndex& index, const std::string& text) {
  // Empty text finds nothing and reports the slot before entry 0.
  if (text.empty()) return -1;
  const std::string t = LowerText(text);
  const std::string k = SimplifyText(t);
  // The unsigned cast keeps bytes above 127 from indexing negatively. When no word begins with the
  // key's first byte, the start falls back to the nearest lower byte that has a run, or to 0. For
  // example, with runs only at 'a'=0 and 'z'=1, the key "b" starts at 0.
  int b = static_cast<unsigned char>(k[0]);
  while (b >= 0 && index[b] < 0) --b;
  std::size_t i = b >= 0 ? static_cast<std::size_t>(index[b]) : 0;
  const std::size_t n = words.size();
  while (i < n && CompareBytes(SimplifyText(words[i].Word), k) < 0) ++i;
  while (i < n && SimplifyText(words[i].Word) == k && CompareBytes(LowerText(words[i].Word), t) < 0) ++i;
  // The loops above first skip words with a smaller simplified form, then, among equal simplified
  // forms, words with a smaller lower-case form. A word stops the scan as a match only if its
  // lower-case form equals the text.
  if (i < n && LowerText(words[i].Word) == t) return static_cast<int>(i);
  // On a miss the stopping position i is returned as -i-1, so i=2 gives -3.
  return -static_cast<int>(i) - 1;
}

class AppleZebraCaj : public ::testing::Test {
 protected:
  void SetUp() override { doc.Reset(MakeDictionary(Entries({"apple", "zebra", "\xE8" "aj"}))); }
  int Find(const std::string& text) const { return FindWord(dic.Entries(), dic.Index(), text); }
  Document doc;
  // Declared after doc, so doc is already constructed when this reference is bound.
  const Dictionary& dic = doc.Dic();
};

TEST_F(AppleZebraCaj, IndexIsExact) {
  for (int b = 0; b < 256; ++b) {
    // Bytes that begin no word hold -1, not the position of a later run.
    const int expected = b == 'a' ? 0 : b == 'z' ? 1 : b == 0xE8 ? 2 : -1;
    EXPECT_EQ(dic.Index()[b], expected) << b;
  }
}

TEST_F(AppleZebraCaj, FindWordTable) {
  struct Row {
    const char* text;
    int result;
  };
  // "b" belongs after apple at 1, giving -2. "zz" follows zebra, giving -3. "0" and " " order
  // before every letter, giving -1.
  const Row rows[] = {
      {"APPLE", 0}, {"\xC8" "aj", 2}, {"b", -2},  {"aa", -1},        {"apples", -2},
      {"zz", -3},   {"\x9E" "a", -3}, {"0", -1},  {" ", -1},         {"", -1},
      {"\xE1pple", -2},  // accents count in a match: 'ápple' follows 'apple'
  };
  for (const Row& row : rows) EXPECT_EQ(Find(row.text), row.result) << row.text;
}

// A word added keeps the index exact: the runs behind it move up, a new letter's run starts.
TEST_F(AppleZebraCaj, InsertionKeepsTheIndexExact) {
  struct Row {
    std::size_t position;
    const char* word;
  };
  // Each position is where the word belongs in the list left by the earlier rows. For example,
  // "apricot" goes to 2 because "7up" was already added at 0.
  for (const Row& row : {Row{1, "mango"}, Row{0, "7up"}, Row{5, "\xFE" "a"}, Row{2, "apricot"}, Row{6, "\xE8" "ep"}}) {
    // Before the insert, FindWord already reports the word's slot as -position-1.
    ASSERT_EQ(Find(row.word), -static_cast<int>(row.position) - 1) << row.word;
    AddEntry(doc, row.position, row.word);
    // The index kept up by AddEntry must equal one built afresh from the entries.
    EXPECT_EQ(dic.Index(), BuildFirstIndex(dic.Entries())) << row.word;
    EXPECT_EQ(Find(row.word), static_cast<int>(row.position)) << row.word;
  }
  EXPECT_EQ(Headwords(dic.Entries()),
            (std::vector<std::string>{"7up", "apple", "apricot", "mango", "zebra", "\xE8" "aj", "\xE8" "ep", "\xFE" "a"}));
}

TEST(AddEntry, RefusesEmptyWordAndBadPosition) {
  Document doc;
  EXPECT_THROW(AddEntry(doc, 0, ""), EmptyHeadwordError);
  // Position 1 is past the end of an empty list. Neither failure leaves an entry behind.
  EXPECT_THROW(AddEntry(doc, 1, "a"), std::invalid_argument);
  EXPECT_TRUE(doc.Dic().Entries().empty());
}

// Long lists move in two halves; every entry must land one place up, whatever the texts' sizes.
TEST(AddEntry, LongListsMoveEveryEntryOnePlace) {
  // Every third entry gets a description of about 40 bytes, so the entries differ in size as they
  // move.
  constexpr int kCount = 300'000;
  EntryList words;
  for (int i = 0; i < kCount; ++i) {
    words.push_back({"w" + std::to_string(i), i % 3 == 0 ? std::string(40, 'd') + std::to_string(i) : ""});
  }
  Document doc(MakeDictionary(words));
  EntryList expected = doc.Dic().Entries();
  // The positions cover the front, the middle, near the end and the very end: kCount + 4 is the
  // size after the four earlier inserts.
  for (int position : {0, 3, kCount / 2, kCount - 1000, kCount + 4}) {
    const std::string word = "new" + std::to_string(position);
    AddEntry(doc, static_cast<std::size_t>(position), word);
    expected.Insert(static_cast<std::size_t>(position), Entry{word, ""});
    ASSERT_EQ(doc.Dic().Entries(), expected) << position;
  }
}

TEST(FindWord, CafeAndAccentedRuns) {
  struct Row {
    std::initializer_list<const char*> words;
    const char* text;
    int result;
  };
  // The capital 0xC1 finds the lower-case 0xE1 at 1, and the plain and accented forms of cafe do
  // not find each other, because case is folded before matching but accents are not.
  const Row rows[] = {
      {{"cafe"}, "caf\xE9", -2},
      {{"caf\xE9"}, "cafe", -1},
      {{"a", "\xE1"}, "a", 0},
      {{"a", "\xE1"}, "\xC1", 1},
      {{}, "a", -1},
      {{"apple"}, "", -1},
  };
  for (const Row& row : rows) {
    const EntryList words = Entries(row.words);
    EXPECT_EQ(FindWord(words, BuildFirstIndex(words), row.text), row.result) << row.text;
  }
}

TEST(BuildFirstIndex, EmptyListAndRunningLetterZero) {
  // An empty list gets the same all -1 index that an empty Dictionary carries.
  EXPECT_EQ(BuildFirstIndex({}), Dictionary::EmptyIndex());
  // An entry 0 beginning with byte 0 is not recorded: the running letter starts at 0.
  EntryList words = {{std::string("\0x", 2), ""}, {"b", ""}};
  FirstLetterIndex index = BuildFirstIndex(words);
  EXPECT_EQ(index[0], -1);
  EXPECT_EQ(index['b'], 1);
  // 0xC1 simplifies to 'a', the running letter, so it extends a's run instead of starting a new
  // one. As a result index[0xE1] stays -1 and 'b' starts at 3.
  words = {{"a", ""}, {"a", ""}, {"\xC1", ""}, {"b", ""}};
  index = BuildFirstIndex(words);
  EXPECT_EQ(index['a'], 0);
  EXPECT_EQ(index[0xE1], -1);
  EXPECT_EQ(index['b'], 3);
}

TEST(BuildFirstIndex, EmptyHeadwordThrows) {
  const EntryList words = {{"a", ""}, {"", "x"}};
  // Any empty headword is refused, not only one at entry 0.
  EXPECT_THROW(BuildFirstIndex(words), EmptyHeadwordError);
}

TEST(SortWords, SimplifiedThenLowerThenFileOrder) {
  struct Row {
    std::initializer_list<const char*> in;
    std::vector<std::string> out;
  };
  // 0xE1 and 'a' simplify alike, so their lower-case forms decide. Equal lower-case forms such as
  // "eva" and "Eva" keep their input order.
  const Row rows[] = {
      {{}, {}},
      {{"x"}, {"x"}},
      {{"\xE1", "a"}, {"a", "\xE1"}},
      {{"a", "\xE1"}, {"a", "\xE1"}},
      {{"\xC9va", "eva", "Eva"}, {"eva", "Eva", "\xC9va"}},  // lower-case forms, then file order
      {{"eva", "Eva"}, {"eva", "Eva"}},
      {{"\xE8" "aj", "zebra", "apple", "Apples"}, {"apple", "Apples", "zebra", "\xE8" "aj"}},
      {{"internationalb", "INTERNATIONALA", "internationala"},
       {"INTERNATIONALA", "internationala", "internationalb"}},
  };
  for (const Row& row : rows) {
    EntryList words = Entries(row.in);
    SortWords(words);
    EXPECT_EQ(Headwords(words), row.out);
    for (const Entry& w : words) EXPECT_EQ(w.Description, "d:" + w.Word);
  }
}

std::string RandomWord(std::mt19937& rng) {
  // Upper and lower case letters, bytes above 127 and a space, so random words often share a
  // simplified or lower-case form and the tie-breaks get exercised.
  static const char kLetters[] = "aAbB\xE1\xC1\xE8\xC8 eE\xE9";
  std::string w(1 + rng() % 10, 'a');
  // sizeof counts the terminating zero, hence the - 1.
  for (char& c : w) c = kLetters[rng() % (sizeof kLetters - 1)];
  return w;
}

// Long lists are sorted in two halves and merged; equal entries keep their order either way.
TEST(SortWords, MatchesStableSortByKeys) {
  for (int count : {20'000, 70'000}) {
    std::mt19937 rng(7);
    EntryList words;
    // Each description holds the entry's input position, so any reordering of equal keys shows in
    // the comparison.
    for (int i = 0; i < count; ++i) words.push_back({RandomWord(rng), std::to_string(i)});
    std::vector<Entry> expected = words.Values();
    std::stable_sort(expected.begin(), expected.end(), [](const Entry& a, const Entry& b) {
      const int c = CompareBytes(SimplifyText(a.Word), SimplifyText(b.Word));
      return c != 0 ? c < 0 : CompareBytes(LowerText(a.Word), LowerText(b.Word)) < 0;
    });
    SortWords(words);
    EXPECT_EQ(words, EntryList(expected)) << count;
  }
}

TEST(FindWord, AgreesWithForwardScanAfterInsertionsAndRemovals) {
  std::mt19937 rng(99);
  EntryList words;
  for (int i = 0; i < 300; ++i) words.push_back({RandomWord(rng), ""});
  Document doc(MakeDictionary(std::move(words)));
  const Dictionary& dic = doc.Dic();
  for (int round = 0; round < 3000; ++round) {
    // Every seventh round searches empty text, which must give -1 on every path.
    const std::string text = round % 7 == 0 ? std::string() : RandomWord(rng);
    const int found = FindWord(dic.Entries(), dic.Index(), text);
    ASSERT_EQ(found, ScanFindWord(dic.Entries(), dic.Index(), text)) << text;
    // Through the samples, which the insertions and removals keep in step, the same.
    ASSERT_EQ(FindWord(dic, text), found) << text;
    // On even rounds a miss is inserted at the slot FindWord reported, which keeps the list
    // sorted.
    if (found < 0 && !text.empty() && round % 2 == 0) AddEntry(doc, static_cast<std::size_t>(-found - 1), text);
    if (found >= 0 && round % 3 == 0) {
      // On every third round a hit is removed through Document::Apply with a delete step name.
      doc.Apply({RemoveEntries{{{static_cast<std::size_t>(found), 1}}}}, {StepName::Kind::Delete, text, 1});
    }
  }
  // The samples still count every entry after all the edits.
  EXPECT_EQ(dic.Samples().Entries, dic.Entries().size());
  // Every headword is found at its own run position after all the insertions.
  for (std::size_t i = 0; i < dic.Entries().size(); ++i) {
    const int found = FindWord(dic.Entries(), dic.Index(), dic.Entries()[i].Word);
    ASSERT_GE(found, 0);
    // Headwords can repeat, so FindWord may land on another entry with the same lower-case form;
    // only that form is compared.
    EXPECT_EQ(LowerText(dic.Entries()[static_cast<std::size_t>(found)].Word), LowerText(dic.Entries()[i].Word));
  }
}

} // namespace
} // namespace lexarion
