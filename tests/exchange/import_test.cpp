/*
 * Tests ImportEntries, which reads TSV input from a ByteSource into a Document's dictionary. Each
 * test builds a Document from a small dictionary and feeds it a MemorySource or a hand-made
 * source. The ImportOptions carry a duplicate policy and optional progress, refusal and
 * Unicode-offer callbacks. Each test then checks the returned ImportSummary counts, the
 * dictionary's entries and index, and Document::Modified. Refused lines are collected without
 * stopping the import. Cancelling, a failing source or input that is not entries raises an
 * exception and must leave the dictionary and the modified flag as they were.
 */
#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "exchange/import.h"
#include "files/atomic_file.h"
#include "files/bit_buffer.h"
#include "model/collation.h"
#include "model/encoding.h"
#include "model/lookup.h"
#include "support/dictionary_builder.h"

namespace lexarion {
namespace {

// order defaults to null; the cancelled case below expects Order() to still be unset afterwards.
Dictionary DictionaryOf(EntryList words, std::shared_ptr<const Collation> order = nullptr) {
  return testing::MakeDictionary(std::move(words), std::move(order));
}

TEST(ImportEntries, SummarisesAndRefusesWhatWindows1250CannotHold) {
  // The second headword is given in Windows-1250 bytes, so UTF-8 input for the same word must
  // match it after conversion.
  Document doc{DictionaryOf({{"cat", "a cat"}, {"\xE8" "aj", "tea"}})};
  const Dictionary& dic = doc.Dic();
  std::string input = "#deck\nCAT\tkitten\n\xC4\x8C" "aj\tT\xC3\xA9\\nhot\nnew\t\xE2\x82\xAC" "5\n";
  for (int i = 0; i < 12; ++i) input += "ma\xC3\xB1" "ana\tx\n";  // ñ: not in Windows-1250
  input += "bad\n";
  std::vector<RefusedLine> every;
  // Append policy, no progress callback, and a refusal callback that records every refused line.
  ImportOptions options{DuplicatePolicy::Append, {}, [&every](const RefusedLine& r) { every.push_back(r); }, {}};
  MemorySource source(input);
  const ImportSummary s = ImportEntries(doc, ImportFormat::Tsv, source, input.size(), options);
  EXPECT_EQ(s.Added, 1u);
  EXPECT_EQ(s.Appended, 2u);
  EXPECT_EQ(s.RefusedCount, 13u);
  ASSERT_EQ(every.size(), 13u);
  ASSERT_EQ(s.Refused.size(), kListedRefusals);
  EXPECT_EQ(s.Refused[0].Line, 5u);
  EXPECT_EQ(s.Refused[0].Reason, "the character '\xC3\xB1' (U+00F1) cannot be held by Windows-1250");
  EXPECT_EQ(every.back(), (RefusedLine{17, "no tab between headword and description"}));
  // Joined text is separated by CR, and so is the escaped line break; the entries stay sorted,
  // with the Windows-1250 headword after "new".
  const EntryList want = {{"cat", "a cat\rkitten"}, {"new", "\x80" "5"}, {"\xE8" "aj", "tea\rT\xE9\rhot"}};
  EXPECT_EQ(dic.Entries(), want);
  EXPECT_TRUE(doc.Modified());
}

TEST(ImportEntries, CancelledOrFailedLeavesTheDictionaryAsItWas) {
  const Dictionary before = DictionaryOf({{"cat", "a cat"}, {"dog", "a dog"}});
  std::string input;
  // 400000 lines, so that the third progress call comes well before the end.
  for (int i = 0; i < 200000; ++i) input += "w" + std::to_string(i) + "\tx\ncat\treplaced\n";

  Document doc{Dictionary(before)};

  const Dictionary& dic = doc.Dic();
  int calls = 0;
  // Returns true for the first two calls and false on the third, which cancels.
  ImportOptions cancelling{DuplicatePolicy::Replace, [&calls](std::uint64_t, std::uint64_t) { return ++calls < 3; }, {}, {}};
  MemorySource source(input);
  EXPECT_THROW(ImportEntries(doc, ImportFormat::Tsv, source, input.size(), cancelling), ExchangeCancelled);
  // Exactly three calls: no further progress is reported once the callback has answered false.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(dic.Entries(), before.Entries());
  // The index must match too, so a cancel leaves no partial index behind.
  EXPECT_EQ(dic.Index(), before.Index());
  EXPECT_FALSE(doc.Modified());

  // A source that fails partway.
  struct Failing final : ByteSource {
    // The first read hands over two good lines and the second throws, so the failure comes after
    // entries have been parsed.
    std::size_t read(void* data, std::size_t size) override {
      if (given) throw FileError("Cannot read file \"in\". Input/output error");
      given = true;
      return MemorySource("new\tword\ncat\tgone\n").read(data, size);
    }
    bool given = false;
  } failing;
  // A total of 0: the size is not known in advance.
  EXPECT_THROW(ImportEntries(doc, ImportFormat::Tsv, failing, 0, {DuplicatePolicy::Replace, {}, {}, {}}), FileError);
  EXPECT_EQ(dic.Entries(), before.Entries());
  EXPECT_FALSE(doc.Modified());
}

TEST(ImportEntries, OffersUnicodeOnceAtTheFirstCharacterWindows1250CannotHold) {
  const std::string input = "\xC4\x8D" "aj\ttea\nma\xC3\xB1" "ana\ttomorrow\nbird\t\xE2\x98\x85\n";
  const Dictionary before = DictionaryOf({{"cat", "a cat"}});
  struct Case {
    const char* name;
    bool answer;
    bool cancel;  // cancelled once the input is read through
  };
  // Three cases: accept, decline, and accept followed by a cancel at the end.
  for (const Case c : {Case{"yes", true, false}, Case{"no", false, false}, Case{"yes, then cancelled", true, true}}) {
    Document doc{Dictionary(before)};
    const Dictionary& dic = doc.Dic();
    std::vector<std::string> asked;
    ImportOptions options;
    options.OfferUnicode = [&](const std::string& character) {
      asked.push_back(character);
      return c.answer;
    };
    // Only the cancelling case answers false, and only once done reaches total, that is after all
    // input is read.
    options.OnProgress = [&](std::uint64_t done, std::uint64_t total) { return !c.cancel || done < total; };
    MemorySource source(input);
    if (c.cancel) {
      EXPECT_THROW(ImportEntries(doc, ImportFormat::Tsv, source, input.size(), options), ExchangeCancelled);
      EXPECT_EQ(dic.Entries(), before.Entries()) << c.name;
      // Even a cancel after accepting Unicode leaves no collation set on the dictionary.
      EXPECT_FALSE(dic.Order()) << c.name;
      continue;
    }
    const ImportSummary s = ImportEntries(doc, ImportFormat::Tsv, source, input.size(), options);
    EXPECT_EQ(asked, std::vector<std::string>{"\xC3\xB1"}) << c.name;
    EXPECT_EQ(s.ConvertedToUnicode, c.answer) << c.name;
    EXPECT_EQ(DictionaryEncoding(dic), c.answer ? TextEncoding::Unicode : TextEncoding::Windows1250) << c.name;
    EXPECT_TRUE(doc.Modified()) << c.name;
    if (c.answer) {
      const EntryList want = {{"bird", "\xE2\x98\x85"}, {"\xC4\x8D" "aj", "tea"}, {"cat", "a cat"}, {"ma\xC3\xB1" "ana", "tomorrow"}};
      EXPECT_EQ(dic.Entries(), want);
      EXPECT_EQ(s.Added, 3u);
      EXPECT_EQ(s.RefusedCount, 0u);
      // The lookup ignores case: the upper-case form finds the entry at index 3.
      EXPECT_EQ(FindWord(dic, "MA\xC3\x91" "ANA"), 3);
    } else {
      EXPECT_EQ(dic.Entries(), (EntryList{{"cat", "a cat"}, {"\xE8" "aj", "tea"}}));
      ASSERT_EQ(s.Refused.size(), 2u);
      EXPECT_EQ(s.Refused[0].Line, 2u);
      EXPECT_EQ(s.Refused[1].Line, 3u);
    }
  }
}

// Real-looking German data: headwords that differ in letter case alone are one headword, and
// the input's own repeats of one are joined in input order; those that differ in more ("Buße",
// "Busse") stay apart.
TEST(ImportEntries, JoinsRepeatsOfTheInputAndKeepsHeadwordsThatDifferInMoreThanCase) {
  // Eleven lines. "laut" and "LAUT" repeat "Laut", and "arm" repeats "Arm", making the three
  // joins. The seven added are Laut, Buße, Busse, Maße, Masse, the ligature headword and fix,
  // while Arm meets the existing "arm".
  const std::string input =
      "Laut\tsound\nArm\tarm (body)\nBuße\tpenance\nlaut\tloud\nBusse\tbuses\narm\tpoor\n"
      "Maße\tmeasures\nMasse\tmass\nﬁx\tligature\nfix\tquick\nLAUT\t\n";
  // The root collation and the German one must give the same result.
  for (const char* language : {"", "de"}) {
    for (const DuplicatePolicy policy : {DuplicatePolicy::Keep, DuplicatePolicy::Replace, DuplicatePolicy::Append}) {
      Document doc{DictionaryOf({{"arm", "old"}}, Collation::For(language))};
      const Dictionary& dic = doc.Dic();
      MemorySource source(input);
      const ImportSummary s = ImportEntries(doc, ImportFormat::Tsv, source, input.size(), {policy, {}, {}, {}});
      const std::string where = std::string("'") + language + "' policy " + std::to_string(static_cast<int>(policy));
      // Joins within the input are counted apart from the policy, which only decides how the
      // joined Arm meets the existing "arm".
      EXPECT_EQ(s.Joined, 3u) << where;
      EXPECT_EQ(s.Added, 7u) << where;
      const auto description = [&](const char* headword) {
        const int r = FindWord(dic, headword);
        return r < 0 ? std::string("(none)") : dic.Entries()[static_cast<std::size_t>(r)].Description;
      };
      EXPECT_EQ(dic.Entries().size(), 8u) << where;
      // "LAUT" had an empty description, which adds no separator to the joined text.
      EXPECT_EQ(description("laut"), "sound\rloud") << where;
      EXPECT_EQ(description("Buße"), "penance") << where;
      EXPECT_EQ(description("busse"), "buses") << where;
      EXPECT_EQ(description("MASSE"), "mass") << where;
      EXPECT_EQ(description("maße"), "measures") << where;
      EXPECT_EQ(description("ﬁx"), "ligature") << where;
      EXPECT_EQ(description("FIX"), "quick") << where;
      // Keep ignores the joined input, Replace takes it whole, and Append puts it after the old
      // text.
      const std::string arm = policy == DuplicatePolicy::Keep      ? "old"
                              : policy == DuplicatePolicy::Replace ? "arm (body)\rpoor"
                                                                   : "old\rarm (body)\rpoor";
      EXPECT_EQ(description("ARM"), arm) << where;
    }
  }
}

// Spreadsheets save "Unicode Text" as UTF-16, with or without a byte-order mark.
TEST(ImportEntries, ReadsUtf16Input) {
  // Writes each UTF-16 unit as two bytes in the chosen order, after an optional byte-order mark; a
  // surrogate pair is two units, written as given.
  const auto utf16 = [](std::u16string_view text, bool bigEndian, bool bom) {
    std::string bytes;
    if (bom) bytes += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
  };
  // Lines end in CR LF; the second headword needs a surrogate pair; the third starts with a lone
  // high surrogate, which cannot become UTF-8.
  const std::u16string text = u"řeka\triver\r\n\U0001F600\tsmile\r\n\xD800x\tlone surrogate\r\n";
  for (const bool bigEndian : {false, true}) {
    for (const bool bom : {false, true}) {
      const std::string where = std::string(bigEndian ? "big" : "little") + (bom ? " with BOM" : "");
      const std::string input = utf16(text, bigEndian, bom);
      Document doc{DictionaryOf({}, Collation::For(""))};
      const Dictionary& dic = doc.Dic();
      MemorySource source(input);
      // Without a mark the importer must still find the byte order, since all four encodings must
      // give the same result.
      const ImportSummary s = ImportEntries(doc, ImportFormat::Tsv, source, input.size(), {});
      // Sorted by the root collation, not in input order.
      EXPECT_EQ(dic.Entries(), (EntryList{{"\xF0\x9F\x98\x80", "smile"}, {"řeka", "river"}})) << where;
      ASSERT_EQ(s.RefusedCount, 1u) << where;
      EXPECT_EQ(s.Refused[0], (RefusedLine{3, kInvalidUtf8Reason})) << where;
    }
  }
}

TEST(ImportEntries, RefusesADictdIndexReadAsTsv) {
  // Every line has three fields, and the last two look like base-64 numbers.
  const std::string input = "00-database-short\tA\tBk\napple\tTo\t/\n";
  Document doc{DictionaryOf({{"cat", "a cat"}})};
  const Dictionary& dic = doc.Dic();
  MemorySource source(input);
  // The whole import is refused rather than single lines, and the document is left untouched.
  EXPECT_THROW(ImportEntries(doc, ImportFormat::Tsv, source, input.size(), {}), FileError);
  EXPECT_EQ(dic.Entries(), (EntryList{{"cat", "a cat"}}));
  EXPECT_FALSE(doc.Modified());
}

// Inputs that once took time quadratic in their size: long runs of headwords equal at primary
// strength, and very long headwords. At these sizes the quadratic paths took minutes; the
// guard is generous enough for a sanitizer build on a busy machine.
TEST(ImportEntries, LongRunsAndLongHeadwordsStayFast) {
  std::mt19937 rng(3);
  // Encodes a code point below 0x800 as two UTF-8 bytes: for 0x301, 0xC0 | 0x0C gives 0xCC and
  // 0x80 | 0x01 gives 0x81.
  const auto mark = [&rng] {  // one of U+0300..U+036F
    const unsigned c = 0x300 + rng() % 0x70;
    return std::string{static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
  };
  std::string marks;
  // 200000 headwords of "a" plus three marks, equal at primary strength under the Czech collation;
  // some repeat exactly and are joined under Append.
  for (int i = 0; i < 200000; ++i) marks += "a" + mark() + mark() + mark() + "\tx\n";
  std::string longWord;
  for (int i = 0; i < 1000000; ++i) longWord += rng() % 2 ? 'a' : 'b';
  // Three headwords of about a megabyte that differ only at the first or the last character, so a
  // comparison can read the whole string.
  const std::string longWords = longWord + "\tone\nb" + longWord + "\ttwo\n" + longWord + "a\tthree\n";
  for (const std::string* input : {&std::as_const(marks), &longWords}) {
    const auto start = std::chrono::steady_clock::now();
    Document doc{DictionaryOf({{"a", ""}}, Collation::For("cs"))};
    MemorySource source(*input);
    ImportEntries(doc, ImportFormat::Tsv, source, input->size(), {DuplicatePolicy::Append, {}, {}, {}});
    // Sorted again from the reverse order.
    const Dictionary dic = DictionaryOf(EntryList(doc.Dic().Entries().rbegin(), doc.Dic().Entries().rend()), doc.Dic().Order());
    // About fifty sampled entries must be found at their own index, so the re-sort gives the same
    // order and the lookup agrees with it.
    for (std::size_t i = 0; i < dic.Entries().size(); i += dic.Entries().size() / 50 + 1) {
      EXPECT_EQ(FindWord(dic, dic.Entries()[i].Word), static_cast<int>(i));
    }
    // The time covers the import, the re-sort and the lookups.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60)) << input->size() << " bytes";
  }
}

} // namespace
} // namespace lexarion
