#pragma once
// The journal of unsaved edits: a document listener that writes down every change (an entry by
// its place and headword) as it happens, so that a crash loses at most the last moment of work.
//
// On the edit path a change only appends a few bytes to a buffer (about a microsecond). Flush()
// hands what is buffered to the disk as one record; the window calls it from a short timer
// (every 500 ms or so). With Writer::Thread a thread of the journal's own writes the record and
// syncs it (fdatasync), so the edit path never waits for the disk; with Writer::Caller Flush
// writes and syncs itself (the tool, tests). Call Flush between commands, never from another
// listener: a record then always holds whole commands, and a torn one is dropped whole.
//
// The file is made at the first Flush that has edits: ".NAME.journal" beside the dictionary, or
// in the state folder ($XDG_STATE_HOME/lexarion) for an untitled dictionary or a folder that
// cannot take it. While the journal runs it holds a lock on the file's first byte, which tells
// readers its writer is alive.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "document/document.h"
#include "files/file_identity.h"

namespace lexarion {

// What the edits of a journal apply to.
struct JournalBase {
  std::string Path;                      // the dictionary's file; empty for an untitled one
  std::optional<FileIdentity> Identity;  // that file as loaded or saved
  TextEncoding Encoding = TextEncoding::Windows1250;
  std::string Language;
  bool Packed = true;
};

// The base of a document's dictionary as it is now, its file being `identity` (as the load or
// save read or wrote it; nothing for an untitled dictionary).
JournalBase BaseOf(const Dictionary& dic, std::optional<FileIdentity> identity);

// ".NAME.journal" beside `file` (symbolic links followed), and the place in the state folder
// used when that folder cannot take it.
std::string JournalPathFor(const std::string& file);
std::string StateJournalPathFor(const std::string& file);

class Journal final : public DocumentListener {
 public:
  enum class Writer { Thread, Caller };

  // Listens to `doc` from now on; its edits apply to `base`.
  Journal(Document& doc, JournalBase base, Writer writer = Writer::Thread);
  // Writes what was flushed and stops, leaving the file (Discard() removes it).
  ~Journal() override;
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  void BeforeChange(const DocumentChange& change) override;
  void AfterChange(const DocumentChange& change) override;

  // Hands the edits buffered so far to the disk as one record (from the window's timer).
  void Flush();
  // Waits until every flushed record is on disk; false when a write failed (LastError).
  bool Sync();
  // The file is removed and the edits start over from `base`. The journal does so itself when
  // the document tells of a load or a save, from the file that change names.
  void Restart(JournalBase base);
  // The changes are discarded, saved elsewhere, or the program ends cleanly: the file is
  // removed and nothing is written until Restart (or a load or save).
  void Discard();

  // Why the last write failed (a full disk, a read-only folder); empty after a good one. The
  // records stay buffered and are written with the next Flush.
  std::string LastError() const;
  // The file written, once there is one.
  std::string Path() const;
  // Edits buffered and not flushed.
  std::uint32_t Buffered() const { return count_; }

 private:
  void Append();  // bookkeeping after an item was appended
  // Whether `change` is more typing into the entry the last item describes.
  bool TypingOn(const DocumentChange& change) const;
  bool WriteOut(std::string records);
  bool Create();
  void CloseAndRemove();
  void Run();

  Document& doc_;
  JournalBase base_;
  const Writer writer_;
  bool stopped_ = false;
  // The edit path: items of the record being gathered.
  std::string items_;
  std::uint32_t count_ = 0;
  std::size_t lastDescribe_ = std::string::npos;  // where the last item starts, when it describes one entry
  std::size_t lastDescribedAt_ = 0;               // that entry's place, headword and old description
  std::string lastDescribed_;
  std::uint32_t lastDescribedHash_ = 0;
  // Taken before a change, when the old state is still there.
  struct Removing {
    std::size_t position;  // its place once the entries before it in the change are gone
    std::uint32_t hash;
    std::string word;
  };
  std::vector<Removing> removing_;
  std::vector<std::uint32_t> describing_;  // the old descriptions' hashes

  // The file side, under fileMutex_.
  mutable std::mutex fileMutex_;
  int fd_ = -1;
  std::string path_;
  std::uint64_t good_ = 0;  // bytes of the file known whole
  std::string retry_;       // records a failed write left
  std::string error_;

  // The writer thread's queue.
  std::mutex queueMutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<std::pair<std::string, std::uint32_t>> queue_;  // items and their count, made records there
  std::uint64_t handed_ = 0;
  std::uint64_t written_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

} // namespace lexarion
