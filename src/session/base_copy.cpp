/*
 * Keeps a byte-for-byte copy of the dictionary's file in the state folder and loads it back as the
 * version a later merge starts from. Keep drops any earlier copy, then streams the file through a
 * CRC while writing the copy atomically. copy_ is set only when the size and checksum match the
 * given identity, so an empty copy_ means there is no usable copy, and Load and Remove then do
 * nothing.
 */
#include "session/base_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "files/atomic_file.h"
#include "files/dictionary_io.h"
#include "files/file_descriptor.h"
#include "journal/journal.h"
#include "journal/process.h"

namespace lexarion {

BaseCopy::~BaseCopy() = default;

// The name comes from the journal path with a trailing ".journal" replaced by ".base", so
// "x.journal" gives "x.base"; a path without that suffix just gets ".base" appended.
std::string BaseCopy::PathFor(const std::string& path) {
  std::string copy = StateJournalPathFor(path);
  constexpr std::string_view kJournal = ".journal";
  if (copy.ends_with(kJournal)) copy.resize(copy.size() - kJournal.size());
  return copy + ".base";
}

void BaseCopy::Keep(const std::string& path, const FileIdentity& identity, bool utf8Text) {
  // Removing first means a failed Keep leaves no copy at all, rather than the previous file's.
  Remove();
  if (StateFolder(true).empty()) return;
  const std::string copy = PathFor(path);
  try {
    // O_NONBLOCK keeps the open from blocking on a FIFO or device; the S_ISREG check below then
    // rejects anything that is not a regular file.
    const FileDescriptor in(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    if (static_cast<std::uint64_t>(st.st_size) != identity.Size) return;
    // Any throw inside the writer reaches the catch below, so copy_ is not set for a failed or
    // mismatched copy.
    WriteFileAtomically(copy, [&](FileSink& sink) {
      std::vector<char> block(std::size_t{1} << 16);
      std::uint64_t size = 0;
      std::uint32_t crc = 0;
      while (true) {
        const ssize_t n = ::read(in.get(), block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileError("cannot read the file");
        if (n == 0) break;
        const std::string_view bytes(block.data(), static_cast<std::size_t>(n));
        // Another program writing meanwhile: the copy would not be the base.
        size += bytes.size();
        // Stops as soon as more bytes arrive than were recorded, without reading the rest.
        if (size > identity.Size) throw FileError("the file changed");
        crc = Crc32(bytes, crc);
        sink.write(bytes.data(), bytes.size());
      }
      // Catches a file that grew shorter, or kept its size but not its content; the CRC is chained
      // across the 64 KiB blocks.
      if (size != identity.Size || crc != identity.Hash) throw FileError("the file changed");
    });
  } catch (const std::exception&) {
    return;
  }
  copy_ = copy;
  utf8Text_ = utf8Text;
}

// The size and hash are checked again on load, so a copy altered since Keep is not used; any
// failed load or mismatch gives nullopt.
std::optional<Dictionary> BaseCopy::Load(const FileIdentity& identity) const {
  if (copy_.empty()) return std::nullopt;
  LoadOptions options;
  options.Utf8Text = utf8Text_;
  LoadResult result = LoadDictionary(copy_, options);
  if (result.status != LoadStatus::Loaded || !result.file || result.file->Size != identity.Size ||
      result.file->Hash != identity.Hash) {
    return std::nullopt;
  }
  return std::move(result.dictionary);
}

void BaseCopy::Remove() {
  if (copy_.empty()) return;
  ::unlink(copy_.c_str());
  copy_.clear();
}

} // namespace lexarion
