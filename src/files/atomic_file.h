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
// the file it names), then fsyncs, keeps an existing target's permissions, renames over the
// target and fsyncs the folder. Any exception leaves the target untouched and removes the
// temporary file, then propagates (errors as FileError).
void WriteFileAtomically(const std::string& path, const std::function<void(FileSink&)>& writer);

} // namespace lexarion
