#pragma once
// Finding, reading and replaying the journal a crashed or killed Lexarion left, and putting
// journals aside or away. The window asks the questions; these decide and do.
//
// Opening FILE:        FindPendingJournal(FILE) -> ReadJournal -> ask RecoveryQuestion (or tell
//                      UnreadMessage when nothing can be offered) -> either way SetJournalAside;
//                      on Yes, after Journal::Restart, ReplayJournal and list NotApplied.
// Starting untitled:   FindPendingUntitledJournals() likewise.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "journal/journal_format.h"

namespace lexarion {

// Whether a live process writes the journal at `path` (it holds the journal's lock; where the
// file system has no locks, its writer is judged by its process).
bool JournalWriterRuns(const std::string& path);

// The journal of `file` (beside it, or in the state folder) whose writer runs no more. The
// user's own comes first; one of another user, or that others can write, only when there is
// no other (ReadJournal then refuses it and UnreadMessage says so).
std::optional<std::string> FindPendingJournal(const std::string& file);
// Journals of untitled dictionaries in the state folder whose writers run no more, newest first
// (the user's own before the others).
std::vector<std::string> FindPendingUntitledJournals();

// The file a journal's edits apply to, against `file` as it is now.
enum class BaseMatch {
  Same,      // the bytes the journal began on: the edits apply exactly
  Changed,   // the same file, changed since: edits may fail (they are listed)
  Other,     // another file's journal (its bytes and path differ): not to be replayed
  Untitled,  // the journal of an untitled dictionary
  Missing,   // no file is there: nothing to apply the edits to
};
BaseMatch CompareBase(const JournalHeader& header, const std::string& file);

struct NotAppliedEdit {
  JournalEdit::Kind kind = JournalEdit::Kind::Add;
  std::string Headword;  // dictionary bytes, in Encoding
  TextEncoding Encoding = TextEncoding::Windows1250;
  std::string Reason;  // UTF-8
};

struct ReplayResult {
  std::size_t Applied = 0;
  std::vector<NotAppliedEdit> NotApplied;  // in the journal's order
};

// Whether a lookup in `dic` takes the two headwords for one (letter case ignored).
bool TakenForOne(const Dictionary& dic, std::string_view a, std::string_view b);

// Applies the journal's edits to `doc` as one undoable step (StepName::Kind::Recovered, Count
// the edits applied), leaving it modified. An edit applies to the entry at its place when the
// headword (and the old description's hash) agree; otherwise to the one entry that has them,
// found by headword, so the edits apply to any base. An edit whose entry is not there, is not
// told apart from others with its headword, or is there already (for an addition) is listed,
// not applied. Edits are gathered and applied in a few large edits, so that 100,000 of them
// into a million entries take well under a second.
ReplayResult ReplayJournal(Document& doc, const JournalContents& contents);

// Moves a journal into the state folder's "aside" folder as NAME-DATE.journal, keeping the ten
// newest there; returns its new path, empty when it could not be moved (then it stays). A
// journal that is not the user's own alone (see Trustworthy) is never moved.
std::string SetJournalAside(const std::string& path);
// Removes a journal (after a save, or changes discarded with consent). False if it could not be.
bool RemoveJournal(const std::string& path);

// Texts for the window and the tool (UTF-8).
// "2026-12-17 14:03" in local time.
std::string JournalTimeText(std::int64_t ns);
// "Unsaved changes to “NAME” from DATE TIME were found (N changes). Recover them?", with a
// sentence saying when the file changed since.
std::string RecoveryQuestion(const std::string& nameUtf8, const JournalContents& contents, BaseMatch base);
// Why nothing of a journal can be read ("it was written by a newer Lexarion (journal version
// 2)"); empty when its header was read.
std::string JournalProblemText(const JournalContents& contents);
// Whether a journal read may be offered, moved or removed: false for another user's journal
// or one others can write, which are left alone.
inline bool Trustworthy(const JournalContents& contents) {
  return contents.Problem != JournalProblem::OtherOwner && contents.Problem != JournalProblem::OthersCanWrite;
}
// The edits the unread end of a journal holds, as far as its bytes can hold them (at least two
// bytes each): 0 when its records claim more, so that a lying count is never shown.
std::uint64_t UnreadEditsShown(const JournalContents& contents);
// Empty when everything was read; otherwise "N changes could not be read and were kept aside."
// or why the journal could not be read at all.
std::string UnreadMessage(const JournalContents& contents);
// One edit: "add “apple”", "remove “pear”", "describe “plum”", "title “Fruit”",
// "order Unicode (cs)".
std::string EditText(JournalEdit::Kind kind, std::string_view headword, TextEncoding encoding);
inline std::string EditText(const JournalEdit& e) { return EditText(e.kind, e.Headword, e.Encoding); }

} // namespace lexarion
