#include "commands/import_command.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

#include "model/collation.h"
#include "model/lookup.h"

namespace lexarion {
namespace {

// Appends `later` to `earlier` on a new line; an empty side adds no empty line.
void AppendDescription(std::string& earlier, std::string_view later) {
  if (earlier.empty()) {
    earlier = later;
  } else if (!later.empty()) {
    earlier.push_back('\r');
    earlier += later;
  }
}

// An existing entry's description `existing` meets an imported one, by the policy. Returns
// whether the entry changes.
bool Combine(std::string& existing, std::string_view imported, DuplicatePolicy policy, ImportCounts& summary) {
  switch (policy) {
    case DuplicatePolicy::Keep:
      ++summary.LeftAlone;
      return false;
    case DuplicatePolicy::Replace:
      existing = imported;
      ++summary.Replaced;
      return true;
    case DuplicatePolicy::Append:
      AppendDescription(existing, imported);
      ++summary.Appended;
      return true;
  }
  return false;
}

// The dictionary's order between two headwords; 0 for the same headword.
int CompareHeadwords(const Dictionary& dic, std::string_view a, std::string_view b) {
  return dic.Order() ? CompareWordOrder(a, b, *dic.Order()) : CompareWordOrder(a, b);
}

// Sorts the imported words in the dictionary's order and joins each run of the same headword
// into its first line, the descriptions in input order: nothing in one input is dropped.
void JoinRepeats(const Dictionary& dic, EntryList& words, ImportCounts& summary) {
  if (dic.Order()) {
    SortWords(words, *dic.Order());
  } else {
    SortWords(words);
  }
  // Both sorts are stable: a run keeps the input order.
  std::vector<bool> joined(words.size());
  for (std::size_t first = 0; first < words.size();) {
    std::size_t end = first + 1;
    while (end < words.size() && CompareHeadwords(dic, words[first].Word, words[end].Word) == 0) ++end;
    if (end - first > 1) {
      std::string description(words[first].Description);
      for (std::size_t i = first + 1; i < end; ++i) {
        AppendDescription(description, words[i].Description);
        joined[i] = true;
      }
      words.SetDescription(first, description);
      summary.Joined += end - first - 1;
    }
    first = end;
  }
  words.KeepOnly([&joined](std::size_t i) { return !joined[i]; });
}

// `imported` in the dictionary's order with each headword once: the edit that merges it into
// the dictionary, which stays untouched. An imported headword meets the entry FindWord would
// find: the first of the dictionary's entries with it.
EditList PlanImport(const Dictionary& dic, EntryList& imported, DuplicatePolicy policy, ImportCounts& counts) {
  const EntryList& existing = dic.Entries();
  if (existing.size() + imported.size() >= UINT32_MAX) throw std::length_error("Too many entries to import.");
  InsertEntries insert;
  SetDescriptions describe;
  std::size_t i = 0;
  std::size_t added = 0;  // imported entries placed before the current one
  std::vector<bool> isNew(imported.size());
  for (std::size_t j = 0; j < imported.size(); ++j) {
    int c = -1;
    while (i < existing.size() && (c = CompareHeadwords(dic, existing[i].Word, imported[j].Word)) < 0) ++i;
    if (i < existing.size() && c == 0) {
      std::string description(existing[i].Description);
      if (Combine(description, imported[j].Description, policy, counts)) {
        describe.Positions.push_back(i + added);
        describe.Texts.push_back(std::move(description));
      }
      ++i;
      continue;
    }
    // A new entry: its place in the merged list, next to the block before when they touch.
    const std::size_t place = i + added;
    if (!insert.Ranges.empty() && insert.Ranges.back().First + insert.Ranges.back().Count == place) {
      ++insert.Ranges.back().Count;
    } else {
      insert.Ranges.push_back({place, 1});
    }
    isNew[j] = true;
    ++added;
  }
  // The new entries stay in `imported`, which becomes the edit's list: no second list of a
  // whole import is held.
  imported.KeepOnly([&isNew](std::size_t j) { return isNew[j]; });
  insert.Entries = std::move(imported);
  counts.Added += added;
  EditList plan;
  if (!insert.Entries.empty()) plan.Steps.push_back({std::move(insert)});
  if (!describe.Positions.empty()) plan.Steps.push_back({std::move(describe)});
  return plan;
}

StepName ImportStepName(const ImportCounts& counts) {
  return {StepName::Kind::Import, {}, counts.Added + counts.Replaced + counts.Appended};
}

} // namespace

bool ApplyImport(Document& doc, ImportChanges changes, ImportCounts& counts) {
  // The conversion, the title, the info and the merge are one step; a failure takes back what
  // went before.
  bool stepped = false;
  bool infoTaken = false;
  try {
    if (changes.ToUnicode) {
      doc.Apply({Reorder{TextEncoding::Unicode, {}, {}}}, ImportStepName(counts));
      stepped = true;
    }
    if (changes.Title) {
      doc.Apply({SetTitle{std::move(*changes.Title)}}, ImportStepName(counts), stepped);
      stepped = true;
    }
    if (!changes.Info.Empty() && doc.Dic().Info().Empty()) {
      doc.Apply({SetInfo{std::move(changes.Info)}}, ImportStepName(counts), stepped);
      stepped = true;
      infoTaken = true;
    }
    ImportCounts merged;
    JoinRepeats(doc.Dic(), changes.Entries, merged);
    EditList plan = PlanImport(doc.Dic(), changes.Entries, changes.Policy, merged);
    counts.Joined += merged.Joined;
    counts.Added += merged.Added;
    counts.Replaced += merged.Replaced;
    counts.Appended += merged.Appended;
    counts.LeftAlone += merged.LeftAlone;
    if (!plan.Steps.empty() || stepped) doc.Apply({std::move(plan)}, ImportStepName(counts), stepped);
  } catch (...) {
    if (stepped) doc.Forget();
    throw;
  }
  return infoTaken;
}

} // namespace lexarion
