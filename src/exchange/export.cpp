#include "exchange/export.h"

#include "exchange/csv.h"
#include "exchange/tsv.h"

namespace lexarion {
namespace {

constexpr std::size_t kFlushSize = 1 << 16;
constexpr std::size_t kProgressStep = 1 << 16;

} // namespace

void WriteTextExport(FileSink& sink, TextExportFormat format, const TWordList& words,
                     TextEncoding encoding, const Progress& progress) {
  std::string buffer, headword, description;
  if (format == TextExportFormat::Csv) buffer.append(kCsvHeader);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i % kProgressStep == 0) ReportProgress(progress, i, words.size());
    headword.clear();
    description.clear();
    AppendExchangeText(headword, words[i].Word, encoding);
    AppendExchangeText(description, words[i].Description, encoding);
    if (format == TextExportFormat::Tsv) {
      if (i == 0 && headword.front() == '#') buffer.push_back('\\');  // not a comment line
      AppendTsvLine(buffer, headword, description);
    } else {
      AppendCsvRecord(buffer, headword, description);
    }
    if (buffer.size() >= kFlushSize) {
      sink.write(buffer.data(), buffer.size());
      buffer.clear();
    }
  }
  sink.write(buffer.data(), buffer.size());
  ReportProgress(progress, words.size(), words.size());
}

} // namespace lexarion
