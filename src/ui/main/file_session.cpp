#include "ui/main/file_session.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include "document/document.h"
#include "journal/file_lock.h"
#include "journal/journal.h"
#include "journal/recovery.h"
#include "ui/support/qt_text.h"

namespace lexarion {
namespace {

QString FileName(const std::string& path) { return QFileInfo(QFile::decodeName(path.c_str())).fileName(); }

} // namespace

QString RecoveryQuestionText(const QString& name, const JournalContents& contents, BaseMatch base) {
  const std::size_t n = contents.Edits.size();
  const QString when = QString::fromStdString(JournalTimeText(contents.Header.StartedNs));
  QString text;
  if (base == BaseMatch::Untitled) {
    text = n == 1 ? FileSession::tr("Unsaved changes to an untitled dictionary from %1 were found (1 change). Recover them?").arg(when)
                  : FileSession::tr("Unsaved changes to an untitled dictionary from %1 were found (%2 changes). Recover them?", nullptr, PluralCount(n))
                        .arg(when, QString::number(n));
  } else {
    text = n == 1 ? FileSession::tr("Unsaved changes to \u201C%1\u201D from %2 were found (1 change). Recover them?").arg(name, when)
                  : FileSession::tr("Unsaved changes to \u201C%1\u201D from %2 were found (%3 changes). Recover them?", nullptr, PluralCount(n))
                        .arg(name, when, QString::number(n));
  }
  if (base == BaseMatch::Changed) {
    text += QStringLiteral("\n\n") +
            FileSession::tr("\u201C%1\u201D was changed since; changes that no longer apply will be listed.").arg(name);
  }
  return text;
}

QString UnreadText(const JournalContents& contents) {
  if (contents.Problem == JournalProblem::OtherOwner) {
    return FileSession::tr("Unsaved changes were found but not offered: their journal belongs to another user. "
                           "It was left alone.");
  }
  if (contents.Problem == JournalProblem::OthersCanWrite) {
    return FileSession::tr("Unsaved changes were found but not offered: their journal can be written by other "
                           "users. It was left alone.");
  }
  if (contents.Problem != JournalProblem::None) {
    return FileSession::tr("The unsaved changes could not be read (%1) and were kept aside.")
        .arg(MessageToQt(JournalProblemText(contents)));
  }
  if (contents.UnreadBytes == 0) return {};
  if (contents.UnreadEdits == 0) return FileSession::tr("Some changes could not be read and were kept aside.");
  if (contents.UnreadEdits == 1) return FileSession::tr("1 change could not be read and was kept aside.");
  return FileSession::tr("%1 changes could not be read and were kept aside.", nullptr, PluralCount(contents.UnreadEdits))
      .arg(QString::number(contents.UnreadEdits));
}

QString HeldByText(const QString& name, const LockOwner& owner) {
  const bool tool = owner.Program == kToolProgram;
  const QString pid = QString::number(owner.Process.Pid);
  if (owner.Process.Host.empty()) {
    return (tool ? FileSession::tr("\u201C%1\u201D is being written by lexarion-tool (process %2 on an unknown host).")
                 : FileSession::tr("\u201C%1\u201D is open in another Lexarion window (process %2 on an unknown host)."))
        .arg(name, pid);
  }
  return (tool ? FileSession::tr("\u201C%1\u201D is being written by lexarion-tool (process %2 on %3).")
               : FileSession::tr("\u201C%1\u201D is open in another Lexarion window (process %2 on %3)."))
      .arg(name, pid, MessageToQt(owner.Process.Host));
}

FileSession::FileSession(Document& doc, Hooks hooks, QObject* parent)
    : QObject(parent), doc_(doc), hooks_(std::move(hooks)) {
  flushTimer_ = new QTimer(this);
  flushTimer_->setInterval(kFlushIntervalMs);
  connect(flushTimer_, &QTimer::timeout, this, &FileSession::Flush);
  flushTimer_->start();
  // A save by another program comes as several events: the file is looked at once they settle.
  diskTimer_ = new QTimer(this);
  diskTimer_->setSingleShot(true);
  diskTimer_->setInterval(200);
  connect(diskTimer_, &QTimer::timeout, this, &FileSession::CheckDisk);
  watcher_ = new QFileSystemWatcher(this);
  connect(watcher_, &QFileSystemWatcher::fileChanged, diskTimer_, qOverload<>(&QTimer::start));
  connect(watcher_, &QFileSystemWatcher::directoryChanged, diskTimer_, qOverload<>(&QTimer::start));
}

FileSession::~FileSession() = default;

QString FileSession::Name() const { return FileName(path_); }

bool FileSession::MayOpen(const std::string& path) {
  pendingLock_.reset();
  pendingPath_ = path;
  if (lock_ && path == lockedPath_) return true;  // the file this window has: a reload
  LockClaim claim = ClaimFile(path);
  if (claim.HeldBy) {
    const QString text = HeldByText(FileName(path), *claim.HeldBy);
    if (hooks_.choose(text, PromptKind::Warning, {tr("&Open anyway"), tr("Cancel")}) != 0) return false;
  }
  pendingLock_ = std::move(claim.Lock);
  return true;
}

void FileSession::Opened(const std::string& path, bool untitled) {
  if (path.empty() || path != lockedPath_) {
    lock_.reset();
    lockedPath_.clear();
  }
  if (!path.empty() && path == pendingPath_ && pendingLock_) {
    lock_ = std::move(pendingLock_);
    lockedPath_ = path;
  }
  pendingLock_.reset();
  pendingPath_.clear();
  path_ = path;
  changedOnDisk_ = false;
  if (hooks_.note) hooks_.note(QString());
  identity_ = path.empty() ? std::nullopt : IdentityOf(path);
  const JournalBase base = BaseOf(doc_.Dic(), identity_);
  if (journal_) {
    journal_->Restart(base);
  } else {
    journal_ = std::make_unique<Journal>(doc_, base);
  }
  Watch();

  std::optional<std::string> pending;
  if (!path.empty()) {
    pending = FindPendingJournal(path);
  } else if (untitled) {
    const std::vector<std::string> journals = FindPendingUntitledJournals();
    if (!journals.empty()) pending = journals.front();
  }
  if (!pending) return;
  JournalContents contents = ReadJournal(*pending);
  const BaseMatch match = path.empty() ? BaseMatch::Untitled : CompareBase(contents.Header, path);
  const QString unread = UnreadText(contents);
  bool recover = false;
  if (contents.Problem != JournalProblem::None || match == BaseMatch::Other || match == BaseMatch::Missing ||
      contents.Edits.empty()) {
    if (!unread.isEmpty()) hooks_.ask(unread, PromptKind::Warning, PromptButtons::Ok);
  } else {
    QString question = RecoveryQuestionText(Name().isEmpty() ? tr("Untitled") : Name(), contents, match);
    if (contents.Incomplete() && !unread.isEmpty()) question += QStringLiteral("\n\n") + unread;
    recover = hooks_.ask(question, PromptKind::Confirmation, PromptButtons::YesNo) == PromptAnswer::Yes;
  }
  // Answered either way, it is not offered again; a No keeps it in the state folder.
  SetJournalAside(*pending);
  if (!recover) return;
  const ReplayResult result = ReplayJournal(doc_, contents);
  if (result.NotApplied.empty()) return;
  QString list = tr("These changes could not be applied:");
  for (const NotAppliedEdit& edit : result.NotApplied) {
    list += QStringLiteral("\n") + MessageToQt(EditText(edit.kind, edit.Headword, edit.Encoding) + ": " + edit.Reason);
  }
  hooks_.ask(list, PromptKind::Warning, PromptButtons::Ok);
}

FileSession::SaveDecision FileSession::BeforeSave(const std::string& path) {
  if (path.empty() || path != path_ || !identity_) return SaveDecision::Write;
  if (!changedOnDisk_ && CompareWithDisk(*identity_, path) != DiskState::Changed) return SaveDecision::Write;
  const QString text = tr("\u201C%1\u201D was changed by another program since it was opened.").arg(Name());
  switch (hooks_.choose(text, PromptKind::Warning, {tr("&Overwrite"), tr("Save &As..."), tr("Cancel")})) {
    case 0: return SaveDecision::Write;
    case 1: return SaveDecision::SaveAs;
    default: return SaveDecision::Cancel;
  }
}

void FileSession::Saved(const std::string& path) {
  if (path != lockedPath_) {
    // Saved under another name: that file is the one this window holds now.
    LockClaim claim = ClaimFile(path);
    lock_ = std::move(claim.Lock);
    lockedPath_ = lock_ ? path : std::string();
  }
  path_ = path;
  changedOnDisk_ = false;
  if (hooks_.note) hooks_.note(QString());
  identity_ = IdentityOf(path);
  if (journal_) journal_->Restart(BaseOf(doc_.Dic(), identity_));
  Watch();
}

void FileSession::Close() {
  if (journal_) journal_->Discard();
  journal_.reset();
  lock_.reset();
  lockedPath_.clear();
}

void FileSession::Flush() {
  if (!journal_) return;
  journal_->Flush();
  const std::string error = journal_->LastError();
  // Told once: the edits stay buffered and every later flush tries again.
  if (!error.empty() && !errorShown_) {
    errorShown_ = true;
    hooks_.ask(tr("Unsaved changes cannot be written down for recovery: %1").arg(MessageToQt(error)),
               PromptKind::Warning, PromptButtons::Ok);
  }
  if (error.empty()) errorShown_ = false;
}

void FileSession::Watch() {
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
  if (path_.empty()) return;
  const QString file = QFile::decodeName(path_.c_str());
  // The folder too: a save that renames a new file into place ends the watch of the old one.
  watcher_->addPath(file);
  watcher_->addPath(QFileInfo(file).absolutePath());
}

void FileSession::RecheckDisk() { diskTimer_->start(); }

void FileSession::CheckDisk() {
  if (path_.empty() || !identity_) return;
  const QString file = QFile::decodeName(path_.c_str());
  if (!watcher_->files().contains(file) && QFileInfo::exists(file)) watcher_->addPath(file);
  switch (CompareWithDisk(*identity_, path_)) {
    case DiskState::Same:
      return;
    case DiskState::Gone:
      hooks_.note(tr("\u201C%1\u201D is no longer on disk; Save writes it again.").arg(Name()));
      return;
    case DiskState::Changed:
      break;
  }
  if (!doc_.Modified() && hooks_.reload) {
    const QString name = Name();
    if (!hooks_.reload(path_)) return;
    hooks_.note(tr("\u201C%1\u201D was changed by another program and has been loaded again.").arg(name));
    return;
  }
  if (!changedOnDisk_) {
    changedOnDisk_ = true;
    hooks_.note(tr("\u201C%1\u201D was changed by another program; Save will ask before overwriting it.").arg(Name()));
  }
}

} // namespace lexarion
