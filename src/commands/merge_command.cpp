/*
 * Applies a planned merge as one history step and settles the conflicts the merge marked.
 * MergedText gives the UTF-8 text the merge left in a conflicted entry, and ChosenText gives the
 * text the user's choice keeps. SettleConflicts converts both texts into the dictionary's encoding
 * and finds each conflict's entry by headword and occurrence. It only touches an entry that still
 * holds the merged text, and it gathers new descriptions and removals into one EditList passed to
 * Document::Apply. A conflict whose entry cannot be found, or whose text cannot be converted, is
 * reported as not settled.
 */
#include "commands/merge_command.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "model/codepage.h"
#include "model/encoding.h"

namespace lexarion {

bool ApplyMerge(Document& doc, MergePlan& plan) {
  if (!plan.Changed()) return false;
  // The plan's change is moved out, so after this call `plan` keeps only its counts and conflicts.
  // The step's count is plan.Changes.Total().
  doc.Apply(std::move(plan.Change), {StepName::Kind::Merge, {}, plan.Changes.Total()});
  return true;
}

bool IsEntryConflict(const MergeConflict& conflict) {
  return conflict.kind != MergeConflict::Kind::Title && conflict.kind != MergeConflict::Kind::Properties;
}

std::string MergedText(const MergeConflict& conflict) {
  // A missing side reads as an empty string here. That is harmless, because the removal kinds
  // return only the other side.
  const std::string ours = conflict.Ours.value_or(std::string());
  const std::string theirs = conflict.Theirs.value_or(std::string());
  switch (conflict.kind) {
    case MergeConflict::Kind::RemovedInOurs: return theirs;
    case MergeConflict::Kind::RemovedInTheirs: return ours;
    default: return MarkedConflict(ours, theirs);
  }
}

std::optional<std::string> ChosenText(const MergeConflict& conflict, ConflictChoice choice) {
  // A side without a value means that side removed the entry, so choosing it gives none, and the
  // caller removes the entry.
  const bool oursGone = !conflict.Ours.has_value();
  const bool theirsGone = !conflict.Theirs.has_value();
  switch (choice) {
    case ConflictChoice::Ours:
      if (oursGone) return std::nullopt;
      return *conflict.Ours;
    case ConflictChoice::Theirs:
      if (theirsGone) return std::nullopt;
      return *conflict.Theirs;
    case ConflictChoice::Both: break;
  }
  // An entry one side removed keeps the other's text: there is nothing to put beside it.
  if (oursGone || theirsGone) return oursGone ? conflict.Theirs : conflict.Ours;
  // An empty side adds nothing, so the other text stands alone. This avoids a leading or trailing
  // "\r". For example, "a" and "b" give "a\rb", while "" and "b" give "b".
  if (conflict.Ours->empty()) return conflict.Theirs;
  if (conflict.Theirs->empty()) return conflict.Ours;
  return *conflict.Ours + "\r" + *conflict.Theirs;
}

std::vector<bool> SettleConflicts(Document& doc, const std::vector<MergeConflict>& conflicts, ConflictChoice choice) {
  // One flag per conflict, parallel to `conflicts`. A flag stays false for the title and
  // properties conflicts and for any conflict that is skipped.
  std::vector<bool> settled(conflicts.size(), false);
  const Dictionary& dic = doc.Dic();
  const bool unicode = DictionaryEncoding(dic) == TextEncoding::Unicode;
  // A Unicode dictionary keeps its text as UTF-8. Otherwise the text goes through Utf8ToCp1250,
  // and none comes back when Windows-1250 cannot hold a character; the callers skip such a
  // conflict.
  const auto bytes = [unicode](const std::string& utf8) -> std::optional<std::string> {
    return unicode ? std::optional<std::string>(utf8) : Utf8ToCp1250(utf8);
  };
  // The places of the entries with the conflicts' headwords, in one pass.
  std::unordered_map<std::string, std::vector<std::size_t>> places;
  for (const MergeConflict& c : conflicts) {
    if (!IsEntryConflict(c)) continue;
    if (const auto word = bytes(c.Headword)) places.emplace(*word, std::vector<std::size_t>());
  }
  const EntryList& entries = dic.Entries();
  // One scan collects, in ascending order, the positions of every entry whose headword appears
  // among the conflicts.
  for (std::size_t i = 0; i < entries.size() && !places.empty(); ++i) {
    const auto found = places.find(std::string(entries[i].Word));
    if (found != places.end()) found->second.push_back(i);
  }

  std::vector<std::pair<std::size_t, std::string>> describe;
  std::vector<std::size_t> remove;
  std::vector<bool> taken(entries.size(), false);
  for (std::size_t k = 0; k < conflicts.size(); ++k) {
    const MergeConflict& c = conflicts[k];
    if (!IsEntryConflict(c)) continue;
    const auto word = bytes(c.Headword);
    const auto merged = bytes(MergedText(c));
    if (!word || !merged) continue;
    // The key exists, because the first loop inserted every headword whose conversion succeeds,
    // and the conversion is the same here.
    const std::vector<std::size_t>& at = places[*word];
    // Its own occurrence first; any other still holding the merge's text after it.
    std::optional<std::size_t> entry;
    // `taken` stops two conflicts with the same headword from claiming one entry.
    const auto holds = [&](std::size_t i) { return !taken[i] && entries[i].Description == *merged; };
    // Occurrence indexes that headword's positions. For example, Occurrence 1 with positions {4,
    // 9} tries entry 9 first. If entry 9 was edited since the merge, the first untaken position
    // that still holds the merged text is used instead.
    if (c.Occurrence < at.size() && holds(at[c.Occurrence])) {
      entry = at[c.Occurrence];
    } else if (const auto it = std::find_if(at.begin(), at.end(), holds); it != at.end()) {
      entry = *it;
    }
    if (!entry) continue;
    const std::optional<std::string> chosen = ChosenText(c, choice);
    std::optional<std::string> text;
    if (chosen) {
      text = bytes(*chosen);
      if (!text) continue;
    }
    // The conflict counts as settled even when the chosen text equals the merged text, in which
    // case no edit is needed.
    taken[*entry] = true;
    settled[k] = true;
    if (!text) {
      remove.push_back(*entry);
    } else if (*text != *merged) {
      describe.emplace_back(*entry, std::move(*text));
    }
  }

  // The count includes conflicts settled without an edit. The early return below only happens when
  // no edit at all is needed.
  const std::size_t count = static_cast<std::size_t>(std::count(settled.begin(), settled.end(), true));
  if (describe.empty() && remove.empty()) return settled;
  EditList steps;
  if (!describe.empty()) {
    // Describe requires strictly ascending positions. `taken` already rules out duplicates.
    std::sort(describe.begin(), describe.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    SetDescriptions edit;
    for (auto& [at, text] : describe) {
      edit.Positions.push_back(at);
      edit.Texts.push_back(std::move(text));
    }
    steps.Steps.push_back({std::move(edit)});
  }
  // The descriptions step goes first and moves no entries, so the removal positions, which are
  // places in the list before the removal, stay valid. AddToRanges joins neighbours, for example
  // 3, 4, 7 become {3,2} and {7,1}.
  if (!remove.empty()) {
    std::sort(remove.begin(), remove.end());
    RemoveEntries edit;
    for (const std::size_t at : remove) AddToRanges(edit.Ranges, at);
    steps.Steps.push_back({std::move(edit)});
  }
  StepName name{StepName::Kind::Merge, {}, count};
  // A single settled conflict names the step after its entry: Description with the headword, or a
  // Delete of one word.
  if (count == 1) {
    const auto one = std::find(settled.begin(), settled.end(), true) - settled.begin();
    name = remove.empty() ? StepName{StepName::Kind::Description, conflicts[one].Headword, 0}
                          : StepName{StepName::Kind::Delete, {}, 1};
  }
  doc.Apply({std::move(steps)}, std::move(name));
  return settled;
}

} // namespace lexarion
