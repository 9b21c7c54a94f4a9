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

#include "files/display_text.h"
#include "files/file_descriptor.h"
#include "files/file_identity.h"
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

// The word list as a stretch of the journal leaves it, over the dictionary's list before it:
// runs of its entries as they are, and single entries that are new or newly described, in a
// tree balanced by random priorities and ordered by place (a treap), so that each edit at a
// place costs O(log n) however many entries it moves.
class ReplayList {
 public:
  struct Entry {
    std::string Word;
    std::string Description;
    std::optional<std::size_t> Base;  // its place in the list before, unless new
  };
  struct View {
    std::string_view Word;
    std::string_view Description;
  };

  explicit ReplayList(const lexarion::EntryList& base) : base_(base) {
    nodes_.push_back({});  // 0: no node
    if (!base.empty()) root_ = Make(false, 0, base.size());
  }

  std::size_t Size() const { return SizeOf(root_); }
  bool Changed() const { return changed_; }

  View At(std::size_t p) const {
    std::uint32_t t = root_;
    for (;;) {
      const Node& n = nodes_[t];
      const std::size_t left = SizeOf(n.left);
      if (p < left) {
        t = n.left;
      } else if (p < left + n.count) {
        return ViewOf(n, p - left);
      } else {
        p -= left + n.count;
        t = n.right;
      }
    }
  }

  void Insert(std::size_t p, std::string word, std::string description) {
    entries_.push_back({std::move(word), std::move(description), std::nullopt});
    const std::uint32_t n = Make(true, entries_.size() - 1, 1);
    changed_ = true;
    const auto [a, b] = Split(root_, p);
    root_ = Merge(Merge(a, n), b);
  }

  void Erase(std::size_t p) {
    const auto [a, b] = Split(root_, p);
    root_ = Merge(a, Split(b, 1).second);
    changed_ = true;
  }

  void Describe(std::size_t p, std::string description) {
    const auto [a, b] = Split(root_, p);
    const auto [one, c] = Split(b, 1);
    Node& n = nodes_[one];
    if (!n.entry) {
      entries_.push_back({std::string(base_[n.first].Word), {}, n.first});
      n.entry = true;
      n.first = entries_.size() - 1;
    }
    entries_[n.first].Description = std::move(description);
    changed_ = true;
    root_ = Merge(Merge(a, one), c);
  }

  // The first place whose headword does not go before `word` (the list is in order).
  template <typename Compare>
  std::size_t LowerBound(std::string_view word, const Compare& compare) const {
    std::size_t found = Size();
    std::size_t offset = 0;
    for (std::uint32_t t = root_; t != 0;) {
      const Node& n = nodes_[t];
      const std::size_t left = SizeOf(n.left);
      if (compare(ViewOf(n, 0).Word, word) >= 0) {
        found = offset + left;
        t = n.left;
        continue;
      }
      if (!n.entry) {
        const auto from = base_.begin() + static_cast<std::ptrdiff_t>(n.first);
        const auto it = std::partition_point(from + 1, from + static_cast<std::ptrdiff_t>(n.count),
                                             [&](const lexarion::EntryRef w) { return compare(w.Word, word) < 0; });
        if (it != from + static_cast<std::ptrdiff_t>(n.count)) return offset + left + static_cast<std::size_t>(it - from);
      }
      offset += left + n.count;
      t = n.right;
    }
    return found;
  }

  // Calls run(first, count) for each run of untouched entries and entry(e) for each other, in
  // the order of the list.
  template <typename Run, typename One>
  void Walk(const Run& run, const One& entry) const {
    std::vector<std::uint32_t> stack;
    for (std::uint32_t t = root_; t != 0 || !stack.empty();) {
      if (t != 0) {
        stack.push_back(t);
        t = nodes_[t].left;
        continue;
      }
      const Node& n = nodes_[stack.back()];
      stack.pop_back();
      if (n.entry) {
        entry(entries_[n.first]);
      } else {
        run(n.first, n.count);
      }
      t = n.right;
    }
  }

 private:
  struct Node {
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    std::uint32_t priority = 0;
    bool entry = false;     // entries_[first], else the run base_[first, first + count)
    std::size_t first = 0;
    std::size_t count = 0;  // 1 for an entry
    std::size_t size = 0;   // entries in the subtree
  };

  std::size_t SizeOf(std::uint32_t t) const { return nodes_[t].size; }
  View ViewOf(const Node& n, std::size_t offset) const {
    if (n.entry) return {entries_[n.first].Word, entries_[n.first].Description};
    const lexarion::EntryRef w = base_[n.first + offset];
    return {w.Word, w.Description};
  }
  void Update(std::uint32_t t) {
    Node& n = nodes_[t];
    n.size = SizeOf(n.left) + n.count + SizeOf(n.right);
  }
  std::uint32_t Make(bool entry, std::size_t first, std::size_t count) {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    nodes_.push_back({0, 0, random_, entry, first, count, count});
    return static_cast<std::uint32_t>(nodes_.size() - 1);
  }
  // The first k entries of t, and the rest.
  std::pair<std::uint32_t, std::uint32_t> Split(std::uint32_t t, std::size_t k) {
    if (t == 0) return {0, 0};
    const std::size_t left = SizeOf(nodes_[t].left);
    if (k <= left) {
      const auto [a, b] = Split(nodes_[t].left, k);
      nodes_[t].left = b;
      Update(t);
      return {a, t};
    }
    if (k >= left + nodes_[t].count) {
      const auto [a, b] = Split(nodes_[t].right, k - left - nodes_[t].count);
      nodes_[t].right = a;
      Update(t);
      return {t, b};
    }
    // Inside a run: its tail becomes a node of its own.
    const std::size_t head = k - left;
    const std::uint32_t tail = Make(false, nodes_[t].first + head, nodes_[t].count - head);
    const std::uint32_t right = nodes_[t].right;
    nodes_[t].count = head;
    nodes_[t].right = 0;
    Update(t);
    return {t, Merge(tail, right)};
  }
  std::uint32_t Merge(std::uint32_t a, std::uint32_t b) {
    if (a == 0) return b;
    if (b == 0) return a;
    if (nodes_[a].priority > nodes_[b].priority) {
      nodes_[a].right = Merge(nodes_[a].right, b);
      Update(a);
      return a;
    }
    nodes_[b].left = Merge(a, nodes_[b].left);
    Update(b);
    return b;
  }

  const lexarion::EntryList& base_;
  std::vector<Node> nodes_;
  std::vector<Entry> entries_;
  std::uint32_t root_ = 0;
  std::uint32_t random_ = 2463534242u;
  bool changed_ = false;
};

// An entry not at its place is looked for among at most this many entries that share its
// headword: a journal of edits that all miss their places, on a file of one headword repeated
// a million times, still replays in bounded time. Past them the edit is listed.
constexpr std::size_t kSearchedTwins = 256;

// Replays the entry edits of a stretch of the journal in one encoding and order on a ReplayList,
// then applies them to the document as three large edits: descriptions, removals, insertions.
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
    if (e.kind == JournalEdit::Kind::Info) {  // UTF-8 in either encoding
      info_ = ParseInfoItem(e.Text);
      ++result_.Applied;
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
    if (!list_) list_.emplace(doc_.Dic().Entries());
    ReplayList& list = *list_;
    if (e.kind == JournalEdit::Kind::Add) {
      std::size_t at = 0;
      if (e.Position && *e.Position <= list.Size() && FitsAt(*e.Position, e.Headword) &&
          Twins(*e.Position, e.Headword) == e.Twins) {
        at = static_cast<std::size_t>(*e.Position);
      } else {
        // Its place in the order, behind the entries with its headword; with more of them than
        // it had beside it, it is there already.
        at = LowerBound(e.Headword);
        const std::size_t first = at;
        while (at < list.Size() && at - first <= e.Twins && TakenForOne(doc_.Dic(), list.At(at).Word, e.Headword)) {
          ++at;
        }
        if (at - first > e.Twins && e.Twins < kMaxTwins) return Refuse(e, "already in the dictionary");
      }
      list.Insert(at, std::string(e.Headword), std::string(e.Text));
      ++result_.Applied;
      return;
    }
    const auto fits = [&e](ReplayList::View v) {
      return v.Word == e.Headword && (!e.OldHash || DescriptionHash(v.Description) == *e.OldHash);
    };
    std::optional<std::size_t> at;
    if (e.Position && *e.Position < list.Size() && fits(list.At(*e.Position))) {
      at = static_cast<std::size_t>(*e.Position);
    } else {
      std::size_t found = 0;
      const std::size_t first = LowerBound(e.Headword);
      std::size_t p = first;
      for (; p < list.Size() && p - first < kSearchedTwins && found < 2 &&
             TakenForOne(doc_.Dic(), list.At(p).Word, e.Headword);
           ++p) {
        if (!fits(list.At(p))) continue;
        if (!at) at = p;
        ++found;
      }
      if (found == 0 && p - first == kSearchedTwins) return Refuse(e, "too many entries have this headword");
      if (found == 0) return Refuse(e, "no longer in the dictionary");
      // An edit that names its place was made to one of them; which, cannot be told. One by
      // headword alone takes the first, as it always did.
      if (found > 1 && e.Position) return Refuse(e, "more than one entry has this headword");
    }
    if (e.kind == JournalEdit::Kind::Remove) {
      list.Erase(*at);
    } else {
      list.Describe(*at, std::string(e.Text));
    }
    ++result_.Applied;
  }

  ReplayResult Finish() {
    Commit();
    // Edits that changed nothing in the end (an entry added, then removed) still count.
    if (stepMade_ && named_ != result_.Applied) Apply({EditList{}});
    return std::move(result_);
  }

 private:
  int Compare(std::string_view a, std::string_view b) const {
    const Collation* order = doc_.Dic().Order().get();
    return order ? CompareWordOrder(a, b, *order) : CompareWordOrder(a, b);
  }
  std::size_t LowerBound(std::string_view word) const {
    return list_->LowerBound(word, [this](std::string_view a, std::string_view b) { return Compare(a, b); });
  }
  // Whether `word` goes in at place p of the list, keeping its order.
  bool FitsAt(std::size_t p, std::string_view word) const {
    return (p == 0 || Compare(list_->At(p - 1).Word, word) <= 0) &&
           (p == list_->Size() || Compare(word, list_->At(p).Word) <= 0);
  }
  // The entries with the headword `word` around place p, up to kMaxTwins as the writer counts.
  std::uint32_t Twins(std::size_t p, std::string_view word) const {
    std::uint32_t twins = 0;
    for (std::size_t j = p; j > 0 && twins < kMaxTwins && TakenForOne(doc_.Dic(), list_->At(j - 1).Word, word); --j) {
      ++twins;
    }
    for (std::size_t j = p; j < list_->Size() && twins < kMaxTwins && TakenForOne(doc_.Dic(), list_->At(j).Word, word);
         ++j) {
      ++twins;
    }
    return twins;
  }

  void Refuse(const JournalEdit& e, std::string reason) {
    result_.NotApplied.push_back({e.kind, std::string(e.Headword), e.Encoding, std::move(reason)});
  }

  void Apply(lexarion::Edit edit) {
    doc_.Apply(std::move(edit), {StepName::Kind::Recovered, {}, result_.Applied}, stepMade_);
    stepMade_ = true;
    named_ = result_.Applied;
  }

  static void AddRange(std::vector<EntryRange>& ranges, std::size_t first, std::size_t count) {
    if (count == 0) return;
    if (!ranges.empty() && ranges.back().First + ranges.back().Count == first) {
      ranges.back().Count += count;
    } else {
      ranges.push_back({first, count});
    }
  }

  void Commit() {
    EditList list;
    if (list_ && list_->Changed()) {
      const EntryList& words = doc_.Dic().Entries();
      SetDescriptions describe;
      RemoveEntries remove;
      InsertEntries insert;
      std::size_t next = 0;  // the first entry of the list before not yet met
      std::size_t place = 0;  // in the list after
      list_->Walk(
          [&](std::size_t first, std::size_t count) {
            AddRange(remove.Ranges, next, first - next);
            next = first + count;
            place += count;
          },
          [&](const ReplayList::Entry& e) {
            if (e.Base) {
              AddRange(remove.Ranges, next, *e.Base - next);
              next = *e.Base + 1;
              if (e.Description != words[*e.Base].Description) {
                describe.Positions.push_back(*e.Base);
                describe.Texts.push_back(e.Description);
              }
            } else {
              AddRange(insert.Ranges, place, 1);
              insert.Entries.push_back({e.Word, e.Description});
            }
            ++place;
          });
      AddRange(remove.Ranges, next, words.size() - next);
      if (!describe.Positions.empty()) list.Steps.push_back({std::move(describe)});
      if (!remove.Ranges.empty()) list.Steps.push_back({std::move(remove)});
      if (!insert.Entries.empty()) list.Steps.push_back({std::move(insert)});
    }
    list_.reset();
    if (title_) list.Steps.push_back({SetTitle{std::move(*title_)}});
    title_.reset();
    if (info_) list.Steps.push_back({SetInfo{std::move(*info_)}});
    info_.reset();
    if (!list.Steps.empty()) Apply({std::move(list)});
  }

  Document& doc_;
  ReplayResult result_;
  bool stepMade_ = false;
  std::size_t named_ = 0;  // the count the step's name gives
  std::optional<ReplayList> list_;  // the stretch so far, over the document's list
  std::optional<std::string> title_;
  std::optional<DictionaryInfo> info_;
};

} // namespace

bool TakenForOne(const Dictionary& dic, std::string_view a, std::string_view b) {
  if (!dic.Order()) return SameHeadword(a, b);
  return a == b || Utf8Fold(a) == Utf8Fold(b);
}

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
    case JournalEdit::Kind::Info:
      return "properties";
    case JournalEdit::Kind::Order:
      if (encoding == TextEncoding::Windows1250) return "order Windows-1250";
      return headword.empty() ? "order Unicode (root)" : "order Unicode (" + std::string(headword) + ")";
  }
  return {};
}

} // namespace lexarion
