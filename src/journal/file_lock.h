#pragma once
// One Lexarion per dictionary file: a lock file `.NAME.lock` beside it names the process that
// has the file open (id, host, boot, program). The owner holds a lock on the lock file's first
// byte for as long as it runs, so a lock whose byte nobody holds is stale (its process ended,
// however it ended) and is taken over without a word. Where the file system has no such locks,
// a lock of this host whose process is gone (or from an earlier boot) is stale.
// The tool holds the second byte while it reads and writes a file, so that two tools writing
// one file take turns; a window only warns them.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "journal/process.h"

namespace lexarion {

inline constexpr std::string_view kWindowProgram = "lexarion";
inline constexpr std::string_view kToolProgram = "lexarion-tool";

struct LockClaim;

struct LockOwner {
  ProcessName Process;
  std::string Program;  // kWindowProgram or kToolProgram
};

// ".NAME.lock" beside the file `path` names (symbolic links followed).
std::string LockPathFor(const std::string& path);

class FileLock {
 public:
  ~FileLock();  // the owner removes the lock file
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Owner() const { return owner_; }

 private:
  friend struct LockClaim;
  friend LockClaim ClaimFile(const std::string&);
  friend LockClaim ClaimForWrite(const std::string&, std::chrono::milliseconds);
  FileLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::string path_;
  bool owner_ = false;
  bool writer_ = false;
  int signalHandle_ = -1;  // RemoveOnSignal's, while a signal ending the save is to remove the file
};

struct LockClaim {
  std::unique_ptr<FileLock> Lock;   // what this process holds; null when nothing
  std::optional<LockOwner> HeldBy;  // the process that has the file (a window for ClaimForWrite)
  std::string Error;                // ClaimForWrite: why the write must not go ahead
};

// For a window opening `path`: the lock, or who holds it (then Lock is null: "Open anyway"
// opens the file without one). A lock file that cannot be made (a read-only folder) gives
// neither: nothing to protect against there.
LockClaim ClaimFile(const std::string& path);

// For the tool writing `path`: waits up to `wait` for another tool writing it; then Lock is
// set and HeldBy names a window that has the file open (the caller warns), or Error says who
// keeps writing it, or that something else stands where the lock file goes (a folder, a
// link): writers could not take turns. Where no lock file can be made at all (a read-only
// folder) there is neither.
LockClaim ClaimForWrite(const std::string& path, std::chrono::milliseconds wait = std::chrono::seconds(30));

// Who holds the lock of `path` now, if anyone (a stale lock is nobody).
std::optional<LockOwner> LockHolder(const std::string& path);

// "“NAME” is open in another Lexarion window (process N on HOST)." or, for the tool, "“NAME” is
// being written by lexarion-tool (process N on HOST)."; NAME as given (UTF-8), HOST as the
// lock file says, shown with DisplayText.
std::string HeldByMessage(const std::string& nameUtf8, const LockOwner& owner);

} // namespace lexarion
