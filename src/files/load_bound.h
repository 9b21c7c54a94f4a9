#pragma once
// How much memory a load may take. The readers charge everything they build (characters and
// each entry's own overhead) against one bound derived from the file's size, checked as the
// data grows; a save checks the same sum before its file is put in place, so every file a
// save writes loads again.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/entry_check.h"
#include "model/dictionary.h"
#include "model/system_pages.h"

namespace lexarion {

inline constexpr std::uint64_t kLoadMemoryFactor = 16;

// The most a load of a file of `fileSize` bytes may take: 16 times its size plus 1 MiB.
std::uint64_t LoadMemoryBound(std::uint64_t fileSize);

// What an import of another program's dictionary may make from the `inputSize` bytes of its
// files: 16 times that plus 1 MiB, and never more than kImportCap. Compressed files inflate
// within one such bound and the headwords and texts the entries are made of within another,
// each charged before the memory is taken.
inline constexpr std::uint64_t kImportCap = std::uint64_t{4} << 30;
std::uint64_t ImportBound(std::uint64_t inputSize);

// One such bound, charged as an import reads. `what` names what is counted in the message
// ("inflate to", "make"), `shownName` the file the import opened.
class ImportAllowance {
 public:
  ImportAllowance(std::uint64_t inputSize, std::string what, std::string shownName);
  // Counts `bytes` more; FileError, before anything of them is made, when that passes the bound.
  void Take(std::uint64_t bytes);

 private:
  std::uint64_t input_;
  std::uint64_t bound_;
  std::uint64_t used_ = 0;
  std::string what_;
  std::string name_;
};

// Memory an entry takes beyond its characters: its record in the list, and while the list is
// sorted its key (12 bytes) and its place in the order made (4).
inline constexpr std::uint64_t kEntryOverhead = sizeof(EntryList::Slot) + 16;

// What a loaded dictionary with this title and these entries is charged: all characters plus
// every entry's overhead.
std::uint64_t LoadMemoryCost(std::string_view title, const EntryList& words);

// Collects entries: their texts into one arena, their records in fixed chunks instead of one
// growing array, whose doubling would briefly hold three times the records, and hands them over
// as one list. The chunks live in system pages that go back as soon as their records have moved
// on, so the hand-over adds one chunk (8 MiB) to the records' memory.
class EntryCollector {
 public:
  void Add(std::string_view word, std::string_view description);
  std::size_t size() const { return size_; }
  // Unicode files, before the first Add: each full chunk is then checked on a second thread
  // (see entry_check.h).
  void CheckOnTheSide(std::shared_ptr<const Collation> order) {
    check_ = std::make_unique<UnicodeEntryCheck>(std::move(order));
  }
  // The entries in the order added. The list has room for a few more, so that the first words
  // added after a load do not move every record to a new block (pages of the spare room are
  // not taken until used). A check that ran has finished, its result in `checked`.
  EntryList Take(std::optional<EntryCheckResult>& checked);

 private:
  using Chunk = std::vector<EntryList::Slot, SystemPagesAllocator<EntryList::Slot>>;
  static constexpr std::size_t kChunkEntries = (std::size_t{8} << 20) / sizeof(EntryList::Slot);
  // The first chunk is small: most files are, and mapping, clearing and unmapping a whole
  // chunk of huge pages costs a small file's load more than reading it.
  static constexpr std::size_t kFirstChunkEntries = (std::size_t{64} << 10) / sizeof(EntryList::Slot);
  static constexpr std::size_t ChunkEntries(std::size_t chunk) { return chunk == 0 ? kFirstChunkEntries : kChunkEntries; }
  TextArena arena_;
  std::vector<Chunk> chunks_;
  std::size_t size_ = 0;
  std::size_t text_ = 0;
  // Destroyed before the chunks it reads.
  std::unique_ptr<UnicodeEntryCheck> check_;
};

} // namespace lexarion
