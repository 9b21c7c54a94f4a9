#pragma once
// Replacing a file without ever destroying the previous one: write a new file beside the
// target, flush it to disk, rename it into place and flush the folder.

#include <functional>
#include <stdexcept>
#include <string>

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
// target is refused before anything is written. Temporary files of earlier saves to the same
// target whose process no longer runs are removed first. Any exception leaves the target
// untouched and removes the temporary file, then propagates (errors as FileError).
void WriteFileAtomically(const std::string& path, const std::function<void(FileSink&)>& writer);

// Removes the temporary file of a save in progress, if any. Async-signal-safe.
void RemoveTempFileOfInterruptedSave();

// Installs handlers for SIGINT, SIGTERM and SIGHUP that remove the temporary file of a save in
// progress and then end the process by the same signal. Signals that are ignored stay so.
void RemoveTempFileOnSignals();

} // namespace lexarion
