/*
 * Brings up to three dictionaries into one encoding and order, then walks their sorted entry lists
 * together. The aligner takes a stretch at a time (from each list, every next entry level in the
 * order with the smallest next headword), splits it into groups of byte-identical headwords, and
 * hands out one group per Next call. It takes a new stretch only once every group is handed out.
 */
#include "merge/entry_alignment.h"

#include <algorithm>

#include "model/collation.h"
#include "model/encoding.h"
#include "model/lookup.h"

namespace lexarion {

CommonForm::CommonForm(std::array<const Dictionary*, kAlignedLists> dics) : dics_(dics) {
  const Dictionary& first = *dics[0];
  const auto unicode = [](const Dictionary* dic) { return dic != nullptr && DictionaryEncoding(*dic) == TextEncoding::Unicode; };
  if (unicode(&first)) {
    encoding_ = TextEncoding::Unicode;
    language_ = DictionaryLanguage(first);
  } else {
    // Windows-1250 stays when every other one fits it.
    for (std::size_t i = 1; i < kAlignedLists && encoding_ == TextEncoding::Windows1250; ++i) {
      if (!unicode(dics[i])) continue;
      try {
        // A copy that fits is kept and used; a refusal switches the form to Unicode, which ends
        // the loop.
        converted_[i] = ReorderedCopy(*dics[i], TextEncoding::Windows1250);
      } catch (const ConversionRefused&) {
        encoding_ = TextEncoding::Unicode;
      }
    }
    if (encoding_ == TextEncoding::Unicode) {
      // The Windows-1250 copies are dropped; only a Unicode dictionary can refuse, so find_if
      // always finds one among the others.
      for (std::optional<Dictionary>& copy : converted_) copy.reset();
      const auto other = std::find_if(dics.begin() + 1, dics.end(), unicode);
      language_ = DictionaryLanguage(**other);
    }
  }
  for (std::size_t i = 0; i < kAlignedLists; ++i) {
    const Dictionary* dic = dics[i];
    if (dic == nullptr || converted_[i]) continue;
    if (DictionaryEncoding(*dic) != encoding_ || (encoding_ == TextEncoding::Unicode && DictionaryLanguage(*dic) != language_)) {
      converted_[i] = ReorderedCopy(*dic, encoding_, language_);
    }
  }
  for (std::size_t i = 0; i < kAlignedLists; ++i) {
    // The pointers are set only once every copy exists, and they point into converted_; a copied
    // CommonForm would point into the source's copies.
    if (converted_[i]) dics_[i] = &*converted_[i];
  }
}

EntryAligner::EntryAligner(std::array<const EntryList*, kAlignedLists> lists, const Dictionary& orderOf)
    : lists_(lists), order_(orderOf.Order()) {}

int EntryAligner::Compare(std::string_view a, std::string_view b) const {
  // Equal bytes need no collation; without an order of its own, the default word order is used.
  if (a == b) return 0;
  return order_ ? CompareWordOrder(a, b, *order_) : CompareWordOrder(a, b);
}

void EntryAligner::TakeStretch() {
  items_.clear();
  groups_.clear();
  handed_ = 0;
  // The stretch begins at the first of the lists' next headwords.
  std::optional<std::string_view> key;
  for (std::size_t l = 0; l < kAlignedLists; ++l) {
    if (lists_[l] == nullptr || next_[l] == lists_[l]->size()) continue;
    const std::string_view word = (*lists_[l])[next_[l]].Word;
    if (!key || (word != *key && Compare(word, *key) < 0)) key = word;
  }
  if (!key) return;
  // Where the lists agree their next headwords are the same bytes: one comparison serves all.
  std::string_view asked;
  bool level = false;
  // Caches the answer for the last word asked, so a run of repeated headwords costs one
  // comparison; asked starts empty and headwords never are, so the first word is always compared.
  const auto levelWithKey = [&](std::string_view word) {
    if (word == *key) return true;
    if (word != asked) {  // headwords are never empty
      asked = word;
      level = Compare(word, *key) == 0;
    }
    return level;
  };
  for (std::size_t l = 0; l < kAlignedLists; ++l) {
    if (lists_[l] == nullptr) continue;
    const EntryList& list = *lists_[l];
    std::size_t end = next_[l];
    while (end < list.size() && levelWithKey(list[end].Word)) {
      items_.push_back({list[end].Word, static_cast<std::uint32_t>(l), static_cast<std::uint32_t>(end)});
      ++end;
    }
    next_[l] = end_[l] = end;
  }
  // Mostly one headword, once in each list.
  const std::string_view first = items_.front().word;
  // items_ is never empty here, since the key's own list gives at least the key.
  if (std::all_of(items_.begin(), items_.end(), [first](const Item& item) { return item.word == first; })) {
    groups_.push_back({0, items_.size()});
    return;
  }
  // Items came list by list, each in order of position: a stable sort by headword keeps that
  // order within a headword, whose first item then tells where the headword first appears.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.word < b.word; });
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (i > 0 && items_[i].word == items_[i - 1].word) {
      ++groups_.back().count;
    } else {
      groups_.push_back({i, 1});
    }
  }
  // Example: list 0 holds "Apple" and "apple", list 1 holds "APPLE" and "apple". Byte order gives
  // the groups APPLE, Apple and apple (two items); ordered by their first item, they become Apple,
  // apple, APPLE.
  std::sort(groups_.begin(), groups_.end(), [this](const Group& a, const Group& b) {
    const Item& x = items_[a.first];
    const Item& y = items_[b.first];
    return x.list != y.list ? x.list < y.list : x.position < y.position;
  });
}

bool EntryAligner::Next(HeadwordGroup& group) {
  if (handed_ == groups_.size()) {
    TakeStretch();
    if (groups_.empty()) return false;
  }
  const Group& g = groups_[handed_++];
  // Positions stay ascending in each list because a word's items kept their list-then-position
  // order. group.At views positions_, so it holds only until the next call.
  for (std::vector<std::uint32_t>& p : positions_) p.clear();
  for (std::size_t i = g.first; i < g.first + g.count; ++i) positions_[items_[i].list].push_back(items_[i].position);
  group.Headword = items_[g.first].word;
  for (std::size_t l = 0; l < kAlignedLists; ++l) group.At[l] = positions_[l];
  group.StretchEnd = end_;
  return true;
}

} // namespace lexarion
