#include "files/dictionary_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>

#include "files/atomic_file.h"
#include "files/display_text.h"
#include "files/file_descriptor.h"
#include "files/load_bound.h"
#include "files/packed_format.h"
#include "files/text_format.h"
#include "model/codepage.h"
#include "model/lookup.h"

namespace lexarion {
namespace {

std::string OpenErrorMessage(const std::string& path, int err) {
  return "Cannot open file \"" + DisplayText(path) + "\". " + std::strerror(err);
}

std::string NoEntriesWarning(const std::string& path, NoEntriesReason reason) {
  switch (reason) {
    case NoEntriesReason::None:
      break;
    case NoEntriesReason::HeaderNotEnded:
      return "No entries were read from \"" + DisplayText(path) + "\": the header is not ended by an empty line.";
    case NoEntriesReason::LinesEndInCrOnly:
      return "No entries were read from \"" + DisplayText(path) + "\": the lines end in CR only.";
  }
  return {};
}

// Counts the bytes that pass to the file.
class CountingSink final : public FileSink {
 public:
  explicit CountingSink(FileSink& sink) : sink_(sink) {}
  void write(const void* data, std::size_t size) override {
    sink_.write(data, size);
    count += size;
  }
  std::uint64_t count = 0;

 private:
  FileSink& sink_;
};

[[noreturn]] void RefuseTooSmallFile(bool packed) {
  throw FileError(std::string("The dictionary cannot be saved in the ") + (packed ? "packed" : "text") +
                  " format: for entries this short the file would be so small that loading it would take more "
                  "than " + std::to_string(kLoadMemoryFactor) + " times its size in memory, which the program "
                  "refuses. Save it in the " + (packed ? "text" : "packed") + " format instead.");
}

class FdSource final : public ByteSource {
 public:
  FdSource(int fd, const std::string& path) : fd_(fd), path_(path) {}
  std::size_t read(void* data, std::size_t size) override {
    while (true) {
      const ssize_t n = ::read(fd_, data, size);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) {
        throw FileError("Cannot read file \"" + DisplayText(path_) + "\". " + std::strerror(errno));
      }
    }
  }

 private:
  int fd_;
  const std::string& path_;
};

// Gives the bytes already taken from the front of a source again, then the rest of it.
class ReplaySource final : public ByteSource {
 public:
  ReplaySource(std::string_view front, ByteSource& rest) : front_(front), rest_(rest) {}
  std::size_t read(void* data, std::size_t size) override {
    const std::size_t n = front_.read(data, size);
    return n > 0 ? n : rest_.read(data, size);
  }

 private:
  MemorySource front_;
  ByteSource& rest_;
};

std::size_t ReadUpTo(ByteSource& source, char* data, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const std::size_t n = source.read(data + got, size - got);
    if (n == 0) break;
    got += n;
  }
  return got;
}

} // namespace

LoadResult LoadDictionary(Dictionary& dic, const std::string& fileName) {
  // Without O_NONBLOCK, opening a named pipe would wait for a writer forever.
  FileDescriptor fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return {LoadStatus::OpenError, OpenErrorMessage(fileName, errno), {}};
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return {LoadStatus::OpenError, OpenErrorMessage(fileName, errno), {}};
  if (S_ISDIR(st.st_mode)) return {LoadStatus::OpenError, OpenErrorMessage(fileName, EISDIR), {}};
  // Devices and pipes can deliver data without end; only a file's known size bounds a load.
  if (!S_ISREG(st.st_mode)) {
    return {LoadStatus::OpenError, "Cannot open file \"" + DisplayText(fileName) + "\". Not a regular file.", {}};
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return {LoadStatus::OpenError, OpenErrorMessage(fileName, errno), {}};
  }

  FileContent content;
  TFirstIndex index{};
  bool packed = false;
  const std::uint64_t bound = LoadMemoryBound(st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0);
  try {
    FdSource source(fd.get(), fileName);
    char header[kPackedHeaderSize];
    const std::size_t got = ReadUpTo(source, header, sizeof header);
    packed = got == kPackedHeaderSize && std::string_view(header, 4) == kPackedMagic;
    if (packed) {
      if (static_cast<unsigned char>(header[4]) != kPackedVersion) {
        return {LoadStatus::UnknownFormat, std::string(kUnknownFormatMessage), {}};
      }
      content = ReadPackedBody(source, bound);
    } else {
      ReplaySource replay(std::string_view(header, got), source);
      content = ReadTextDictionary(replay, bound);
    }
    SortWords(content.Words);
    index = BuildFirstIndex(content.Words);
  } catch (const std::exception&) {
    // Damaged data, a read failure or exhausted memory: the file cannot be taken in.
    return {LoadStatus::ReadError, std::string(kReadErrorMessage), {}};
  }
  LoadResult result;
  result.warning = NoEntriesWarning(fileName, content.NoEntries);
  dic.Words = std::move(content.Words);
  dic.FirstIndex = index;
  SetDictionary(dic, fileName, std::move(content.Title), packed);
  dic.Modified = false;
  return result;
}

std::string InexactDescriptionMessage(std::string_view headwordUtf8) {
  return "The text format cannot keep every line break of the descriptions: line feeds are saved as line "
         "breaks and a line break at the end of a description is dropped. The first description changed "
         "is that of \"" + std::string(headwordUtf8) + "\".";
}

SaveResult SaveDictionary(Dictionary& dic, const std::string& fileName, const std::string& title,
                          bool packed) {
  SaveResult result;
  try {
    if (!packed) CheckTextSavable(title, dic.Words);
    WriteFileAtomically(fileName, [&](FileSink& sink) {
      CountingSink counted(sink);
      if (packed) {
        WritePackedDictionary(counted, title, dic.Words);
      } else {
        result.atReplaced = WriteTextDictionary(counted, title, dic.Words);
      }
      // A file that would not load again is never put in place.
      if (LoadMemoryCost(title, dic.Words) > LoadMemoryBound(counted.count)) RefuseTooSmallFile(packed);
    });
    if (!packed) {
      if (const auto inexact = FirstInexactDescription(dic.Words)) result.inexactHeadword = dic.Words[*inexact].Word;
    }
  } catch (const std::exception& e) {
    result.atReplaced = false;
    result.message = e.what();
    return result;
  }
  SetDictionary(dic, fileName, title, packed);
  dic.Modified = false;
  result.saved = true;
  return result;
}

} // namespace lexarion
