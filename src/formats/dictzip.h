#pragma once
// dictzip: one gzip member whose deflate data restarts every chunk (a full flush), with the
// compressed length of each chunk in the header's "RA" extra field, so that any range can be
// read by inflating only the chunks that hold it. Plain gzip readers read it as any .gz file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/progress.h"
#include "files/atomic_file.h"
#include "files/load_bound.h"

namespace lexarion {

// Uncompressed bytes in a chunk; compressed, even incompressible data stays under 64 KiB.
inline constexpr std::size_t kDictzipChunk = 58315;

// Whether `bytes` begins as a gzip file does.
bool IsGzip(std::string_view bytes);

// Whether `bytes` is a gzip file with the dictzip chunk table.
bool IsDictzip(std::string_view bytes);

// The size a gzip file's trailer gives its content (modulo 2^32); 0 for a file too short.
std::uint32_t GzipStatedSize(std::string_view bytes);

// Random access to a dictzip file held in memory (which must outlive the reader). Errors are
// FileError naming the file by `shownName`.
class DictzipReader {
 public:
  // Checks the header, the chunk table against the file's size and the uncompressed size
  // against the chunk count; nothing is inflated yet.
  DictzipReader(std::string_view file, std::string shownName);

  std::uint64_t Size() const { return size_; }

  // Appends bytes [offset, offset + size) to `out`, inflating the chunks that hold them (the
  // last one stays cached). A range past the end or a damaged chunk throws FileError.
  void Read(std::uint64_t offset, std::uint64_t size, std::string& out);

  // Every byte, each chunk in turn, checked against the trailer's CRC-32.
  std::string ReadAll(const Progress& progress = {});

 private:
  void Inflate(std::size_t chunk, std::string& out) const;

  std::string_view file_;
  std::string name_;
  std::size_t chunkLength_ = 0;
  std::vector<std::uint64_t> starts_;  // of each chunk in the file, and one past the last
  std::uint64_t size_ = 0;
  std::uint32_t crc_ = 0;
  std::size_t cached_ = SIZE_MAX;
  std::string cache_;
};

// The content of any gzip file (one member), refused when it would pass `limit` bytes: a
// declared size is checked while inflating, never trusted for an allocation.
std::string Gunzip(std::string_view file, const std::string& shownName, std::uint64_t limit);

// The content of a file that may be dictzip, plain gzip or not compressed at all: `file`
// itself, or `store` holding it inflated (a plain gzip file no bigger than its trailer says).
// The size a compressed file states is taken from `inflated` before anything is inflated.
std::string_view Uncompressed(std::string_view file, const std::string& shownName, std::string& store,
                              ImportAllowance& inflated, const Progress& progress = {});

// Compresses what is written to it into one dictzip file. The chunks are kept in memory
// (compressed) until Finish, which writes the whole file to the sink: the header needs every
// chunk's length.
class DictzipWriter {
 public:
  explicit DictzipWriter(std::string shownName);
  ~DictzipWriter();
  DictzipWriter(const DictzipWriter&) = delete;
  DictzipWriter& operator=(const DictzipWriter&) = delete;

  void Write(std::string_view bytes);
  // Throws FileError when the data needs more chunks than the header can list (about 1.9 GB).
  void Finish(FileSink& sink);

 private:
  struct Deflater;
  void Compress(std::string_view chunk);
  std::size_t Deflate(std::string_view bytes, int flush);

  std::unique_ptr<Deflater> deflater_;
  std::string name_;
  std::string pending_;
  std::string compressed_;
  std::vector<std::uint16_t> lengths_;
  std::uint64_t size_ = 0;
  std::uint32_t crc_ = 0;
};

// "bytes OFFSET to END" of a stretch a file names, END = OFFSET + SIZE told in full even when it
// passes 64 bits (a lying index must not show a range that wraps around).
std::string ByteRangeText(std::uint64_t offset, std::uint64_t size);

} // namespace lexarion
