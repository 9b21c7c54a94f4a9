#include "model/entry_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace lexarion {
namespace {

// The list against a vector of values, through random edits in bursts at one place and
// jumps elsewhere (the gap moves far and near), long texts now and then (new arena blocks),
// and enough replaced descriptions that the arena compacts itself.
TEST(EntryList, RandomEditsAgreeWithAVectorOfValues) {
  std::mt19937 rng(5);
  const auto text = [&rng](std::size_t longest) {
    std::string t(rng() % longest, 'a');
    for (char& c : t) c = static_cast<char>('a' + rng() % 26);
    return t;
  };
  std::vector<Entry> model;
  EntryList list;
  std::size_t at = 0;
  for (int step = 0; step < 20000; ++step) {
    if (step % 50 == 0) at = model.empty() ? 0 : rng() % model.size();
    at = std::min(at, model.size());
    const std::size_t longest = step % 997 == 0 ? 3'000'000 : 40;
    switch (rng() % 5) {
      case 0:
      case 1: {
        Entry e{"w" + text(12), text(longest)};
        list.Insert(at, e);
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), e);
        break;
      }
      case 2:
        if (at < model.size()) {
          ASSERT_EQ(list.Take(at), model[at]);
          model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        }
        break;
      case 3:
        if (at < model.size()) {
          const std::string d = text(longest);
          list.SetDescription(at, d);
          model[at].Description = d;
        }
        break;
      default: {
        Entry e{"e" + text(8), text(20)};
        list.push_back(e);
        model.push_back(e);
        break;
      }
    }
    ASSERT_EQ(list.size(), model.size());
    if (step % 1000 == 0) {
      ASSERT_EQ(list, EntryList(model)) << step;
    }
  }
  EXPECT_EQ(list, EntryList(model));
  // Replaced texts never pile up beyond what the list allows itself.
  EXPECT_LE(list.ArenaBytes(), 2 * list.TextBytes() + (std::size_t{16} << 20) + 3'000'000);
  std::size_t bytes = 0;
  for (const Entry& e : model) bytes += e.Word.size() + e.Description.size();
  EXPECT_EQ(list.TextBytes(), bytes);
  const EntryList copy = list;
  list.Compact();
  EXPECT_EQ(list, copy);
  EXPECT_EQ(list.ArenaBytes(), list.TextBytes());
}

// The whole-list operations, with the gap left in the middle by a last insertion.
TEST(EntryList, WholeListOperationsKeepEveryEntry) {
  std::vector<Entry> model;
  for (int i = 0; i < 40; ++i) model.push_back({"w" + std::to_string(i), std::string(static_cast<std::size_t>(i), 'd')});
  const auto withGap = [&model] {
    EntryList list(std::vector<Entry>(model.begin() + 1, model.end()));
    list.Insert(0, model[0]);
    list.Insert(20, Entry{"gap", ""});
    list.Take(20);
    return list;
  };

  EntryList permuted = withGap();
  std::vector<std::uint32_t> from(model.size());
  std::iota(from.begin(), from.end(), 0u);
  std::shuffle(from.begin(), from.end(), std::mt19937(3));
  const std::vector<std::uint32_t> order = from;
  permuted.Permute(from);
  for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(permuted[i], model[order[i]]) << i;

  EntryList kept = withGap();
  const EntryList taken = kept.Split([](std::size_t i) { return i % 3 != 0; });
  std::vector<Entry> keptModel, takenModel;
  for (std::size_t i = 0; i < model.size(); ++i) (i % 3 != 0 ? keptModel : takenModel).push_back(model[i]);
  EXPECT_EQ(kept, EntryList(keptModel));
  EXPECT_EQ(taken, EntryList(takenModel));

  // Back into their old places, the texts taken over with them.
  EntryList back = taken;
  std::vector<std::size_t> places;
  for (std::size_t i = 0; i < model.size(); i += 3) places.push_back(i);
  kept.InsertAt(places, back);
  EXPECT_TRUE(back.empty());
  EXPECT_EQ(kept, EntryList(model));

  EntryList some = withGap();
  some.KeepOnly([](std::size_t i) { return i >= 30; });
  EXPECT_EQ(some, EntryList(std::vector<Entry>(model.begin() + 30, model.end())));
}

} // namespace
} // namespace lexarion
