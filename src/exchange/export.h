#pragma once
// Writing a dictionary's entries as TSV, CSV or a StarDict dictionary.

#include <cstddef>
#include <string>
#include <string_view>

#include "exchange/entry_text.h"
#include "exchange/progress.h"
#include "files/atomic_file.h"
#include "model/dictionary.h"

namespace lexarion {

enum class TextExportFormat { Tsv, Csv };

// Writes every entry, UTF-8, to `sink`; CSV with a header row, so that no entry is taken for
// one. A "#" starting a TSV file is written "\#", so that it is not taken for a comment.
// Throws FileError from the sink and ExchangeCancelled.
void WriteTextExport(FileSink& sink, TextExportFormat format, const TWordList& words,
                     TextEncoding encoding, const Progress& progress = {});

struct StarDictSummary {
  std::size_t Written = 0;
  std::size_t EmptyDescriptions = 0;  // left out: readers cannot show them
  std::size_t BadHeadwords = 0;       // left out: a character 0, or 256 bytes or more
};

// NAME.ifo, NAME.idx and NAME.dict for `target` (NAME.ifo or NAME), replaced as one
// AtomicFileSet with the .ifo as its marker: all three are written completely (beside the
// targets, flushed to disk) before any is renamed into place, so a failed or cancelled export
// leaves an older dictionary there usable, and a reader never meets files of two exports.
// Throws FileError (also for an empty NAME and when the texts pass 4 GiB) and ExchangeCancelled.
StarDictSummary ExportStarDict(const std::string& target, std::string_view bookName,
                               const TWordList& words, TextEncoding encoding,
                               const Progress& progress = {});

// The StarDict reader's order: ASCII case ignored, then plain byte order.
int CompareStarDictWords(std::string_view a, std::string_view b);

} // namespace lexarion
