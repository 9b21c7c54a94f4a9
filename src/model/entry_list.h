#pragma once
// Entries and the list that stores them compactly.
//
// An EntryList keeps every text in a few large blocks (its arena) and each entry as a 16-byte
// record: where its headword starts (the description follows it) and the two lengths. A load
// allocates no string per entry, a sort moves records instead of strings, and the records
// stand in a gap buffer, so an insertion or removal moves only the records between it and the
// last one (undoing an insertion moves none).
//
// Reading gives EntryRef views. Like references into a std::vector they last until the list
// changes: an insertion, removal or new description may move or free what they point at.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lexarion {

// One entry held by value. Word is never empty in a dictionary; Description separates its
// lines with a single CR.
struct Entry {
  std::string Word;
  std::string Description;
  friend bool operator==(const Entry&, const Entry&) = default;
};

// One entry as a view of texts held elsewhere (an EntryList, an Entry). Its fields are const:
// a view cannot change the entry it shows.
struct EntryRef {
  const std::string_view Word;
  const std::string_view Description;

  EntryRef() = default;
  EntryRef(std::string_view word, std::string_view description) : Word(word), Description(description) {}
  EntryRef(const Entry& entry) : Word(entry.Word), Description(entry.Description) {}  // NOLINT: a view of it
  operator Entry() const { return Entry{std::string(Word), std::string(Description)}; }  // NOLINT: a copy

  friend bool operator==(EntryRef a, EntryRef b) { return a.Word == b.Word && a.Description == b.Description; }
  friend bool operator==(EntryRef a, const Entry& b) { return a == EntryRef(b); }
};

std::ostream& operator<<(std::ostream& out, EntryRef entry);
std::ostream& operator<<(std::ostream& out, const Entry& entry);

// Blocks of bytes that never move once written: texts handed out stay where they are until the
// arena goes.
class TextArena {
 public:
  // Room for `size` bytes, contiguous.
  char* Allocate(std::size_t size);
  // Makes the next `size` bytes of allocations come from one block.
  void Reserve(std::size_t size);
  // Takes over the other arena's blocks; what points into them stays valid.
  void Absorb(TextArena&& other);
  // Bytes handed out so far.
  std::size_t Used() const { return used_; }
  void Clear();

 private:
  // Large blocks come straight from the system in huge pages, and go back to it when freed.
  struct Block {
    explicit Block(std::size_t size);
    Block(Block&& other) noexcept;
    Block& operator=(Block&& other) noexcept;
    ~Block();
    char* data = nullptr;
    std::size_t size = 0;
    std::size_t used = 0;
  };
  std::vector<Block> blocks_;
  std::size_t used_ = 0;
};

class EntryList {
 public:
  // An entry's record: its headword's first byte, followed by the description's.
  struct Slot {
    const char* text;
    std::uint32_t word;
    std::uint32_t description;
    std::string_view Word() const { return {text, word}; }
    std::string_view Description() const { return {text + word, description}; }
    EntryRef Ref() const { return {Word(), Description()}; }
  };
  static_assert(sizeof(Slot) == 16);

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using reference = EntryRef;
    // `it->Word` works as on a list of Entry values.
    struct Arrow {
      EntryRef ref;
      const EntryRef* operator->() const { return &ref; }
    };
    using pointer = Arrow;

    const_iterator() = default;
    const_iterator(const EntryList* list, std::size_t i) : list_(list), i_(i) {}
    EntryRef operator*() const { return (*list_)[i_]; }
    Arrow operator->() const { return {**this}; }
    EntryRef operator[](difference_type d) const { return (*list_)[i_ + static_cast<std::size_t>(d)]; }
    const_iterator& operator++() { ++i_; return *this; }
    const_iterator operator++(int) { auto t = *this; ++i_; return t; }
    const_iterator& operator--() { --i_; return *this; }
    const_iterator operator--(int) { auto t = *this; --i_; return t; }
    const_iterator& operator+=(difference_type d) { i_ += static_cast<std::size_t>(d); return *this; }
    const_iterator& operator-=(difference_type d) { i_ -= static_cast<std::size_t>(d); return *this; }
    friend const_iterator operator+(const_iterator a, difference_type d) { return a += d; }
    friend const_iterator operator+(difference_type d, const_iterator a) { return a += d; }
    friend const_iterator operator-(const_iterator a, difference_type d) { return a -= d; }
    friend difference_type operator-(const_iterator a, const_iterator b) {
      return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
    }
    friend bool operator==(const_iterator a, const_iterator b) { return a.i_ == b.i_; }
    friend auto operator<=>(const_iterator a, const_iterator b) { return a.i_ <=> b.i_; }
    std::size_t Position() const { return i_; }

   private:
    const EntryList* list_ = nullptr;
    std::size_t i_ = 0;
  };
  using iterator = const_iterator;
  using value_type = Entry;
  using reference = EntryRef;
  using const_reference = EntryRef;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;

  EntryList() = default;
  EntryList(std::initializer_list<EntryRef> entries);
  EntryList(const std::vector<Entry>& entries);  // NOLINT: the same entries, stored compactly
  EntryList(std::size_t count, EntryRef entry);
  template <typename It>
  EntryList(It first, It last) {
    for (; first != last; ++first) push_back(*first);
  }
  // A copy holds only the live texts, in list order.
  EntryList(const EntryList& other);
  EntryList& operator=(const EntryList& other);
  EntryList(EntryList&& other) noexcept;
  EntryList& operator=(EntryList&& other) noexcept;
  ~EntryList() = default;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  EntryRef operator[](std::size_t i) const { return SlotAt(i).Ref(); }
  EntryRef at(std::size_t i) const;
  EntryRef front() const { return (*this)[0]; }
  EntryRef back() const { return (*this)[size_ - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }
  std::reverse_iterator<const_iterator> rbegin() const { return std::reverse_iterator(end()); }
  std::reverse_iterator<const_iterator> rend() const { return std::reverse_iterator(begin()); }
  // The entries as values.
  std::vector<Entry> Values() const { return std::vector<Entry>(begin(), end()); }
  const Slot& SlotAt(std::size_t i) const { return slots_[i < gapAt_ ? i : i + (capacity_ - size_)]; }

  // Room for `entries` records in all and `textBytes` more bytes of text.
  void reserve(std::size_t entries, std::size_t textBytes = 0);
  void push_back(EntryRef entry) { emplace_back(entry.Word, entry.Description); }
  void emplace_back(std::string_view word, std::string_view description);
  void pop_back();
  void clear();
  void swap(EntryList& other) noexcept { std::swap(*this, other); }
  // Puts an entry at `position`, the ones from there on moving up by one.
  void Insert(std::size_t position, EntryRef entry);
  // Takes out the entry at `position`.
  Entry Take(std::size_t position);
  // Gives the entry at `position` a new description.
  void SetDescription(std::size_t position, std::string_view description);
  // Position i takes the entry now at from[i]; `from` must be a permutation of the positions.
  void Permute(std::vector<std::uint32_t>& from);
  // Keeps the entries for which keep(i) is true, in order, and returns the others, in order.
  template <typename Keep>
  EntryList Split(const Keep& keep);
  // Keeps the entries for which keep(i) is true, in order; the texts of the others stay in the
  // arena until it is compacted.
  template <typename Keep>
  void KeepOnly(const Keep& keep);
  // Puts the records of `entries` at `positions` (ascending, in the list after the insertion)
  // and takes their texts over, emptying `entries`.
  void InsertAt(const std::vector<std::size_t>& positions, EntryList& entries);

  // A copy of the records, in list order.
  std::vector<Slot> Records() const;
  // Bytes of text of the entries.
  std::size_t TextBytes() const { return text_; }
  // Bytes the list holds for text, the live and the replaced.
  std::size_t ArenaBytes() const { return arena_.Used(); }
  // Copies the live texts into fresh blocks in list order, dropping replaced ones.
  void Compact();

  // A record of the texts, copied into `arena`. Throws std::length_error for a text too long
  // for a record.
  static Slot Store(TextArena& arena, std::string_view word, std::string_view description);
  // For readers that decode straight into an arena: takes over `arena` and appends the records,
  // which must point into it or into this list's own arena.
  void AppendRecords(TextArena&& arena, std::span<const Slot> records, std::size_t textBytes);

  friend bool operator==(const EntryList& a, const EntryList& b);

 private:
  template <typename Range>
  void AppendAll(const Range& entries);
  void MoveGap(std::size_t to);
  void Grow(std::size_t minimum);
  Slot* Contiguous();  // the records with the gap at the end
  void CompactIfWasteful();

  TextArena arena_;
  std::unique_ptr<Slot[]> slots_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t gapAt_ = 0;  // the gap of capacity_ - size_ records starts here
  std::size_t text_ = 0;
};

template <typename Keep>
void EntryList::KeepOnly(const Keep& keep) {
  Slot* records = Contiguous();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < size_; ++i) {
    if (keep(i)) {
      records[kept++] = records[i];
    } else {
      text_ -= std::size_t{records[i].word} + records[i].description;
    }
  }
  size_ = kept;
  gapAt_ = size_;
  CompactIfWasteful();
}

template <typename Keep>
EntryList EntryList::Split(const Keep& keep) {
  std::size_t taken = 0;
  for (std::size_t i = 0; i < size_; ++i) taken += keep(i) ? 0 : 1;
  // The taken entries get texts of their own before this list lets go of theirs.
  EntryList out;
  out.reserve(taken, 0);
  for (std::size_t i = 0; i < size_; ++i) {
    if (!keep(i)) out.push_back((*this)[i]);
  }
  KeepOnly(keep);
  return out;
}

} // namespace lexarion
