#pragma once
// dictd dictionaries (the FreeDict format): NAME.index, one line per headword as dictd looks it
// up, its text's offset and length in base 64, and NAME.dict.dz (or NAME.dict) with the texts.
// Entries named 00-database-* (also 00databaseshort) describe the dictionary itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/entry.h"
#include "formats/progress.h"
#include "model/dictionary.h"

namespace lexarion {

// A headword as a dictd index holds it and dictd compares it: lower-case, white space as
// spaces, and only letters, digits and spaces kept (as the C library's UTF-8 locale classes
// them).
std::string DictdKey(std::string_view utf8);

// dictd's base 64 numbers: digits A-Z a-z 0-9 + /, most significant first, no padding.
std::string DictdBase64(std::uint64_t value);
std::optional<std::uint64_t> ParseDictdBase64(std::string_view digits);

// Hands every entry to `observer`: the headword in its real spelling where the text begins
// with it (the first line, or the start of it before a space), the text without a first line
// that only repeats the headword. Texts that are not UTF-8 in a dictionary without
// 00-database-utf8 are read as Latin-1. A damaged line or an offset past the texts throws
// FileError naming the line. Returns the dictionary's short name; 00-database-info and -url
// go to counts.InfoRead. `dictFile` is the .dict as it is on disk (plain, gzip or dictzip):
// what the import makes is bounded by the files' size.
std::string ReadDictd(std::string_view index, std::string dictFile, const std::string& indexName,
                      const std::string& dictName, const ReadObserver& observer, ReadCounts& counts,
                      const Progress& progress = {});

// The same for the files on disk: `indexPath` and the .dict.dz, or else .dict, beside it.
std::string ReadDictdFiles(const std::string& indexPath, const ReadObserver& observer, ReadCounts& counts,
                           const Progress& progress = {});

struct DictdSummary {
  std::size_t Written = 0;
  std::size_t BadHeadwords = 0;  // left out: a line break in the headword
  std::size_t NoLetters = 0;     // left out: no letter or digit that dictd could look up
  std::vector<std::string> BadHeadwordNames, NoLetterNames;  // the first few of them (UTF-8)
};

// NAME.index and NAME.dict.dz for `target` (NAME.index or NAME), replaced as one set with the
// index as its marker. Each text starts with the headword on a line of its own, unless the
// description's first line already starts with it and a space; the index holds DictdKey of
// each headword, sorted byte by byte as dictd searches it, and 00-database-short (the title),
// -info (the info's description, when there is one), -url (its website, else "unknown") and
// -utf8. Throws FileError and ExchangeCancelled.
DictdSummary ExportDictd(const std::string& target, std::string_view title, const EntryList& words,
                         TextEncoding encoding, const Progress& progress = {}, const DictionaryInfo& info = {});

} // namespace lexarion
