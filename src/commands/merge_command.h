#pragma once
// Merging another version of the dictionary into the document, and settling the conflicts the
// merge marked: each a step of the history. The choices' texts are decided by plain functions.

#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "merge/merge.h"

namespace lexarion {

// Applies a merge planned against the document's dictionary as one step named Merge, taking
// the plan's change (its counts and conflicts stay); false (no step) when it changes nothing.
bool ApplyMerge(Document& doc, MergePlan& plan);

// What the user keeps of an entry in conflict.
enum class ConflictChoice { Ours, Theirs, Both };

// Whether the conflict is about an entry (the title and the properties are not).
bool IsEntryConflict(const MergeConflict& conflict);
// The description the merge left the conflict's entry with (UTF-8): both texts marked, or the
// changed text of an entry removed on the other side.
std::string MergedText(const MergeConflict& conflict);
// The description `choice` gives the entry (UTF-8); none when the entry goes (OURS's side
// removed it, and OURS is kept). Both: OURS's lines, then THEIRS's.
std::optional<std::string> ChosenText(const MergeConflict& conflict, ConflictChoice choice);

// Gives the entries of `conflicts` what `choice` keeps of them, as one step: named for the
// entry when it is one, Merge when several. An entry is found by headword and occurrence, still
// holding MergedText; one changed since is left alone. Returns which conflicts were settled.
std::vector<bool> SettleConflicts(Document& doc, const std::vector<MergeConflict>& conflicts, ConflictChoice choice);

} // namespace lexarion
