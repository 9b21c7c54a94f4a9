/*
 * Computes the memory bounds for loads and imports, charges an import against its bound, and
 * gathers loaded entries into one list. EntryCollector copies texts into one arena and records
 * into chunks, handing each full chunk to the side check as it fills. Take finishes that check
 * with the partly filled last chunk, then moves every chunk into the returned list.
 */
#include "files/load_bound.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "files/atomic_file.h"
#include "files/display_text.h"

namespace lexarion {

std::uint64_t LoadMemoryBound(std::uint64_t fileSize) {
  constexpr std::uint64_t kSlack = std::uint64_t{1} << 20;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  // Guards the multiplication: a size whose bound would pass the largest uint64 gets that maximum.
  // Example: 1000 bytes give 16000 + 1048576 = 1064576.
  if (fileSize > (kMax - kSlack) / kLoadMemoryFactor) return kMax;
  return fileSize * kLoadMemoryFactor + kSlack;
}

std::uint64_t ImportBound(std::uint64_t inputSize) { return std::min(LoadMemoryBound(inputSize), kImportCap); }

ImportAllowance::ImportAllowance(std::uint64_t inputSize, std::string what, std::string shownName)
    : input_(inputSize), bound_(ImportBound(inputSize)), what_(std::move(what)), name_(std::move(shownName)) {}

void ImportAllowance::Take(std::uint64_t bytes) {
  // Comparing against the room left rather than adding first cannot overflow, since used_ never
  // exceeds bound_.
  if (bytes <= bound_ - used_) {
    used_ += bytes;
    return;
  }
  throw FileError("Cannot import \"" + DisplayText(name_) + "\": it would " + what_ + " more than " +
                  std::to_string(bound_) + " bytes from the " + std::to_string(input_) +
                  " bytes of its files (an import takes at most 16 times their size and 1 MiB, and at most 4 GiB).");
}

std::uint64_t LoadMemoryCost(std::string_view title, const EntryList& words) {
  return title.size() + words.TextBytes() + words.size() * kEntryOverhead;
}

void EntryCollector::Add(std::string_view word, std::string_view description) {
  // A new chunk starts when there is none or the last is full; the first holds 64 KiB of records,
  // later ones 8 MiB.
  if (chunks_.empty() || chunks_.back().size() == ChunkEntries(chunks_.size() - 1)) {
    chunks_.emplace_back();
    chunks_.back().reserve(ChunkEntries(chunks_.size() - 1));
  }
  chunks_.back().push_back(EntryList::Store(arena_, word, description));
  text_ += word.size() + description.size();
  ++size_;
  // Only full chunks go to the check here; a last partial chunk is passed by Take.
  if (check_ && chunks_.back().size() == ChunkEntries(chunks_.size() - 1)) check_->Add(chunks_.back());
}

EntryList EntryCollector::Take(std::optional<EntryCheckResult>& checked) {
  if (check_) {
    const bool partial = !chunks_.empty() && chunks_.back().size() < ChunkEntries(chunks_.size() - 1);
    checked = check_->Finish(partial ? std::span<const EntryList::Slot>(chunks_.back())
                                     : std::span<const EntryList::Slot>());
    check_.reset();
  }
  EntryList words;
  words.reserve(size_ + size_ / 32 + 64);
  for (std::size_t i = 0; i < chunks_.size(); ++i) {
    // All texts were stored in arena_, so it and the whole text count travel with the first chunk;
    // later chunks carry an empty arena and no text.
    words.AppendRecords(i == 0 ? std::move(arena_) : TextArena(), chunks_[i], i == 0 ? text_ : 0);
    // Swapping with an empty chunk gives its pages back right after its records have moved.
    Chunk().swap(chunks_[i]);
  }
  chunks_.clear();
  size_ = 0;
  text_ = 0;
  return words;
}

} // namespace lexarion
