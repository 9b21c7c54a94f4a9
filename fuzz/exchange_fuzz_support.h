#pragma once
// Shared checks of the TSV and CSV reader fuzzers: what a reader hands over keeps its
// promises however the input arrives, and what an import builds exports and imports again
// to the same entries.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "formats/csv.h"
#include "formats/entry_text.h"
#include "formats/text_writers.h"
#include "exchange/import.h"
#include "formats/tsv.h"
#include "formats/utf16.h"
#include "files/atomic_file.h"
#include "files/bit_buffer.h"
#include "model/encoding.h"
#include "model/lookup.h"

namespace lexarion::fuzz {

inline void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

template <typename Reader>
ReadAll ReadInTwo(std::string_view bytes, std::size_t cut) {
  ReadAll all;
  Reader reader(all.Observer());
  reader.Feed(bytes.substr(0, cut));
  reader.Feed(bytes.substr(cut));
  reader.Finish();
  return all;
}

template <typename Reader>
int FuzzReader(std::string_view bytes, ImportFormat format, TextExportFormat exportFormat) {
  const ReadAll whole = ReadInTwo<Reader>(bytes, bytes.size());
  std::size_t lastLine = 0;
  for (const ExchangeEntry& e : whole.Entries) {
    Require(!e.Headword.empty(), "headwords are never empty");
    Require(IsValidUtf8(e.Headword) && IsValidUtf8(e.Description), "entries are UTF-8");
    Require(e.Line >= lastLine, "entries come in line order");  // CSV rows may share a line
    lastLine = e.Line;
  }
  for (const RefusedLine& r : whole.Refused) Require(r.Line >= 1 && !r.Reason.empty(), "refusals say where and why");

  const ReadAll split = ReadInTwo<Reader>(bytes, bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % bytes.size());
  Require(split.Entries.size() == whole.Entries.size() && split.Refused == whole.Refused,
          "the same input in pieces reads the same");

  // UTF-16 input is decoded before the readers see it: the import reads another text than
  // the one read above.
  if (DetectUtf16(bytes)) return 0;

  Document imported;
  const Dictionary& dic = imported.Dic();
  MemorySource source(bytes);
  try {
    ImportEntries(imported, format, source, bytes.size(), {DuplicatePolicy::Append, {}, {}, {}});
  } catch (const FileError& refused) {
    // Only an input that is a dictd index is refused whole, and then nothing is imported.
    Require(std::string_view(refused.what()) == kDictdIndexMessage && dic.Entries().empty(), "a whole refusal is a dictd index");
    return 0;
  }
  Require(BuildFirstIndex(dic.Entries()) == dic.Index(), "the first-letter index is exact");
  for (std::size_t i = 1; i < dic.Entries().size(); ++i) {
    Require(CompareWordOrder(dic.Entries()[i - 1].Word, dic.Entries()[i].Word) < 0, "ordered, each headword once");
  }

  // Into a Unicode dictionary the one-pass merge gives what looking up and inserting each line
  // in turn gives.
  Document merged(InUnicode(Dictionary()));
  const Dictionary& unicode = merged.Dic();
  Document added(InUnicode(Dictionary()));
  const Dictionary& oneByOne = added.Dic();
  MemorySource again(bytes);
  ImportEntries(merged, format, again, bytes.size(), {DuplicatePolicy::Append, {}, {}, {}});
  for (const ExchangeEntry& e : whole.Entries) {
    const std::string word = NormalizeLineBreaks(e.Headword, '\r');
    const std::string description = NormalizeLineBreaks(e.Description, '\r');
    const int r = FindWord(oneByOne, word);
    Require(r == FindWord(oneByOne.Entries(), oneByOne.Index(), word, *oneByOne.Order()),
            "a lookup through the key samples agrees with the index");
    if (r < 0) {
      const std::size_t at = static_cast<std::size_t>(-r - 1);
      added.Apply({InsertEntries{{{at, 1}}, {{word, description}}}}, {StepName::Kind::Add, word, 1});
      continue;
    }
    const std::string d(oneByOne.Entries()[static_cast<std::size_t>(r)].Description);
    added.SetDescription(static_cast<std::size_t>(r), d.empty() ? description : description.empty() ? d : d + "\r" + description);
  }
  Require(unicode.Entries() == oneByOne.Entries(), "the Unicode merge equals FindWord and InsertWord line by line");
  Require(BuildFirstIndex(unicode.Entries(), *unicode.Order()) == unicode.Index(), "the Unicode index is exact");

  StringSink exported;
  WriteTextExport(exported, exportFormat, dic.Entries(), TextEncoding::Windows1250);
  Document reread;
  MemorySource back(exported.bytes);
  const ImportSummary summary = ImportEntries(reread, format, back, exported.bytes.size(), {});
  Require(summary.RefusedCount == 0, "an export reads back without refusals");
  Require(reread.Dic().Entries() == dic.Entries(), "export and import give the same entries");
  return 0;
}

} // namespace lexarion::fuzz
