#pragma once
// Ordering of the word list, the first-letter index and the lookup of typed text.

#include <stdexcept>
#include <string_view>

#include "model/dictionary.h"

namespace lexarion {

// Raised by BuildFirstIndex for an entry with an empty headword.
class EmptyHeadwordError : public std::runtime_error {
 public:
  EmptyHeadwordError() : std::runtime_error("A headword is empty.") {}
};

// Sorts into simplified order; entries with equal simplified forms by their lower-case
// forms; entries equal in both keep their relative order (stable).
void SortWords(TWordList& words);

// Exact first-letter index of a sorted list. Throws EmptyHeadwordError.
TFirstIndex BuildFirstIndex(const TWordList& words);

// r >= 0: position of the entry matching text (case ignored, accents not);
// r < 0: not found, and -r - 1 is where text would be inserted. Empty text gives -1.
int FindWord(const TWordList& words, const TFirstIndex& firstIndex, std::string_view text);

// Adjusts the index in place after a new headword was inserted (entries behind it moved up).
void InsertionUpkeep(TFirstIndex& firstIndex, std::string_view newWord);

// Inserts a new entry with an empty description at `position` (from FindWord) and keeps the
// index in step. Does not touch Modified. Requires a non-empty word.
void InsertWord(Dictionary& dic, int position, std::string word);

} // namespace lexarion
