#pragma once
// Writing StarDict dictionaries (reading them: formats/stardict_reader.h), and what the
// dictionary writers share.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "formats/progress.h"
#include "model/dictionary.h"

namespace lexarion {

// An export's messages name the first few entries it leaves out for each reason.
inline constexpr std::size_t kNamedLeftOut = 3;

// Adds `headword` (the dictionary's bytes) to `names` as UTF-8 while they are fewer than kNamedLeftOut.
void NameLeftOut(std::vector<std::string>& names, std::string_view headword, TextEncoding encoding);

struct StarDictSummary {
  std::size_t Written = 0;
  std::size_t Synonyms = 0;           // entries written as synonyms of the headword they point to
  std::size_t EmptyDescriptions = 0;  // left out: readers cannot show them
  std::size_t BadHeadwords = 0;       // left out: a character 0, or 256 bytes or more
  std::vector<std::string> EmptyDescriptionNames, BadHeadwordNames;  // the first few of them
};

struct StarDictOptions {
  bool PlainDict = false;  // NAME.dict instead of the dictzip-compressed NAME.dict.dz
};

// NAME.ifo, NAME.idx, NAME.dict.dz (or NAME.dict) and NAME.syn for `target` (NAME.ifo or NAME),
// replaced as one AtomicFileSet with the .ifo as its marker: all are written completely
// (beside the targets, flushed to disk) before any is renamed into place, so a failed or
// cancelled export leaves an older dictionary there usable, and a reader never meets files of
// two exports; the other form of the .dict and a .syn this export does without are removed.
// An entry whose whole description is "→ HEADWORD" of another entry written becomes a
// synonym of it in the .syn. The .ifo carries `info` (author, email, website, description).
// Throws FileError (also for an empty NAME and when the texts pass
// 4 GiB, or what dictzip can hold) and ExchangeCancelled.
StarDictSummary ExportStarDict(const std::string& target, std::string_view bookName,
                               const EntryList& words, TextEncoding encoding,
                               const Progress& progress = {}, const StarDictOptions& options = {},
                               const DictionaryInfo& info = {});

// StarDict and dictd both keep their texts in NAME.dict.dz: an export of one refuses a NAME
// that the other's marker (`otherMarker`, ".index" or ".ifo") already has, rather than
// overwrite or remove its texts. Throws FileError.
void RefuseSharedData(const std::string& base, std::string_view otherMarker, std::string_view otherFormat);

// The StarDict reader's order: ASCII case ignored, then plain byte order.
int CompareStarDictWords(std::string_view a, std::string_view b);

} // namespace lexarion
