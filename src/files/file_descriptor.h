#pragma once
// An owned POSIX file descriptor, closed on every path.

#include <unistd.h>

namespace lexarion {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The descriptor, or a negative value when opening failed.
  int get() const { return fd_; }

 private:
  int fd_;
};

} // namespace lexarion
