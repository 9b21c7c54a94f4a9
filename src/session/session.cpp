#include "session/session.h"

#include "journal/journal.h"

namespace lexarion {

Session::Session(SessionPrompts& prompts, FileWatch& watch, std::function<bool(const std::string& path)> reload)
    : prompts_(prompts), watch_(watch), reload_(std::move(reload)) {}

// The journal listens to the document: it goes first.
Session::~Session() { journal_.reset(); }

bool Session::MayOpen(const std::string& path) {
  pendingLock_.reset();
  pendingPath_ = path;
  if (lock_ && path == lockedPath_) return true;  // the file this window has: a reload
  LockClaim claim = ClaimFile(path);
  if (claim.HeldBy && !prompts_.AskOpenAnyway(path, *claim.HeldBy)) return false;
  pendingLock_ = std::move(claim.Lock);
  return true;
}

void Session::RestartJournal() {
  const JournalBase base = BaseOf(doc_.Dic(), identity_);
  if (journal_) {
    journal_->Restart(base);
  } else {
    journal_ = std::make_unique<Journal>(doc_, base);
  }
}

void Session::Opened(const std::string& path, bool untitled) {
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
  prompts_.Note(DiskNote::None, path_);
  identity_ = path.empty() ? std::nullopt : IdentityOf(path);
  RestartJournal();
  watch_.Watch(path_);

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
  bool recover = false;
  if (contents.Problem != JournalProblem::None || match == BaseMatch::Other || match == BaseMatch::Missing ||
      contents.Edits.empty()) {
    if (contents.Incomplete()) prompts_.TellUnread(contents);
  } else {
    recover = prompts_.AskRecover(path, contents, match);
  }
  // Answered either way, it is not offered again; a No keeps it in the state folder.
  SetJournalAside(*pending);
  if (!recover) return;
  const ReplayResult result = ReplayJournal(doc_, contents);
  if (!result.NotApplied.empty()) prompts_.TellNotApplied(result.NotApplied);
}

Session::SaveOutcome Session::Save(const std::string& path, const std::string& title, bool packed,
                                   TextEncoding encoding) {
  SaveOutcome outcome;
  outcome.decision = BeforeSave(path);
  if (outcome.decision != SaveDecision::Write) return outcome;
  outcome.result = doc_.Save(path, title, packed, encoding);
  if (outcome.result.saved) Saved(path);
  return outcome;
}

Session::SaveDecision Session::BeforeSave(const std::string& path) {
  if (path.empty() || path != path_ || !identity_) return SaveDecision::Write;
  if (!changedOnDisk_ && CompareWithDisk(*identity_, path) != DiskState::Changed) return SaveDecision::Write;
  switch (prompts_.AskOverwriteChanged(path)) {
    case OverwriteAnswer::Overwrite: return SaveDecision::Write;
    case OverwriteAnswer::SaveAs: return SaveDecision::SaveAs;
    case OverwriteAnswer::Cancel: break;
  }
  return SaveDecision::Cancel;
}

void Session::Saved(const std::string& path) {
  if (path != lockedPath_) {
    // Saved under another name: that file is the one this window holds now.
    LockClaim claim = ClaimFile(path);
    lock_ = std::move(claim.Lock);
    lockedPath_ = lock_ ? path : std::string();
  }
  path_ = path;
  changedOnDisk_ = false;
  prompts_.Note(DiskNote::None, path_);
  identity_ = IdentityOf(path);
  if (journal_) journal_->Restart(BaseOf(doc_.Dic(), identity_));
  watch_.Watch(path_);
}

bool Session::MayDiscard(bool ask, const std::function<bool()>& save) {
  if (!doc_.Modified() || !ask) return true;
  switch (prompts_.AskSaveChanges()) {
    case SaveChangesAnswer::Discard: return true;
    case SaveChangesAnswer::Save: return save();
    case SaveChangesAnswer::Cancel: break;
  }
  return false;
}

bool Session::MayClose(bool askExit, bool askSave, const std::function<bool()>& save) {
  if (askExit && !prompts_.AskExit()) return false;
  return MayDiscard(askSave, save);
}

void Session::Close() {
  if (journal_) journal_->Discard();
  journal_.reset();
  lock_.reset();
  lockedPath_.clear();
}

void Session::Flush() {
  if (!journal_) return;
  journal_->Flush();
  const std::string error = journal_->LastError();
  // Told once: the edits stay buffered and every later flush tries again.
  if (!error.empty() && !errorShown_) {
    errorShown_ = true;
    prompts_.TellJournalError(error);
  }
  if (error.empty()) errorShown_ = false;
}

void Session::CheckDisk() {
  if (path_.empty() || !identity_) return;
  watch_.Rewatch(path_);
  switch (CompareWithDisk(*identity_, path_)) {
    case DiskState::Same:
      return;
    case DiskState::Gone:
      prompts_.Note(DiskNote::Gone, path_);
      return;
    case DiskState::Changed:
      break;
  }
  if (!doc_.Modified() && reload_) {
    // The load opens the file anew (Opened): the note names the file as it was.
    const std::string path = path_;
    if (!reload_(path)) return;
    prompts_.Note(DiskNote::Reloaded, path);
    return;
  }
  if (!changedOnDisk_) {
    changedOnDisk_ = true;
    prompts_.Note(DiskNote::WillAsk, path_);
  }
}

} // namespace lexarion
