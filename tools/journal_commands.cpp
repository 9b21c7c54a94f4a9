/*
 * Implements the journal and recover commands, which read the journal of changes not yet saved to
 * a dictionary, and ClaimTarget, the output lock that recover and import take before writing. A
 * FILE operand is either a journal itself or a dictionary whose pending journal FindJournal looks
 * up. Read loads the journal and refuses a damaged one, and WarnUnread reports a tail that could
 * not be read. journal prints the header and edits as text or JSON. recover loads the base,
 * replays the edits into a Document and saves to OUTPUT, then removes the journal or sets it
 * aside.
 */
#include "journal_commands.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "document/document.h"
#include "files/dictionary_io.h"
#include "files/display_text.h"
#include "journal/file_lock.h"
#include "journal/journal.h"
#include "journal/journal_format.h"
#include "journal/recovery.h"
#include "model/codepage.h"
#include "model/collation.h"
#include "model/encoding.h"
#include "tool.h"
#include "tool_support.h"

namespace lexarion {
namespace {

// The number of not-applied changes that recover lists one by one; any beyond it are only counted.
constexpr std::size_t kListed = 100;

// Journal text is stored in each edit's own encoding. Windows-1250 text is converted so that JSON
// and terminal output get UTF-8.
std::string Utf8(std::string_view text, TextEncoding encoding) {
  return encoding == TextEncoding::Unicode ? std::string(text) : Cp1250ToUtf8(text);
}

// Names for an edit's "kind" in JSON. The empty string after the switch is reached only for a
// value outside the listed kinds.
const char* KindName(JournalEdit::Kind kind) {
  switch (kind) {
    case JournalEdit::Kind::Add:
      return "add";
    case JournalEdit::Kind::Remove:
      return "remove";
    case JournalEdit::Kind::Describe:
      return "describe";
    case JournalEdit::Kind::Title:
      return "title";
    case JournalEdit::Kind::Order:
      return "order";
    case JournalEdit::Kind::Info:
      return "properties";
  }
  return "";
}

const char* BaseName(BaseMatch base) {
  switch (base) {
    case BaseMatch::Same:
      return "unchanged";
    case BaseMatch::Changed:
      return "changed since";
    case BaseMatch::Other:
      return "another file";
    case BaseMatch::Untitled:
      return "untitled";
    case BaseMatch::Missing:
      return "missing";
  }
  return "";
}

// The journal FILE names: FILE itself when it is one, otherwise the pending journal of FILE.
std::optional<std::string> FindJournal(const std::string& file, std::ostream& err, bool* given) {
  *given = IsJournalFile(file);
  // A journal file given directly is used as is, and *given tells callers that its base must come
  // from its header.
  if (*given) return file;
  if (std::optional<std::string> pending = FindPendingJournal(file)) return pending;
  // With no pending journal, the message distinguishes a journal that a running program is still
  // writing from having no journal at all.
  if (JournalWriterRuns(JournalPathFor(file)) || JournalWriterRuns(StateJournalPathFor(file))) {
    err << kToolPrefix << DisplayText(file) << ": its unsaved changes belong to a Lexarion that is running\n";
  } else {
    err << kToolPrefix << DisplayText(file) << ": no unsaved changes were found\n";
  }
  return std::nullopt;
}

std::optional<JournalContents> Read(const std::string& path, std::ostream& err) {
  JournalContents contents = ReadJournal(path);
  // A journal with any problem is refused as a whole. A readable one may still have an unread
  // tail, which WarnUnread reports.
  if (contents.Problem != JournalProblem::None) {
    err << kToolPrefix << DisplayText(path) << ": " << JournalProblemText(contents) << '\n';
    return std::nullopt;
  }
  return contents;
}

void WarnUnread(const JournalContents& contents, std::ostream& err) {
  if (!contents.Incomplete()) return;
  // When the number of unread changes is not known, "some" is printed instead of 0.
  err << kToolPrefix << "warning: "
      << (UnreadEditsShown(contents) > 0 ? std::to_string(UnreadEditsShown(contents)) : std::string("some"))
      << " changes at the journal's end could not be read\n";
}

} // namespace

// Checks OUT's folder, then claims OUT for writing. A claim error stops with nothing written,
// while a claim that reports a holder only warns and still succeeds. The lock moves into `held`,
// which the caller keeps until its save is done.
bool ClaimTarget(const std::string& target, std::ostream& err, std::unique_ptr<FileLock>& held) {
  if (!OutputFolderExists(target, err)) return false;
  LockClaim claim = ClaimForWrite(target);
  if (!claim.Error.empty()) {
    err << kToolPrefix << claim.Error << " Nothing was written.\n";
    return false;
  }
  if (claim.HeldBy) err << kToolPrefix << "warning: " << HeldByMessage(DisplayText(target), *claim.HeldBy) << '\n';
  held = std::move(claim.Lock);
  return true;
}

int JournalCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> files;
  bool json = false;
  // SplitOperands separates files from options and sets json for --json; any failure it reports is
  // a usage error.
  if (!SplitOperands(args, files, &json, err)) return kToolUsageError;
  if (files.size() != 1) return UsageError(err, "journal takes exactly one FILE");
  bool given = false;
  const std::optional<std::string> path = FindJournal(files[0], err, &given);
  if (!path) return kToolFileError;
  const std::optional<JournalContents> contents = Read(*path, err);
  if (!contents) return kToolFileError;
  const JournalHeader& h = contents->Header;
  // A journal file given directly is compared with the base path in its own header, or counts as
  // untitled when none is recorded; otherwise FILE itself is compared.
  const BaseMatch base = given ? (h.BasePath.empty() ? BaseMatch::Untitled : CompareBase(h, h.BasePath))
                               : CompareBase(h, files[0]);
  WarnUnread(*contents, err);
  if (json) {
    nlohmann::ordered_json edits = nlohmann::ordered_json::array();
    for (const JournalEdit& e : contents->Edits) {
      nlohmann::ordered_json edit{{"kind", KindName(e.kind)}};
      if (e.kind == JournalEdit::Kind::Order) {
        edit["encoding"] = e.Encoding == TextEncoding::Unicode ? "unicode" : "windows-1250";
        edit["language"] = std::string(e.Headword);
      } else if (e.kind == JournalEdit::Kind::Title) {
        edit["title"] = Utf8(e.Headword, e.Encoding);
      } else if (e.kind == JournalEdit::Kind::Info) {
        const DictionaryInfo info = ParseInfoItem(e.Text).value_or(DictionaryInfo{});
        edit["properties"] = {{"description", info.Description}, {"author", info.Author}, {"website", info.Website}, {"email", info.Email}};
      } else {
        edit["headword"] = Utf8(e.Headword, e.Encoding);
        if (e.kind != JournalEdit::Kind::Remove) edit["description"] = Utf8(e.Text, e.Encoding);
      }
      edits.push_back(std::move(edit));
    }
    const nlohmann::ordered_json result{
        {"journal", *path},
        {"base", {{"path", h.BasePath}, {"state", BaseName(base)}}},
        {"started", JournalTimeText(h.StartedNs)},
        {"process", h.Writer.Pid},
        {"host", h.Writer.Host},
        {"changes", contents->Edits.size()},
        {"unread", contents->UnreadBytes > 0 && UnreadEditsShown(*contents) == 0 ? nlohmann::ordered_json()
                                                                                 : nlohmann::ordered_json(UnreadEditsShown(*contents))},
        {"edits", std::move(edits)},
    };
    out << result.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    return kToolSuccess;
  }
  out << "journal: " << DisplayText(*path) << '\n'
      << "base: " << (h.BasePath.empty() ? std::string("(untitled)") : DisplayText(h.BasePath)) << " ("
      << BaseName(base) << ")\n"
      << "started: " << JournalTimeText(h.StartedNs) << " by process " << h.Writer.Pid << " on " << DisplayText(h.Writer.Host) << '\n'
      << "changes: " << contents->Edits.size() << '\n';
  for (const JournalEdit& e : contents->Edits) {
    out << EditText(e);
    // Only adds and describes carry a description worth printing after the edit's own text.
    if (e.kind == JournalEdit::Kind::Add || e.kind == JournalEdit::Kind::Describe) {
      out << ": " << DisplayText(Utf8(e.Text, e.Encoding));
    }
    out << '\n';
  }
  return kToolSuccess;
}

// Rebuilds a dictionary from its journal and saves it. With one operand, FILE is also OUTPUT. A
// journal file given directly needs an OUTPUT, and its base is the file recorded in its header.
int RecoverCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> files;
  if (!SplitOperands(args, files, nullptr, err)) return kToolUsageError;
  if (files.empty() || files.size() > 2) return UsageError(err, "recover takes a FILE and an optional OUTPUT");
  bool given = false;
  const std::optional<std::string> path = FindJournal(files[0], err, &given);
  if (!path) return kToolFileError;
  if (given && files.size() != 2) return UsageError(err, "recover of a journal file needs an OUTPUT");
  // With one operand, back() is FILE itself, so the recovery is saved over the dictionary.
  const std::string& output = files.back();
  std::unique_ptr<FileLock> held;
  // OUTPUT is claimed before the journal is read, as import does, so two writers take turns.
  if (!ClaimTarget(output, err, held)) return kToolFileError;
  const std::optional<JournalContents> contents = Read(*path, err);
  if (!contents) return kToolFileError;
  const JournalHeader& h = contents->Header;
  // The base: FILE, or for a journal file given, the file it began on (an untitled one: nothing).
  const std::string baseFile = given ? h.BasePath : files[0];
  // Only a journal that began on a different file is refused; changed, missing or untitled bases
  // are still replayed.
  if (!given && CompareBase(h, files[0]) == BaseMatch::Other) {
    err << kToolPrefix << DisplayText(*path) << ": the journal is of another file, " << DisplayText(h.BasePath) << '\n';
    return kToolFileError;
  }
  Dictionary dic;
  bool warned = false;
  // Without a base file, a Unicode journal starts from an empty dictionary with its recorded
  // language order and packing. Any other journal starts from a default Dictionary.
  if (!baseFile.empty()) {
    if (!Load(dic, baseFile, err, &warned)) return kToolFileError;
    if (RefuseToOverwriteUnreadInput(baseFile, warned, output, err)) return kToolFileError;
  } else if (h.Encoding == TextEncoding::Unicode) {
    dic = Dictionary({.Order = Collation::For(h.Language), .Packed = h.Packed});
  }
  WarnUnread(*contents, err);
  Document doc(std::move(dic));
  const ReplayResult result = ReplayJournal(doc, *contents);
  std::size_t listed = 0;
  for (const NotAppliedEdit& e : result.NotApplied) {
    // listed++ counts before it compares, so exactly kListed lines print and the break comes on
    // the next one.
    if (listed++ == kListed) break;
    err << kToolPrefix << "warning: not applied: " << EditText(e.kind, e.Headword, e.Encoding) << ": " << e.Reason << '\n';
  }
  if (result.NotApplied.size() > kListed) {
    err << kToolPrefix << "warning: " << result.NotApplied.size() - kListed << " more changes not applied\n";
  }
  const Dictionary& recovered = doc.Dic();
  // Saved with the recovered dictionary's own title, packing and encoding, as they stand after the
  // replay.
  const SaveResult saved = doc.Save(output, recovered.Title(), recovered.Packed(), DictionaryEncoding(recovered));
  if (!saved.saved) {
    err << kToolPrefix << saved.message << '\n';
    return kToolFileError;
  }
  ReportSaveWarnings(saved, doc.Dic(), err);
  // Saved into FILE, the changes are there; saved elsewhere, FILE still lacks them, and the
  // journal goes aside rather than being offered again.
  if (!given) {
    // Device and inode compare the files themselves, so a different path to the same file still
    // counts as saving into FILE.
    struct stat a {};
    struct stat b {};
    if (!baseFile.empty() && ::stat(output.c_str(), &a) == 0 && ::stat(baseFile.c_str(), &b) == 0 &&
        a.st_dev == b.st_dev && a.st_ino == b.st_ino) {
      RemoveJournal(*path);
    } else {
      const std::string aside = SetJournalAside(*path);
      if (!aside.empty()) err << kToolPrefix << "the journal was kept aside as " << DisplayText(aside) << '\n';
    }
  }
  // The counts are printed only after a successful save; a failed save has already returned.
  out << "recovered: " << result.Applied << "\nnot applied: " << result.NotApplied.size() << '\n';
  return kToolSuccess;
}

} // namespace lexarion
