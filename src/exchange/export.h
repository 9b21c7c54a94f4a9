#pragma once
// Export: the dictionary written in another program's format (the writers: formats/).

#include <string>
#include <string_view>

#include "files/atomic_file.h"
#include "formats/dictd.h"
#include "formats/progress.h"
#include "formats/stardict.h"
#include "model/dictionary.h"

namespace lexarion {

enum class ExportFormat { Tsv, Csv, StarDict, Dictd, Anki };

// What an export of a dictionary format left out (the other formats leave out nothing).
struct ExportSummary {
  StarDictSummary StarDict;
  DictdSummary Dictd;
};

// The name other programs list the export by (StarDict's book name, dictd's short name, Anki's
// deck), UTF-8: the dictionary's title, else its file's name, else `fallback`.
std::string ExportName(const Dictionary& dic, std::string_view fallback = {});

// Writes the dictionary's entries to `target` in `format` under `name`: the files of a
// dictionary format replaced as one set, a text format's file atomically. Throws FileError
// and ExchangeCancelled, leaving what was there.
ExportSummary ExportDictionary(const Dictionary& dic, ExportFormat format, const std::string& target,
                               std::string_view name, const Progress& progress = {},
                               const StarDictOptions& options = {});

// A text format's export (TSV, CSV, Anki) written to `sink`.
void WriteExport(FileSink& sink, const Dictionary& dic, ExportFormat format, std::string_view name,
                 const Progress& progress = {});

} // namespace lexarion
