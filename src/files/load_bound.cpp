#include "files/load_bound.h"

#include <iterator>
#include <limits>

namespace lexarion {
namespace {

// SortWords keeps a 16-byte key per entry while it sorts.
constexpr std::uint64_t kSortKeyBytes = 16;
// malloc's header and rounding of a heap block, on average.
constexpr std::uint64_t kHeapBlockBytes = 16;

std::uint64_t HeapOverhead(std::string_view text) {
  static const std::size_t inlineCapacity = std::string().capacity();
  return text.size() > inlineCapacity ? kHeapBlockBytes : 0;
}

} // namespace

std::uint64_t LoadMemoryBound(std::uint64_t fileSize) {
  constexpr std::uint64_t kSlack = std::uint64_t{1} << 20;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  if (fileSize > (kMax - kSlack) / kLoadMemoryFactor) return kMax;
  return fileSize * kLoadMemoryFactor + kSlack;
}

std::uint64_t EntryOverhead(std::string_view word, std::string_view description) {
  return sizeof(TWord) + kSortKeyBytes + HeapOverhead(word) + HeapOverhead(description);
}

std::uint64_t LoadMemoryCost(std::string_view title, const TWordList& words) {
  std::uint64_t cost = title.size();
  for (const TWord& w : words) cost += w.Word.size() + w.Description.size() + EntryOverhead(w.Word, w.Description);
  return cost;
}

TWordList EntryCollector::Take() {
  TWordList words;
  words.reserve(size_);
  for (TWordList& chunk : chunks_) {
    std::move(chunk.begin(), chunk.end(), std::back_inserter(words));
    TWordList().swap(chunk);
  }
  chunks_.clear();
  size_ = 0;
  return words;
}

} // namespace lexarion
