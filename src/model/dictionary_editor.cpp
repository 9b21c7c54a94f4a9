#include "model/dictionary_editor.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "model/collation.h"
#include "model/encoding.h"
#include "model/lookup.h"
#include "model/text.h"

namespace lexarion {
namespace {

// Puts `entry` at `position`, moving the entries behind it up by one place. Far from the end,
// the move is bound by each record's own two string moves rather than by memory bandwidth, so
// the upper half of a long stretch moves on a second thread while this one moves the lower.
void InsertEntry(EntryList& words, std::size_t position, Entry entry) {
  constexpr std::size_t kTwoThreadsFrom = 1 << 18;
  const std::size_t n = words.size();
  if (n - position < kTwoThreadsFrom) {
    words.insert(words.begin() + static_cast<std::ptrdiff_t>(position), std::move(entry));
    return;
  }
  words.emplace_back();
  const auto at = [&words](std::size_t i) { return words.begin() + static_cast<std::ptrdiff_t>(i); };
  const std::size_t middle = position + (n - position) / 2;
  // The halves read and write disjoint places: [middle, n) moves to [middle + 1, n], and
  // [position, middle - 1) to [position + 1, middle - 1]; entry middle - 1 waits aside.
  Entry held = std::move(words[middle - 1]);
  const auto upper = [&] { std::move_backward(at(middle), at(n), at(n + 1)); };
  std::optional<std::thread> helper;
  try {
    helper.emplace(upper);
  } catch (const std::system_error&) {
    upper();  // no thread to be had: both halves here
  }
  std::move_backward(at(position), at(middle - 1), at(middle));
  if (helper) helper->join();
  words[middle] = std::move(held);
  words[position] = std::move(entry);
}

// Moves the entries of `ranges` out of `words` (their places before), closing the gaps. Never
// allocates beyond `out`, which is reserved first.
EntryList CompactOut(EntryList& words, const std::vector<EntryRange>& ranges, std::size_t total) {
  EntryList out;
  out.reserve(total);
  std::size_t to = ranges.front().First;
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    const EntryRange& r = ranges[k];
    for (std::size_t i = r.First; i < r.First + r.Count; ++i) out.push_back(std::move(words[i]));
    const std::size_t keepEnd = k + 1 < ranges.size() ? ranges[k + 1].First : words.size();
    for (std::size_t i = r.First + r.Count; i < keepEnd; ++i) words[to++] = std::move(words[i]);
  }
  words.resize(to);
  return out;
}

// Opens the places of `ranges` (after the edit) and moves `entries` into them. Needs room for
// the new size; after CompactOut the vector has it.
void ExpandInto(EntryList& words, const std::vector<EntryRange>& ranges, EntryList& entries) {
  const std::size_t old = words.size();
  words.resize(old + entries.size());
  std::size_t src = old;            // the old entries not yet moved end here
  std::size_t shift = entries.size();
  std::size_t taken = entries.size();
  for (std::size_t k = ranges.size(); k-- > 0;) {
    const EntryRange& r = ranges[k];
    const std::size_t firstAfter = r.First + r.Count - shift;  // old position of the first entry behind the block
    std::move_backward(words.begin() + static_cast<std::ptrdiff_t>(firstAfter),
                       words.begin() + static_cast<std::ptrdiff_t>(src),
                       words.begin() + static_cast<std::ptrdiff_t>(src + shift));
    src = firstAfter;
    shift -= r.Count;
    taken -= r.Count;
    for (std::size_t i = 0; i < r.Count; ++i) words[r.First + i] = std::move(entries[taken + i]);
  }
  entries.clear();
}

} // namespace

void DictionaryEditor::Reindex() {
  // Made aside, so that a failure changes nothing.
  if (dic_.order_) {
    FirstLetterIndex index = BuildFirstIndex(dic_.entries_, *dic_.order_);
    dic_.samples_ = BuildKeySamples(dic_.entries_, *dic_.order_);
    dic_.index_ = index;
  } else {
    dic_.index_ = BuildFirstIndex(dic_.entries_);
    dic_.samples_ = KeySamples();
  }
}

void DictionaryEditor::InsertOne(std::size_t position, Entry entry) {
  if (entry.Word.empty()) throw EmptyHeadwordError();
  if (position > dic_.entries_.size()) throw std::out_of_range("Insertion position outside the word list.");
  const Collation* order = dic_.order_.get();
  const unsigned char lead = order != nullptr ? order->SortKeyLead(entry.Word) : SimplifiedFirstByte(entry.Word);
  const bool samplesCurrent = dic_.samples_.Entries == dic_.entries_.size();
  InsertEntry(dic_.entries_, position, std::move(entry));
  // The runs after the new entry's moved up by one; its own run starts here when it is new.
  FirstLetterIndex& index = dic_.index_;
  for (int b = lead + 1; b < 256; ++b) index[b] += index[b] >= 0 ? 1 : 0;
  if (lead != 0 && index[lead] < 0) index[lead] = static_cast<std::int32_t>(position);
  if (order != nullptr && samplesCurrent) {
    // The sampled entries from `position` on moved up by one.
    for (std::uint32_t& p : dic_.samples_.Positions) p += p >= static_cast<std::uint32_t>(position) ? 1 : 0;
    dic_.samples_.Entries = dic_.entries_.size();
  }
}

Entry DictionaryEditor::RemoveOne(std::size_t position) {
  EntryList& words = dic_.entries_;
  if (position >= words.size()) throw std::out_of_range("Removal position outside the word list.");
  const bool samplesCurrent = dic_.samples_.Entries == words.size();
  const Collation* order = dic_.order_.get();
  const auto lead = [order](std::string_view word) {
    return order != nullptr ? order->SortKeyLead(word) : SimplifiedFirstByte(word);
  };
  const unsigned char removedLead = lead(words[position].Word);
  Entry removed = std::move(words[position]);
  words.erase(words.begin() + static_cast<std::ptrdiff_t>(position));
  const auto at = static_cast<std::int32_t>(position);
  FirstLetterIndex& index = dic_.index_;
  for (std::int32_t& start : index) start -= start > at ? 1 : 0;
  // The run of its lead byte loses its start when the entry was the run's only one.
  if (index[removedLead] == at && (position == words.size() || lead(words[position].Word) != removedLead)) {
    index[removedLead] = -1;
  }
  if (order != nullptr && samplesCurrent) {
    // Any subset of the samples bounds a lookup correctly: the removed entry's goes.
    KeySamples& samples = dic_.samples_;
    for (std::size_t i = 0; i < samples.Positions.size();) {
      if (samples.Positions[i] == position) {
        samples.Positions.erase(samples.Positions.begin() + static_cast<std::ptrdiff_t>(i));
        samples.Prefixes.erase(samples.Prefixes.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      samples.Positions[i] -= samples.Positions[i] > position ? 1 : 0;
      ++i;
    }
    samples.Entries = words.size();
  }
  return removed;
}

void DictionaryEditor::InsertRanges(const std::vector<EntryRange>& ranges, EntryList& entries) {
  EntryList& words = dic_.entries_;
  const std::size_t total = entries.size();
  // Into an empty list (an import into a new dictionary) the entries' own list is taken whole
  // rather than copied, which would hold two lists of them at once.
  const bool whole = words.empty();
  if (whole) {
    words.swap(entries);
  } else {
    words.reserve(words.size() + total);
    ExpandInto(words, ranges, entries);
  }
  try {
    Reindex();
  } catch (...) {
    if (whole) {
      words.swap(entries);
    } else {
      entries = CompactOut(words, ranges, total);
    }
    throw;
  }
}

EntryList DictionaryEditor::RemoveRanges(const std::vector<EntryRange>& ranges, std::size_t total) {
  EntryList removed = CompactOut(dic_.entries_, ranges, total);
  try {
    Reindex();
  } catch (...) {
    ExpandInto(dic_.entries_, ranges, removed);  // into the room the compaction left
    throw;
  }
  return removed;
}

void DictionaryEditor::SwapDescription(std::size_t position, std::string& text) {
  std::swap(dic_.entries_.at(position).Description, text);
}

void DictionaryEditor::SwapTitle(std::string& title) { std::swap(dic_.title_, title); }

void DictionaryEditor::SwapInfo(DictionaryInfo& info) { std::swap(dic_.info_, info); }

std::vector<std::uint32_t> DictionaryEditor::ChangeOrder(TextEncoding encoding, std::string_view language,
                                                         std::vector<std::uint32_t> from) {
  std::vector<std::uint32_t> back;
  if (encoding != DictionaryEncoding(dic_)) {
    // The converted texts are made aside; the dictionary changes once nothing can fail.
    Dictionary next = ReorderedCopy(dic_, encoding, language, std::move(from), &back);
    dic_ = std::move(next);
    return back;
  }
  std::shared_ptr<const Collation> order =
      encoding == TextEncoding::Unicode ? Collation::For(language) : std::shared_ptr<const Collation>();
  EntryList& words = dic_.entries_;
  if (from.empty()) from = order ? SortedOrder(words, *order) : SortedOrder(words);
  if (from.empty()) {  // in order already
    from.resize(words.size());
    for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<std::uint32_t>(i);
  }
  back = InverseOrder(from, words.size());
  // The entries move in place; should the index fail to build, they move back.
  std::swap(dic_.order_, order);
  bool moved = false;
  try {
    PermuteWords(words, from);
    moved = true;
    Reindex();
  } catch (...) {
    if (moved) PermuteWords(words, back);
    std::swap(dic_.order_, order);
    throw;
  }
  return back;
}

void DictionaryEditor::RecordFile(std::string fileName, bool packed) {
  dic_.fileName_ = std::move(fileName);
  dic_.packed_ = packed;
}

} // namespace lexarion
