#include "model/lookup.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "model/collation.h"
#include "model/text.h"
#include "model/text_tables.h"

namespace lexarion {
namespace {

// First eight simplified bytes, big-endian and zero-padded: orders like the full
// simplified form wherever the two differ.
std::uint64_t SimplePrefix(std::string_view word) {
  std::uint64_t p = 0;
  const std::size_t n = word.size() < 8 ? word.size() : 8;
  for (std::size_t i = 0; i < n; ++i) {
    p |= static_cast<std::uint64_t>(kSimpleTable[static_cast<unsigned char>(word[i])]) << (56 - 8 * i);
  }
  return p;
}

// Twelve bytes rather than a padded sixteen: the keys are the largest block a sort adds to the
// peak memory of a load.
#pragma pack(push, 4)
struct SortKey {
  std::uint64_t prefix;
  std::uint32_t index;
};
#pragma pack(pop)
static_assert(sizeof(SortKey) == 12);

// Simplified form, then lower-case form: the order FindWord assumes.
int CompareEntries(std::string_view a, std::string_view b) {
  const int c = CompareBothMapped(kSimpleTable, a, b);
  return c != 0 ? c : CompareBothMapped(kLowerTable, a, b);
}

// Sorts the keys and returns their entries' positions in sorted order. A long list is sorted
// in two halves side by side, which are then merged straight into the positions (no buffer).
template <typename Key, typename Less>
std::vector<std::uint32_t> SortedPositions(std::vector<Key>& keys, const Less& before) {
  constexpr std::size_t kTwoThreadsFrom = 1 << 16;
  std::vector<std::uint32_t> from(keys.size());
  if (keys.size() < kTwoThreadsFrom) {
    std::sort(keys.begin(), keys.end(), before);
    for (std::size_t i = 0; i < keys.size(); ++i) from[i] = keys[i].index;
    return from;
  }
  const auto middle = keys.begin() + static_cast<std::ptrdiff_t>(keys.size() / 2);
  const auto sortLower = [&] { std::sort(keys.begin(), middle, before); };
  std::optional<std::thread> lower;
  try {
    lower.emplace(sortLower);
  } catch (const std::system_error&) {
    sortLower();  // no thread to be had: both halves here
  }
  std::sort(middle, keys.end(), before);
  if (lower) lower->join();
  auto a = keys.begin();
  auto b = middle;
  for (std::uint32_t& position : from) {
    // No two keys are equal (the position breaks the last ties), so the merge is exact.
    const bool fromB = a == middle || (b != keys.end() && before(*b, *a));
    position = fromB ? (b++)->index : (a++)->index;
  }
  return from;
}

// Collation at primary strength, then the bytes of the case-folded forms: the order of
// Unicode dictionaries. Headwords FindWord takes for the same one are neighbours in it.
int CompareUnicodeEntries(const Collation& order, std::string_view a, std::string_view b) {
  const int c = order.Compare(a, b);
  return c != 0 ? c : CompareBytes(Utf8Fold(a), Utf8Fold(b));
}

struct UnicodeSortKey {
  std::uint64_t prefix;  // first eight bytes of the collation key, zero-padded
  std::size_t offset;    // the rest of the key in the arena
  std::uint32_t length;
  std::uint32_t index;
};

std::uint64_t KeyPrefix(std::string_view key) {
  std::uint64_t p = 0;
  for (std::size_t i = 0; i < key.size() && i < 8; ++i) {
    p |= static_cast<std::uint64_t>(static_cast<unsigned char>(key[i])) << (56 - 8 * i);
  }
  return p;
}

// Where the search for a text with index key `key` may start: the start of the nearest
// indexed key at or below it.
std::size_t IndexStart(const FirstLetterIndex& firstIndex, int key, std::size_t n) {
  for (int b = key; b >= 0; --b) {
    if (firstIndex[b] >= 0) return std::min(static_cast<std::size_t>(firstIndex[b]), n);
  }
  return 0;
}

} // namespace

std::vector<std::uint32_t> SortedOrder(const EntryList& words) {
  const std::size_t n = words.size();
  if (n < 2) return {};
  if (n > UINT32_MAX) throw std::length_error("Too many entries to sort.");
  // Files this program writes are already in order: then no keys are made and nothing moves.
  std::uint64_t last = SimplePrefix(words[0].Word);
  bool sorted = true;
  for (std::size_t i = 1; i < n && sorted; ++i) {
    const std::uint64_t prefix = SimplePrefix(words[i].Word);
    sorted = last < prefix || (last == prefix && CompareEntries(words[i - 1].Word, words[i].Word) <= 0);
    last = prefix;
  }
  if (sorted) return {};

  std::vector<SortKey> keys(n);
  for (std::size_t i = 0; i < n; ++i) {
    keys[i] = {SimplePrefix(words[i].Word), static_cast<std::uint32_t>(i)};
  }
  // The original position breaks the last ties, which makes this plain sort stable.
  const auto before = [&words](const SortKey& a, const SortKey& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const int c = CompareEntries(words[a.index].Word, words[b.index].Word);
    if (c != 0) return c < 0;
    return a.index < b.index;
  };
  return SortedPositions(keys, before);
}

void SortWords(EntryList& words) {
  // The keys are gone before the entries move, which keeps the peak memory low.
  std::vector<std::uint32_t> from = SortedOrder(words);
  if (!from.empty()) words.Permute(from);
}

void PermuteWords(EntryList& words, std::vector<std::uint32_t> from) {
  // Anything but a permutation would lose entries, or never end a cycle.
  const auto unfit = [] { return std::invalid_argument("The order does not fit the word list."); };
  if (from.size() != words.size()) throw unfit();
  std::vector<bool> taken(words.size());
  for (const std::uint32_t f : from) {
    if (f >= words.size() || taken[f]) throw unfit();
    taken[f] = true;
  }
  words.Permute(from);
}

namespace {

// The positions of the entries sorted by collation keys, equal keys by the case-folded forms,
// then by the original position. Every key and folded form is made once, so runs of equal
// keys and long headwords cost no more than their size.
std::vector<std::uint32_t> OrderByKeys(const EntryList& words, const Collation& order) {
  const std::size_t n = words.size();
  if (n > UINT32_MAX) throw std::length_error("Too many entries to sort.");
  std::string arena;
  std::vector<UnicodeSortKey> keys(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::string key = order.SortKey(words[i].Word);
    const std::size_t rest = key.size() > 8 ? key.size() - 8 : 0;
    keys[i] = {KeyPrefix(key), arena.size(), static_cast<std::uint32_t>(rest), static_cast<std::uint32_t>(i)};
    if (rest > 0) arena.append(key, 8, rest);
  }
  const auto compareKeys = [&arena](const UnicodeSortKey& a, const UnicodeSortKey& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
    return CompareBytes(std::string_view(arena).substr(a.offset, a.length),
                        std::string_view(arena).substr(b.offset, b.length));
  };
  // The original position breaks the last ties, which makes this plain sort stable.
  std::sort(keys.begin(), keys.end(), [&](const UnicodeSortKey& a, const UnicodeSortKey& b) {
    const int c = compareKeys(a, b);
    return c != 0 ? c < 0 : a.index < b.index;
  });

  // Each run of equal keys in the order of its folded forms, those made once per entry.
  std::vector<std::pair<std::string, std::uint32_t>> run;
  for (std::size_t first = 0; first < n;) {
    std::size_t last = first + 1;
    while (last < n && compareKeys(keys[last - 1], keys[last]) == 0) ++last;
    if (last - first > 1) {
      run.clear();
      for (std::size_t i = first; i < last; ++i) run.emplace_back(Utf8Fold(words[keys[i].index].Word), keys[i].index);
      std::stable_sort(run.begin(), run.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      for (std::size_t i = first; i < last; ++i) keys[i].index = run[i - first].second;
    }
    first = last;
  }
  std::vector<std::uint32_t> from(n);
  for (std::size_t i = 0; i < n; ++i) from[i] = keys[i].index;
  return from;
}

} // namespace

std::vector<std::uint32_t> SortedOrder(const EntryList& words, const Collation& order) {
  const std::size_t n = words.size();
  if (n < 2) return {};
  // Files this program writes are already in order: then no keys are made.
  bool sorted = true;
  for (std::size_t i = 1; i < n && sorted; ++i) {
    sorted = CompareUnicodeEntries(order, words[i - 1].Word, words[i].Word) <= 0;
  }
  if (sorted) return {};
  return OrderByKeys(words, order);
}

void SortWords(EntryList& words, const Collation& order) {
  std::vector<std::uint32_t> from = SortedOrder(words, order);
  if (!from.empty()) words.Permute(from);
}

int CompareWordOrder(std::string_view a, std::string_view b) { return CompareEntries(a, b); }

int CompareWordOrder(std::string_view a, std::string_view b, const Collation& order) {
  return CompareUnicodeEntries(order, a, b);
}

bool SameHeadword(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareBothMapped(kLowerTable, a, b) == 0;
}

FirstLetterIndex BuildFirstIndex(const EntryList& words) {
  FirstLetterIndex index = Dictionary::EmptyIndex();
  unsigned char running = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].Word.empty()) throw EmptyHeadwordError();
    const unsigned char b = SimplifiedFirstByte(words[i].Word);
    if (b != running) {
      running = b;
      index[b] = static_cast<std::int32_t>(i);
    }
  }
  return index;
}

// Lower bound by (simplified form, lower-case form); the list is in that order, so this is
// the entry at which a forward scan from the first-letter start would stop.
namespace {

// Lower bound by (simplified form, lower-case form) within [lo, hi), where every entry before lo
// orders before the text and every entry from hi on after it.
int FindSimpleWord(const EntryList& words, std::size_t lo, std::size_t hi, std::string_view lower,
                   std::string_view key) {
  const std::size_t n = words.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const std::string_view w = words[mid].Word;
    int c = CompareMapped(kSimpleTable, w, key);
    if (c == 0) c = CompareMapped(kLowerTable, w, lower);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  if (lo < n && CompareMapped(kLowerTable, words[lo].Word, lower) == 0) return static_cast<int>(lo);
  return -static_cast<int>(lo) - 1;
}

// The stretch [lo, hi) of a sorted list that samples with these prefixes leave for a text with
// prefix `prefix`: a sample below it orders before the text, one above it after.
EntryRange SampledRange(const KeySamples& samples, std::uint64_t prefix, const EntryList& words) {
  // Halving without branches, the next probes fetched early: the samples are too many for the
  // nearest caches, and a chain of misses would cost more than the entries' own comparisons.
  const std::uint64_t* base = samples.Prefixes.data();
  std::size_t n = samples.Prefixes.size();
  while (n > 1) {
    const std::size_t half = n / 2;
    __builtin_prefetch(base + half / 2);
    __builtin_prefetch(base + half + half / 2);
    base = base[half] < prefix ? base + half : base;
    n -= half;
  }
  const auto below = samples.Prefixes.begin() + (base - samples.Prefixes.data()) + (*base < prefix ? 1 : 0);
  auto above = below;
  while (above != samples.Prefixes.end() && above - below < 8 && *above == prefix) ++above;
  if (above != samples.Prefixes.end() && *above == prefix) above = std::upper_bound(above, samples.Prefixes.end(), prefix);
  const std::size_t lo = below == samples.Prefixes.begin() ? 0 : samples.Positions[below - samples.Prefixes.begin() - 1] + 1;
  const std::size_t hi = above == samples.Prefixes.end() ? words.size() : samples.Positions[above - samples.Prefixes.begin()];
  // The few records between are fetched together rather than one miss per probe.
  if (hi - lo <= 4 * kKeySampleSpacing) {
    for (std::size_t i = lo; i < hi; ++i) __builtin_prefetch(words.SlotAt(i).text);
  }
  return {lo, hi - lo};
}

} // namespace

int FindWord(const EntryList& words, const FirstLetterIndex& firstIndex, std::string_view text) {
  if (text.empty()) return -1;
  const std::string lower = LowerText(text);
  const std::string key = SimplifyText(lower);
  const std::size_t n = words.size();
  return FindSimpleWord(words, IndexStart(firstIndex, static_cast<unsigned char>(key.front()), n), n, lower, key);
}

FirstLetterIndex BuildFirstIndex(const EntryList& words, const Collation& order) {
  FirstLetterIndex index = Dictionary::EmptyIndex();
  for (const EntryRef entry : words) {
    if (entry.Word.empty()) throw EmptyHeadwordError();
  }
  // The lead byte of the collation key never falls along the sorted list, so each change is
  // found by halving instead of asking ICU about every entry.
  const std::function<void(std::size_t, std::size_t, unsigned char, unsigned char)> fill =
      [&](std::size_t lo, std::size_t hi, unsigned char leadLo, unsigned char leadHi) {
        // words[lo] has leadLo, words[hi] has leadHi; positions in between are unknown.
        if (leadLo == leadHi || hi - lo <= 1) {
          if (leadHi != leadLo && leadHi != 0) index[leadHi] = static_cast<std::int32_t>(hi);
          return;
        }
        const std::size_t mid = lo + (hi - lo) / 2;
        const unsigned char leadMid = order.SortKeyLead(words[mid].Word);
        fill(lo, mid, leadLo, leadMid);
        fill(mid, hi, leadMid, leadHi);
      };
  if (words.empty()) return index;
  const unsigned char first = order.SortKeyLead(words.front().Word);
  if (first != 0) index[first] = 0;
  fill(0, words.size() - 1, first, order.SortKeyLead(words.back().Word));
  return index;
}

namespace {

// Lower bound by (collation, folded form) within [lo, hi), where every entry before lo
// orders before the text and every entry from hi on after it; FindWord's result.
int FindUnicodeWord(const EntryList& words, std::size_t lo, std::size_t hi, std::string_view text,
                    const Collation& order) {
  std::optional<std::string> folded;  // made when an entry collates equal to the text
  bool equalAtLo = false;             // whether the entry at the last hi matches
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const std::string_view w = words[mid].Word;
    int c = order.Compare(w, text);
    if (c == 0) {
      if (!folded) folded = Utf8Fold(text);
      c = CompareBytes(Utf8Fold(w), *folded);
    }
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
      equalAtLo = c == 0;
    }
  }
  if (equalAtLo) return static_cast<int>(lo);  // lo ended where hi was last set
  return -static_cast<int>(lo) - 1;
}

} // namespace

// As for Windows-1250 with the other order.
int FindWord(const EntryList& words, const FirstLetterIndex& firstIndex, std::string_view text, const Collation& order) {
  if (text.empty()) return -1;
  return FindUnicodeWord(words, IndexStart(firstIndex, order.SortKeyLead(text), words.size()), words.size(), text,
                         order);
}

KeySamples BuildKeySamples(const EntryList& words, const Collation& order) {
  KeySamples samples;
  samples.Entries = words.size();
  const std::size_t count = (words.size() + kKeySampleSpacing - 1) / kKeySampleSpacing;
  samples.Prefixes.reserve(count);
  samples.Positions.reserve(count);
  for (std::size_t i = 0; i < words.size(); i += kKeySampleSpacing) AddKeySample(samples, i, words[i].Word, order);
  return samples;
}

KeySamples BuildKeySamples(const EntryList& words) {
  KeySamples samples;
  samples.Entries = words.size();
  const std::size_t count = (words.size() + kKeySampleSpacing - 1) / kKeySampleSpacing;
  samples.Prefixes.reserve(count);
  samples.Positions.reserve(count);
  for (std::size_t i = 0; i < words.size(); i += kKeySampleSpacing) {
    if (i > UINT32_MAX) throw std::length_error("Too many entries to index.");
    samples.Prefixes.push_back(SimplePrefix(words[i].Word));
    samples.Positions.push_back(static_cast<std::uint32_t>(i));
  }
  return samples;
}

void AddKeySample(KeySamples& samples, std::size_t position, std::string_view word, const Collation& order) {
  if (position % kKeySampleSpacing != 0) return;
  if (position > UINT32_MAX) throw std::length_error("Too many entries to index.");
  samples.Prefixes.push_back(order.SortKeyPrefix(word));
  samples.Positions.push_back(static_cast<std::uint32_t>(position));
}

std::vector<std::uint32_t> InverseOrder(const std::vector<std::uint32_t>& from, std::size_t size) {
  if (from.size() != size) throw std::invalid_argument("The order does not fit the word list.");
  std::vector<std::uint32_t> back(from.size(), UINT32_MAX);
  for (std::size_t i = 0; i < from.size(); ++i) {
    if (from[i] >= back.size() || back[from[i]] != UINT32_MAX) {
      throw std::invalid_argument("The order does not fit the word list.");
    }
    back[from[i]] = static_cast<std::uint32_t>(i);
  }
  return back;
}

int FindWord(const Dictionary& dic, std::string_view text) {
  const KeySamples& samples = dic.Samples();
  const bool sampled = samples.Entries == dic.Entries().size() && !samples.Prefixes.empty();
  if (!dic.Order()) {
    if (!sampled || text.empty()) return FindWord(dic.Entries(), dic.Index(), text);
    const std::string lower = LowerText(text);
    const std::string key = SimplifyText(lower);
    const EntryRange range = SampledRange(samples, KeyPrefix(key), dic.Entries());
    return FindSimpleWord(dic.Entries(), range.First, range.First + range.Count, lower, key);
  }
  if (!sampled) return FindWord(dic.Entries(), dic.Index(), text, *dic.Order());
  if (text.empty()) return -1;
  // Only the entries between the nearest samples are compared by ICU.
  const EntryRange range = SampledRange(samples, dic.Order()->SortKeyPrefix(text), dic.Entries());
  return FindUnicodeWord(dic.Entries(), range.First, range.First + range.Count, text, *dic.Order());
}

} // namespace lexarion
