#pragma once
// The open file of a window: the document, the lock that keeps a second Lexarion from editing
// the file unasked, the journal of unsaved edits and its recovery after a crash, and the watch
// that notices another program changing the file. Its questions go through SessionPrompts, the
// watching of the disk through FileWatch, so that the decisions run without windows.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "journal/file_identity.h"
#include "journal/file_lock.h"
#include "journal/recovery.h"

namespace lexarion {

class Journal;

enum class OverwriteAnswer { Overwrite, SaveAs, Cancel };
enum class SaveChangesAnswer { Save, Discard, Cancel };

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
  // The journal cannot be written (told once until a write succeeds again).
  virtual void TellJournalError(const std::string& error) = 0;
  virtual void Note(DiskNote note, const std::string& path) = 0;
  // Unsaved changes would be let go: save them first, let them go, or keep them?
  virtual SaveChangesAnswer AskSaveChanges() = 0;
  // The window is about to close: true closes it.
  virtual bool AskExit() = 0;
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
  // `reload` loads the changed file again when the dictionary holds no unsaved change; false
  // when that has to wait (CheckDisk is called again once it may).
  Session(SessionPrompts& prompts, FileWatch& watch, std::function<bool(const std::string& path)> reload);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Document& Doc() { return doc_; }
  const Document& Doc() const { return doc_; }

  // Before `path` (native) is opened: false when another Lexarion has it open and the user
  // does not open it anyway.
  bool MayOpen(const std::string& path);
  // The document now holds `path` as just loaded, or a new dictionary (empty path). Offers a
  // journal left by a Lexarion that ended without saving: of this file, or when `untitled`,
  // of an untitled dictionary.
  void Opened(const std::string& path, bool untitled = false);

  enum class SaveDecision { Write, SaveAs, Cancel };
  struct SaveOutcome {
    SaveDecision decision = SaveDecision::Write;
    SaveResult result;  // of the write, when it was made
  };
  // Writes the dictionary into `path` as Document::Save does. When another program changed the
  // file since it was loaded or saved, asks first whether to overwrite it, save as another
  // file (nothing is written) or cancel. A written file is the one the session holds from now on.
  SaveOutcome Save(const std::string& path, const std::string& title, bool packed, TextEncoding encoding);
  // Before the dictionary is let go (New, Open, closing): with `ask`, unsaved changes are
  // saved by `save` (false when that did not happen) or let go as the user says. False keeps
  // them, and the command stops.
  bool MayDiscard(bool ask, const std::function<bool()>& save);
  // Before the window closes: with `askExit` the user confirms it, then as MayDiscard.
  bool MayClose(bool askExit, bool askSave, const std::function<bool()>& save);
  // A clean exit: the journal goes, the lock is released.
  void Close();

  // Writes the buffered edits of the journal (a timer calls it every few hundred ms).
  void Flush();
  // Looks at the file on disk (after the watch told of a change).
  void CheckDisk();

 private:
  void RestartJournal();
  SaveDecision BeforeSave(const std::string& path);
  void Saved(const std::string& path);

  Document doc_;
  SessionPrompts& prompts_;
  FileWatch& watch_;
  std::function<bool(const std::string&)> reload_;
  std::unique_ptr<Journal> journal_;
  std::unique_ptr<FileLock> lock_;
  std::unique_ptr<FileLock> pendingLock_;  // claimed by MayOpen for the file being opened
  std::string lockedPath_;
  std::string pendingPath_;
  std::string path_;
  std::optional<FileIdentity> identity_;
  bool changedOnDisk_ = false;
  bool errorShown_ = false;
};

} // namespace lexarion
