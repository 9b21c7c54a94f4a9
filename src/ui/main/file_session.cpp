/*
 * Connects a Session to the window: the FileSession object is itself the session's prompt sink and
 * file watch, turning each question or message into a hook call and each watched path into a
 * QFileSystemWatcher entry. It owns the session, flushes it on a steady timer and asks it to check
 * the disk once watch events settle. Open and OpenFile first let the session decide whether the
 * current dictionary may be discarded, then load an absolute path. As a document listener it drops
 * the previous dictionary's conflicts on load and reports opened or written files to the remember
 * hook. The free functions build the recovery, unread-journal and lock message texts.
 */
#include "ui/main/file_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <algorithm>

#include "model/encoding.h"
#include "ui/main/main_logic.h"
#include "ui/support/qt_text.h"

namespace lexarion {
namespace {

// Only the last path component, decoded from the native 8-bit form; an empty path gives an empty
// name.
QString FileName(const std::string& path) { return QFileInfo(QFile::decodeName(path.c_str())).fileName(); }

std::string NativeName(const QString& fileName) { return QFile::encodeName(fileName).toStdString(); }

// The save dialog's filters are the formats in their order.
static_assert(static_cast<int>(FileFormat::Packed) == kPackedFilter && static_cast<int>(FileFormat::Text) == kTextFilter &&
              static_cast<int>(FileFormat::UnicodePacked) == kUnicodePackedFilter &&
              static_cast<int>(FileFormat::UnicodeText) == kUnicodeTextFilter);

// Filters 1, 3 and 4 name their formats; 2 and any other index, such as 0, give Text.
FileFormat FormatOfFilter(int filterIndex) {
  switch (filterIndex) {
    case kPackedFilter: return FileFormat::Packed;
    case kUnicodePackedFilter: return FileFormat::UnicodePacked;
    case kUnicodeTextFilter: return FileFormat::UnicodeText;
    default: return FileFormat::Text;
  }
}

} // namespace

// Builds the recovery question: the singular text for exactly one change, the plural one with
// PluralCount otherwise; an untitled base omits the file name, and a changed base adds a paragraph
// about edits that may not apply.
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

// Ownership and permission problems take precedence, then any other read problem, then the counts;
// nothing unread gives an empty string, and unread bytes with no whole edit counted give the
// generic sentence.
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
  // Tells the separate tool from another window by the program recorded in the lock, and names the
  // host only when one was recorded.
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
  // The session reaches back to this object for questions and file watching, and gets the reload
  // hook.
  session_ = std::make_unique<lexarion::Session>(prompts, watch, hooks_.reload);
  // Registers for AfterChange.
  session_->Doc().AddListener(this);
  flushTimer_ = new QTimer(this);
  flushTimer_->setInterval(kFlushIntervalMs);
  // Periodic: the session is flushed every kFlushIntervalMs for as long as this object lives.
  connect(flushTimer_, &QTimer::timeout, this, [this] { session_->Flush(); });
  flushTimer_->start();
  // A save by another program comes as several events: the file is looked at once they settle.
  diskTimer_ = new QTimer(this);
  diskTimer_->setSingleShot(true);
  diskTimer_->setInterval(200);
  connect(diskTimer_, &QTimer::timeout, this, [this] { session_->CheckDisk(); });
  watcher_ = new QFileSystemWatcher(this);
  // Each event restarts the single-shot timer: events at 0, 50 and 120 ms lead to one CheckDisk at
  // 320 ms.
  connect(watcher_, &QFileSystemWatcher::fileChanged, diskTimer_, qOverload<>(&QTimer::start));
  connect(watcher_, &QFileSystemWatcher::directoryChanged, diskTimer_, qOverload<>(&QTimer::start));
}

// The conflicts window and the session, and the document in it, go before the timers and the
// watch it uses.
FileSession::~FileSession() {
  delete conflicts_;
  session_.reset();
}

bool FileSession::AskOpenAnyway(const std::string& path, const LockOwner& owner) {
  // Only the first button opens; any other index gives false.
  return hooks_.choose(HeldByText(FileName(path), owner), PromptKind::Warning, {tr("&Open anyway"), tr("Cancel")}) == 0;
}

bool FileSession::AskRecover(const std::string& path, const JournalContents& contents, BaseMatch base) {
  const QString name = FileName(path);
  // An empty file name is shown as Untitled.
  QString question = RecoveryQuestionText(name.isEmpty() ? tr("Untitled") : name, contents, base);
  const QString unread = UnreadText(contents);
  // The unread note is added only when the journal is incomplete.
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
    // One line per edit, its kind and headword followed by the reason.
    list += QStringLiteral("\n") + MessageToQt(EditText(edit.kind, edit.Headword, edit.Encoding) + ": " + edit.Reason);
  }
  hooks_.ask(list, PromptKind::Warning, PromptButtons::Ok);
}

OverwriteAnswer FileSession::AskOverwriteChanged(const std::string& path) {
  const QString text = tr("\u201C%1\u201D was changed by another program since it was opened.").arg(FileName(path));
  // The button index maps to the answer; any other index cancels.
  switch (hooks_.choose(text, PromptKind::Warning, {tr("&Merge"), tr("&Overwrite"), tr("Save &As..."), tr("Cancel")})) {
    case 0: return OverwriteAnswer::Merge;
    case 1: return OverwriteAnswer::Overwrite;
    case 2: return OverwriteAnswer::SaveAs;
    default: return OverwriteAnswer::Cancel;
  }
}

void FileSession::TellMerged(const std::string& other, MergeKind kind, const std::vector<MergeConflict>& conflicts) {
  // A merge without the opened version is explained first, whether or not conflicts follow.
  if (kind == MergeKind::WithoutBase) {
    hooks_.ask(tr("\u201C%1\u201D as it was opened could not be found again, so both versions were joined: entries "
                  "removed on either side were kept.")
                   .arg(FileName(other)),
               PromptKind::Information, PromptButtons::Ok);
  }
  // Only entry conflicts open the conflicts window; other kinds are not shown here.
  if (std::none_of(conflicts.begin(), conflicts.end(), IsEntryConflict)) return;
  // Created once, on first use, as a child of the window; later merges pass their conflicts to Add
  // on the same window.
  if (!conflicts_) {
    conflicts_ = new ConflictsDialog(session_->Doc(), qobject_cast<QWidget*>(parent()));
    connect(conflicts_, &ConflictsDialog::FindMarkers, this, [this](const QString& marker) {
      // The find hook is optional.
      if (hooks_.find) hooks_.find(marker);
    });
  }
  conflicts_->Add(conflicts);
  conflicts_->show();
  conflicts_->raise();
}

bool FileSession::AskMergeCopies(const std::string& path, const std::vector<std::string>& copies) {
  const std::size_t n = copies.size();
  const QString name = FileName(path);
  const QString text =
      n == 1 ? tr("\u201C%1\u201D has 1 conflicting copy made by a file synchronisation program.").arg(name)
             : tr("\u201C%1\u201D has %2 conflicting copies made by a file synchronisation program.", nullptr, PluralCount(n))
                   .arg(name, QString::number(n));
  return hooks_.choose(text, PromptKind::Confirmation, {tr("&Merge"), tr("&Not now")}) == 0;
}

void FileSession::TellJournalError(const std::string& error) {
  hooks_.ask(tr("Unsaved changes cannot be written down for recovery: %1").arg(MessageToQt(error)),
             PromptKind::Warning, PromptButtons::Ok);
}

void FileSession::Note(DiskNote note, const std::string& path) {
  // Without a note hook every note is dropped.
  if (!hooks_.note) return;
  const QString name = FileName(path);
  switch (note) {
    case DiskNote::None:
      // None clears the note shown.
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
  // Every watched file and folder is removed first, so at most the given file and its folder are
  // watched.
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
  // An empty path leaves nothing watched.
  if (path.empty()) return;
  const QString file = QFile::decodeName(path.c_str());
  // The folder too: a save that renames a new file into place ends the watch of the old one.
  watcher_->addPath(file);
  watcher_->addPath(QFileInfo(file).absolutePath());
}

void FileSession::Rewatch(const std::string& path) {
  const QString file = QFile::decodeName(path.c_str());
  // Adds the file back when it exists but is no longer watched, as after a save that replaced it.
  if (!watcher_->files().contains(file) && QFileInfo::exists(file)) watcher_->addPath(file);
}

// Restarts the same 200 ms wait as a watch event.
void FileSession::RecheckDisk() { diskTimer_->start(); }

bool FileSession::Load(const QString& fileName) {
  // The full path from the start: a relative one would leave the dialogs in whatever folder
  // is current later.
  return session_->Load(NativeName(QDir::cleanPath(QFileInfo(fileName).absoluteFilePath())));
}

bool FileSession::Open(bool askSave) {
  // The session may ask to save or refuse; a false answer keeps the current dictionary and opens
  // nothing.
  if (!session_->MayDiscard(askSave)) return false;
  const std::optional<QString> fileName = hooks_.fileDialogs().OpenFile(
      DialogStartPath(QFile::decodeName(session_->Doc().Dic().FileName().c_str()), openFileName_, false));
  if (!fileName) return false;
  // Remembered only once a file was chosen, before loading.
  openFileName_ = *fileName;
  return Load(*fileName);
}

bool FileSession::OpenFile(const QString& fileName, bool askSave) {
  if (!session_->MayDiscard(askSave)) return false;
  openFileName_ = fileName;
  return Load(fileName);
}

std::function<bool(std::uint64_t, std::uint64_t)> FileSession::LoadProgress(const std::string& path) {
  std::shared_ptr<ProgressView> progress =
      hooks_.exchangeDialogs().ShowLoadProgress(tr("Loading \u201C%1\u201D...").arg(FileName(path)));
  // The callback shares ownership of the progress view, keeping it alive while loading reports
  // steps; each step's result is returned to the loader.
  return [progress](std::uint64_t done, std::uint64_t total) { return progress->Step(done, total); };
}

void FileSession::TellLoadFailed(LoadStatus status, const std::string& message) {
  // An unknown format is reported without the error icon.
  hooks_.ask(CoreMessageToQt(message), status == LoadStatus::UnknownFormat ? PromptKind::None : PromptKind::Error,
             PromptButtons::Ok);
}

void FileSession::TellLoadWarning(const std::string& warning) {
  hooks_.ask(MessageToQt(warning), PromptKind::Warning, PromptButtons::Ok);
}

bool FileSession::AskOpenAsUtf8(const std::string& path) {
  return hooks_.ask(tr("\u201C%1\u201D looks like UTF-8 text. Open it as a Unicode dictionary?").arg(FileName(path)),
                    PromptKind::Confirmation, PromptButtons::YesNo) == PromptAnswer::Yes;
}

std::optional<SaveTarget> FileSession::AskSaveTarget(const std::string& path, FileFormat format) {
  const std::optional<SaveChoice> choice = hooks_.fileDialogs().SaveFile(
      DialogStartPath(QFile::decodeName(path.c_str()), openFileName_, true), static_cast<int>(format));
  if (!choice) return std::nullopt;
  openFileName_ = choice->fileName;
  // The chosen path in native encoding and the format of the filter the dialog ended with.
  return SaveTarget{NativeName(choice->fileName), FormatOfFilter(choice->filterIndex)};
}

std::optional<std::string> FileSession::AskTitle() { return hooks_.title(); }

void FileSession::TellSaved(const SaveResult& result) {
  // A failed save shows only its error.
  if (!result.saved) {
    hooks_.ask(CoreMessageToQt(result.message), PromptKind::Error, PromptButtons::Ok);
    return;
  }
  const Dictionary& dic = session_->Doc().Dic();
  // Up to three notes can follow a successful save, in this order.
  if (result.atReplaced) hooks_.ask(CoreMessageToQt(kAtReplacedMessage), PromptKind::Information, PromptButtons::Ok);
  if (result.inexactHeadword) {
    // The headword is decoded with the dictionary's encoding and passed on as UTF-8.
    const std::string headword = ToQt(*result.inexactHeadword, DictionaryEncoding(dic)).toStdString();
    hooks_.ask(InexactDescriptionNote(headword), PromptKind::Information, PromptButtons::Ok);
  }
  if (result.infoLeftOut) hooks_.ask(InfoLeftOutNote(dic.Info()), PromptKind::Warning, PromptButtons::Ok);
}

void FileSession::AfterChange(const DocumentChange& change) {
  // Another dictionary: the conflicts listed were those of the one before.
  if (change.kind == DocumentChange::Kind::Loaded && conflicts_) {
    conflicts_->Clear();
    conflicts_->hide();
  }
  // Without a remember hook nothing more is done.
  if (!hooks_.remember) return;
  const std::string& file = session_->Doc().Dic().FileName();
  // A file loaded, or written by a save (not one only marked as saved).
  const bool opened = change.kind == DocumentChange::Kind::Loaded && !file.empty();
  const bool written = change.kind == DocumentChange::Kind::Saved && change.File;
  // The native file name is decoded before being remembered.
  if (opened || written) hooks_.remember(QFile::decodeName(file.c_str()));
}

} // namespace lexarion
