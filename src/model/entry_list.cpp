/*
 * Stores entries as fixed-size records in a gap buffer, each record pointing at its headword and
 * description laid end to end in a block arena. An insertion or a removal moves the gap to its
 * position and fills or widens it, so a run of edits near one place shifts few records; bulk
 * operations first close the gap at the end through Contiguous. Texts are never freed one at a
 * time: replaced and removed texts stay in the arena until CompactIfWasteful copies the live ones
 * into a fresh arena. Records from another list are spliced in by absorbing that list's arena
 * blocks, so the pointers they hold stay valid.
 */
#include "model/entry_list.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "model/system_pages.h"

namespace lexarion {
namespace {

// Small first blocks for small lists; then blocks big enough that their count stays low and
// small enough that a block's unused end wastes little.
constexpr std::size_t kFirstBlock = std::size_t{4} << 10;
constexpr std::size_t kLargestBlock = std::size_t{8} << 20;
// Blocks of this size or more come from MapPages and go back through UnmapPages; the destructor
// chooses by the same test on `size`, so a block's size never changes while it holds data.
constexpr std::size_t kMappedFrom = std::size_t{2} << 20;

// Slot lengths are 32-bit, so a longer text is refused before any byte is stored.
std::uint32_t CheckedLength(std::size_t size) {
  if (size > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("A text of the entry is too long.");
  return static_cast<std::uint32_t>(size);
}

} // namespace

std::ostream& operator<<(std::ostream& out, EntryRef entry) {
  return out << '{' << '"' << entry.Word << "\", \"" << entry.Description << "\"}";
}

std::ostream& operator<<(std::ostream& out, const Entry& entry) { return out << EntryRef(entry); }

TextArena::Block::Block(std::size_t bytes)
    // Not zeroed: every byte handed out is written first.
    : data(bytes >= kMappedFrom ? static_cast<char*>(MapPages(bytes)) : new char[bytes]), size(bytes) {}

TextArena::Block::Block(Block&& other) noexcept
    : data(std::exchange(other.data, nullptr)), size(std::exchange(other.size, 0)), used(std::exchange(other.used, 0)) {}

// The old block is moved into `gone` and freed when it goes out of scope, after the fields have
// been taken over.
TextArena::Block& TextArena::Block::operator=(Block&& other) noexcept {
  if (this != &other) {
    Block gone(std::move(*this));
    data = std::exchange(other.data, nullptr);
    size = std::exchange(other.size, 0);
    used = std::exchange(other.used, 0);
  }
  return *this;
}

TextArena::Block::~Block() {
  if (data == nullptr) return;
  if (size >= kMappedFrom) {
    UnmapPages(data, size);
  } else {
    delete[] data;
  }
}

// A new block doubles the last one's size, clamped to 4 KiB to 8 MiB but never smaller than the
// request: after a 4 KiB block, a 5-byte request opens an 8 KiB one, while a 20 MiB request gets
// exactly 20 MiB. What was left in the previous block stays unused.
char* TextArena::Allocate(std::size_t size) {
  if (blocks_.empty() || blocks_.back().size - blocks_.back().used < size) {
    const std::size_t last = blocks_.empty() ? 0 : blocks_.back().size;
    Reserve(std::max(size, std::clamp(2 * last, kFirstBlock, kLargestBlock)));
  }
  Block& block = blocks_.back();
  char* at = block.data + block.used;
  block.used += size;
  used_ += size;
  return at;
}

// Adds a block only when the current one lacks room, so that the following Allocate calls, up to
// `size` bytes in all, land in one block.
void TextArena::Reserve(std::size_t size) {
  if (!blocks_.empty() && blocks_.back().size - blocks_.back().used >= size) return;
  blocks_.emplace_back(size);
}

void TextArena::Absorb(TextArena&& other) {
  if (other.blocks_.empty()) return;
  // The other's last block goes before this one's, which keeps taking allocations.
  std::vector<Block> moved = std::move(other.blocks_);
  if (blocks_.empty()) {
    blocks_ = std::move(moved);
  } else {
    blocks_.reserve(blocks_.size() + moved.size());
    blocks_.insert(blocks_.end() - 1, std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
  }
  // used_ counts the bytes handed out in every block, so the two counts simply add.
  used_ += other.used_;
  // Clear leaves `other` a definite empty arena rather than a moved-from vector.
  other.Clear();
}

void TextArena::Clear() {
  blocks_.clear();
  used_ = 0;
}

// The texts in one block, the records in one array.
template <typename Range>
void EntryList::AppendAll(const Range& entries) {
  // The sizes are summed first, so that reserve can open room for all the texts before any of them
  // is copied.
  std::size_t bytes = 0;
  for (const EntryRef e : entries) bytes += e.Word.size() + e.Description.size();
  reserve(size_ + entries.size(), bytes);
  for (const EntryRef e : entries) push_back(e);
}

EntryList::EntryList(std::initializer_list<EntryRef> entries) { AppendAll(entries); }

EntryList::EntryList(const std::vector<Entry>& entries) { AppendAll(entries); }

EntryList::EntryList(std::size_t count, EntryRef entry) {
  reserve(count, count * (entry.Word.size() + entry.Description.size()));
  for (std::size_t i = 0; i < count; ++i) push_back(entry);
}

EntryList::EntryList(const EntryList& other) { AppendAll(other); }

// Copying into a temporary first leaves *this unchanged when the copy throws.
EntryList& EntryList::operator=(const EntryList& other) {
  if (this != &other) {
    EntryList copy(other);
    *this = std::move(copy);
  }
  return *this;
}

EntryList::EntryList(EntryList&& other) noexcept
    : arena_(std::move(other.arena_)),
      slots_(std::move(other.slots_)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      gapAt_(std::exchange(other.gapAt_, 0)),
      text_(std::exchange(other.text_, 0)) {
  // Clearing makes certain that the moved-from list owns no blocks, in step with its zeroed
  // counts.
  other.arena_.Clear();
}

EntryList& EntryList::operator=(EntryList&& other) noexcept {
  if (this != &other) {
    arena_ = std::move(other.arena_);
    other.arena_.Clear();
    slots_ = std::move(other.slots_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    gapAt_ = std::exchange(other.gapAt_, 0);
    text_ = std::exchange(other.text_, 0);
  }
  return *this;
}

EntryRef EntryList::at(std::size_t i) const {
  if (i >= size_) throw std::out_of_range("Position outside the list.");
  return (*this)[i];
}

// A textBytes of zero opens no block.
void EntryList::reserve(std::size_t entries, std::size_t textBytes) {
  if (entries > capacity_) Grow(entries);
  if (textBytes > 0) arena_.Reserve(textBytes);
}

// Both texts share one allocation, word first; the slot records the pointer and the two lengths,
// while the arena owns the bytes.
EntryList::Slot EntryList::Store(TextArena& arena, std::string_view word, std::string_view description) {
  const std::uint32_t w = CheckedLength(word.size());
  const std::uint32_t d = CheckedLength(description.size());
  char* text = arena.Allocate(std::size_t{w} + d);
  if (w > 0) std::memcpy(text, word.data(), w);
  if (d > 0) std::memcpy(text + w, description.data(), d);
  return Slot{text, w, d};
}

// The new capacity is the largest of the request, one and a half times the old and 16: from
// capacity 100, a request for 101 gives 150. The records on both sides of the gap are copied
// together, so the gap ends up at the end; the remaining slots are left unwritten.
void EntryList::Grow(std::size_t minimum) {
  std::size_t capacity = std::max<std::size_t>({minimum, capacity_ + capacity_ / 2, 16});
  auto slots = std::make_unique_for_overwrite<Slot[]>(capacity);
  const std::size_t gap = capacity_ - size_;
  if (gapAt_ > 0) std::memcpy(slots.get(), slots_.get(), gapAt_ * sizeof(Slot));
  if (size_ > gapAt_) {
    std::memcpy(slots.get() + gapAt_, slots_.get() + gapAt_ + gap, (size_ - gapAt_) * sizeof(Slot));
  }
  slots_ = std::move(slots);
  capacity_ = capacity;
  gapAt_ = size_;
}

// Moving the gap left shifts the records between `to` and the gap to just after it; moving it
// right shifts records from after the gap into it. With capacity 10, size 6, the gap at 6 and `to`
// of 2, records 2 to 5 move to 6 to 9.
void EntryList::MoveGap(std::size_t to) {
  const std::size_t gap = capacity_ - size_;
  if (to == gapAt_) return;
  // With no free slot only the mark moves.
  if (gap > 0) {
    Slot* s = slots_.get();
    if (to < gapAt_) {
      std::memmove(s + to + gap, s + to, (gapAt_ - to) * sizeof(Slot));
    } else {
      std::memmove(s + gapAt_, s + gapAt_ + gap, (to - gapAt_) * sizeof(Slot));
    }
  }
  gapAt_ = to;
}

EntryList::Slot* EntryList::Contiguous() {
  MoveGap(size_);
  return slots_.get();
}

void EntryList::emplace_back(std::string_view word, std::string_view description) {
  // Capacity is secured before the text is stored, so a throw from Store leaves the records as
  // they were.
  if (size_ == capacity_) Grow(size_ + 1);
  const Slot slot = Store(arena_, word, description);
  MoveGap(size_);
  slots_[size_++] = slot;
  gapAt_ = size_;
  text_ += std::size_t{slot.word} + slot.description;
}

void EntryList::pop_back() {
  // An empty list stays as it is.
  if (size_ == 0) return;
  Take(size_ - 1);
}

void EntryList::clear() {
  arena_.Clear();
  slots_.reset();
  size_ = capacity_ = gapAt_ = text_ = 0;
}

void EntryList::Insert(std::size_t position, EntryRef entry) {
  if (position > size_) throw std::out_of_range("Insertion position outside the list.");
  if (size_ == capacity_) Grow(size_ + 1);
  const Slot slot = Store(arena_, entry.Word, entry.Description);
  MoveGap(position);
  slots_[gapAt_++] = slot;
  ++size_;
  text_ += std::size_t{slot.word} + slot.description;
  // Compaction runs only once the record is in place, since it repoints every record's text.
  CompactIfWasteful();
}

Entry EntryList::Take(std::size_t position) {
  if (position >= size_) throw std::out_of_range("Removal position outside the list.");
  // With the gap moved just past `position`, the record is the last one before the gap, so
  // removing it only lowers gapAt_ by one. Its texts are copied out and their bytes stay in the
  // arena until a compaction.
  MoveGap(position + 1);
  const Slot slot = slots_[position];
  Entry taken{std::string(slot.Word()), std::string(slot.Description())};
  --gapAt_;
  --size_;
  text_ -= std::size_t{slot.word} + slot.description;
  CompactIfWasteful();
  return taken;
}

void EntryList::SetDescription(std::size_t position, std::string_view description) {
  if (position >= size_) throw std::out_of_range("Position outside the list.");
  // Positions from the gap on lie past it in the array.
  const std::size_t physical = position < gapAt_ ? position : position + (capacity_ - size_);
  const Slot old = slots_[physical];
  // The word is stored again beside the new description, because a slot's two texts must be
  // adjacent; the old bytes stay in the arena.
  const Slot slot = Store(arena_, old.Word(), description);
  slots_[physical] = slot;
  text_ = text_ - old.description + slot.description;
}

// In both paths `from` is left holding the identity permutation.
void EntryList::Permute(std::vector<std::uint32_t>& from) {
  Slot* words = Contiguous();
  // Gathered into a new array, the records are read through `from` in order, so the ones
  // ahead can be fetched early; in place, each cycle is a chain of misses.
  std::unique_ptr<Slot[]> gathered(new (std::nothrow) Slot[capacity_]);
  // The nothrow allocation reports failure as null, so that the in-place path can take over; the
  // new array keeps the old capacity with the gap at the end.
  if (gathered) {
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < size_; ++i) {
      if (i + kAhead < size_) __builtin_prefetch(&words[from[i + kAhead]]);
      gathered[i] = words[from[i]];
    }
    slots_ = std::move(gathered);
    for (std::size_t i = 0; i < size_; ++i) from[i] = static_cast<std::uint32_t>(i);
    return;
  }
  // Without the memory for that, in place.
  // The records are read in random order, so the ones a few steps ahead in the cycle are
  // fetched early.
  constexpr int kLookahead = 8;
  // Each cycle is followed from i: the record at i is held, each position j takes the record at
  // from[j] and is marked done by setting from[j] to j, and the held record fills the last
  // position. With from {1,2,0}, positions 0 and 1 take records 1 and 2, and position 2 takes
  // record 0.
  for (std::size_t i = 0; i < size_; ++i) {
    if (from[i] == i) continue;
    std::size_t ahead = i;
    // `ahead` starts kLookahead links along the cycle and advances one link per step, so each
    // prefetch targets the record needed about eight steps later.
    for (int k = 0; k < kLookahead; ++k) ahead = from[ahead];
    const Slot held = words[i];
    std::size_t j = i;
    while (from[j] != i) {
      __builtin_prefetch(&words[ahead]);
      ahead = from[ahead];
      const std::size_t source = from[j];
      words[j] = words[source];
      from[j] = static_cast<std::uint32_t>(j);
      j = source;
    }
    words[j] = held;
    from[j] = static_cast<std::uint32_t>(j);
  }
}

// `positions` are places in the merged list, one for each entry, in ascending order; only their
// count and the last one are checked.
void EntryList::InsertAt(const std::vector<std::size_t>& positions, EntryList& entries) {
  if (positions.size() != entries.size()) throw std::invalid_argument("The places do not fit the entries.");
  const std::size_t total = size_ + entries.size();
  if (!positions.empty() && positions.back() >= total) throw std::out_of_range("Insertion position outside the list.");
  if (total > capacity_) Grow(total);
  Slot* words = Contiguous();
  // From the back: every old record moves once, up by the number of new ones before it.
  std::size_t src = size_;
  std::size_t dst = total;
  // With old records A, B, C and positions {1, 3}: C moves to 4 and new entry 1 goes to 3, then B
  // moves to 2 and new entry 0 goes to 1, while A stays at 0.
  for (std::size_t k = positions.size(); k-- > 0;) {
    const std::size_t at = positions[k];
    const std::size_t keep = dst - at - 1;  // old records behind this new one
    src -= keep;
    dst -= keep;
    std::memmove(words + dst, words + src, keep * sizeof(Slot));
    words[--dst] = entries.SlotAt(k);
  }
  size_ = total;
  gapAt_ = size_;
  text_ += entries.text_;
  // The entries' texts are not copied: their arena's blocks join this one's, so the moved records
  // still point at live bytes, and `entries` is left empty.
  arena_.Absorb(std::move(entries.arena_));
  entries.slots_.reset();
  entries.size_ = entries.capacity_ = entries.gapAt_ = entries.text_ = 0;
}

// Copies every live text into one block of text_ bytes, in list order, and repoints each record;
// the old blocks, with the dropped texts in them, go when the old arena is replaced.
void EntryList::Compact() {
  TextArena fresh;
  fresh.Reserve(text_);
  Slot* words = Contiguous();
  for (std::size_t i = 0; i < size_; ++i) {
    Slot& s = words[i];
    const std::size_t bytes = std::size_t{s.word} + s.description;
    char* text = fresh.Allocate(bytes);
    if (bytes > 0) std::memcpy(text, s.text, bytes);
    s.text = text;
  }
  arena_ = std::move(fresh);
}

void EntryList::CompactIfWasteful() {
  // Replaced texts may take as much again as the live ones before they are dropped; the
  // copy then costs no more than the edits that made them.
  constexpr std::size_t kSlack = std::size_t{16} << 20;
  // With 10 MiB of live text, compaction starts once the arena has handed out more than 36 MiB.
  if (arena_.Used() > 2 * text_ + kSlack) Compact();
}

// The records are copied as they are and `arena`'s blocks are absorbed, so the texts they point to
// there stay alive; `textBytes` is added to the live count as given.
void EntryList::AppendRecords(TextArena&& arena, std::span<const Slot> records, std::size_t textBytes) {
  if (size_ + records.size() > capacity_) Grow(size_ + records.size());
  Slot* words = Contiguous();
  if (!records.empty()) std::memcpy(words + size_, records.data(), records.size() * sizeof(Slot));
  size_ += records.size();
  gapAt_ = size_;
  text_ += textBytes;
  arena_.Absorb(std::move(arena));
}

// The records come out in list order with the gap skipped; their text pointers still point into
// this list's arena.
std::vector<EntryList::Slot> EntryList::Records() const {
  std::vector<Slot> records;
  records.reserve(size_);
  for (std::size_t i = 0; i < size_; ++i) records.push_back(SlotAt(i));
  return records;
}

bool operator==(const EntryList& a, const EntryList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!(a[i] == b[i])) return false;
  }
  return true;
}

} // namespace lexarion
