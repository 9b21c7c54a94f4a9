#pragma once
// Replacing a file without ever destroying the previous one: write a new file beside the
// target, flush it to disk, rename it into place and flush the folder.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/file_identity.h"

namespace lexarion {

// An I/O failure; what() names the file and the system's reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sink handed to the writer callback; write() throws FileError on failure (a full disk too).
class FileSink {
 public:
  virtual ~FileSink() = default;
  virtual void write(const void* data, std::size_t size) = 0;
};

// Calls `writer` with a sink on a temporary file beside `path` (following a symbolic link to
// the file it names), then fsyncs, keeps an existing target's owner and mode bits, renames
// over the target and fsyncs the folder. Only a regular file is replaced; any other kind of
// target is refused before anything is written. The temporary file is locked while the save
// runs; temporary files of earlier saves to the same target that no process holds (killed
// saves) are removed first. Any exception leaves the target untouched and removes the
// temporary file, then propagates (errors as FileError). Returns the new file's identity as
// written (device, inode, size and modification time; no hash).
FileIdentity WriteFileAtomically(const std::string& path, const std::function<void(FileSink&)>& writer);

// Files that only make sense together, replaced as a set. Each is written as
// WriteFileAtomically writes one, and none is renamed into place before all are written. The
// last path given marks a whole set: Commit() removes it first and puts it in place last, so
// that a reader that starts from it never meets files of different sets. Commits to the same
// marker's folder take turns (a lock on that folder, when it can be opened), and SIGINT,
// SIGTERM and SIGHUP wait until a commit is over when RemoveTempFileOnSignals() is in force.
class AtomicFileSet {
 public:
  // Checks every target as WriteFileAtomically does, and that no two name the same file,
  // before anything is written.
  // `stale` names files of an older set that this one does without (another form of a part):
  // Commit removes them while the marker is out. Any of them that is neither a regular file
  // nor a link (a folder, a device) is refused here, before anything is written.
  explicit AtomicFileSet(const std::vector<std::string>& paths, const std::vector<std::string>& stale = {});
  ~AtomicFileSet();  // removes whatever is staged and not committed
  AtomicFileSet(const AtomicFileSet&) = delete;
  AtomicFileSet& operator=(const AtomicFileSet&) = delete;

  // Writes the new content of `path`, one of the paths given, beside it.
  void Write(const std::string& path, const std::function<void(FileSink&)>& writer);
  // Renames every written file into place. A rename failing halfway leaves the marker out.
  // `underLock` runs first under the folder's lock, before anything is removed; what it throws
  // stops the commit (a check that another set's commit could change meanwhile). The files of
  // an older set to be removed are checked again there.
  void Commit(const std::function<void()>& underLock = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Names a file that a signal ending the process removes with the temporary files (a lock file
// this process made for its save); the handle given back goes to KeepOnSignal once the file is
// no longer to be removed so (-1: none was free, the file is not named).
int RemoveOnSignal(const std::string& path);
void KeepOnSignal(int handle);

// Removes the temporary files of saves in progress, if any. Async-signal-safe.
void RemoveTempFileOfInterruptedSave();

// Installs handlers for SIGINT, SIGTERM and SIGHUP that remove the temporary files of saves in
// progress (and the files named by RemoveOnSignal) and then end the process by the same signal. Signals that are ignored stay so.
void RemoveTempFileOnSignals();

} // namespace lexarion
