#include "ui/main/file_session.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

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

FileSession::FileSession(Hooks hooks, QObject* parent) : QObject(parent), hooks_(std::move(hooks)) {
  // Made here, where the private bases are reachable.
  SessionPrompts& prompts = *this;
  FileWatch& watch = *this;
  session_ = std::make_unique<lexarion::Session>(prompts, watch, hooks_.reload);
  flushTimer_ = new QTimer(this);
  flushTimer_->setInterval(kFlushIntervalMs);
  connect(flushTimer_, &QTimer::timeout, this, [this] { session_->Flush(); });
  flushTimer_->start();
  // A save by another program comes as several events: the file is looked at once they settle.
  diskTimer_ = new QTimer(this);
  diskTimer_->setSingleShot(true);
  diskTimer_->setInterval(200);
  connect(diskTimer_, &QTimer::timeout, this, [this] { session_->CheckDisk(); });
  watcher_ = new QFileSystemWatcher(this);
  connect(watcher_, &QFileSystemWatcher::fileChanged, diskTimer_, qOverload<>(&QTimer::start));
  connect(watcher_, &QFileSystemWatcher::directoryChanged, diskTimer_, qOverload<>(&QTimer::start));
}

// The session, and the document in it, go before the timers and the watch it uses.
FileSession::~FileSession() { session_.reset(); }

bool FileSession::AskOpenAnyway(const std::string& path, const LockOwner& owner) {
  return hooks_.choose(HeldByText(FileName(path), owner), PromptKind::Warning, {tr("&Open anyway"), tr("Cancel")}) == 0;
}

bool FileSession::AskRecover(const std::string& path, const JournalContents& contents, BaseMatch base) {
  const QString name = FileName(path);
  QString question = RecoveryQuestionText(name.isEmpty() ? tr("Untitled") : name, contents, base);
  const QString unread = UnreadText(contents);
  if (contents.Incomplete() && !unread.isEmpty()) question += QStringLiteral("\n\n") + unread;
  return hooks_.ask(question, PromptKind::Confirmation, PromptButtons::YesNo) == PromptAnswer::Yes;
}

void FileSession::TellUnread(const JournalContents& contents) {
  const QString unread = UnreadText(contents);
  if (!unread.isEmpty()) hooks_.ask(unread, PromptKind::Warning, PromptButtons::Ok);
}

void FileSession::TellNotApplied(const std::vector<NotAppliedEdit>& edits) {
  QString list = tr("These changes could not be applied:");
  for (const NotAppliedEdit& edit : edits) {
    list += QStringLiteral("\n") + MessageToQt(EditText(edit.kind, edit.Headword, edit.Encoding) + ": " + edit.Reason);
  }
  hooks_.ask(list, PromptKind::Warning, PromptButtons::Ok);
}

OverwriteAnswer FileSession::AskOverwriteChanged(const std::string& path) {
  const QString text = tr("\u201C%1\u201D was changed by another program since it was opened.").arg(FileName(path));
  switch (hooks_.choose(text, PromptKind::Warning, {tr("&Overwrite"), tr("Save &As..."), tr("Cancel")})) {
    case 0: return OverwriteAnswer::Overwrite;
    case 1: return OverwriteAnswer::SaveAs;
    default: return OverwriteAnswer::Cancel;
  }
}

void FileSession::TellJournalError(const std::string& error) {
  hooks_.ask(tr("Unsaved changes cannot be written down for recovery: %1").arg(MessageToQt(error)),
             PromptKind::Warning, PromptButtons::Ok);
}

void FileSession::Note(DiskNote note, const std::string& path) {
  if (!hooks_.note) return;
  const QString name = FileName(path);
  switch (note) {
    case DiskNote::None:
      hooks_.note(QString());
      return;
    case DiskNote::Gone:
      hooks_.note(tr("\u201C%1\u201D is no longer on disk; Save writes it again.").arg(name));
      return;
    case DiskNote::Reloaded:
      hooks_.note(tr("\u201C%1\u201D was changed by another program and has been loaded again.").arg(name));
      return;
    case DiskNote::WillAsk:
      hooks_.note(tr("\u201C%1\u201D was changed by another program; Save will ask before overwriting it.").arg(name));
      return;
  }
}

SaveChangesAnswer FileSession::AskSaveChanges() {
  switch (hooks_.ask(tr("Save changes?"), PromptKind::Confirmation, PromptButtons::YesNoCancel)) {
    case PromptAnswer::Yes: return SaveChangesAnswer::Save;
    case PromptAnswer::No: return SaveChangesAnswer::Discard;
    default: return SaveChangesAnswer::Cancel;
  }
}

bool FileSession::AskExit() {
  return hooks_.ask(tr("Exit program?"), PromptKind::Confirmation, PromptButtons::OkCancel) == PromptAnswer::Ok;
}

void FileSession::Watch(const std::string& path) {
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
  if (path.empty()) return;
  const QString file = QFile::decodeName(path.c_str());
  // The folder too: a save that renames a new file into place ends the watch of the old one.
  watcher_->addPath(file);
  watcher_->addPath(QFileInfo(file).absolutePath());
}

void FileSession::Rewatch(const std::string& path) {
  const QString file = QFile::decodeName(path.c_str());
  if (!watcher_->files().contains(file) && QFileInfo::exists(file)) watcher_->addPath(file);
}

void FileSession::RecheckDisk() { diskTimer_->start(); }

} // namespace lexarion
