#pragma once
// The window's side of the open file's session (session/session.h): the texts of its
// questions and notes, its watch and its timer.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "journal/file_lock.h"
#include "journal/recovery.h"
#include "session/session.h"
#include "ui/dialogs/prompts.h"

class QFileSystemWatcher;
class QTimer;

namespace lexarion {

// The Qt side of the window's Session: its questions asked in the user's language, the file
// watched by QFileSystemWatcher and the journal flushed by a timer.
class FileSession final : public QObject, private SessionPrompts, private FileWatch {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<PromptAnswer(const QString& text, PromptKind kind, PromptButtons buttons)> ask;
    std::function<int(const QString& text, PromptKind kind, const QStringList& buttons)> choose;
    // A lasting note about the file on disk (an empty one clears it).
    std::function<void(const QString& note)> note;
    // The file changed on disk and the dictionary holds no unsaved change: load it again. False
    // when that has to wait (RecheckDisk comes once it may).
    std::function<bool(const std::string& path)> reload;
  };

  // How often buffered edits go to the journal on disk.
  static constexpr int kFlushIntervalMs = 500;

  FileSession(Hooks hooks, QObject* parent);
  ~FileSession() override;

  lexarion::Session& Core() { return *session_; }

  // Looks at the file on disk again soon (after a reload that had to wait).
  void RecheckDisk();

 private:
  bool AskOpenAnyway(const std::string& path, const LockOwner& owner) override;
  bool AskRecover(const std::string& path, const JournalContents& contents, BaseMatch base) override;
  void TellUnread(const JournalContents& contents) override;
  void TellNotApplied(const std::vector<NotAppliedEdit>& edits) override;
  OverwriteAnswer AskOverwriteChanged(const std::string& path) override;
  void TellJournalError(const std::string& error) override;
  void Note(DiskNote note, const std::string& path) override;
  SaveChangesAnswer AskSaveChanges() override;
  bool AskExit() override;
  void Watch(const std::string& path) override;
  void Rewatch(const std::string& path) override;

  Hooks hooks_;
  QTimer* flushTimer_ = nullptr;
  QTimer* diskTimer_ = nullptr;
  QFileSystemWatcher* watcher_ = nullptr;
  std::unique_ptr<lexarion::Session> session_;
};

// The window's texts of the core's journal and lock messages, in the user's language (the
// English ones are the core's exactly): the recovery question (NAME as shown, untitled or not
// by `base`), the note on changes that could not be read (empty when all were), and the
// question about a file another process holds.
QString RecoveryQuestionText(const QString& name, const JournalContents& contents, BaseMatch base);
QString UnreadText(const JournalContents& contents);
QString HeldByText(const QString& name, const LockOwner& owner);

} // namespace lexarion
