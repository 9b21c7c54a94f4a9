#pragma once
// Writing a dictionary's entries as TSV, CSV or Anki notes (StarDict: formats/stardict.h, dictd:
// formats/dictd.h).

#include <cstddef>
#include <string>
#include <string_view>

#include "formats/entry_text.h"
#include "formats/progress.h"
#include "files/atomic_file.h"
#include "model/dictionary.h"

namespace lexarion {

enum class TextExportFormat { Tsv, Csv };

// Writes every entry, UTF-8, to `sink`; CSV with a header row, so that no entry is taken for
// one. A "#" starting a TSV file is written "\#", so that it is not taken for a comment.
// Throws FileError from the sink and ExchangeCancelled.
void WriteTextExport(FileSink& sink, TextExportFormat format, const EntryList& words,
                     TextEncoding encoding, const Progress& progress = {});

// Anki's text import: header lines (tab-separated, plain text, the Basic note type, the deck
// named `deck`, the GUID in the first column), then per entry its GUID, headword and
// description. Fields holding a tab, a line break or a quote are quoted as Anki reads them,
// with quotes doubled. Throws FileError from the sink and ExchangeCancelled.
void WriteAnkiExport(FileSink& sink, std::string_view deck, const EntryList& words, TextEncoding encoding,
                     const Progress& progress = {});

// A note's GUID: "lx" and the 64-bit FNV-1a hash, in 16 hexadecimal digits, of the deck's
// name, a character 0 and the headword (UTF-8); for the n-th repeat of the same headword
// (n from 2) a character 0 and n follow. The same entry always gets the same GUID.
std::string AnkiGuid(std::string_view deck, std::string_view headword, std::size_t repeat = 1);

} // namespace lexarion
