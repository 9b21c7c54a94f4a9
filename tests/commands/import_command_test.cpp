#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "commands/import_command.h"
#include "model/collation.h"
#include "model/lookup.h"
#include "support/dictionary_builder.h"

namespace lexarion {
namespace {

Dictionary DictionaryOf(EntryList words, std::shared_ptr<const Collation> order = nullptr) {
  return testing::MakeDictionary(std::move(words), std::move(order));
}

// Whether FindWord takes a and b for the same headword.
bool Same(const Dictionary& dic, const std::string& a, const std::string& b) {
  Dictionary one = DictionaryOf({{a, ""}}, dic.Order());
  return FindWord(one, b) == 0;
}

// What an import must amount to: lines with the same headword joined into the first, in input
// order; then each joined line in turn looked up with FindWord, a new one inserted at its
// place, a found one handled by the policy.
ImportCounts OneByOne(Document& doc, const EntryList& lines, DuplicatePolicy policy) {
  const Dictionary& dic = doc.Dic();
  ImportCounts s;
  std::vector<Entry> joined;
  for (const Entry& w : lines) {
    const auto earlier = std::find_if(joined.begin(), joined.end(), [&](const Entry& j) { return Same(dic, j.Word, w.Word); });
    if (earlier == joined.end()) {
      joined.push_back(w);
      continue;
    }
    std::string& d = earlier->Description;
    d = d.empty() ? w.Description : w.Description.empty() ? d : d + "\r" + w.Description;
    ++s.Joined;
  }
  for (const Entry& w : joined) {
    const int r = FindWord(dic, w.Word);
    if (r < 0) {
      testing::AddEntry(doc, static_cast<std::size_t>(-r - 1), w.Word, w.Description);
      ++s.Added;
      continue;
    }
    std::string d(dic.Entries()[static_cast<std::size_t>(r)].Description);
    switch (policy) {
      case DuplicatePolicy::Keep: ++s.LeftAlone; break;
      case DuplicatePolicy::Replace: d = w.Description; ++s.Replaced; break;
      case DuplicatePolicy::Append:
        d = d.empty() ? w.Description : w.Description.empty() ? d : d + "\r" + w.Description;
        ++s.Appended;
        break;
    }
    doc.SetDescription(static_cast<std::size_t>(r), std::move(d));
  }
  return s;
}

TEST(ApplyImport, MergesAsLookingUpAndAddingLineByLineWould) {
  // Few letters, so that headwords meet in every way: same, other case, other accent, and for
  // Unicode forms that only full case folding would take for one ("SS", "ß"), and "ſ" and "s".
  struct Case {
    const char* name;
    std::shared_ptr<const Collation> order;
    std::vector<std::string> letters;
  };
  const Case cases[] = {
      {"windows-1250", nullptr, {"a", "A", "b", "B", "\xE1", "\xC1"}},
      {"unicode root", Collation::For(""), {"a", "A", "\xC3\xA1", "s", "S", "\xC3\x9F", "\xC5\xBF", "\xC5\x9D", "-"}},
      {"unicode cs", Collation::For("cs"), {"c", "C", "\xC4\x8D", "h", "ch", "CH", "\xC3\xA9", "e"}},
  };
  for (const Case& c : cases) {
    std::mt19937 rng(5);
    const auto word = [&] {
      std::string w;
      for (std::size_t n = 1 + rng() % 3; n > 0; --n) w += c.letters[rng() % c.letters.size()];
      return w;
    };
    for (int round = 0; round < 30; ++round) {
      EntryList existing, lines;
      for (int i = 0; i < 20; ++i) existing.push_back({word(), rng() % 4 ? "old" + std::to_string(i) : ""});
      for (int i = 0; i < 25; ++i) lines.push_back({word(), rng() % 4 ? "new" + std::to_string(i) : ""});
      for (const DuplicatePolicy policy : {DuplicatePolicy::Keep, DuplicatePolicy::Replace, DuplicatePolicy::Append}) {
        const std::string where = std::string(c.name) + " round " + std::to_string(round) + " policy " +
                                  std::to_string(static_cast<int>(policy));
        Document expected(DictionaryOf(existing, c.order));
        const ImportCounts want = OneByOne(expected, lines, policy);
        // Into the dictionary and into an empty one.
        for (const bool empty : {false, true}) {
          Document doc(DictionaryOf(empty ? EntryList{} : existing, c.order));
          const Dictionary& dic = doc.Dic();
          Document fromEmpty(DictionaryOf({}, c.order));
          const ImportCounts wantFromEmpty = empty ? OneByOne(fromEmpty, lines, policy) : want;
          ImportCounts got;
          ApplyImport(doc, {false, {}, {}, lines, policy}, got);
          const Dictionary& reference = empty ? fromEmpty.Dic() : expected.Dic();
          const ImportCounts& counts = empty ? wantFromEmpty : want;
          ASSERT_EQ(dic.Entries(), reference.Entries()) << where << (empty ? " empty" : "");
          EXPECT_EQ(dic.Index(), reference.Index()) << where;
          EXPECT_EQ(got.Added, counts.Added) << where;
          EXPECT_EQ(got.Replaced, counts.Replaced) << where;
          EXPECT_EQ(got.Appended, counts.Appended) << where;
          EXPECT_EQ(got.LeftAlone, counts.LeftAlone) << where;
          EXPECT_EQ(got.Joined, counts.Joined) << where;
          EXPECT_EQ(doc.Modified(), counts.Added + counts.Replaced + counts.Appended > 0) << where;
        }
      }
    }
  }
}

} // namespace
} // namespace lexarion
