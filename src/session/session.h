#pragma once
// The open file of a window: the document, the lock that keeps a second Lexarion from editing
// the file unasked, the journal of unsaved edits and its recovery after a crash, and the watch
// that notices another program changing the file; and the commands on the file (New, Load,
// Save, Save As, the questions before a dictionary is let go). Its questions and dialogs go
// through SessionPrompts, the watching of the disk through FileWatch, so that the decisions
// run without windows.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "files/dictionary_io.h"
#include "files/file_identity.h"
#include "journal/file_lock.h"
#include "journal/recovery.h"
#include "merge/merge.h"
#include "session/base_copy.h"

namespace lexarion {

class Journal;

enum class OverwriteAnswer { Merge, Overwrite, SaveAs, Cancel };
enum class SaveChangesAnswer { Save, Discard, Cancel };

// The formats of a dictionary file, in the order the save dialog offers them.
enum class FileFormat { Packed = 1, Text, UnicodePacked, UnicodeText };
// The format `dic` has now (what Save As offers first).
FileFormat FormatOf(const Dictionary& dic);
bool IsPacked(FileFormat format);
TextEncoding EncodingOf(FileFormat format);

// Where Save As writes, as the user picked it.
struct SaveTarget {
  std::string Path;  // native
  FileFormat Format = FileFormat::Packed;
};

// What was merged into the dictionary, and how.
enum class MergeKind {
  FromBase,     // the file on disk, three-way from the file as it was opened or last saved
  WithoutBase,  // the file on disk, their union: that version was not to be had
  Copy,         // a synchronisation copy, their union
};

// A lasting note about the file on disk, kept until it is opened or saved again.
enum class DiskNote {
  None,      // clears the note
  Gone,      // the file is no longer there
  Reloaded,  // changed by another program and loaded again
  WillAsk,   // changed by another program; Save asks before overwriting it
};

// The questions, each named for what it asks; `path` is the file's native path.
class SessionPrompts {
 public:
  virtual ~SessionPrompts() = default;
  // Another Lexarion or the tool has `path`: true opens it anyway.
  virtual bool AskOpenAnyway(const std::string& path, const LockOwner& owner) = 0;
  // Unsaved changes of `path` (empty: an untitled dictionary) were left: true recovers them.
  virtual bool AskRecover(const std::string& path, const JournalContents& contents, BaseMatch base) = 0;
  // Left changes that are not offered, or not all could be read.
  virtual void TellUnread(const JournalContents& contents) = 0;
  virtual void TellNotApplied(const std::vector<NotAppliedEdit>& edits) = 0;
  // Save is about to write over `path`, which another program changed.
  virtual OverwriteAnswer AskOverwriteChanged(const std::string& path) = 0;
  // `other` was merged into the dictionary as a step of its history; `conflicts`: what the
  // merge could not settle.
  virtual void TellMerged(const std::string& other, MergeKind kind, const std::vector<MergeConflict>& conflicts) = 0;
  // `copies` (at least one) that a file synchronisation program left beside `path` were found
  // after it was opened: true merges them.
  virtual bool AskMergeCopies(const std::string& path, const std::vector<std::string>& copies) = 0;
  // The journal cannot be written (told once until a write succeeds again).
  virtual void TellJournalError(const std::string& error) = 0;
  virtual void Note(DiskNote note, const std::string& path) = 0;
  // Unsaved changes would be let go: save them first, let them go, or keep them?
  virtual SaveChangesAnswer AskSaveChanges() = 0;
  // The window is about to close: true closes it.
  virtual bool AskExit() = 0;

  // A load of `path` begins: the callback given back is told the bytes read so far and the
  // file's size, and cancels the load with false. It is let go when the load ends.
  virtual std::function<bool(std::uint64_t done, std::uint64_t total)> LoadProgress(const std::string& path) = 0;
  // The file was not taken in: it cannot be opened (OpenError), is of an unknown format or is
  // damaged (ReadError); `message` says why.
  virtual void TellLoadFailed(LoadStatus status, const std::string& message) = 0;
  // Loaded, but worth a word (LoadResult::warning).
  virtual void TellLoadWarning(const std::string& warning) = 0;
  // `path`, just loaded as Windows-1250 text, looks like UTF-8: true loads it again as Unicode.
  virtual bool AskOpenAsUtf8(const std::string& path) = 0;
  // Save As: the file and format, the dialog showing `path` (the dictionary's file, perhaps
  // none) and offering `format` first; none cancels.
  virtual std::optional<SaveTarget> AskSaveTarget(const std::string& path, FileFormat format) = 0;
  // The title of an untitled dictionary that is being saved; none cancels.
  virtual std::optional<std::string> AskTitle() = 0;
  // A write was tried: its notes when it was saved, else why not (result.message).
  virtual void TellSaved(const SaveResult& result) = 0;
};

// Tells the session (CheckDisk) when the watched file or its folder change.
class FileWatch {
 public:
  virtual ~FileWatch() = default;
  // Watches `path` and its folder from now on; nothing for an empty path.
  virtual void Watch(const std::string& path) = 0;
  // Watches `path` again when it is there and not watched (a save by rename ends the watch).
  virtual void Rewatch(const std::string& path) = 0;
};

class Session {
 public:
  // `reload` loads the changed file again (through Load) when the dictionary holds no unsaved
  // change; false when that has to wait (CheckDisk is called again once it may).
  Session(SessionPrompts& prompts, FileWatch& watch, std::function<bool(const std::string& path)> reload);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Document& Doc() { return doc_; }
  const Document& Doc() const { return doc_; }

  // A new dictionary, once unsaved changes are saved or let go (MayDiscard). With
  // `offerUntitled` the journal of an untitled dictionary that a crash left is offered. False
  // when the user kept the changes.
  bool New(bool askSave, bool offerUntitled = false);
  // Loads `path` (native, absolute) in place of the dictionary, which the caller may let go.
  // Asks first when another Lexarion has the file open; a damaged or cancelled load leaves a
  // new dictionary; a Windows-1250 text that looks like UTF-8 is offered to be read as Unicode;
  // a journal of the file left by a crash is offered. False when nothing was loaded or reset:
  // the user did not open a file held elsewhere, or it could not be opened.
  bool Load(const std::string& path, bool utf8Text = false);
  // Writes the dictionary into its file, in its format and title; Save As when it has none.
  // When another program changed the file since it was loaded or saved, asks first whether to
  // merge it, overwrite it, save as another file or cancel. A merge writes nothing: the file on
  // disk is merged into the dictionary (MergeFromDisk). True when the dictionary was written.
  // Synchronisation copies merged since the last save go to the set-aside folder once written.
  bool Save();
  // Writes the dictionary into the file and format the user picks. An untitled dictionary is
  // named for the save; the name, and a change of encoding, are kept only when it succeeds.
  bool SaveAs();
  // Whether the last Save As wrote the dictionary.
  bool SaveAsDone() const { return saveAsDone_; }
  // Before the dictionary is let go (New, Open, closing): with `ask`, unsaved changes are
  // saved (Save) or let go as the user says. False keeps them, and the command stops.
  bool MayDiscard(bool ask);
  // Before the window closes: with `askExit` the user confirms it, then as MayDiscard.
  bool MayClose(bool askExit, bool askSave);
  // A clean exit: the journal goes, the lock is released.
  void Close();

  // Writes the buffered edits of the journal (a timer calls it every few hundred ms).
  void Flush();
  // Looks at the file on disk (after the watch told of a change).
  void CheckDisk();
  // The file on disk, changed by another program, merged into the dictionary as one step
  // named Merge: three-way from the copy of the file as it was loaded or last saved, their
  // union when that is not to be had. The session then holds the file as it is on disk, so the
  // next Save writes without asking unless it changes again. False when it could not be read.
  bool MergeFromDisk();
  // The synchronisation copies merged since the last save.
  const std::vector<std::string>& MergedCopies() const { return mergedCopies_; }

 private:
  enum class SaveDecision { Write, Merge, SaveAs, Cancel };
  bool MayOpen(const std::string& path);
  // The document now holds `path` as just loaded (`file` as read), or a new dictionary (empty
  // path). Offers a journal left by a Lexarion that ended without saving: of this file, or
  // when `untitled`, of an untitled dictionary.
  void Opened(const std::string& path, std::optional<FileIdentity> file, bool untitled);
  void NewDictionary(bool offerUntitled);
  bool Write(const std::string& path, const std::string& title, bool packed, TextEncoding encoding);
  SaveDecision BeforeSave(const std::string& path);
  void Saved(const std::string& path, std::optional<FileIdentity> file);
  // path_ is the file the dictionary holds the changes of, as `file` (none: unknown): the note
  // about the disk goes and the base of a later merge is kept (or dropped).
  void Hold(std::optional<FileIdentity> file);
  // Loads another version of the dictionary's file for a merge (`copy`: an untrusted file met
  // beside it, whose links are not followed). None when it was not loaded (told).
  std::optional<LoadResult> LoadOther(const std::string& path, bool copy);
  // Offers the synchronisation copies beside the file just opened, and merges them on yes.
  void OfferCopies(const std::string& path);

  Document doc_;
  SessionPrompts& prompts_;
  FileWatch& watch_;
  std::function<bool(const std::string&)> reload_;
  // A listener of the document: it starts over by itself when a load or save is told.
  std::unique_ptr<Journal> journal_;
  std::unique_ptr<FileLock> lock_;
  std::unique_ptr<FileLock> pendingLock_;  // claimed by MayOpen for the file being opened
  std::string lockedPath_;
  std::string pendingPath_;
  std::string path_;
  std::optional<FileIdentity> identity_;
  BaseCopy base_;  // the file as `identity_` describes it
  std::vector<std::string> offeredCopies_;  // not offered again while this file is open
  std::vector<std::string> mergedCopies_;   // set aside after the next save
  bool changedOnDisk_ = false;
  bool errorShown_ = false;
  bool saveAsDone_ = false;
};

} // namespace lexarion
