#include "exchange/export.h"

#include "exchange/csv.h"
#include "exchange/tsv.h"

namespace lexarion {
namespace {

constexpr std::size_t kFlushSize = 1 << 16;
constexpr std::size_t kProgressStep = 1 << 16;

// The entry to write first: the first whose headword does not start with "#".
std::size_t LeadingEntry(const TWordList& words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].Word.front() != '#') return i;
  }
  return 0;
}

} // namespace

void WriteTextExport(FileSink& sink, TextExportFormat format, const TWordList& words,
                     TextEncoding encoding, const Progress& progress) {
  std::string buffer;
  if (format == TextExportFormat::Csv) buffer.append(kCsvHeader);
  const std::size_t lead = format == TextExportFormat::Tsv ? LeadingEntry(words) : 0;
  const auto put = [&](const TWord& w) {
    const std::string headword = ToExchangeText(w.Word, encoding);
    const std::string description = ToExchangeText(w.Description, encoding);
    if (format == TextExportFormat::Tsv) {
      AppendTsvLine(buffer, headword, description);
    } else {
      AppendCsvRecord(buffer, headword, description);
    }
    if (buffer.size() >= kFlushSize) {
      sink.write(buffer.data(), buffer.size());
      buffer.clear();
    }
  };
  if (!words.empty()) put(words[lead]);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i % kProgressStep == 0) ReportProgress(progress, i, words.size());
    if (i != lead) put(words[i]);
  }
  sink.write(buffer.data(), buffer.size());
  ReportProgress(progress, words.size(), words.size());
}

} // namespace lexarion
