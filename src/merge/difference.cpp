/*
 * Lists what separates two dictionaries: both are brought into one common form, walked together
 * one headword at a time, and each headword's entries are paired in order, the texts handed out as
 * UTF-8.
 */
#include "merge/difference.h"

#include <algorithm>

#include "merge/entry_alignment.h"
#include "model/codepage.h"

namespace lexarion {

DictionaryDifference CompareDictionaries(const Dictionary& oldDic, const Dictionary& newDic) {
  // NEW is first, so its encoding and order are kept where OLD fits them, and the differences come
  // out in NEW's order.
  const CommonForm form({&newDic, &oldDic, nullptr});
  const Dictionary& after = *form.At(0);
  const Dictionary& before = *form.At(1);
  const auto utf8 = [&form](std::string_view text) {
    return form.Encoding() == TextEncoding::Unicode ? std::string(text) : Cp1250ToUtf8(text);
  };
  DictionaryDifference difference;
  if (before.Title() != after.Title()) {
    difference.OldTitle = utf8(before.Title());
    difference.NewTitle = utf8(after.Title());
  }
  EntryAligner aligner({&after.Entries(), &before.Entries(), nullptr}, after);
  HeadwordGroup group;
  while (aligner.Next(group)) {
    const std::size_t count = std::max(group.At[0].size(), group.At[1].size());
    for (std::size_t k = 0; k < count; ++k) {
      std::optional<std::string_view> now, was;
      if (k < group.At[0].size()) now = after.Entries()[group.At[0][k]].Description;
      if (k < group.At[1].size()) was = before.Entries()[group.At[1][k]].Description;
      if (now && was && *now == *was) continue;
      EntryDifference d;
      // Example: NEW has two entries of "pear" and OLD one; the second pair has no OLD side, so it
      // is Added.
      d.kind = !now ? EntryDifference::Kind::Removed
                    : (!was ? EntryDifference::Kind::Added : EntryDifference::Kind::Changed);
      d.Headword = utf8(group.Headword);
      if (was) d.Old = utf8(*was);
      if (now) d.New = utf8(*now);
      difference.Entries.push_back(std::move(d));
    }
  }
  return difference;
}

} // namespace lexarion
