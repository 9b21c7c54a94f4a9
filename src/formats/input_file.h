#pragma once
// The input of an import: a regular file, or standard input for "-".

#include <cstdint>
#include <string>

#include "files/bit_buffer.h"
#include "files/file_descriptor.h"

namespace lexarion {

class InputFile final : public ByteSource {
 public:
  // Throws FileError naming the file when it cannot be opened, is a folder or is neither a
  // regular file nor standard input (devices and pipes may never end).
  explicit InputFile(const std::string& path);

  // Throws FileError on a read failure.
  std::size_t read(void* data, std::size_t size) override;

  // The size of a regular file; 0 for standard input.
  std::uint64_t size() const { return size_; }

 private:
  std::string path_;
  FileDescriptor fd_;
  std::uint64_t size_ = 0;
};

} // namespace lexarion
