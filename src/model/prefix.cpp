#include "model/prefix.h"

#include <algorithm>

#include "model/collation.h"
#include "model/text.h"

namespace lexarion {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

} // namespace

EntryRun PrefixRun(const EntryList& words, std::string_view prefix) {
  const std::string simple = SimplifyText(prefix);
  const auto begin = std::partition_point(words.begin(), words.end(), [&](const EntryRef w) {
    return CompareSimple(w.Word, simple) < 0;
  });
  // Behind the run the simplified start orders after the prefix; the start alone is compared.
  const auto end = std::partition_point(begin, words.end(), [&](const EntryRef w) {
    return CompareSimple(std::string_view(w.Word).substr(0, simple.size()), simple) <= 0;
  });
  return {static_cast<std::size_t>(begin - words.begin()), static_cast<std::size_t>(end - begin)};
}

EntryRun PrefixRun(const EntryList& words, std::string_view prefix, const Collation& order) {
  const std::string key = order.SortKey(prefix);
  const auto begin = std::partition_point(words.begin(), words.end(),
                                          [&](const EntryRef w) { return order.Compare(w.Word, prefix) < 0; });
  const auto end = std::partition_point(begin, words.end(), [&](const EntryRef w) {
    return std::string_view(order.SortKey(w.Word)).substr(0, key.size()) <= key;
  });
  return {static_cast<std::size_t>(begin - words.begin()), static_cast<std::size_t>(end - begin)};
}

int FindPrefix(const EntryList& words, std::string_view prefix) {
  if (prefix.empty()) return -1;
  // Every headword that begins with the prefix (case ignored) also begins with it in the
  // simplified form, and those stand together in simplified order.
  const std::string simple = SimplifyText(prefix);
  const std::string lower = LowerText(prefix);
  auto it = std::partition_point(words.begin(), words.end(), [&](const EntryRef w) {
    return CompareSimple(w.Word, simple) < 0;
  });
  for (; it != words.end(); ++it) {
    if (!StartsWith(SimplifyText(it->Word), simple)) break;
    if (StartsWith(LowerText(it->Word), lower)) return static_cast<int>(it - words.begin());
  }
  return -1;
}

int FindPrefix(const EntryList& words, std::string_view prefix, const Collation& order) {
  if (prefix.empty()) return -1;
  // Headwords that begin with the prefix order at or after it, and their collation keys begin
  // with its key, so the scan stops at the first headword whose key does not.
  const std::string key = order.SortKey(prefix);
  const std::string folded = Utf8Fold(prefix);
  auto it = std::partition_point(words.begin(), words.end(),
                                 [&](const EntryRef w) { return order.Compare(w.Word, prefix) < 0; });
  for (; it != words.end(); ++it) {
    if (!order.SortKey(it->Word).starts_with(key)) break;
    if (Utf8Fold(it->Word).starts_with(folded)) return static_cast<int>(it - words.begin());
  }
  return -1;
}

} // namespace lexarion
