/*
 * Tests the streaming TSV and CSV readers and the text exporters. Each reader is built over the
 * observer of a ReadAll collector, fed text with Feed and closed with Finish. ReadAll then holds
 * the entries with their line numbers, the refused lines and the warnings. ExpectRead compares one
 * read with an Expected. ExpectSameInPieces feeds the same input again in pieces of one to five
 * bytes, so every split inside escapes, CR LF pairs, quotes and multi-byte characters must give
 * the same result. The export tests write entries as TSV or CSV and import them back unchanged.
 */
#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/csv.h"
#include "formats/text_writers.h"
#include "exchange/import.h"
#include "formats/tsv.h"
#include "files/bit_buffer.h"
#include "model/lookup.h"

namespace lexarion {
namespace {

using namespace std::string_literals;

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The default arguments let a row give only its entries, or its entries and their lines.
struct Expected {
  Expected(Pairs e = {}, std::vector<std::size_t> l = {}, std::vector<RefusedLine> r = {}, std::size_t w = 0)
      : entries(std::move(e)), entryLines(std::move(l)), refused(std::move(r)), warnings(w) {}
  Pairs entries;
  std::vector<std::size_t> entryLines;  // not checked when empty
  std::vector<RefusedLine> refused;
  // Only the number of warnings is compared, not their text.
  std::size_t warnings;
};

// Line numbers are checked only when the row gives them; entries and refusals are always checked.
void ExpectRead(const ReadAll& got, const Expected& want, const std::string& name) {
  std::vector<std::pair<std::string, std::string>> entries;
  std::vector<std::size_t> lines;
  for (const ExchangeEntry& e : got.Entries) {
    entries.emplace_back(e.Headword, e.Description);
    lines.push_back(e.Line);
  }
  EXPECT_EQ(entries, want.entries) << name;
  if (!want.entryLines.empty()) {
    EXPECT_EQ(lines, want.entryLines) << name;
  }
  EXPECT_EQ(got.Refused, want.refused) << name;
  EXPECT_EQ(got.Warnings.size(), want.warnings) << name;
}

// The same input handed over in pieces of every small size must read the same.
template <typename Reader>
void ExpectSameInPieces(const std::string& input, const ReadAll& whole, const std::string& name) {
  // Steps of 1 to 5 bytes mean each multi-byte sequence in the rows, the three-byte BOM included,
  // is split at every position for at least one step.
  for (std::size_t step = 1; step <= 5; ++step) {
    ReadAll pieces;
    Reader reader(pieces.Observer());
    for (std::size_t at = 0; at < input.size(); at += step) reader.Feed(std::string_view(input).substr(at, step));
    reader.Finish();
    ASSERT_EQ(pieces.Entries.size(), whole.Entries.size()) << name << " step " << step;
    for (std::size_t i = 0; i < whole.Entries.size(); ++i) {
      EXPECT_EQ(pieces.Entries[i].Headword, whole.Entries[i].Headword) << name;
      EXPECT_EQ(pieces.Entries[i].Description, whole.Entries[i].Description) << name;
      EXPECT_EQ(pieces.Entries[i].Line, whole.Entries[i].Line) << name;
    }
    // Warnings are not compared here, only entries, lines and refusals.
    EXPECT_EQ(pieces.Refused, whole.Refused) << name << " step " << step;
  }
}

TEST(TsvReader, ReadsEntriesEscapesAndErrorLines) {
  struct Row {
    const char* name;
    std::string input;
    Expected want;
  };
  const Row rows[] = {
      {"plain, last line without LF", "cat\ta cat\ndog\ta dog", {{{"cat", "a cat"}, {"dog", "a dog"}}, {1, 2}}},
      {"escapes", "a\\tb\tone\\ntwo\\\\three\\0four\n", {{{"a\tb", "one\ntwo\\three\0four"s}}}},
      {"not an escape is kept", "a\\x\tend\\\n", {{{"a\\x", "end\\"}}}},
      {"escaped #: no comment", "\\#a\t\\#\n#b\tc\n", {{{"#a", "#"}, {"#b", "c"}}}},
      {"CR LF lines, empty description", "cat\t\r\ndog\tx\r\n", {{{"cat", ""}, {"dog", "x"}}}},
      {"CR lines", "cat\ta\rdog\tb\rowl\tc", {{{"cat", "a"}, {"dog", "b"}, {"owl", "c"}}, {1, 2, 3}}},
      {"mixed line ends", "a\t1\rb\t2\r\nc\t3\n\rd\t4\r",
       {{{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}, {1, 2, 3, 5}, {{4, kNoTabReason}}}},
      {"BOM and comments count as lines", "\xEF\xBB\xBF#separator:tab\n#html:false\ncat\tx\n#hash\ty\n",
       {{{"cat", "x"}, {"#hash", "y"}}, {3, 4}}},
      {"Anki's headers go, even with tabs", "#columns:Front\tBack\n#deck:A\ncat\tx\n", {{{"cat", "x"}}, {3}}},
      {"a first # line with a tab is an entry", "#tag\tx\ncat\ty\n", {{{"#tag", "x"}, {"cat", "y"}}, {1, 2}}},
      {"a # line without one is a comment, warned", "# my words\ncat\ty\n", {{{"cat", "y"}}, {2}, {}, 1}},
      {"BOM alone on the first line", "\xEF\xBB\xBF\ncat\tx\n", {{{"cat", "x"}}, {2}, {{1, kNoTabReason}}}},
      {"error lines", "no tab\n\tempty headword\nok\t1\n\nbad \xC3\x28\tx\nC\xC3\xA1t\t\xE2\x82\xAC\n",
       {{{"ok", "1"}, {"C\xC3\xA1t", "\xE2\x82\xAC"}},
        {},
        {{1, kNoTabReason}, {2, kEmptyHeadwordReason}, {4, kNoTabReason}, {5, kInvalidUtf8Reason}}}},
      {"overlong and surrogate UTF-8", "\xC0\xAF\tx\n\xED\xA0\x80\tx\n",
       {{}, {}, {{1, kInvalidUtf8Reason}, {2, kInvalidUtf8Reason}}}},
      {"extra fields: one warning", "a\tb\tc\nd\te\tf\n", {{{"a", "b"}, {"d", "e"}}, {}, {}, 1}},
      {"spaces kept", " a \t b \n", {{{" a ", " b "}}}},
      {"empty input", "", {}},
  };
  for (const Row& row : rows) {
    // ReadTsv reads the whole string in one call; its result is the reference for the pieces.
    const ReadAll got = ReadTsv(row.input);
    ExpectRead(got, row.want, row.name);
    ExpectSameInPieces<TsvReader>(row.input, got, row.name);
  }
}

// Lines of three fields whose last two are base-64 numbers are a dictd index, not entries.
TEST(TsvReader, TellsADictdIndex) {
  struct Row {
    const char* name;
    std::string input;
    bool dictd;
  };
  // One line that does not fit, as in the prose row, is enough to decide against a dictd index;
  // four fields and empty input are not one either.
  const Row rows[] = {
      {"dictd index", "00-database-short\tA\tBk\napple\tTo\t/\nbanana split\tBT\tx\n", true},
      {"one line of prose", "apple\tTo\tBk\nbanana\ta yellow fruit\tx\n", false},
      {"two fields", "apple\tTo\n", false},
      {"four fields", "apple\tTo\tBk\tB\n", false},
      {"empty", "", false},
  };
  for (const Row& row : rows) {
    // An empty observer, since only the detection is checked.
    TsvReader reader(ReadObserver{});
    reader.Feed(row.input);
    reader.Finish();
    EXPECT_EQ(reader.LooksLikeDictdIndex(), row.dictd) << row.name;
  }
}

TEST(CsvReader, ReadsRecordsHeaderAndErrorRows) {
  struct Row {
    const char* name;
    std::string input;
    Expected want;
  };
  const Row rows[] = {
      {"header skipped, any case", "HeadWord,Description\r\ncat,a cat\r\n", {{{"cat", "a cat"}}, {2}}},
      {"header only on the first row", "cat,x\nheadword,description\n",
       {{{"cat", "x"}, {"headword", "description"}}}},
      {"quoted commas, quotes, line breaks", "\"a,b\",\"say \"\"hi\"\"\"\n\"c\",\"one\r\ntwo\nthree\"\nd,e\n",
       {{{"a,b", "say \"hi\""}, {"c", "one\r\ntwo\nthree"}, {"d", "e"}}, {1, 2, 5}}},
      {"spaces and tabs kept", " a ,\t b \n\" c \", d\n", {{{" a ", "\t b "}, {" c ", " d"}}}},
      {"BOM, blank lines, no final break", "\xEF\xBB\xBF" "a,1\n\n\nb,2", {{{"a", "1"}, {"b", "2"}}, {1, 4}}},
      {"extra columns: one warning", "a,b,c\nd,e,f,g\n", {{{"a", "b"}, {"d", "e"}}, {}, {}, 1}},
      {"error rows", "lonely\n,empty\nok,1\nx\xFF,y\n", {{{"ok", "1"}}, {},
       {{1, kNoDescriptionReason}, {2, kEmptyHeadwordReason}, {4, kInvalidUtf8Reason}}}},
      {"quote out of place: the next line goes on", "a\"b,c\nd,e\n\"f\"g,h\ni,j\n",
       {{{"d", "e"}, {"i", "j"}}, {2, 4}, {{1, kCsvSyntaxReason}, {3, kCsvSyntaxReason}}}},
      {"rows ended by a lone CR share a line", "a,\"1\r\n2\"\r b,c\nd,e\n", {{{"a", "1\r\n2"}, {" b", "c"}, {"d", "e"}}, {1, 2, 3}}},
      {"unclosed quote ending in a line feed", "a,b\n\n\"x\n", {{{"a", "b"}}, {}, {{3, kCsvSyntaxReason}}}},
      {"unclosed quote at the end", "a,b\nc,\"open\nstill\n", {{{"a", "b"}}, {}, {{2, kCsvSyntaxReason}}}},
      {"empty description", "a,\nb,\"\"\n", {{{"a", ""}, {"b", ""}}}},
      {"NUL kept", "a,\"x\0y\"\n"s, {{{"a", "x\0y"s}}}},
  };
  for (const Row& row : rows) {
    const ReadAll got = ReadCsv(row.input);
    ExpectRead(got, row.want, row.name);
    // The CSV reader must carry its quoted state, and a doubled quote or CR LF, across piece
    // boundaries.
    ExpectSameInPieces<CsvReader>(row.input, got, row.name);
  }
}

// The field buffer must grow by doubling: by a fixed step, with an allocator that copies on
// every growth (the sanitizers'), 10 MB would take many minutes.
TEST(CsvReader, ReadsTenMegabyteFields) {
  const auto start = std::chrono::steady_clock::now();
  // 10 << 20 is 10485760 bytes.
  const std::string tenMb(10 << 20, 'x');
  ReadAll got = ReadCsv("a,\"" + tenMb);  // on one line, never closed
  ASSERT_EQ(got.Refused.size(), 1u);
  EXPECT_EQ(got.Refused[0], (RefusedLine{1, kCsvSyntaxReason}));
  std::string lines;
  // Each line is 29 bytes with its LF, so 361578 lines reach 10485762 bytes, the first count at or
  // past 10 MiB.
  for (std::size_t i = 0; lines.size() < tenMb.size(); ++i) lines += "a line of a long description\n";
  got = ReadCsv("a,\"" + lines + "\"\nb,c\n");
  ASSERT_EQ(got.Entries.size(), 2u);
  EXPECT_EQ(got.Entries[0].Description, lines);
  EXPECT_EQ(got.Entries[1].Line, lines.size() / 29 + 2);
  // A guard against the fixed step only, far above the time of either build (0.5 s; 2 s
  // under the sanitizers).
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

TEST(TextExport, WritesEscapedTsvAndQuotedCsv) {
  // Covers a leading "#", a tab in a headword, CR and CR LF in a description, a trailing
  // backslash, a quote, a comma, NUL and a Windows-1250 headword.
  const EntryList words = {{"#tag", "x"}, {"a\tb", "one\rtwo\r\nthree\\"}, {"\xE8" "aj", "\"tea\", hot\0"s}};
  StringSink tsv, csv;
  WriteTextExport(tsv, TextExportFormat::Tsv, words, TextEncoding::Windows1250);
  WriteTextExport(csv, TextExportFormat::Csv, words, TextEncoding::Windows1250);
  // TSV: the leading # and the tab, CR, CR LF, backslash and NUL are escaped, each line ends in
  // LF, and the Windows-1250 headword is written as UTF-8.
  EXPECT_EQ(tsv.bytes, "\\#tag\tx\na\\tb\tone\\ntwo\\nthree\\\\\n\xC4\x8D" "aj\t\"tea\", hot\\0\n");
  // CSV: a header row and CR LF row ends. Fields with line breaks, quotes or commas are quoted,
  // with quotes doubled, but a tab alone is not. Line breaks inside a field become LF.
  EXPECT_EQ(csv.bytes, "headword,description\r\n#tag,x\r\na\tb,\"one\ntwo\nthree\\\"\r\n"
                       "\xC4\x8D" "aj,\"\"\"tea\"\", hot\0\"\r\n"s);
}

// Random entries over the characters the formats must carry: tabs, backslashes, quotes,
// commas, CR, NUL, spaces at either end, "#", accented letters; some long lines.
EntryList RandomDictionary(std::mt19937& rng, std::size_t count) {
  // The pool includes NUL, hence the s suffix, and single high bytes, which the export below takes
  // as Windows-1250.
  const std::string pool = "ab \t\\\",#\r\0\xE1\xE8\xC8\x80n"s;
  EntryList words;
  for (std::size_t i = 0; i < count; ++i) {
    // Lengths run from min to min + 4999 for every fiftieth entry, and from min to min + 11
    // otherwise.
    const std::size_t longest = i % 50 == 0 ? 5000 : 12;
    const auto text = [&](std::size_t min) {
      std::string s(min + rng() % longest, 'a');
      for (char& c : s) c = pool[rng() % pool.size()];
      return s;
    };
    std::string word = text(1);
    std::replace(word.begin(), word.end(), '\r', 'n');  // headword line breaks are not kept as CR
    // Every seventh description is empty.
    std::string description = i % 7 == 0 ? "" : text(0);
    words.push_back({std::move(word), std::move(description)});
  }
  SortWords(words);
  // Headwords unique ignoring case, so that every entry comes back as it was.
  std::vector<bool> repeated(words.size());
  // After sorting, repeats sit next to each other, so comparing each entry with the one before
  // marks every repeat but the first of its run.
  for (std::size_t i = 1; i < words.size(); ++i) repeated[i] = SameHeadword(words[i - 1].Word, words[i].Word);
  // KeepOnly passes each entry's index and keeps the entry when the predicate returns true.
  words.KeepOnly([&repeated](std::size_t i) { return !repeated[i]; });
  return words;
}

TEST(TextExport, RoundTripsThroughImportIntoANewDictionary) {
  std::mt19937 rng(11);
  const EntryList original = RandomDictionary(rng, 400);
  for (const TextExportFormat format : {TextExportFormat::Tsv, TextExportFormat::Csv}) {
    StringSink sink;
    WriteTextExport(sink, format, original, TextEncoding::Windows1250);
    Document doc;
    MemorySource source(sink.bytes);
    const ImportFormat in = format == TextExportFormat::Tsv ? ImportFormat::Tsv : ImportFormat::Csv;
    // A new Document with default options, so nothing is merged with earlier entries.
    const ImportSummary summary = ImportEntries(doc, in, source, sink.bytes.size(), {});
    // On failure, the first refusal's reason is printed to show which character did not survive.
    EXPECT_EQ(summary.RefusedCount, 0u) << (summary.Refused.empty() ? "" : summary.Refused[0].Reason);
    EXPECT_EQ(summary.Added, original.size());
    // Comparing the whole list checks headwords, descriptions and order.
    EXPECT_EQ(doc.Dic().Entries(), original);
  }
}

} // namespace
} // namespace lexarion
