/*
 * Checks collation-based ordering and lookup. It covers root and Czech sort orders, stable
 * sorting, language tag validation and shared collators, and per-character primary classes,
 * including classes learnt from two threads at once. It also checks FindWord's matching and
 * insertion positions in Unicode dictionaries, lookups through key samples against the first-byte
 * index, and conversion between Windows-1250 and Unicode with its refusal message.
 */
#include "model/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/encoding.h"
#include "model/lookup.h"
#include "model/utf8.h"
#include "support/dictionary_builder.h"

namespace lexarion {
namespace {

using testing::AddEntry;
using testing::MakeDictionary;

// Wraps each word as an entry with an empty description, sorts by the language's collation and
// returns the words in their new order.
std::vector<std::string> Sorted(std::vector<std::string> words, std::string_view language) {
  EntryList list;
  for (const std::string& w : words) list.push_back({w, ""});
  SortWords(list, *Collation::For(language));
  std::vector<std::string> out;
  for (const Entry& w : list) out.push_back(w.Word);
  return out;
}

// Words across scripts: case and accents ignored at first, then the lower-case bytes decide.
TEST(CollationOrder, RootAndCzech) {
  const std::vector<std::string> words = {"日本", "zebra", "Łódź", "мир", "chata", "café", "hotel", "cafe",
                                          "čaj", "Café", "lodz", "cukr", "ωμέγα", "Мир", "ice cream", "icecream"};
  // In the root order "ice cream" sorts before "icecream", so the space is not ignored. Greek
  // sorts before Cyrillic, which sorts before the CJK word.
  EXPECT_EQ(Sorted(words, ""),
            (std::vector<std::string>{"cafe", "café", "Café", "čaj", "chata", "cukr", "hotel", "ice cream",
                                      "icecream", "lodz", "Łódź", "zebra", "ωμέγα", "мир", "Мир", "日本"}));
  // Czech: "č" is a letter after "c", "ch" one after "h".
  EXPECT_EQ(Sorted(words, "cs"),
            (std::vector<std::string>{"cafe", "café", "Café", "cukr", "čaj", "hotel", "chata", "ice cream",
                                      "icecream", "lodz", "Łódź", "zebra", "ωμέγα", "мир", "Мир", "日本"}));
}

TEST(CollationOrder, SortIsStableForEqualEntries) {
  EntryList list = {{"b", "1"}, {"A", "2"}, {"a", "3"}, {"A", "4"}};
  // "A" and "a" fold to the same lower-case bytes and tie, so SortWords must keep their input
  // order: 2, 3, 4.
  SortWords(list, *Collation::For(""));
  EXPECT_EQ(list, (EntryList{{"A", "2"}, {"a", "3"}, {"A", "4"}, {"b", "1"}}));
}

TEST(CollationOrder, LanguageTags) {
  struct Row {
    const char* tag;
    bool valid;
  };
  // Both "-" and "_" separate subtags, and each subtag may hold up to eight characters ("abcdefgh"
  // passes, "abcdefghi" fails). A one-letter or digit-led first subtag, an empty subtag, a
  // separator at either end and a space are all refused.
  const Row rows[] = {
      {"", true},           {"cs", true},           {"en_US_POSIX", true},   {"de-u-co-phonebk", true},
      {"abcdefgh", true},   {"ab-abcdefgh-1", true}, {"abcdefghijkl", false}, {"abcdefghi", false},
      {"c", false},         {"1cs", false},          {"cs--CZ", false},       {"-cs", false},
      {"cs_", false},       {"x y", false},          {"cs-abcdefghi", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(IsLanguageTag(row.tag), row.valid) << row.tag;
    // Every tag that passes opens a collator.
    if (row.valid) {
      EXPECT_NO_THROW(Collation::For(row.tag)) << row.tag;
    }
  }
  EXPECT_FALSE(IsLanguageTag(std::string(64, 'a')));
  // A tag that IsLanguageTag would refuse makes For throw instead of opening a collator.
  EXPECT_THROW(Collation::For("cs\"; rm"), std::invalid_argument);
  // The shared_ptr comparison checks pointers, so asking twice for one tag must return the same
  // collator.
  EXPECT_EQ(Collation::For("cs"), Collation::For("cs"));
  EXPECT_EQ(LanguageName("cs"), "Czech");
  const auto languages = CollationLanguages();
  EXPECT_TRUE(std::any_of(languages.begin(), languages.end(), [](const LanguageChoice& l) { return l.tag == "ja"; }));
}

TEST(CollationOrder, PrimaryClassesByCharacter) {
  struct Row {
    const char* name;
    const char* language;
    char32_t a;
    char32_t b;
    bool same;
  };
  const std::vector<Row> rows = {
      {"case", "", U'a', U'A', true},
      {"accent in the root order", "", U'c', U'\u010D', true},
      {"caron in Czech", "cs", U'c', U'\u010D', false},
      {"letters", "", U'a', U'b', false},
      {"scripts", "", U'a', U'\u0430', false},
      {"beyond the first plane", "", U'\U00020000', U'\U00020001', false},
  };
  for (const Row& row : rows) {
    const auto order = Collation::For(row.language);
    // Every letter row must have a non-zero primary class; zero is kept for characters with no
    // weight, such as the combining mark below.
    EXPECT_NE(order->PrimaryClass(row.a), 0u) << row.name;
    EXPECT_EQ(order->PrimaryClass(row.a) == order->PrimaryClass(row.b), row.same) << row.name;
  }
  EXPECT_EQ(Collation::For("")->PrimaryClass(U'\u0301'), 0u);  // a combining mark has no weight
}

// Several searches may learn the same characters at once; all must see one numbering.
TEST(CollationOrder, PrimaryClassesLearntFromTwoThreadsAgree) {
  const auto order = Collation::For("fi");
  constexpr char32_t kFirst = 0x0400;
  constexpr char32_t kEnd = 0x0700;
  // One thread asks for U+0400 to U+06FF upward and the other downward, so each meets characters
  // the other may be assigning classes to at the same moment.
  auto learn = [&](bool backwards) {
    std::vector<std::uint32_t> classes(kEnd - kFirst);
    for (char32_t i = 0; i < kEnd - kFirst; ++i) {
      const char32_t c = backwards ? kEnd - 1 - i : kFirst + i;
      classes[c - kFirst] = order->PrimaryClass(c);
    }
    return classes;
  };
  std::vector<std::uint32_t> backwards;
  std::thread other([&] { backwards = learn(true); });
  const std::vector<std::uint32_t> forwards = learn(false);
  other.join();
  EXPECT_EQ(forwards, backwards);
  auto key = [&](char32_t c) {
    std::string text;
    AppendUtf8(text, c);
    return order->SortKey(text);
  };
  // For each pair of neighbouring characters, equal primary classes must coincide with equal sort
  // keys of the one-character strings.
  for (char32_t c = kFirst; c + 1 < kEnd; ++c) {
    EXPECT_EQ(forwards[c - kFirst] == forwards[c + 1 - kFirst], key(c) == key(c + 1)) << std::hex << static_cast<unsigned>(c);
  }
}

// Holds eight words across scripts sorted in the root order. dic is declared after doc, so it
// binds to the document's dictionary once doc exists.
class UnicodeLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    EntryList words;
    for (const char* w : {"Straße", "café", "cafe", "Мир", "日本", "ñandú", "nube", "Ωmega"}) words.push_back({w, ""});
    doc.Reset(MakeDictionary(std::move(words), Collation::For("")));
  }
  int Position(std::string_view word) const {
    for (std::size_t i = 0; i < dic.Entries().size(); ++i) {
      if (dic.Entries()[i].Word == word) return static_cast<int>(i);
    }
    // A value no FindWord result takes here, so an expected headword that is missing fails the
    // comparison.
    return -1000;
  }
  Document doc;
  const Dictionary& dic = doc.Dic();
};

TEST_F(UnicodeLookup, FindWordIgnoresCaseButNotAccents) {
  struct Row {
    const char* name;
    const char* text;
    std::string expected;  // the headword found; empty when not found
  };
  const Row rows[] = {
      {"exact", "café", "café"},         {"capitals", "CAFÉ", "café"},   {"no accent", "cafe", "cafe"},
      {"Cyrillic case", "мир", "Мир"},    {"Greek case", "ΩMEGA", "Ωmega"}, {"ß is no ss", "STRASSE", ""},
      {"CJK", "日本", "日本"},            {"accent counts", "nandu", ""}, {"absent", "zzz", ""},
  };
  for (const Row& row : rows) {
    const int r = FindWord(dic, row.text);
    if (row.expected.empty()) {
      EXPECT_LT(r, 0) << row.name;
    } else {
      EXPECT_EQ(r, Position(row.expected)) << row.name;
    }
  }
}

// Headwords are the same only when they differ in letter case alone; the ones full case
// folding would also take for one stay apart, both found as themselves.
TEST(UnicodeHeadwords, SameOnlyWhenTheyDifferInLetterCase) {
  struct Row {
    const char* a;
    const char* b;
    bool same;
  };
  // Sharp s against "ss", a ligature and other pairs that only full case folding joins stay apart.
  // Pairs differing in case alone, including the capital sharp s, final sigma and the titlecase
  // digraph, are the same.
  const Row rows[] = {
      {"Buße", "Busse", false},  {"Maße", "Masse", false},   {"ﬁx", "fix", false},     {"straße", "STRASSE", false},
      {"Straße", "STRASSE", false}, {"ŉ", "ʼn", false},      {"Laut", "laut", true},    {"ARM", "arm", true},
      {"STRAẞE", "straße", true}, {"ΣΑΣ", "σας", true},      {"Мир", "мир", true},      {"Ǆ", "ǆ", true},
  };
  for (const char* language : {"", "de"}) {
    for (const Row& row : rows) {
      Document doc(MakeDictionary({{row.a, "first"}, {"zzz", ""}}, Collation::For(language)));
      const Dictionary& dic = doc.Dic();
      const int r = FindWord(dic, row.b);
      EXPECT_EQ(r >= 0, row.same) << row.a << " / " << row.b << " in '" << language << "'";
      if (!row.same) {
        // The other one goes in beside it, and each is then found as itself.
        AddEntry(doc, static_cast<std::size_t>(-r - 1), row.b);
        EXPECT_EQ(dic.Entries()[static_cast<std::size_t>(FindWord(dic, row.a))].Word, row.a);
        EXPECT_EQ(dic.Entries()[static_cast<std::size_t>(FindWord(dic, row.b))].Word, row.b);
      }
    }
  }
}

// The insertion position is the first entry not ordering before the text, as a plain scan finds it.
TEST_F(UnicodeLookup, InsertionPositionAgreesWithAScan) {
  const Collation& order = *dic.Order();
  for (const char* text : {"a", "cafe", "cafg", "ñ", "nz", "Я", "ω", "本", "ｚ", "straßf"}) {
    std::size_t i = 0;
    // The reference scan passes entries that sort before the text, and on a collation tie also
    // those whose Utf8Fold bytes are smaller.
    while (i < dic.Entries().size() &&
           (order.Compare(dic.Entries()[i].Word, text) < 0 ||
            (order.Compare(dic.Entries()[i].Word, text) == 0 && Utf8Fold(dic.Entries()[i].Word) < Utf8Fold(text)))) {
      ++i;
    }
    const int r = FindWord(dic, text);
    EXPECT_EQ(r < 0 ? -r - 1 : r, static_cast<int>(i)) << text;
  }
}

TEST_F(UnicodeLookup, InsertedWordsAreFound) {
  // A fixed seed makes the random words the same on every run.
  std::mt19937 rng(5);
  const std::vector<std::string> pool = {"é", "a", "Ж", "ß", "日", "z", " ", "Ω", "ñ", "-"};
  for (int n = 0; n < 200; ++n) {
    std::string word;
    for (int k = 1 + static_cast<int>(rng() % 4); k > 0; --k) word += pool[rng() % pool.size()];
    const int r = FindWord(dic, word);
    // Only absent words are inserted, at the reported slot; afterwards a fresh sort must leave the
    // list unchanged and every word must be found.
    if (r < 0) AddEntry(doc, static_cast<std::size_t>(-r - 1), word);
  }
  EntryList resorted = dic.Entries();
  SortWords(resorted, *dic.Order());
  EXPECT_EQ(resorted, dic.Entries());
  for (const Entry& w : dic.Entries()) EXPECT_GE(FindWord(dic, w.Word), 0) << w.Word;
}

// Lookups through the key samples give what the first-byte index gives, before and after
// insertions move the sampled entries; words share long prefixes so that samples tie.
TEST_F(UnicodeLookup, KeySamplesAgreeWithTheIndexThroughInsertions) {
  std::mt19937 rng(11);
  const std::vector<std::string> pool = {"a", "A", "á", "b", "Ж", "ж", "ß", "ss", "日", " ", "-", "Ω"};
  const auto randomWord = [&] {
    // Half the words start with "straße", so many share long prefixes and their samples tie.
    std::string word = rng() % 2 ? "straße" : "";
    for (int k = 1 + static_cast<int>(rng() % 5); k > 0; --k) word += pool[rng() % pool.size()];
    return word;
  };
  EntryList words = dic.Entries();
  for (int n = 0; n < 600; ++n) words.push_back({randomWord(), ""});
  doc.Reset(MakeDictionary(std::move(words), dic.Order()));
  // More than ten sample prefixes ensure the sampled path is exercised rather than a trivial one.
  ASSERT_GT(dic.Samples().Prefixes.size(), 10u);
  const Collation& order = *dic.Order();
  for (int n = 0; n < 400; ++n) {
    const std::string text = n % 3 == 0 ? std::string(dic.Entries()[rng() % dic.Entries().size()].Word) : randomWord();
    const int r = FindWord(dic, text);
    // Each lookup must agree with the overload that searches through the first-byte index, even
    // after earlier insertions have shifted the sampled entries.
    ASSERT_EQ(r, FindWord(dic.Entries(), dic.Index(), text, order)) << text;
    if (r < 0) AddEntry(doc, static_cast<std::size_t>(-r - 1), text);
  }
  // The samples must track the entry count after all the insertions.
  EXPECT_EQ(dic.Samples().Entries, dic.Entries().size());
}

TEST(EncodingConversion, Windows1250ToUnicodeAndBack) {
  const Dictionary original =
      MakeDictionary({{"\xE8" "aj", "tea"}, {"chata", "cottage"}, {"hotel", "\x81\x98"}, {"zebra", ""}}, {},
                     "\xC8" "e\x9Atina");  // Čeština
  // Converting with "cs" re-sorts the entries, so "chata" moves after "hotel" while the title and
  // headwords become UTF-8.
  Dictionary dic = InUnicode(original, "cs");
  EXPECT_EQ(DictionaryEncoding(dic), TextEncoding::Unicode);
  EXPECT_EQ(DictionaryLanguage(dic), "cs");
  EXPECT_EQ(dic.Title(), "Čeština");
  EXPECT_EQ(dic.Entries()[0].Word, "čaj");
  EXPECT_EQ(dic.Entries()[2].Word, "chata");  // after "hotel" in Czech
  // Converting back must restore the original title, entries and index exactly.
  dic = ReorderedCopy(dic, TextEncoding::Windows1250);
  EXPECT_EQ(DictionaryEncoding(dic), TextEncoding::Windows1250);
  EXPECT_EQ(dic.Title(), original.Title());
  EXPECT_EQ(dic.Entries(), original.Entries());
  EXPECT_EQ(dic.Index(), original.Index());
}

TEST(EncodingConversion, RefusalNamesTheFirstTenEntries) {
  EntryList words;
  // Twelve "crème" words plus "apple" make thirteen that Windows-1250 cannot hold, while "pomme"
  // fits. The message names the first ten in dictionary order, each with its first refused
  // character and code point, then "and 3 more."
  for (int i = 0; i < 12; ++i) words.push_back({"crème" + std::to_string(i + 10), ""});
  words.push_back({"apple", "яблоко"});
  words.push_back({"pomme", "fine"});
  const Dictionary dic = MakeDictionary(std::move(words), Collation::For(""), "Mots");
  const std::string message = Windows1250Refusal(dic);
  // The same refusal also makes ReorderedCopy throw ConversionRefused instead of returning a copy.
  EXPECT_THROW(ReorderedCopy(dic, TextEncoding::Windows1250), ConversionRefused);
  EXPECT_EQ(message,
            "Windows-1250 cannot hold every character of this dictionary, so it stays Unicode:\n"
            "\"apple\" (\"я\" (U+044F))\n\"crème10\" (\"è\" (U+00E8))\n\"crème11\" (\"è\" (U+00E8))\n"
            "\"crème12\" (\"è\" (U+00E8))\n\"crème13\" (\"è\" (U+00E8))\n\"crème14\" (\"è\" (U+00E8))\n"
            "\"crème15\" (\"è\" (U+00E8))\n\"crème16\" (\"è\" (U+00E8))\n\"crème17\" (\"è\" (U+00E8))\n"
            "\"crème18\" (\"è\" (U+00E8))\nand 3 more.");
}

} // namespace
} // namespace lexarion
