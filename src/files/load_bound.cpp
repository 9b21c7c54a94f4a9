#include "files/load_bound.h"

#include <sys/mman.h>

#include <new>

#include "files/atomic_file.h"
#include "files/display_text.h"

#include <algorithm>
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

std::uint64_t ImportBound(std::uint64_t inputSize) { return std::min(LoadMemoryBound(inputSize), kImportCap); }

ImportAllowance::ImportAllowance(std::uint64_t inputSize, std::string what, std::string shownName)
    : input_(inputSize), bound_(ImportBound(inputSize)), what_(std::move(what)), name_(std::move(shownName)) {}

void ImportAllowance::Take(std::uint64_t bytes) {
  if (bytes <= bound_ - used_) {
    used_ += bytes;
    return;
  }
  throw FileError("Cannot import \"" + DisplayText(name_) + "\": it would " + what_ + " more than " +
                  std::to_string(bound_) + " bytes from the " + std::to_string(input_) +
                  " bytes of its files (an import takes at most 16 times their size and 1 MiB, and at most 4 GiB).");
}

std::uint64_t EntryOverhead(std::string_view word, std::string_view description) {
  return sizeof(Entry) + kSortKeyBytes + HeapOverhead(word) + HeapOverhead(description);
}

std::uint64_t LoadMemoryCost(std::string_view title, const EntryList& words) {
  std::uint64_t cost = title.size();
  for (const Entry& w : words) cost += w.Word.size() + w.Description.size() + EntryOverhead(w.Word, w.Description);
  return cost;
}

void* MapPages(std::size_t bytes) {
  void* pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
  // Huge pages where the system offers them: far fewer page faults for the records.
  (void)::madvise(pages, bytes, MADV_HUGEPAGE);
  return pages;
}

void UnmapPages(void* pages, std::size_t bytes) { ::munmap(pages, bytes); }

EntryList EntryCollector::Take(std::optional<EntryCheckResult>& checked) {
  if (check_) {
    const bool partial = !chunks_.empty() && chunks_.back().size() < ChunkEntries(chunks_.size() - 1);
    checked = check_->Finish(partial ? std::span<const Entry>(chunks_.back()) : std::span<const Entry>());
    check_.reset();
  }
  EntryList words;
  words.reserve(size_ + size_ / 32 + 64);
  for (Chunk& chunk : chunks_) {
    std::move(chunk.begin(), chunk.end(), std::back_inserter(words));
    Chunk().swap(chunk);
  }
  chunks_.clear();
  size_ = 0;
  return words;
}

} // namespace lexarion
