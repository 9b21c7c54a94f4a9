#pragma once
// Ordering of the word list, the first-letter index and the lookup of typed text.

#include <stdexcept>
#include <string_view>
#include <vector>

#include "model/dictionary.h"

namespace lexarion {

class Collation;

// Raised by BuildFirstIndex for an entry with an empty headword.
class EmptyHeadwordError : public std::runtime_error {
 public:
  EmptyHeadwordError() : std::runtime_error("A headword is empty.") {}
};

// Sorts into simplified order; entries with equal simplified forms by their lower-case
// forms; entries equal in both keep their relative order (stable).
void SortWords(EntryList& words);

// -1, 0 or 1 as headword a goes before, level with or after b in the word list's order.
int CompareWordOrder(std::string_view a, std::string_view b);

// Whether FindWord takes a and b for the same headword (letter case ignored).
bool SameHeadword(std::string_view a, std::string_view b);

// Exact first-letter index of a sorted list. Throws EmptyHeadwordError.
FirstLetterIndex BuildFirstIndex(const EntryList& words);

// r >= 0: position of the entry matching text (case ignored, accents not);
// r < 0: not found, and -r - 1 is where text would be inserted. Empty text gives -1.
int FindWord(const EntryList& words, const FirstLetterIndex& firstIndex, std::string_view text);

// The same for Unicode dictionaries: collation at primary strength, then the bytes of the
// case-folded forms, then the original order. The index is keyed by the first byte of each
// headword's collation key; FindWord matches ignoring letter case only (simple case folding).
void SortWords(EntryList& words, const Collation& order);
int CompareWordOrder(std::string_view a, std::string_view b, const Collation& order);
FirstLetterIndex BuildFirstIndex(const EntryList& words, const Collation& order);
int FindWord(const EntryList& words, const FirstLetterIndex& firstIndex, std::string_view text, const Collation& order);

// The order SortWords would give, without moving anything: position i would take the entry
// now at from[i]. Empty when the entries are in order already.
std::vector<std::uint32_t> SortedOrder(const EntryList& words);
std::vector<std::uint32_t> SortedOrder(const EntryList& words, const Collation& order);
// Position i takes the entry now at from[i]; `from` must be a permutation of the positions.
void PermuteWords(EntryList& words, std::vector<std::uint32_t> from);
// The order that puts entries back after PermuteWords(words, from). Throws
// std::invalid_argument when `from` is not a permutation of `size` positions.
std::vector<std::uint32_t> InverseOrder(const std::vector<std::uint32_t>& from, std::size_t size);

// Key samples of entries sorted in `order`: one every kKeySampleSpacing entries.
inline constexpr std::size_t kKeySampleSpacing = 16;
KeySamples BuildKeySamples(const EntryList& words, const Collation& order);
// Windows-1250 lists: the first eight bytes of each sampled headword's simplified form.
KeySamples BuildKeySamples(const EntryList& words);
// Adds the sample of the entry at `position` of such a list when it is one of those; entries
// come in order of position. Does not touch Entries. The samples are what FindWord narrows its
// search with, before it reads any entry.
void AddKeySample(KeySamples& samples, std::size_t position, std::string_view word, const Collation& order);

// FindWord in the dictionary's own order, through its key samples when they are current.
int FindWord(const Dictionary& dic, std::string_view text);

} // namespace lexarion
