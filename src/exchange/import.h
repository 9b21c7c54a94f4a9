#pragma once
// Import: another program's file read, its entries converted to the dictionary's encoding and
// merged into the document as one step (commands/import_command.h).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/import_command.h"
#include "document/document.h"
#include "formats/entry.h"
#include "formats/progress.h"
#include "files/bit_buffer.h"
#include "model/dictionary.h"

namespace lexarion {

// StarDict and dictd dictionaries are files read by name (ImportFile), not streams.
enum class ImportFormat { Tsv, Csv, StarDict, Dictd };

inline constexpr std::size_t kListedRefusals = 10;

// What an import read and did: the readers' counts, the merge's, and what is told about the rest.
struct ImportSummary : ReadCounts, ImportCounts {
  std::vector<RefusedLine> Refused;  // the first kListedRefusals, in input order
  std::size_t RefusedCount = 0;
  std::vector<std::string> Warnings;
  bool ConvertedToUnicode = false;  // the dictionary became a Unicode one to hold the input
  std::string TitleTaken;           // the input's title (UTF-8), given to a dictionary that had none
  bool InfoTaken = false;           // InfoRead became the dictionary's, which had none
};

struct ImportOptions {
  DuplicatePolicy Policy = DuplicatePolicy::Keep;
  Progress OnProgress;                                // bytes read so far of the input's size
  std::function<void(const RefusedLine&)> OnRefused;  // every refused line, as it is found
  // Windows-1250 dictionaries: asked once, with the first character (UTF-8) the encoding cannot
  // hold. True makes the dictionary a Unicode one (the root order) once the whole input is
  // read, so that nothing is refused for its characters; false refuses those lines.
  std::function<bool(const std::string& character)> OfferUnicode;
  // StarDict: each synonym becomes an entry whose description is "→ HEADWORD" (see ReadStarDict).
  bool SynonymsAsEntries = true;
};

// The sentences after the counts that tell what an import of another program's dictionary
// left out or changed (markup, pieces that are not text, synonyms, database entries, the
// title); empty for a plain import.
std::vector<std::string> ImportNotes(const ImportSummary& summary);

inline constexpr const char* kDictdIndexMessage =
    "The input looks like a dictd index (a headword, then its offset and length in base 64 on each line), not "
    "tab-separated text: nothing was imported.";

// The format an input's name tells: .ifo StarDict, .index dictd, .csv CSV, anything else TSV.
ImportFormat ImportFormatOfName(std::string_view fileName);

// Other programs' dictionary files that cannot be imported themselves, told by their name
// (.idx, .dict, .dz, .syn: the parts of a StarDict or dictd dictionary other than the one that
// is opened): the message saying so, or empty for any other name.
std::string ForeignFileMessage(std::string_view fileName);

// Reads every entry of `source` (`size` bytes, 0 when unknown; `format` Tsv or Csv) and merges
// them into the document's dictionary: a headword repeated in the input is joined into its first
// line, a new headword goes to its place, and one FindWord matches is handled by the policy.
// Lines that cannot be read or converted to the dictionary's encoding are refused and counted.
// UTF-16 input is read as such. A TSV input that is a dictd index raises FileError with
// kDictdIndexMessage. The import is one step of the history, named Import with the number of
// entries added or changed (a conversion to Unicode included). On any exception
// (ExchangeCancelled, FileError, std::bad_alloc) the dictionary is exactly as it was.
ImportSummary ImportEntries(Document& doc, ImportFormat format, ByteSource& source, std::uint64_t size,
                            const ImportOptions& options);

// Imports the file `path` in `format`: TSV and CSV as ImportEntries reads them, a StarDict
// dictionary by its .ifo, a dictd one by its .index (with the files beside it). Other
// dictionaries' entries are UTF-8 and go through the same conversion, merge and summary; their
// title and info become the dictionary's when it has none, in the same step. Damaged or lying files
// raise FileError naming the entry, before anything changes.
ImportSummary ImportFile(Document& doc, ImportFormat format, const std::string& path, const ImportOptions& options);

// What an import reads: hands every entry and refusal to the observer, counts what it leaves
// out in the summary, and returns the input's title (UTF-8, empty for none).
using EntryReading = std::function<std::string(const ReadObserver& observer, ImportSummary& summary)>;

// The path every import takes: entries converted to the dictionary's encoding (offering
// Unicode once), refusals counted, the title taken when there is none, then merged as one step.
ImportSummary ImportRead(Document& doc, const ImportOptions& options, const EntryReading& read);

} // namespace lexarion
