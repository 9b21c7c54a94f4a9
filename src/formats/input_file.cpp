/*
 * Opens an import's input and reads it, retrying interrupted reads. A path is opened non-blocking,
 * so opening a pipe cannot hang, then checked with fstat to be a regular file and switched back to
 * blocking reads. "-" duplicates standard input and skips every check, so its size stays 0.
 */
#include "formats/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/atomic_file.h"

namespace lexarion {
namespace {

int OpenInput(const std::string& path) {
  if (path == "-") return ::dup(STDIN_FILENO);
  // Without O_NONBLOCK, opening a named pipe would wait for a writer forever.
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

[[noreturn]] void Fail(const std::string& path, const char* reason) {
  throw FileError("Cannot open file \"" + path + "\". " + reason);
}

} // namespace

InputFile::InputFile(const std::string& path) : path_(path), fd_(OpenInput(path)) {
  // errno still comes from the failed dup or open.
  if (fd_.get() < 0) Fail(path, std::strerror(errno));
  if (path == "-") return;
  struct stat st {};
  if (::fstat(fd_.get(), &st) != 0) Fail(path, std::strerror(errno));
  if (S_ISDIR(st.st_mode)) Fail(path, std::strerror(EISDIR));
  if (!S_ISREG(st.st_mode)) Fail(path, "Not a regular file.");
  const int flags = ::fcntl(fd_.get(), F_GETFL);
  // Blocking mode is restored so read waits for data instead of failing with EAGAIN.
  if (flags < 0 || ::fcntl(fd_.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) Fail(path, std::strerror(errno));
  size_ = static_cast<std::uint64_t>(st.st_size);
}

std::size_t InputFile::read(void* data, std::size_t size) {
  while (true) {
    const ssize_t n = ::read(fd_.get(), data, size);
    // 0 means end of file.
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) {
      throw FileError("Cannot read file \"" + path_ + "\". " + std::strerror(errno));
    }
  }
}

} // namespace lexarion
