/*
 * Chooses the name an export is listed by and writes a dictionary's entries in another program's
 * format. ExportDictionary sends StarDict and dictd to their own multi-file writers and returns
 * what they left out; every other format is written through WriteExport into one file. WriteExport
 * handles only the text formats.
 */
#include "exchange/export.h"

#include <stdexcept>

#include "formats/entry_text.h"
#include "formats/text_writers.h"

namespace lexarion {

// The title is converted from the dictionary's encoding to UTF-8 first, so an empty title falls
// back the same way as a missing one.
std::string ExportName(const Dictionary& dic, std::string_view fallback) {
  std::string name = ToExchangeText(dic.Title(), DictionaryEncoding(dic));
  if (name.empty()) name = FileNamePart(dic.FileName());
  if (name.empty()) name = fallback;
  return name;
}

ExportSummary ExportDictionary(const Dictionary& dic, ExportFormat format, const std::string& target,
                               std::string_view name, const Progress& progress, const StarDictOptions& options) {
  ExportSummary summary;
  switch (format) {
    case ExportFormat::StarDict:
      summary.StarDict = ExportStarDict(target, name, dic.Entries(), DictionaryEncoding(dic), progress, options, dic.Info());
      break;
    case ExportFormat::Dictd:
      summary.Dictd = ExportDictd(target, name, dic.Entries(), DictionaryEncoding(dic), progress, dic.Info());
      break;
    default:
      // WriteFileAtomically writes into a temporary file beside the target and renames it over the
      // target only after WriteExport returns. A throw, including a cancel from `progress`,
      // removes the temporary file and leaves the target untouched.
      WriteFileAtomically(target, [&](FileSink& sink) { WriteExport(sink, dic, format, name, progress); });
      break;
  }
  return summary;
}

void WriteExport(FileSink& sink, const Dictionary& dic, ExportFormat format, std::string_view name,
                 const Progress& progress) {
  const TextEncoding encoding = DictionaryEncoding(dic);
  switch (format) {
    case ExportFormat::Tsv:
    case ExportFormat::Csv:
      WriteTextExport(sink, format == ExportFormat::Tsv ? TextExportFormat::Tsv : TextExportFormat::Csv, dic.Entries(),
                      encoding, progress);
      return;
    case ExportFormat::Anki:
      WriteAnkiExport(sink, name, dic.Entries(), encoding, progress);
      return;
    // StarDict and dictd come here only when WriteExport is called directly. They throw rather
    // than write into a single stream.
    default:
      throw std::invalid_argument("A dictionary format is written to its files, not to a stream.");
  }
}

} // namespace lexarion
