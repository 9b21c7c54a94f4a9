/*
 * Records each document change as an encoded item in a buffer on the edit path, and turns flushed
 * buffers into checksummed records appended to a journal file. BeforeChange captures what a change
 * will destroy, such as removed entries and old description hashes, and AfterChange encodes the
 * item from that and the new state. Flush either passes the buffer straight to WriteOut
 * (Writer::Caller) or queues it for Run on the journal's own thread. The file side (descriptor,
 * known-good length, retry bytes, error) is shared between threads under fileMutex_, while handed_
 * and written_ under queueMutex_ let Sync wait for the thread. Create makes the file at the first
 * write that has bytes, and Restart and Discard remove it.
 */
#include "journal/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>

#include "files/file_descriptor.h"
#include "journal/journal_format.h"
#include "journal/process.h"
#include "journal/recovery.h"
#include "model/collation.h"

namespace lexarion {
namespace {

std::string Resolved(const std::string& path) {
  char buffer[PATH_MAX];
  // When realpath fails, for example because the file does not exist yet, the path is used as
  // given, so a journal place can still be named.
  if (::realpath(path.c_str(), buffer) != nullptr) return buffer;
  return path;
}

// The folder part keeps its trailing slash so callers can concatenate directly: "a/b/c.dic" gives
// {"a/b/", "c.dic"} and "c.dic" gives {"", "c.dic"}.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The fsync of the folder makes a newly created file's directory entry durable. A folder that
// cannot be opened is skipped silently.
void SyncFolderOf(const std::string& path) {
  const std::string dir = SplitPath(path).first;
  const FileDescriptor fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) (void)::fsync(fd.get());
}

// Positioned writes at `at` make the descriptor's file offset irrelevant, because callers write at
// good_. Short writes loop and EINTR retries, while a zero-byte write counts as failure so the
// loop cannot spin forever.
bool WriteAll(int fd, std::string_view bytes, std::uint64_t at) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    at += static_cast<std::uint64_t>(n);
  }
  return true;
}

} // namespace

JournalBase BaseOf(const Dictionary& dic, std::optional<FileIdentity> identity) {
  return {dic.FileName(), identity, DictionaryEncoding(dic), DictionaryLanguage(dic), dic.Packed()};
}

std::string JournalPathFor(const std::string& file) {
  // For example, "/d/words.dic" gives "/d/.words.dic.journal", from the resolved path.
  const auto [dir, name] = SplitPath(Resolved(file));
  return dir + "." + name + ".journal";
}

std::string StateJournalPathFor(const std::string& file) {
  const std::string real = Resolved(file);
  char hash[16];
  // The CRC of the resolved path keeps same-named dictionaries from different folders apart in the
  // one state folder. Eight hex digits plus the terminator fit the 16-byte buffer, and the name is
  // cut to 100 bytes to bound the file name's length.
  std::snprintf(hash, sizeof hash, "%08x", static_cast<unsigned>(Crc32(real)));
  return StateFolder(false) + "/file-" + hash + "-" + SplitPath(real).second.substr(0, 100) + ".journal";
}

Journal::Journal(Document& doc, JournalBase base, Writer writer) : doc_(doc), base_(std::move(base)), writer_(writer) {
  doc_.AddListener(this);
  // The thread touches only the queue and the file side. Edits keep arriving on the constructing
  // thread.
  if (writer_ == Writer::Thread) thread_ = std::thread([this] { Run(); });
}

Journal::~Journal() {
  // Listening stops first so no change arrives during teardown. Items buffered but never flushed
  // are not written.
  doc_.RemoveListener(this);
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(queueMutex_);
      // Setting stop_ under queueMutex_ lets Run's wait predicate see it. Run still writes
      // whatever is queued before it returns.
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  std::lock_guard<std::mutex> lock(fileMutex_);
  if (fd_ >= 0) ::close(fd_);
}

void Journal::Append() {
  // Any new item ends a typing run. The Described case sets lastDescribe_ again after its own
  // items.
  ++count_;
  lastDescribe_ = std::string::npos;
}

bool Journal::TypingOn(const DocumentChange& change) const {
  // Only a single-range change can continue typing, and only while the last buffered item
  // describes one entry (Append and Flush reset lastDescribe_), at the same place with the same
  // headword.
  if (lastDescribe_ == std::string::npos || change.Ranges.size() != 1) return false;
  const std::size_t at = change.Ranges.front().First;
  return at == lastDescribedAt_ && doc_.Dic().Entries()[at].Word == lastDescribed_;
}

void Journal::BeforeChange(const DocumentChange& change) {
  // stopped_ is set by Discard. Edits are then ignored until a load, a save or Restart.
  if (stopped_) return;
  // The old texts must be taken now: after the change they are gone.
  const EntryList& words = doc_.Dic().Entries();
  if (change.kind == DocumentChange::Kind::Removed) {
    removing_.clear();
    for (const EntryRange& r : change.Ranges) {
      // Positions are counted as if the removals were replayed one at a time. Removing entries 2
      // and 5 records 2, then 5 - 1 = 4, because the first removal moved the second entry down.
      // This assumes ranges in ascending order.
      for (std::size_t i = r.First; i < r.First + r.Count && i < words.size(); ++i) {
        // Replayed one by one, each leaves from where the earlier ones left it.
        removing_.push_back({i - removing_.size(), DescriptionHash(words[i].Description), std::string(words[i].Word)});
      }
    }
  } else if (change.kind == DocumentChange::Kind::Described && !TypingOn(change)) {
    describing_.clear();
    // Each range records the old hash of its first entry only, in range order. During typing
    // nothing is taken, because lastDescribedHash_ already holds the hash from before the first
    // keystroke.
    for (const EntryRange& r : change.Ranges) describing_.push_back(DescriptionHash(words[r.First].Description));
  }
}

namespace {

// Entries beside the new one at `at` with its headword (case ignored, up to kMaxTwins), as the
// list stood when it went in: the change's own entries behind it were not there yet.
std::uint32_t TwinsOf(const Dictionary& dic, std::size_t at, const std::vector<EntryRange>& inserted) {
  // later(j) uses upper_bound to find the last range starting at or before j, then tests whether j
  // falls inside it. With the range {First 3, Count 2}, j = 4 belongs to this change and is not
  // counted. Entries before `at` are counted even when inserted in this change, since replay adds
  // them first. Both scans stop at the first neighbour for which TakenForOne is false, or at
  // kMaxTwins.
  const EntryList& words = dic.Entries();
  const auto later = [&inserted](std::size_t j) {
    const auto it = std::upper_bound(inserted.begin(), inserted.end(), j,
                                     [](std::size_t p, const EntryRange& r) { return p < r.First; });
    return it != inserted.begin() && j < std::prev(it)->First + std::prev(it)->Count;
  };
  std::uint32_t twins = 0;
  for (std::size_t j = at; j > 0 && twins < kMaxTwins && TakenForOne(dic, words[j - 1].Word, words[at].Word); --j) {
    ++twins;
  }
  for (std::size_t j = at + 1;
       j < words.size() && twins < kMaxTwins && TakenForOne(dic, words[j].Word, words[at].Word); ++j) {
    if (!later(j)) ++twins;
  }
  return twins;
}

} // namespace

void Journal::AfterChange(const DocumentChange& change) {
  // A new dictionary, or the one just saved: its edits start over from its file.
  if (change.kind == DocumentChange::Kind::Loaded || change.kind == DocumentChange::Kind::Saved) {
    // This case is handled even while stopped_ is set, because Restart clears it. change.File is
    // the identity the load or save produced.
    Restart(BaseOf(doc_.Dic(), change.File));
    return;
  }
  if (stopped_) return;
  const Dictionary& dic = doc_.Dic();
  switch (change.kind) {
    case DocumentChange::Kind::Inserted:
      for (const EntryRange& r : change.Ranges) {
        for (std::size_t i = r.First; i < r.First + r.Count; ++i) {
          // Twins are computed against the whole list of ranges, so entries of this change that
          // lie behind the new one are left out.
          AppendAddItem(items_, i, TwinsOf(dic, i, change.Ranges), dic.Entries()[i].Word, dic.Entries()[i].Description);
          Append();
        }
      }
      break;
    case DocumentChange::Kind::Removed:
      // removing_ was filled by BeforeChange for this same change, already in replay order.
      for (const Removing& r : removing_) {
        AppendRemoveItem(items_, r.position, r.hash, r.word);
        Append();
      }
      removing_.clear();
      break;
    case DocumentChange::Kind::Described: {
      // Typing in one entry: each keystroke's text replaces the last one's in the record, which
      // keeps the hash of the text before the first.
      const bool typing = TypingOn(change);
      // Typing cuts the buffer back to where the previous describe item started and uncounts it,
      // then reuses its old hash. Typing "a" and then "ab" leaves one item with text "ab" and the
      // hash of the text from before "a".
      if (typing) {
        items_.resize(lastDescribe_);
        --count_;
        describing_.assign(1, lastDescribedHash_);
      }
      const std::size_t at = items_.size();
      for (std::size_t k = 0; k < change.Ranges.size(); ++k) {
        const std::size_t p = change.Ranges[k].First;
        // When BeforeChange captured no hash for this range, 0 is written.
        const std::uint32_t hash = k < describing_.size() ? describing_[k] : 0;
        AppendDescribeItem(items_, p, hash, dic.Entries()[p].Word, dic.Entries()[p].Description);
        Append();
      }
      // Only a one-entry describe can be continued by typing. Its start `at` is what the next
      // keystroke cuts back to.
      if (change.Ranges.size() == 1) {
        lastDescribe_ = at;
        lastDescribedAt_ = change.Ranges.front().First;
        lastDescribed_ = dic.Entries()[lastDescribedAt_].Word;
        lastDescribedHash_ = describing_.empty() ? 0 : describing_.front();
      }
      describing_.clear();
      break;
    }
    case DocumentChange::Kind::Reordered:
      AppendOrderItem(items_, DictionaryEncoding(dic), DictionaryLanguage(dic));
      Append();
      break;
    case DocumentChange::Kind::Title:
      AppendTitleItem(items_, dic.Title());
      Append();
      break;
    case DocumentChange::Kind::Info:
      AppendInfoItem(items_, dic.Info());
      Append();
      break;
    default:
      break;
  }
}

void Journal::Flush() {
  if (count_ == 0) {
    // Nothing new; but records a failed write left are tried again.
    std::lock_guard<std::mutex> lock(fileMutex_);
    // If retry_ is non-empty, an empty batch still goes through, so WriteOut can retry the bytes
    // left from a failed write.
    if (retry_.empty()) return;
  }
  std::string items = std::move(items_);
  // A moved-from string has an unspecified value, so it is cleared explicitly.
  items_.clear();
  const std::uint32_t count = count_;
  count_ = 0;
  lastDescribe_ = std::string::npos;
  if (writer_ == Writer::Caller) {
    // The result is not needed here, because a failure stays in error_ and retry_ for Sync,
    // LastError and the next Flush.
    WriteOut(count > 0 ? EncodeRecord(items, count) : std::string());
    return;
  }
  {
    // Made into a record (a copy and a checksum) on the writer's thread, off the edit path.
    std::lock_guard<std::mutex> lock(queueMutex_);
    // An empty batch (count 0) is queued too. Run encodes nothing for it, but WriteOut then
    // retries retry_.
    queue_.emplace_back(std::move(items), count);
    ++handed_;
  }
  wake_.notify_one();
}

bool Journal::Sync() {
  if (writer_ == Writer::Thread) {
    std::unique_lock<std::mutex> lock(queueMutex_);
    // Sync waits until every batch handed over before the call has passed through WriteOut. With
    // Writer::Caller, Flush already wrote synchronously, so there is nothing to wait for.
    done_.wait(lock, [this] { return written_ == handed_; });
  }
  std::lock_guard<std::mutex> lock(fileMutex_);
  return error_.empty();
}

void Journal::Run() {
  std::unique_lock<std::mutex> lock(queueMutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;
    auto batches = std::move(queue_);
    queue_.clear();
    // upTo is taken before unlocking so that batches queued during the write are not counted as
    // written. Encoding and writing happen unlocked, so Flush only waits for the queue push.
    const std::uint64_t upTo = handed_;
    lock.unlock();
    std::string records;
    for (const auto& [items, count] : batches) {
      if (count > 0) records += EncodeRecord(items, count);
    }
    WriteOut(std::move(records));
    lock.lock();
    written_ = upTo;
    done_.notify_all();
  }
}

bool Journal::WriteOut(std::string records) {
  std::lock_guard<std::mutex> lock(fileMutex_);
  // Earlier failed records are prepended so the file keeps them in order ahead of new ones.
  if (!retry_.empty()) records.insert(0, retry_);
  retry_.clear();
  if (records.empty()) return true;
  // If Create fails, it has already set error_, and the records wait in retry_.
  if (fd_ < 0 && !Create()) {
    retry_ = std::move(records);
    return false;
  }
  // Records are written at good_, not at the end of the file, so bytes left behind by a failed
  // write are overwritten.
  if (!WriteAll(fd_, records, good_) || ::fdatasync(fd_) != 0) {
    error_ = "Cannot write the journal \"" + path_ + "\": " + std::strerror(errno);
    // Cut back to the whole records, so that later ones do not follow a torn one.
    (void)::ftruncate(fd_, static_cast<off_t>(good_));
    retry_ = std::move(records);
    return false;
  }
  // good_ advances only after fdatasync succeeded.
  good_ += records.size();
  error_.clear();
  return true;
}

bool Journal::Create() {
  // The per-process counter keeps untitled journals apart when this process starts two in the same
  // second.
  static std::atomic<unsigned> untitled{0};
  JournalHeader header;
  header.BasePath = base_.Path.empty() ? std::string() : Resolved(base_.Path);
  header.Base = base_.Identity;
  header.Encoding = base_.Encoding;
  header.Language = base_.Language;
  header.Packed = base_.Packed;
  header.Writer = ThisProcess();
  header.StartedNs = NowNs();
  const std::string bytes = EncodeHeader(header);

  std::vector<std::string> places;
  // An untitled dictionary goes to the state folder only. A named one tries beside the file first,
  // then the state folder.
  if (base_.Path.empty()) {
    const std::string folder = StateFolder(true);
    if (!folder.empty()) {
      places.push_back(folder + "/untitled-" + std::to_string(header.Writer.Pid) + "-" +
                       std::to_string(header.StartedNs / 1000000000) + "-" + std::to_string(untitled++) + ".journal");
    }
  } else {
    places.push_back(JournalPathFor(base_.Path));
    if (!StateFolder(true).empty()) places.push_back(StateJournalPathFor(base_.Path));
  }
  // Each place tried, with why it failed.
  std::string failures;
  for (const std::string& place : places) {
    int lastErrno = 0;
    for (int attempt = 0; attempt < 2 && lastErrno == 0; ++attempt) {
      // O_EXCL with O_NOFOLLOW never reuses an existing file or follows a link, and mode 0600
      // keeps the journal to this user. After opening, byte 0 is locked for as long as fd stays
      // open, and a failure to lock does not stop the journal.
      const int fd = AboveStandardStreams(::open(place.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
      if (fd < 0) {
        lastErrno = errno;
        // A journal left there that nobody took care of goes aside, never overwritten; one
        // whose writer runs (the same file open twice) makes this one go elsewhere.
        if (errno == EEXIST && attempt == 0 && !JournalWriterRuns(place) && !SetJournalAside(place).empty()) lastErrno = 0;
        // A reset lastErrno lets the second attempt retry the same place after the leftover was
        // set aside. Otherwise the loop ends and the next place is tried.
        continue;
      }
      (void)LockByte(fd, 0);
      // A header that cannot be written and synced is unlinked, so no half-made journal stays
      // behind.
      if (!WriteAll(fd, bytes, 0) || ::fdatasync(fd) != 0) {
        lastErrno = errno;
        ::close(fd);
        ::unlink(place.c_str());
        continue;
      }
      SyncFolderOf(place);
      fd_ = fd;
      path_ = place;
      // Records start right after the header.
      good_ = bytes.size();
      return true;
    }
    // The message names each failed place with its error, joined by "; nor".
    failures += (failures.empty() ? "\"" : "; nor \"") + place + "\": " + std::strerror(lastErrno != 0 ? lastErrno : EEXIST);
  }
  error_ = "Cannot create the journal " + (places.empty() ? std::string("(no state folder)") : failures);
  return false;
}

void Journal::CloseAndRemove() {
  std::lock_guard<std::mutex> lock(fileMutex_);
  if (fd_ >= 0) {
    // The file is unlinked only if the path still names the very file that was opened (same device
    // and inode, link not followed). A different file now at that name is left alone.
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd_, &opened) == 0 && ::lstat(path_.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino) {
      ::unlink(path_.c_str());
    }
    ::close(fd_);
  }
  fd_ = -1;
  path_.clear();
  good_ = 0;
  retry_.clear();
  error_.clear();
}

void Journal::Restart(JournalBase base) {
  // Sync comes first so that no queued batch is still in flight, which could otherwise write into
  // or re-create the file after it is removed.
  Sync();
  CloseAndRemove();
  base_ = std::move(base);
  items_.clear();
  count_ = 0;
  lastDescribe_ = std::string::npos;
  stopped_ = false;
}

void Journal::Discard() {
  // The current base is kept. stopped_ then makes the listener ignore edits until a Loaded or
  // Saved change, or Restart.
  Restart(base_);
  stopped_ = true;
}

std::string Journal::LastError() const {
  std::lock_guard<std::mutex> lock(fileMutex_);
  return error_;
}

std::string Journal::Path() const {
  std::lock_guard<std::mutex> lock(fileMutex_);
  return path_;
}

} // namespace lexarion
