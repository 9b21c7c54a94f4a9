#pragma once
// The entries whose headwords begin with a typed text: the delete window's filter and its
// typing to select.

#include <cstddef>
#include <string_view>

#include "model/dictionary.h"

namespace lexarion {

class Collation;

// The entries whose headword begins with `prefix`, letter case and acute accents ignored as
// the order ignores them: one run of the sorted list (count 0 when none does).
struct EntryRun {
  std::size_t first = 0;
  std::size_t count = 0;
  friend bool operator==(const EntryRun&, const EntryRun&) = default;
};
EntryRun PrefixRun(const EntryList& words, std::string_view prefix);
// The same in a Unicode dictionary's order (primary strength); prefix is UTF-8.
EntryRun PrefixRun(const EntryList& words, std::string_view prefix, const Collation& order);

// Position of the first entry whose headword begins with `prefix`, letter case ignored;
// -1 when none does or the prefix is empty. `words` must be in the dictionary's order.
int FindPrefix(const EntryList& words, std::string_view prefix);
// The same in a Unicode dictionary's order; prefix is UTF-8 and matched ignoring case.
int FindPrefix(const EntryList& words, std::string_view prefix, const Collation& order);

} // namespace lexarion
