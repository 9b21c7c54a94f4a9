#pragma once
// How much memory a load may take. The readers charge everything they build (characters and
// each entry's own overhead) against one bound derived from the file's size, checked as the
// data grows; a save checks the same sum before its file is put in place, so every file a
// save writes loads again.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "model/dictionary.h"

namespace lexarion {

inline constexpr std::uint64_t kLoadMemoryFactor = 16;

// The most a load of a file of `fileSize` bytes may take: 16 times its size plus 1 MiB.
std::uint64_t LoadMemoryBound(std::uint64_t fileSize);

// Memory an entry takes beyond its characters: its record in the list, its key while the list
// is sorted, and the heap block of each text too long for the record's inline buffer.
std::uint64_t EntryOverhead(std::string_view word, std::string_view description);

// What a loaded dictionary with this title and these entries is charged: all characters plus
// every entry's overhead.
std::uint64_t LoadMemoryCost(std::string_view title, const TWordList& words);

// Collects entries without the vector's doubling (which would briefly hold three times the
// records) and hands them over as an exact-size list, freeing the collected ones as it goes.
class EntryCollector {
 public:
  void Add(std::string word, std::string description) {
    entries_.push_back(TWord{std::move(word), std::move(description)});
  }
  std::size_t size() const { return entries_.size(); }
  TWordList Take();

 private:
  std::deque<TWord> entries_;
};

} // namespace lexarion
