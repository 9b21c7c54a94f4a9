#pragma once
// Merging imported entries into a dictionary.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "exchange/entry.h"
#include "exchange/entry_text.h"
#include "exchange/progress.h"
#include "files/bit_buffer.h"
#include "model/dictionary.h"

namespace lexarion {

enum class ImportFormat { Tsv, Csv };

// What happens to an imported headword the dictionary already has. Lines of one input with the
// same headword are always joined first, their descriptions in input order.
enum class DuplicatePolicy {
  Keep,     // the existing description stays
  Replace,  // the imported description takes its place
  Append,   // the imported description follows the existing one on a new line
};

inline constexpr std::size_t kListedRefusals = 10;

struct ImportSummary {
  std::size_t Added = 0;
  std::size_t Replaced = 0;
  std::size_t Appended = 0;
  std::size_t LeftAlone = 0;
  std::size_t Joined = 0;  // input lines joined into an earlier line with the same headword
  std::vector<RefusedLine> Refused;  // the first kListedRefusals, in input order
  std::size_t RefusedCount = 0;
  std::vector<std::string> Warnings;
  bool ConvertedToUnicode = false;  // the dictionary became a Unicode one to hold the input

  bool Changed() const { return Added + Replaced + Appended > 0; }
};

struct ImportOptions {
  DuplicatePolicy Policy = DuplicatePolicy::Keep;
  Progress OnProgress;                                // bytes read so far of the input's size
  std::function<void(const RefusedLine&)> OnRefused;  // every refused line, as it is found
  // Windows-1250 dictionaries: asked once, with the first character (UTF-8) the encoding cannot
  // hold. True makes the dictionary a Unicode one (the root order) once the whole input is
  // read, so that nothing is refused for its characters; false refuses those lines.
  std::function<bool(const std::string& character)> OfferUnicode;
};

inline constexpr const char* kDictdIndexMessage =
    "The input looks like a dictd index (a headword, then its offset and length in base 64 on each line), not "
    "tab-separated text: nothing was imported.";

// Other programs' dictionary files that must never be read as TSV or CSV, told by their name
// (.index, .ifo, .idx, .dict, .dz): the message saying so, or empty for any other name.
std::string ForeignFileMessage(std::string_view fileName);

// Reads every entry of `source` (`size` bytes, 0 when unknown) and merges them into `dic`: a
// headword repeated in the input is joined into its first line, a new headword goes to its
// place, and one FindWord matches is handled by the policy. Lines
// that cannot be read or converted to the dictionary's encoding are refused and counted.
// UTF-16 input is read as such. A TSV input that is a dictd index raises FileError with
// kDictdIndexMessage.
// Marks the dictionary modified when anything changed, the encoding included. On any exception (ExchangeCancelled,
// FileError, std::bad_alloc) `dic` is exactly as it was.
ImportSummary ImportEntries(Dictionary& dic, ImportFormat format, ByteSource& source,
                            std::uint64_t size, const ImportOptions& options);

// The same through a document: the import is one step of its history, named Import with the
// number of entries added or changed (a conversion to Unicode included).
ImportSummary ImportEntries(Document& doc, ImportFormat format, ByteSource& source, std::uint64_t size,
                            const ImportOptions& options);

// The merge alone: `imported` holds converted entries in input order. Same guarantees. Through
// a document, `joinLastStep` makes it one step with the last one (a conversion before it).
void MergeWords(Dictionary& dic, TWordList imported, DuplicatePolicy policy, ImportSummary& summary);
void MergeWords(Document& doc, TWordList imported, DuplicatePolicy policy, ImportSummary& summary, bool joinLastStep);

} // namespace lexarion
