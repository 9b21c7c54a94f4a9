#pragma once
// What a file was when it was loaded or saved, to tell later whether another program has
// changed it since.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct stat;

namespace lexarion {

struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::uint64_t Size = 0;
  std::int64_t MtimeNs = 0;  // modification time, nanoseconds since the epoch
  std::uint32_t Hash = 0;    // CRC-32 of the bytes
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Device, inode, size and modification time of `st`; Hash left 0.
FileIdentity IdentityFromStat(const struct stat& st);

// The identity of the regular file `path` names (symbolic links followed), its bytes read and
// hashed; nothing when it cannot be read or is no regular file. A file that changes while it is
// read is read again.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// CRC-32 of `bytes` continuing `crc` (0 to start), as zlib computes it.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

enum class DiskState {
  Same,     // the bytes `known` describes (perhaps rewritten or touched since)
  Changed,  // other bytes
  Gone,     // no regular file there, or it cannot be read
};

// The file at `path` against what it was. Only when device, inode, size or modification time
// differ are its bytes read: the same bytes under another inode or time are the Same file.
DiskState CompareWithDisk(const FileIdentity& known, const std::string& path);

} // namespace lexarion
