#include "model/lookup.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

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

struct SortKey {
  std::uint64_t prefix;
  std::uint32_t index;
};

// Simplified form, then lower-case form: the order FindWord assumes.
int CompareEntries(std::string_view a, std::string_view b) {
  const int c = CompareBothMapped(kSimpleTable, a, b);
  return c != 0 ? c : CompareBothMapped(kLowerTable, a, b);
}

} // namespace

void SortWords(TWordList& words) {
  const std::size_t n = words.size();
  if (n < 2) return;
  if (n > UINT32_MAX) throw std::length_error("Too many entries to sort.");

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
  // Files this program writes are already in order: then nothing moves.
  if (std::is_sorted(keys.begin(), keys.end(), before)) return;
  std::sort(keys.begin(), keys.end(), before);

  // Position i receives entry from[i]. The keys go before the entries move, to keep the
  // peak memory low.
  std::vector<std::uint32_t> from(n);
  for (std::size_t i = 0; i < n; ++i) from[i] = keys[i].index;
  std::vector<SortKey>().swap(keys);

  // Apply the permutation in place, cycle by cycle. The entries are read in random order,
  // so the ones a few steps ahead in the cycle are fetched early.
  constexpr int kLookahead = 8;
  for (std::size_t i = 0; i < n; ++i) {
    if (from[i] == i) continue;
    std::size_t ahead = i;
    for (int k = 0; k < kLookahead; ++k) ahead = from[ahead];
    TWord held = std::move(words[i]);
    std::size_t j = i;
    while (from[j] != i) {
      __builtin_prefetch(&words[ahead]);
      ahead = from[ahead];
      const std::size_t source = from[j];
      words[j] = std::move(words[source]);
      from[j] = static_cast<std::uint32_t>(j);
      j = source;
    }
    words[j] = std::move(held);
    from[j] = static_cast<std::uint32_t>(j);
  }
}

TFirstIndex BuildFirstIndex(const TWordList& words) {
  TFirstIndex index = Dictionary::EmptyFirstIndex();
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
int FindWord(const TWordList& words, const TFirstIndex& firstIndex, std::string_view text) {
  if (text.empty()) return -1;
  const std::string lower = LowerText(text);
  const std::string key = SimplifyText(lower);

  const std::size_t n = words.size();
  std::size_t lo = 0;
  for (int b = static_cast<unsigned char>(key.front()); b >= 0; --b) {
    if (firstIndex[b] >= 0) {
      lo = std::min(static_cast<std::size_t>(firstIndex[b]), n);
      break;
    }
  }
  std::size_t hi = n;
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

void InsertionUpkeep(TFirstIndex& firstIndex, std::string_view newWord) {
  if (newWord.empty()) return;
  const int f = SimplifiedFirstByte(newWord);
  for (int b = f + 1; b <= 0x7A; ++b) {
    if (firstIndex[b] >= 0) ++firstIndex[b];
  }
}

void InsertWord(Dictionary& dic, int position, std::string word) {
  if (word.empty()) throw EmptyHeadwordError();
  if (position < 0 || static_cast<std::size_t>(position) > dic.Words.size()) {
    throw std::out_of_range("Insertion position outside the word list.");
  }
  const std::string_view first = std::string_view(word).substr(0, 1);
  const std::string firstChar(first);
  dic.Words.insert(dic.Words.begin() + position, TWord{std::move(word), std::string()});
  InsertionUpkeep(dic.FirstIndex, firstChar);
}

} // namespace lexarion
