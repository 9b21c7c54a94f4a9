/*
 * Records what a regular file is (device, inode, size, modification time and a CRC-32 of its
 * bytes) and later tells whether the file on disk still matches. IdentityOf reads the whole file
 * through an owned descriptor and reads again when its size or modification time moved during the
 * read. CompareWithDisk compares stat fields first and reads the bytes through IdentityOf only
 * when those differ but the size is unchanged.
 */
#include "files/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include <zlib.h>

#include "files/file_descriptor.h"

namespace lexarion {
namespace {

std::int64_t MtimeNs(const struct stat& st) {
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

} // namespace

FileIdentity IdentityFromStat(const struct stat& st) {
  FileIdentity id;
  id.Device = st.st_dev;
  id.Inode = st.st_ino;
  id.Size = static_cast<std::uint64_t>(st.st_size);
  id.MtimeNs = MtimeNs(st);
  return id;
}

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
  uLong c = crc;
  while (!bytes.empty()) {
    // zlib's crc32 takes a uInt length, so long inputs go in pieces of at most 1 GiB; an empty
    // view returns `crc` unchanged.
    const std::size_t n = std::min<std::size_t>(bytes.size(), 1u << 30);
    c = ::crc32(c, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(n));
    bytes.remove_prefix(n);
  }
  return static_cast<std::uint32_t>(c);
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  std::vector<char> block(std::size_t{1} << 20);
  for (int attempt = 0; attempt < 3; ++attempt) {
    // O_NONBLOCK keeps the open from waiting on a FIFO; the S_ISREG check then rejects it.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat before {};
    if (fd.get() < 0 || ::fstat(fd.get(), &before) != 0 || !S_ISREG(before.st_mode)) return std::nullopt;
    std::uint32_t crc = 0;
    for (;;) {
      const ssize_t n = ::read(fd.get(), block.data(), block.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return std::nullopt;
      if (n == 0) break;
      crc = Crc32(std::string_view(block.data(), static_cast<std::size_t>(n)), crc);
    }
    struct stat after {};
    if (::fstat(fd.get(), &after) != 0) return std::nullopt;
    FileIdentity id = IdentityFromStat(after);
    // A size or time that moved during the read means the hash may mix old and new bytes; after
    // three such attempts the result is nothing.
    if (id.Size != static_cast<std::uint64_t>(before.st_size) || id.MtimeNs != MtimeNs(before)) continue;
    id.Hash = crc;
    return id;
  }
  return std::nullopt;
}

DiskState CompareWithDisk(const FileIdentity& known, const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return DiskState::Gone;
  FileIdentity now = IdentityFromStat(st);
  // Copying the known hash makes the comparison below look only at the stat fields.
  now.Hash = known.Hash;
  if (now == known) return DiskState::Same;
  // Another size always means other bytes, so no read is needed.
  if (now.Size != known.Size) return DiskState::Changed;
  const std::optional<FileIdentity> read = IdentityOf(path);
  if (!read) return DiskState::Gone;
  return read->Size == known.Size && read->Hash == known.Hash ? DiskState::Same : DiskState::Changed;
}

} // namespace lexarion
