#pragma once
// The window's side of the open file's session (session/session.h): the texts of its
// questions and notes, the file dialogs, the progress of a load, its watch and its timer.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <memory>
#include <string>

#include "journal/file_lock.h"
#include "journal/recovery.h"
#include "session/session.h"
#include "ui/dialogs/conflicts_dialog.h"
#include "ui/dialogs/exchange_dialogs.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/dialogs/prompts.h"

class QFileSystemWatcher;
class QTimer;

namespace lexarion {

// The Qt side of the window's Session: its questions asked in the user's language, the file
// dialogs, the file watched by QFileSystemWatcher and the journal flushed by a timer. The
// files opened and saved go to the recent files.
class FileSession final : public QObject, private SessionPrompts, private FileWatch, private DocumentListener {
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
    // The Open and Save As dialogs, and the progress of a load.
    std::function<FileDialogs&()> fileDialogs;
    std::function<ExchangeDialogs&()> exchangeDialogs;
    // The title dialog for an untitled dictionary being saved: the title, none when cancelled.
    std::function<std::optional<std::string>()> title;
    // A file was opened or saved (the recent files).
    std::function<void(const QString& fileName)> remember;
    // The Find panel, opened to look for `text` (the markers of conflicts left for later).
    std::function<void(const QString& text)> find;
  };

  // How often buffered edits go to the journal on disk.
  static constexpr int kFlushIntervalMs = 500;

  FileSession(Hooks hooks, QObject* parent);
  ~FileSession() override;

  lexarion::Session& Core() { return *session_; }

  // Loads `fileName` (made absolute) as Session::Load does; false when nothing was loaded.
  bool Load(const QString& fileName);
  // Dictionary -> Open...: once unsaved changes are saved or let go (asked with `askSave`), the
  // file picked in the Open dialog. False when nothing was loaded.
  bool Open(bool askSave);
  // A recent or dropped file, as Open opens the one picked.
  bool OpenFile(const QString& fileName, bool askSave);
  // The Open dialog starts with the file name it last held (stored with the settings).
  const QString& OpenDialogFileName() const { return openFileName_; }
  void SetOpenDialogFileName(const QString& fileName) { openFileName_ = fileName; }

  // Looks at the file on disk again soon (after a reload that had to wait).
  void RecheckDisk();
  // The window of the last merges' conflicts, once there were some (the main window is its
  // parent); none before.
  ConflictsDialog* Conflicts() const { return conflicts_; }

 private:
  bool AskOpenAnyway(const std::string& path, const LockOwner& owner) override;
  bool AskRecover(const std::string& path, const JournalContents& contents, BaseMatch base) override;
  void TellUnread(const JournalContents& contents) override;
  void TellNotApplied(const std::vector<NotAppliedEdit>& edits) override;
  OverwriteAnswer AskOverwriteChanged(const std::string& path) override;
  void TellMerged(const std::string& other, MergeKind kind, const std::vector<MergeConflict>& conflicts) override;
  bool AskMergeCopies(const std::string& path, const std::vector<std::string>& copies) override;
  void TellJournalError(const std::string& error) override;
  void Note(DiskNote note, const std::string& path) override;
  SaveChangesAnswer AskSaveChanges() override;
  bool AskExit() override;
  std::function<bool(std::uint64_t done, std::uint64_t total)> LoadProgress(const std::string& path) override;
  void TellLoadFailed(LoadStatus status, const std::string& message) override;
  void TellLoadWarning(const std::string& warning) override;
  bool AskOpenAsUtf8(const std::string& path) override;
  std::optional<SaveTarget> AskSaveTarget(const std::string& path, FileFormat format) override;
  std::optional<std::string> AskTitle() override;
  void TellSaved(const SaveResult& result) override;
  void Watch(const std::string& path) override;
  void Rewatch(const std::string& path) override;
  void AfterChange(const DocumentChange& change) override;

  Hooks hooks_;
  QString openFileName_;
  QTimer* flushTimer_ = nullptr;
  QTimer* diskTimer_ = nullptr;
  QFileSystemWatcher* watcher_ = nullptr;
  QPointer<ConflictsDialog> conflicts_;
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
