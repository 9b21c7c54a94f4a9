#pragma once
// The open file's safety for the main window: the lock that keeps a second Lexarion from
// editing it unasked, the journal of unsaved edits and its recovery after a crash, and the
// watch that notices another program changing the file. The window calls these at its
// commands; the questions go through its prompts.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "journal/file_identity.h"
#include "journal/file_lock.h"
#include "journal/recovery.h"
#include "ui/dialogs/prompts.h"

class QFileSystemWatcher;
class QTimer;

namespace lexarion {

class Document;
class Journal;

class FileSession final : public QObject {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<PromptAnswer(const QString& text, PromptKind kind, PromptButtons buttons)> ask;
    std::function<int(const QString& text, PromptKind kind, const QStringList& buttons)> choose;
    // A lasting note about the file on disk, kept until it is opened or saved again (then an
    // empty one clears it).
    std::function<void(const QString& note)> note;
    // The file changed on disk and the dictionary holds no unsaved change: load it again. False
    // when that has to wait (RecheckDisk comes once it may).
    std::function<bool(const std::string& path)> reload;
  };

  // How often buffered edits go to the journal on disk.
  static constexpr int kFlushIntervalMs = 500;

  FileSession(Document& doc, Hooks hooks, QObject* parent);
  ~FileSession() override;

  // Before `path` (native) is opened: false when another Lexarion has it open and the user
  // does not open it anyway.
  bool MayOpen(const std::string& path);
  // The document now holds `path` as just loaded, or a new dictionary (empty path). Offers a
  // journal left by a Lexarion that ended without saving: of this file, or when `untitled`,
  // of an untitled dictionary.
  void Opened(const std::string& path, bool untitled = false);

  enum class SaveDecision { Write, SaveAs, Cancel };
  // Before Save writes into `path`: when another program changed the file since it was
  // loaded or saved, asks whether to overwrite it, save as another file, or cancel.
  SaveDecision BeforeSave(const std::string& path);
  // A save into `path` succeeded.
  void Saved(const std::string& path);
  // A clean exit: the journal goes, the lock is released.
  void Close();

  // Looks at the file on disk again soon (after a reload that had to wait).
  void RecheckDisk();

  // Writes the buffered edits now (the timer does it every kFlushIntervalMs).
  void Flush();

 private:
  void Watch();
  void CheckDisk();
  QString Name() const;

  Document& doc_;
  Hooks hooks_;
  std::unique_ptr<Journal> journal_;
  std::unique_ptr<FileLock> lock_;
  std::unique_ptr<FileLock> pendingLock_;  // claimed by MayOpen for the file being opened
  std::string lockedPath_;
  std::string pendingPath_;
  std::string path_;
  std::optional<FileIdentity> identity_;
  bool changedOnDisk_ = false;
  bool errorShown_ = false;
  QTimer* flushTimer_ = nullptr;
  QTimer* diskTimer_ = nullptr;
  QFileSystemWatcher* watcher_ = nullptr;
};

// The window's texts of the core's journal and lock messages, in the user's language (the
// English ones are the core's exactly): the recovery question (NAME as shown, untitled or not
// by `base`), the note on changes that could not be read (empty when all were), and the
// question about a file another process holds.
QString RecoveryQuestionText(const QString& name, const JournalContents& contents, BaseMatch base);
QString UnreadText(const JournalContents& contents);
QString HeldByText(const QString& name, const LockOwner& owner);

} // namespace lexarion
