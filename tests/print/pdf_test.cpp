// PDFs read back with poppler's pdftotext: every headword and description line in order, the
// frame of each page, entries kept whole, and a failed or cancelled export leaving no trace.

#include <QDate>
#include <QLocale>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/entry_text.h"
#include "files/atomic_file.h"
#include "files/temp_dir.h"
#include "model/collation.h"
#include "model/encoding.h"
#include "print/dictionary_printer.h"
#include "support/pdf_text.h"

namespace lexarion {
namespace {

// Fixture for the PDF tests: it builds the PrintSource each export takes, and works out the
// expected text from the dictionary itself. Expectations therefore follow the entries rather than
// being copied out by hand.
class PdfTest : public testing::TempDirTest {
 protected:
  // The date is fixed so that Date() can predict the line under the title. The tests that leave
  // `entries` null expect every entry of the dictionary in the PDF.
  PrintSource Source(const Dictionary& dic, const std::vector<std::size_t>* entries = nullptr) {
    PrintSource source;
    source.dic = &dic;
    source.entries = entries;
    source.title = PrintTitle(dic);
    source.date = QDate(2024, 3, 9);
    return source;
  }

  // Headword, then each description line, of the entries in order (as UTF-8).
  static std::vector<std::string> Lines(const Dictionary& dic, const std::vector<std::size_t>& entries) {
    std::vector<std::string> lines;
    const TextEncoding encoding = DictionaryEncoding(dic);
    for (const std::size_t i : entries) {
      lines.push_back(ToExchangeText(dic.Entries()[i].Word, encoding));
      const std::string description = ToExchangeText(dic.Entries()[i].Description, encoding);
      // Splits the exchange text on '\n' and drops empty pieces, so a blank line adds no expected
      // line and an empty description adds nothing. For "x\ny": end=1 pushes "x" and from=2; the
      // next find gives npos, clamped to 3, which pushes "y" and sets from=4, ending the loop.
      for (std::size_t from = 0; !description.empty() && from <= description.size();) {
        const std::size_t end = std::min(description.find('\n', from), description.size());
        if (end > from) lines.push_back(description.substr(from, end - from));
        from = end + 1;
      }
    }
    return lines;
  }

  // Indices 0 to n-1: the whole dictionary in its stored order.
  static std::vector<std::size_t> All(const Dictionary& dic) {
    std::vector<std::size_t> all(dic.Entries().size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    return all;
  }

  // The same date as Source, in the default locale's long format; the tests expect the PDF to show
  // it this way.
  static std::string Date() { return QLocale().toString(QDate(2024, 3, 9), QLocale::LongFormat).toStdString(); }
};

struct SmallRow {
  const char* name;
  EntryList words;
  bool unicode;
};

class SmallPdfTest : public PdfTest, public ::testing::WithParamInterface<SmallRow> {};

TEST_P(SmallPdfTest, HoldsTitleDateAndEveryLineInOrder) {
  const bool unicode = GetParam().unicode;
  // Only the Unicode row gets a collation. The title is the same text, written in each row's own
  // encoding.
  const Dictionary dic({.Entries = GetParam().words,
                        .Order = unicode ? Collation::For("") : nullptr,
                        .Title = unicode ? "Slovn\xC3\xADk \xE2\x80\x93 test" : "Slovn\xEDk - test"});
  // WritePdf returns the page count; the large test checks it against the pages the file really
  // has.
  ASSERT_EQ(WritePdf(Path("small.pdf"), Source(dic)), 1u);

  const std::string text = PdfText(Path("small.pdf"));
  std::vector<std::string> expected = {"Slovník", Date()};
  for (const std::string& line : Lines(dic, All(dic))) expected.push_back(line);
  // The page number, expected after the last entry.
  expected.push_back("1");
  std::string missing;
  EXPECT_TRUE(LinesInOrder(text, expected, &missing)) << "missing " << missing << " in\n" << text;
  EXPECT_EQ(PdfPages(Path("small.pdf")), 1u);
}

// The descriptions use '\r' between lines. "tea\r\rgreen tea" holds an empty line that Lines
// drops, and "empty" has no description line at all.
INSTANTIATE_TEST_SUITE_P(
    Encodings, SmallPdfTest,
    ::testing::Values(
        SmallRow{"Windows1250",
                 {{"apple", "jablko\rjablko se sn\xED cel\xE9"},
                  {"butterfly", "mot\xFDl"},
                  {"\xE8" "aj", "tea\r\rgreen tea"},
                  {"empty", ""},
                  {"\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p", "flood-proof mirror drill"}},
                 false},
        SmallRow{"Unicode",
                 {{"\xD0\xBA\xD0\xBE\xD1\x82", "cat\rko\xC4\x8Dka"}, {"\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", "word"}},
                 true}),
    [](const ::testing::TestParamInfo<SmallRow>& info) { return std::string(info.param.name); });

// Only entries 0 and 2 are passed, so "beta" must appear nowhere. The subtitle must come before
// the entries.
TEST_F(PdfTest, PrintsOnlyTheEntriesGivenUnderTheSubtitle) {
  Dictionary dic({.Entries = {{"alpha", "first"}, {"beta", "second"}, {"gamma", "third"}}});
  const std::vector<std::size_t> found = {0, 2};
  PrintSource source = Source(dic, &found);
  source.subtitle = QStringLiteral("Entries holding \u201Ca\u201D: 2");
  WritePdf(Path("found.pdf"), source);
  const std::string text = PdfText(Path("found.pdf"));
  EXPECT_TRUE(LinesInOrder(text, std::vector<std::string>{"Entries holding \xE2\x80\x9C" "a\xE2\x80\x9D: 2", "alpha", "first", "gamma", "third"})) << text;
  EXPECT_EQ(text.find("beta"), std::string::npos) << text;
}

TEST_F(PdfTest, TenThousandEntriesKeepWholeOnSensiblyManyPages) {
  EntryList words;
  for (int i = 0; i < 10'000; ++i) {
    std::string description = "meaning " + std::to_string(i);
    for (int line = 0; line < i % 3; ++line) description += "\rline " + std::to_string(line) + " of " + std::to_string(i);
    char word[16];
    // Zero-padding to five digits gives every headword the same width, so no headword is a prefix
    // of another.
    std::snprintf(word, sizeof word, "w%05d", i);
    words.push_back({word, description});
  }
  const Dictionary dic({.Entries = std::move(words), .Title = "Ten thousand"});
  std::uint64_t lastDone = 0, calls = 0;
  // The callback checks that the total stays 10,000 and that the count never goes back. Returning
  // true lets the export go on.
  const std::size_t pages = WritePdf(Path("big.pdf"), Source(dic), [&](std::uint64_t done, std::uint64_t total) {
    EXPECT_EQ(total, 10'000u);
    EXPECT_GE(done, lastDone);
    lastDone = done;
    ++calls;
    return true;
  });
  EXPECT_EQ(lastDone, 10'000u);
  // More than ten calls shows that progress is reported during the export, not only at its end.
  EXPECT_GT(calls, 10u);
  // Two to four lines an entry, two columns of about sixty lines a page.
  EXPECT_EQ(PdfPages(Path("big.pdf")), pages);
  // On average three lines an entry gives about 30,000 lines, at roughly 120 a page about 250
  // pages. The bounds leave room for font metrics.
  EXPECT_GT(pages, 100u);
  EXPECT_LT(pages, 400u);

  const std::string text = PdfText(Path("big.pdf"));
  std::string missing;
  EXPECT_TRUE(LinesInOrder(text, Lines(dic, All(dic)), &missing)) << "missing " << missing;
  // No entry crosses a page: its lines follow one another with no page break between.
  for (std::size_t i = 0; i < dic.Entries().size(); i += 97) {
    // A whole entry is joined with '\n' and must appear as one run after a line break. A page
    // break inside it would put the footer and header between its lines. Stepping by 97 samples
    // about 104 entries, and since 97 % 3 = 1 they cycle through all three line counts.
    std::string whole;
    for (const std::string& line : Lines(dic, {i})) whole += line + "\n";
    EXPECT_NE(text.find("\n" + whole), std::string::npos) << whole;
  }
  // Every page has the title and its number.
  std::size_t titles = 0;
  // `++at` moves past each hit so the search advances. One hit per page means exactly one title
  // per page, since no entry contains the title.
  for (std::size_t at = 0; (at = text.find("Ten thousand", at)) != std::string::npos; ++at) ++titles;
  EXPECT_EQ(titles, pages);
  // The last page's number must stand on a line of its own.
  EXPECT_NE(text.find("\n" + std::to_string(pages) + "\n"), std::string::npos);
}

TEST_F(PdfTest, CancelledOrFailedExportLeavesThePreviousFile) {
  EntryList words;
  for (int i = 0; i < 500; ++i) words.push_back({"word" + std::to_string(i), "description"});
  const Dictionary dic({.Entries = std::move(words)});
  Put(Path("kept.pdf"), "previous");
  int calls = 0;
  // `++calls < 3` answers true on calls 1 and 2 and false on call 3, which cancels the export.
  EXPECT_THROW(WritePdf(Path("kept.pdf"), Source(dic), [&](std::uint64_t, std::uint64_t) { return ++calls < 3; }),
               ExchangeCancelled);
  EXPECT_EQ(Get(Path("kept.pdf")), "previous");
  EXPECT_THROW(WritePdf(Path("no/such/folder/x.pdf"), Source(dic)), FileError);
  // Only kept.pdf may remain; a temporary file left by either export would raise the count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1);
}

TEST(PrintTitleTest, TitleElseFileNameElseProgram) {
  EXPECT_EQ(PrintTitle(Dictionary()), QStringLiteral("Lexarion"));
  EXPECT_EQ(PrintTitle(Dictionary({.FileName = "/home/me/words.dic"})), QStringLiteral("words.dic"));
  // The title bytes are converted from the dictionary's encoding. When there is no title, the file
  // name without its folder is used, and after that the program name.
  EXPECT_EQ(PrintTitle(Dictionary({.Title = "\xC8" "esky", .FileName = "/home/me/words.dic"})), QStringLiteral("\u010Cesky"));
}

} // namespace
} // namespace lexarion
