#pragma once
// What changed between two versions of a dictionary, entry by entry. The two are compared in one
// encoding and order (see CommonForm), so a file and its conversion to the other encoding or
// format hold no difference. The properties are not compared: the Windows-1250 formats do not
// keep them.

#include <optional>
#include <string>
#include <vector>

#include "model/dictionary.h"

namespace lexarion {

struct EntryDifference {
  enum class Kind { Added, Removed, Changed };
  Kind kind = Kind::Added;
  std::string Headword;
  std::optional<std::string> Old;  // the description before; none for an added entry
  std::optional<std::string> New;  // and after; none for a removed one
};

// Texts are UTF-8.
struct DictionaryDifference {
  std::optional<std::string> OldTitle;  // both set when the title changed
  std::optional<std::string> NewTitle;
  std::vector<EntryDifference> Entries;  // in NEW's order
  bool Empty() const { return !OldTitle && Entries.empty(); }
};

DictionaryDifference CompareDictionaries(const Dictionary& oldDic, const Dictionary& newDic);

} // namespace lexarion
