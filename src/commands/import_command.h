#pragma once
// An import's application to the document: the entries read from another program's file merged
// into the dictionary as one step named Import, with the conversion to Unicode, the title and the
// properties the input brought.

#include <cstddef>
#include <optional>
#include <string>

#include "document/document.h"

namespace lexarion {

// What happens to an imported headword the dictionary already has. Lines of one input with the
// same headword are always joined first, their descriptions in input order.
enum class DuplicatePolicy {
  Keep,     // the existing description stays
  Replace,  // the imported description takes its place
  Append,   // the imported description follows the existing one on a new line
};

// What an import did with the entries it brought.
struct ImportCounts {
  std::size_t Added = 0;
  std::size_t Replaced = 0;
  std::size_t Appended = 0;
  std::size_t LeftAlone = 0;
  std::size_t Joined = 0;  // input lines joined into an earlier line with the same headword

  bool Changed() const { return Added + Replaced + Appended > 0; }
};

// What an import brings, read and converted to the encoding the dictionary has after ToUnicode.
struct ImportChanges {
  bool ToUnicode = false;            // a Windows-1250 dictionary becomes a Unicode one (root order)
  std::optional<std::string> Title;  // the dictionary's title from now on
  DictionaryInfo Info;               // taken by a dictionary without any
  EntryList Entries;                 // in input order
  DuplicatePolicy Policy = DuplicatePolicy::Keep;
};

// Applies `changes` as one step named Import with the number of entries added or changed: the
// conversion, the title, the info, then the entries merged. A headword repeated in the input is
// joined into its first line, a new headword goes to its place, and one FindWord matches is
// handled by the policy. The numbers are added to `counts`; true when the info was taken. No
// step when nothing changes. On any exception the dictionary is exactly as it was.
bool ApplyImport(Document& doc, ImportChanges changes, ImportCounts& counts);

} // namespace lexarion
