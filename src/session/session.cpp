/*
 * Manages one window's dictionary file through opening, saving, merging and closing. Load runs
 * through MayOpen, which claims a lock into pendingLock_. Both Load and New then call Opened,
 * which adopts that lock, resets the per-file lists, calls Hold and offers a pending journal. Save
 * goes through Write, where BeforeSave compares identity_ with the disk and may turn to a merge or
 * to Save As; a successful write calls Saved, which calls Hold again. Hold records the file
 * identity and keeps or drops the base copy that MergeFromDisk uses. CheckDisk reloads an
 * unmodified dictionary, or marks the file so the next save asks first.
 */
#include "session/session.h"

#include <algorithm>

#include "commands/merge_command.h"
#include "journal/journal.h"
#include "session/sync_copies.h"

namespace lexarion {

FileFormat FormatOf(const Dictionary& dic) {
  if (DictionaryEncoding(dic) == TextEncoding::Unicode) return dic.Packed() ? FileFormat::UnicodePacked : FileFormat::UnicodeText;
  return dic.Packed() ? FileFormat::Packed : FileFormat::Text;
}

bool IsPacked(FileFormat format) { return format == FileFormat::Packed || format == FileFormat::UnicodePacked; }

// Every format that is not Unicode is written as Windows-1250.
TextEncoding EncodingOf(FileFormat format) {
  return format == FileFormat::UnicodePacked || format == FileFormat::UnicodeText ? TextEncoding::Unicode
                                                                                  : TextEncoding::Windows1250;
}

// doc_ is declared before journal_, so it already exists when the journal is built over it, with
// no file identity as its base.
Session::Session(SessionPrompts& prompts, FileWatch& watch, std::function<bool(const std::string& path)> reload)
    : prompts_(prompts), watch_(watch), reload_(std::move(reload)),
      journal_(std::make_unique<Journal>(doc_, BaseOf(doc_.Dic(), std::nullopt))) {}

// The journal listens to the document: it goes first.
Session::~Session() { journal_.reset(); }

// Pending state is reset on each call. A path this window already locks counts as a reload and
// claims nothing new. Otherwise the claimed lock waits in pendingLock_ until Opened adopts it.
// Declining leaves no lock claimed.
bool Session::MayOpen(const std::string& path) {
  pendingLock_.reset();
  pendingPath_ = path;
  if (lock_ && path == lockedPath_) return true;  // the file this window has: a reload
  LockClaim claim = ClaimFile(path);
  if (claim.HeldBy && !prompts_.AskOpenAnyway(path, *claim.HeldBy)) return false;
  pendingLock_ = std::move(claim.Lock);
  return true;
}

bool Session::New(bool askSave, bool offerUntitled) {
  if (!MayDiscard(askSave)) return false;
  NewDictionary(offerUntitled);
  return true;
}

void Session::NewDictionary(bool offerUntitled) {
  doc_.Reset(Dictionary());
  Opened({}, std::nullopt, offerUntitled);
}

bool Session::Load(const std::string& path, bool utf8Text) {
  if (!MayOpen(path)) return false;
  LoadResult result;
  {
    LoadOptions options;
    options.Utf8Text = utf8Text;
    options.OnProgress = prompts_.LoadProgress(path);
    // The options, and with them the progress callback, end with this block, before any question
    // is asked.
    result = LoadDictionary(path, options);
  }
  switch (result.status) {
    case LoadStatus::OpenError:
      prompts_.TellLoadFailed(result.status, result.message);
      return false;
    case LoadStatus::Loaded:
      doc_.Reset(std::move(result.dictionary), result.file);
      if (!result.warning.empty()) prompts_.TellLoadWarning(result.warning);
      Opened(path, result.file, false);
      break;
    case LoadStatus::UnknownFormat:
      // An unknown format leaves the current dictionary as it was: there is no reset.
      prompts_.TellLoadFailed(result.status,
                              result.message.empty() ? std::string(kUnknownFormatMessage) : result.message);
      break;
    case LoadStatus::ReadError:
      prompts_.TellLoadFailed(result.status, result.message.empty() ? std::string(kReadErrorMessage) : result.message);
      // The load left the dictionary as it was; the command has already asked to save it (at
      // the first show it is the empty new one), so the reset does not ask again.
      NewDictionary(false);
      break;
    case LoadStatus::Cancelled:
      NewDictionary(false);
      break;
  }
  // Asked with the Windows-1250 reading shown, which makes plain what a no keeps.
  if (result.looksUtf8 && prompts_.AskOpenAsUtf8(path)) {
    // After a successful first load this path is lockedPath_, so MayOpen claims nothing new. The
    // nested call offers the copies itself, which is why this returns before OfferCopies.
    Load(path, true);
    return true;
  }
  if (result.status == LoadStatus::Loaded) OfferCopies(path);
  return true;
}

void Session::Opened(const std::string& path, std::optional<FileIdentity> file, bool untitled) {
  // The lock survives only when the same locked path is opened again.
  if (path.empty() || path != lockedPath_) {
    lock_.reset();
    lockedPath_.clear();
  }
  // A pending lock is adopted only when it was claimed for this very path.
  if (!path.empty() && path == pendingPath_ && pendingLock_) {
    lock_ = std::move(pendingLock_);
    lockedPath_ = path;
  }
  pendingLock_.reset();
  pendingPath_.clear();
  // The offered and merged copy lists belong to one file; reloading the same file keeps them, so
  // its copies are not offered twice.
  if (path != path_) {
    offeredCopies_.clear();
    mergedCopies_.clear();
  }
  path_ = path;
  watch_.Watch(path_);
  Hold(std::move(file));

  std::optional<std::string> pending;
  if (!path.empty()) {
    pending = FindPendingJournal(path);
  } else if (untitled) {
    const std::vector<std::string> journals = FindPendingUntitledJournals();
    // Only the first pending untitled journal is considered.
    if (!journals.empty()) pending = journals.front();
  }
  if (!pending) return;
  JournalContents contents = ReadJournal(*pending);
  const BaseMatch match = path.empty() ? BaseMatch::Untitled : CompareBase(contents.Header, path);
  bool recover = false;
  // A damaged or empty journal, or one whose base is another file or is missing, is not offered;
  // it is only reported when it could not be read in full.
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

bool Session::Save() {
  const Dictionary& dic = doc_.Dic();
  // An unnamed dictionary goes to Save As; otherwise it is written with its own title, packing and
  // encoding.
  if (dic.FileName().empty()) return SaveAs();
  const std::string path = dic.FileName();
  const std::string title = dic.Title();
  return Write(path, title, dic.Packed(), DictionaryEncoding(dic));
}

bool Session::SaveAs() {
  // Cleared first, so a cancel at either question reports false through SaveAsDone.
  saveAsDone_ = false;
  const std::optional<SaveTarget> target = prompts_.AskSaveTarget(doc_.Dic().FileName(), FormatOf(doc_.Dic()));
  if (!target) return false;
  std::string title = doc_.Dic().Title();
  if (title.empty()) {
    std::optional<std::string> named = prompts_.AskTitle();
    if (!named) return false;
    title = std::move(*named);
  }
  // When Write turns to Save As, the nested call's result becomes this call's.
  saveAsDone_ = Write(target->Path, title, IsPacked(target->Format), EncodingOf(target->Format));
  return saveAsDone_;
}

bool Session::Write(const std::string& path, const std::string& title, bool packed, TextEncoding encoding) {
  switch (BeforeSave(path)) {
    case SaveDecision::Write: break;
    case SaveDecision::Merge:
      MergeFromDisk();
      // A merge writes nothing, so it reports false even when the merge succeeded.
      return false;
    case SaveDecision::SaveAs: return SaveAs();
    case SaveDecision::Cancel: return false;
  }
  // A failed save changes nothing: the title and encoding asked for stay unapplied.
  const SaveResult result = doc_.Save(path, title, packed, encoding);
  if (result.saved) Saved(path, result.file);
  prompts_.TellSaved(result);
  return result.saved;
}

Session::SaveDecision Session::BeforeSave(const std::string& path) {
  // Only a save over the file currently held, with a known identity, is checked; new files and
  // other paths are written directly.
  if (path.empty() || path != path_ || !identity_) return SaveDecision::Write;
  // A change CheckDisk already saw skips the comparison. Otherwise the disk is compared now, so a
  // change the watch missed is still caught. A file that is gone is written without asking.
  if (!changedOnDisk_ && CompareWithDisk(*identity_, path) != DiskState::Changed) return SaveDecision::Write;
  switch (prompts_.AskOverwriteChanged(path)) {
    case OverwriteAnswer::Merge: return SaveDecision::Merge;
    case OverwriteAnswer::Overwrite: return SaveDecision::Write;
    case OverwriteAnswer::SaveAs: return SaveDecision::SaveAs;
    case OverwriteAnswer::Cancel: break;
  }
  return SaveDecision::Cancel;
}

void Session::Hold(std::optional<FileIdentity> file) {
  changedOnDisk_ = false;
  prompts_.Note(DiskNote::None, path_);
  identity_ = std::move(file);
  if (identity_) {
    // Only an unpacked Unicode dictionary has its base copy read back as UTF-8 text.
    base_.Keep(path_, *identity_, !doc_.Dic().Packed() && DictionaryEncoding(doc_.Dic()) == TextEncoding::Unicode);
  } else {
    base_.Remove();
  }
}

void Session::Saved(const std::string& path, std::optional<FileIdentity> file) {
  // If the new path cannot be locked, lockedPath_ is emptied and the old lock is released anyway;
  // nothing is asked.
  if (path != lockedPath_) {
    // Saved under another name: that file is the one this window holds now.
    LockClaim claim = ClaimFile(path);
    lock_ = std::move(claim.Lock);
    lockedPath_ = lock_ ? path : std::string();
  }
  path_ = path;
  watch_.Watch(path_);
  Hold(std::move(file));
  // What they held is in the file now: they are not offered again. One that cannot be moved
  // stays where it is.
  for (const std::string& copy : mergedCopies_) SetCopyAside(copy);
  mergedCopies_.clear();
}

std::optional<LoadResult> Session::LoadOther(const std::string& path, bool copy) {
  LoadOptions options;
  options.NoFollow = copy;
  options.OnProgress = prompts_.LoadProgress(path);
  LoadResult result = LoadDictionary(path, options);
  // A Unicode text without its byte-order mark, as the dictionary is.
  if (result.status == LoadStatus::Loaded && result.looksUtf8 && DictionaryEncoding(doc_.Dic()) == TextEncoding::Unicode) {
    options.Utf8Text = true;
    result = LoadDictionary(path, options);
  }
  options.OnProgress = {};
  if (result.status == LoadStatus::Loaded) return result;
  // A cancelled load with no message is silent; other failures without a message get the standard
  // one.
  if (result.message.empty()) {
    if (result.status == LoadStatus::Cancelled) return std::nullopt;
    result.message = result.status == LoadStatus::UnknownFormat ? kUnknownFormatMessage : kReadErrorMessage;
  }
  prompts_.TellLoadFailed(result.status, result.message);
  return std::nullopt;
}

bool Session::MergeFromDisk() {
  if (path_.empty()) return false;
  std::optional<LoadResult> theirs = LoadOther(path_, false);
  if (!theirs) return false;
  MergePlan plan;
  bool withBase = false;
  try {
    // Without a known identity or a readable base copy, the plan gets no base and merges the two
    // as a union.
    std::optional<Dictionary> base = identity_ ? base_.Load(*identity_) : std::nullopt;
    withBase = base.has_value();
    plan = PlanMerge(base ? &*base : nullptr, doc_.Dic(), theirs->dictionary);
  } catch (const std::exception& e) {
    prompts_.TellLoadFailed(LoadStatus::ReadError, e.what());
    return false;
  }
  // Emptied before ApplyMerge, so the loaded dictionary is not kept alive while the merge is
  // applied.
  theirs->dictionary = Dictionary();
  ApplyMerge(doc_, plan);
  // The file on disk is what the dictionary now holds the changes of.
  watch_.Rewatch(path_);
  // Hold now takes the disk's identity: it clears changedOnDisk_ and keeps the disk file as the
  // new base.
  Hold(theirs->file);
  prompts_.TellMerged(path_, withBase ? MergeKind::FromBase : MergeKind::WithoutBase, plan.Conflicts);
  return true;
}

void Session::OfferCopies(const std::string& path) {
  std::vector<std::string> copies = FindSyncCopies(path);
  // Copies already offered for this file are dropped. The rest are remembered before asking, so a
  // No is not asked again.
  std::erase_if(copies, [this](const std::string& copy) {
    return std::find(offeredCopies_.begin(), offeredCopies_.end(), copy) != offeredCopies_.end();
  });
  if (copies.empty()) return;
  offeredCopies_.insert(offeredCopies_.end(), copies.begin(), copies.end());
  if (!prompts_.AskMergeCopies(path, copies)) return;
  for (const std::string& copy : copies) {
    std::optional<LoadResult> other = LoadOther(copy, true);
    if (!other) continue;
    MergePlan plan;
    try {
      // Copies are merged without a base. A copy that fails is skipped, and the others still go
      // on.
      plan = PlanMerge(nullptr, doc_.Dic(), other->dictionary);
    } catch (const std::exception& e) {
      prompts_.TellLoadFailed(LoadStatus::ReadError, e.what());
      continue;
    }
    other->dictionary = Dictionary();
    ApplyMerge(doc_, plan);
    mergedCopies_.push_back(copy);
    prompts_.TellMerged(copy, MergeKind::Copy, plan.Conflicts);
  }
}

bool Session::MayDiscard(bool ask) {
  if (!doc_.Modified() || !ask) return true;
  switch (prompts_.AskSaveChanges()) {
    case SaveChangesAnswer::Discard: return true;
    // The result of Save is returned, so a failed or cancelled save keeps the dictionary.
    case SaveChangesAnswer::Save: return Save();
    case SaveChangesAnswer::Cancel: break;
  }
  return false;
}

bool Session::MayClose(bool askExit, bool askSave) {
  if (askExit && !prompts_.AskExit()) return false;
  return MayDiscard(askSave);
}

void Session::Close() {
  // The base copy and journal go, then the lock is released last.
  base_.Remove();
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
  // A successful flush re-arms the message, so a later failure is told again.
  if (error.empty()) errorShown_ = false;
}

void Session::CheckDisk() {
  if (path_.empty() || !identity_) return;
  // Rewatch comes first because a save by rename ends the watch.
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
  // With no unsaved changes, the file is reloaded. If reload_ returns false, nothing is noted, and
  // a later CheckDisk tries again.
  if (!doc_.Modified() && reload_) {
    // The load opens the file anew (Opened): the note names the file as it was.
    const std::string path = path_;
    if (!reload_(path)) return;
    prompts_.Note(DiskNote::Reloaded, path);
    return;
  }
  // WillAsk is noted only once. changedOnDisk_ makes the next BeforeSave ask without comparing the
  // disk again.
  if (!changedOnDisk_) {
    changedOnDisk_ = true;
    prompts_.Note(DiskNote::WillAsk, path_);
  }
}

} // namespace lexarion
