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

// Moves the entries of `ranges` out of `words` (their places before), closing the gaps.
EntryList CompactOut(EntryList& words, const std::vector<EntryRange>& ranges) {
  std::vector<bool> out(words.size());
  for (const EntryRange& r : ranges) {
    for (std::size_t i = r.First; i < r.First + r.Count; ++i) out[i] = true;
  }
  return words.Split([&out](std::size_t i) { return !out[i]; });
}

// Opens the places of `ranges` (after the edit) and moves `entries` into them.
void ExpandInto(EntryList& words, const std::vector<EntryRange>& ranges, EntryList& entries) {
  std::vector<std::size_t> positions;
  positions.reserve(entries.size());
  for (const EntryRange& r : ranges) {
    for (std::size_t i = r.First; i < r.First + r.Count; ++i) positions.push_back(i);
  }
  words.InsertAt(positions, entries);
}

} // namespace

void DictionaryEditor::Reindex() {
  // Made aside, so that a failure changes nothing.
  if (dic_.order_) {
    FirstLetterIndex index = BuildFirstIndex(dic_.entries_, *dic_.order_);
    dic_.samples_ = BuildKeySamples(dic_.entries_, *dic_.order_);
    dic_.index_ = index;
  } else {
    FirstLetterIndex index = BuildFirstIndex(dic_.entries_);
    dic_.samples_ = BuildKeySamples(dic_.entries_);
    dic_.index_ = index;
  }
}

void DictionaryEditor::InsertOne(std::size_t position, Entry entry) {
  if (entry.Word.empty()) throw EmptyHeadwordError();
  if (position > dic_.entries_.size()) throw std::out_of_range("Insertion position outside the word list.");
  const Collation* order = dic_.order_.get();
  const unsigned char lead = order != nullptr ? order->SortKeyLead(entry.Word) : SimplifiedFirstByte(entry.Word);
  const bool samplesCurrent = dic_.samples_.Entries == dic_.entries_.size();
  dic_.entries_.Insert(position, entry);
  // The runs after the new entry's moved up by one; its own run starts here when it is new.
  FirstLetterIndex& index = dic_.index_;
  for (int b = lead + 1; b < 256; ++b) index[b] += index[b] >= 0 ? 1 : 0;
  if (lead != 0 && index[lead] < 0) index[lead] = static_cast<std::int32_t>(position);
  if (samplesCurrent) {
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
  Entry removed = words.Take(position);
  const auto at = static_cast<std::int32_t>(position);
  FirstLetterIndex& index = dic_.index_;
  for (std::int32_t& start : index) start -= start > at ? 1 : 0;
  // The run of its lead byte loses its start when the entry was the run's only one.
  if (index[removedLead] == at && (position == words.size() || lead(words[position].Word) != removedLead)) {
    index[removedLead] = -1;
  }
  if (samplesCurrent) {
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
  // Into an empty list (an import into a new dictionary) the entries' own list is taken whole
  // rather than copied, which would hold two lists of them at once.
  const bool whole = words.empty();
  if (whole) {
    words.swap(entries);
  } else {
    ExpandInto(words, ranges, entries);
  }
  try {
    Reindex();
  } catch (...) {
    if (whole) {
      words.swap(entries);
    } else {
      entries = CompactOut(words, ranges);
    }
    throw;
  }
}

EntryList DictionaryEditor::RemoveRanges(const std::vector<EntryRange>& ranges) {
  EntryList removed = CompactOut(dic_.entries_, ranges);
  try {
    Reindex();
  } catch (...) {
    ExpandInto(dic_.entries_, ranges, removed);  // into the room the compaction left
    throw;
  }
  return removed;
}

void DictionaryEditor::SwapDescription(std::size_t position, std::string& text) {
  EntryList& words = dic_.entries_;
  std::string old(words.at(position).Description);
  words.SetDescription(position, text);
  text = std::move(old);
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
