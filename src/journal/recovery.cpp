#include "journal/recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <functional>
#include <tuple>
#include <ctime>
#include <unordered_map>

#include "files/display_text.h"
#include "files/file_descriptor.h"
#include "journal/file_identity.h"
#include "journal/journal.h"
#include "journal/process.h"
#include "model/codepage.h"
#include "model/collation.h"
#include "model/lookup.h"
#include "model/text.h"

namespace lexarion {
namespace {

constexpr std::size_t kKeptAside = 10;

bool IsRegular(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether the journal at `path` is this user's own, which no one else can write (told from
// the file itself, never through a link).
bool Trusted(const std::string& path) {
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat st {};
  return fd.get() >= 0 && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && JournalTrust(st) == JournalProblem::None;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Utf8(std::string_view text, TextEncoding encoding) {
  return encoding == TextEncoding::Unicode ? std::string(text) : Cp1250ToUtf8(text);
}

// The key under which FindWord takes two headwords for one.
std::string MatchKey(const Dictionary& dic, std::string_view word) {
  return dic.DicCollation ? Utf8Fold(word) : LowerText(word);
}

// Gathers the entry edits of a stretch of the journal in one encoding and order by headword,
// then applies them as three large edits: descriptions, removals, insertions.
class Replayer {
 public:
  explicit Replayer(Document& doc) : doc_(doc) {}

  void Edit(const JournalEdit& e) {
    if (e.kind == JournalEdit::Kind::Order) {
      Commit();
      ++result_.Applied;
      try {
        Apply({Reorder{e.Encoding, std::string(e.Headword), {}}});
      } catch (const std::exception& error) {
        --result_.Applied;
        Refuse(e, error.what());
      }
      return;
    }
    if (e.Encoding != DictionaryEncoding(doc_.Dic())) {
      Refuse(e, "the dictionary is no longer in the encoding of this change");
      return;
    }
    if (e.kind == JournalEdit::Kind::Title) {
      title_ = std::string(e.Headword);
      ++result_.Applied;
      return;
    }
    Slot& slot = SlotOf(e.Headword);
    switch (e.kind) {
      case JournalEdit::Kind::Add:
        if (slot.present) return Refuse(e, "already in the dictionary");
        slot.present = true;
        slot.word = e.Headword;
        slot.description = e.Text;
        break;
      case JournalEdit::Kind::Remove:
        if (!slot.present || slot.word != e.Headword) return Refuse(e, "no longer in the dictionary");
        slot.present = false;
        break;
      default:
        if (!slot.present || slot.word != e.Headword) return Refuse(e, "no longer in the dictionary");
        slot.description = e.Text;
        break;
    }
    ++result_.Applied;
  }

  ReplayResult Finish() {
    Commit();
    return std::move(result_);
  }

 private:
  struct Slot {
    std::string word;
    std::string description;
    bool present = false;
    std::optional<std::size_t> basePosition;  // the entry of the dictionary before this stretch
  };

  Slot& SlotOf(std::string_view headword) {
    const Dictionary& dic = doc_.Dic();
    auto [it, added] = slots_.try_emplace(MatchKey(dic, headword));
    if (added) {
      const int r = FindWord(dic, headword);
      if (r >= 0) {
        const TWord& entry = dic.Words[static_cast<std::size_t>(r)];
        it->second = {entry.Word, entry.Description, true, static_cast<std::size_t>(r)};
      }
    }
    return it->second;
  }

  void Refuse(const JournalEdit& e, std::string reason) {
    result_.NotApplied.push_back({e.kind, std::string(e.Headword), e.Encoding, std::move(reason)});
  }

  void Apply(lexarion::Edit edit) {
    doc_.Apply(std::move(edit), {StepName::Kind::Recovered, {}, result_.Applied}, stepMade_);
    stepMade_ = true;
  }

  static std::vector<EntryRange> Ranges(const std::vector<std::size_t>& sorted) {
    std::vector<EntryRange> ranges;
    for (std::size_t p : sorted) {
      if (!ranges.empty() && ranges.back().First + ranges.back().Count == p) {
        ++ranges.back().Count;
      } else {
        ranges.push_back({p, 1});
      }
    }
    return ranges;
  }

  void Commit() {
    if (slots_.empty() && !title_) return;
    const Dictionary& dic = doc_.Dic();
    std::vector<std::pair<std::size_t, std::string>> described;
    std::vector<std::size_t> removed;
    TWordList fresh;
    for (auto& [key, slot] : slots_) {
      if (slot.basePosition) {
        const TWord& old = dic.Words[*slot.basePosition];
        if (!slot.present || slot.word != old.Word) {
          removed.push_back(*slot.basePosition);
          if (slot.present) fresh.push_back({std::move(slot.word), std::move(slot.description)});
        } else if (slot.description != old.Description) {
          described.emplace_back(*slot.basePosition, std::move(slot.description));
        }
      } else if (slot.present) {
        fresh.push_back({std::move(slot.word), std::move(slot.description)});
      }
    }
    slots_.clear();
    std::sort(described.begin(), described.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::sort(removed.begin(), removed.end());
    const Collation* order = dic.DicCollation.get();
    std::sort(fresh.begin(), fresh.end(), [order](const TWord& a, const TWord& b) {
      return (order ? CompareWordOrder(a.Word, b.Word, *order) : CompareWordOrder(a.Word, b.Word)) < 0;
    });
    // A new entry goes behind the old ones that stay before it and the new ones before it.
    std::vector<std::size_t> places;
    places.reserve(fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      const int r = FindWord(dic, fresh[i].Word);
      const auto at = static_cast<std::size_t>(r >= 0 ? r : -r - 1);
      const auto gone = static_cast<std::size_t>(std::lower_bound(removed.begin(), removed.end(), at) - removed.begin());
      places.push_back(at - gone + i);
    }
    EditList list;
    if (!described.empty()) {
      SetDescriptions describe;
      for (auto& [position, text] : described) {
        describe.Positions.push_back(position);
        describe.Texts.push_back(std::move(text));
      }
      list.Steps.push_back({std::move(describe)});
    }
    if (!removed.empty()) list.Steps.push_back({RemoveEntries{Ranges(removed)}});
    if (!fresh.empty()) list.Steps.push_back({InsertEntries{Ranges(places), std::move(fresh)}});
    if (title_) list.Steps.push_back({SetTitle{std::move(*title_)}});
    title_.reset();
    if (!list.Steps.empty()) Apply({std::move(list)});
  }

  Document& doc_;
  ReplayResult result_;
  bool stepMade_ = false;
  std::unordered_map<std::string, Slot> slots_;
  std::optional<std::string> title_;
};

} // namespace

bool JournalWriterRuns(const std::string& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (fd.get() >= 0) {
    const ByteLock lock = LockByte(fd.get(), 0);
    if (lock != ByteLock::Unsupported) return lock == ByteLock::Busy;
  }
  const std::optional<JournalHeader> header = ReadJournalHeader(path);
  return header && !ProcessGone(header->Writer);
}

std::optional<std::string> FindPendingJournal(const std::string& file) {
  // The user's own journal before one that another user could have put there.
  std::optional<std::string> foreign;
  for (const std::string& path : {JournalPathFor(file), StateJournalPathFor(file)}) {
    if (!IsRegular(path) || JournalWriterRuns(path)) continue;
    if (Trusted(path)) return path;
    if (!foreign) foreign = path;
  }
  return foreign;
}

std::vector<std::string> FindPendingUntitledJournals() {
  const std::string folder = StateFolder(false);
  std::vector<std::tuple<bool, std::int64_t, std::string>> found;
  if (DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (!name.starts_with("untitled-") || !name.ends_with(".journal")) continue;
      const std::string path = folder + "/" + name;
      struct stat st {};
      if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || JournalWriterRuns(path)) continue;
      // Journals others could have made or changed come after the user's own.
      found.emplace_back(Trusted(path), static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                         path);
    }
    ::closedir(dir);
  }
  std::sort(found.begin(), found.end(), std::greater<>());
  std::vector<std::string> paths;
  for (auto& f : found) paths.push_back(std::move(std::get<2>(f)));
  return paths;
}

BaseMatch CompareBase(const JournalHeader& header, const std::string& file) {
  if (header.BasePath.empty()) return BaseMatch::Untitled;
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 && errno == ENOENT) return BaseMatch::Missing;
  const std::optional<FileIdentity> now = IdentityOf(file);
  if (now && header.Base && now->Size == header.Base->Size && now->Hash == header.Base->Hash) return BaseMatch::Same;
  char real[PATH_MAX];
  const std::string path = ::realpath(file.c_str(), real) != nullptr ? std::string(real) : file;
  return path == header.BasePath ? BaseMatch::Changed : BaseMatch::Other;
}

ReplayResult ReplayJournal(Document& doc, const JournalContents& contents) {
  Replayer replayer(doc);
  if (contents.Problem == JournalProblem::None) {
    for (const JournalEdit& e : contents.Edits) replayer.Edit(e);
  }
  return replayer.Finish();
}

std::string SetJournalAside(const std::string& path) {
  // Another user's journal, or one others can write, is left where it is.
  if (!Trusted(path)) return {};
  const std::string state = StateFolder(true);
  if (state.empty()) return {};
  const std::string folder = state + "/aside";
  if (!PrivateFolder(folder)) return {};
  std::string name = BaseName(path);
  if (name.starts_with(".")) name.erase(0, 1);
  if (name.ends_with(".journal")) name.resize(name.size() - 8);
  char stamp[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  if (::localtime_r(&now, &local) != nullptr) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string target;
  for (int n = 0; n < 100; ++n) {
    target = folder + "/" + name.substr(0, 150) + "-" + stamp + (n > 0 ? "-" + std::to_string(n) : "") + ".journal";
    if (::access(target.c_str(), F_OK) != 0) break;
  }
  if (::rename(path.c_str(), target.c_str()) != 0) {
    if (errno != EXDEV) return {};
    // Another file system: copied whole before the original goes.
    JournalContents c = ReadJournal(path);
    if (c.Problem == JournalProblem::CannotRead) return {};
    const FileDescriptor out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0 || ::write(out.get(), c.Bytes.data(), c.Bytes.size()) != static_cast<ssize_t>(c.Bytes.size()) ||
        ::fsync(out.get()) != 0 || ::unlink(path.c_str()) != 0) {
      ::unlink(target.c_str());
      return {};
    }
  }
  // The newest few stay.
  std::vector<std::pair<std::int64_t, std::string>> kept;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string file = folder + "/" + entry->d_name;
      struct stat st {};
      if (!std::string_view(entry->d_name).ends_with(".journal") || ::lstat(file.c_str(), &st) != 0 ||
          !S_ISREG(st.st_mode) || file == target) {
        continue;
      }
      kept.emplace_back(static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, file);
    }
    ::closedir(dir);
  }
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = kKeptAside - 1; i < kept.size(); ++i) ::unlink(kept[i].second.c_str());
  return target;
}

bool RemoveJournal(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

std::string JournalTimeText(std::int64_t ns) {
  const std::time_t seconds = static_cast<std::time_t>(ns / 1000000000);
  std::tm local {};
  char text[32] = "";
  if (::localtime_r(&seconds, &local) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::string RecoveryQuestion(const std::string& nameUtf8, const JournalContents& contents, BaseMatch base) {
  const std::size_t n = contents.Edits.size();
  const std::string what = base == BaseMatch::Untitled ? "an untitled dictionary" : "\u201C" + nameUtf8 + "\u201D";
  std::string text = "Unsaved changes to " + what + " from " + JournalTimeText(contents.Header.StartedNs) +
                     " were found (" + std::to_string(n) + (n == 1 ? " change" : " changes") + "). Recover them?";
  if (base == BaseMatch::Changed) {
    text += "\n\n\u201C" + nameUtf8 + "\u201D was changed since; changes that no longer apply will be listed.";
  }
  return text;
}

std::string JournalProblemText(const JournalContents& contents) {
  switch (contents.Problem) {
    case JournalProblem::None:
      return {};
    case JournalProblem::NotJournal:
      return "it is not a journal of unsaved changes";
    case JournalProblem::NewerVersion:
      return "it was written by a newer Lexarion (journal version " + std::to_string(contents.Header.Version) + ")";
    case JournalProblem::Damaged:
      return "its header is damaged";
    case JournalProblem::TooLarge:
      return "it is larger than " + std::to_string(kMaxJournalBytes >> 20) + " MiB";
    case JournalProblem::CannotRead:
      return "it cannot be read";
    case JournalProblem::OtherOwner:
      return "it belongs to another user and was left alone";
    case JournalProblem::OthersCanWrite:
      return "other users can write it, so it was left alone";
  }
  return {};
}

std::string UnreadMessage(const JournalContents& contents) {
  if (!Trustworthy(contents)) {
    return "Unsaved changes were found but not offered: their journal " +
           std::string(contents.Problem == JournalProblem::OtherOwner ? "belongs to another user"
                                                                      : "can be written by other users") +
           ". It was left alone.";
  }
  if (contents.Problem != JournalProblem::None) {
    return "The unsaved changes could not be read (" + JournalProblemText(contents) + ") and were kept aside.";
  }
  if (contents.UnreadBytes == 0) return {};
  const std::uint64_t unread = UnreadEditsShown(contents);
  if (unread == 0) return "Some changes could not be read and were kept aside.";
  if (unread == 1) return "1 change could not be read and was kept aside.";
  return std::to_string(unread) + " changes could not be read and were kept aside.";
}

std::uint64_t UnreadEditsShown(const JournalContents& contents) {
  constexpr std::uint64_t kLeastEditBytes = 2;  // a kind and an empty text
  return contents.UnreadEdits <= contents.UnreadBytes / kLeastEditBytes ? contents.UnreadEdits : 0;
}

std::string EditText(JournalEdit::Kind kind, std::string_view headword, TextEncoding encoding) {
  const std::string quoted = "\u201C" + DisplayText(Utf8(headword, encoding)) + "\u201D";
  switch (kind) {
    case JournalEdit::Kind::Add:
      return "add " + quoted;
    case JournalEdit::Kind::Remove:
      return "remove " + quoted;
    case JournalEdit::Kind::Describe:
      return "describe " + quoted;
    case JournalEdit::Kind::Title:
      return "title " + quoted;
    case JournalEdit::Kind::Order:
      if (encoding == TextEncoding::Windows1250) return "order Windows-1250";
      return headword.empty() ? "order Unicode (root)" : "order Unicode (" + std::string(headword) + ")";
  }
  return {};
}

} // namespace lexarion
