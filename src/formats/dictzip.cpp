/*
 * Reads and writes gzip files, with random access to dictzip files, whose RA extra field lists
 * each chunk's compressed length. ParseHeader walks the gzip header for IsDictzip, DictzipReader
 * and Gunzip. The reader turns the RA table into chunk start offsets and checks them against the
 * file and its trailer. It then inflates single chunks on demand for Read, keeping the last one
 * cached, or all of them for ReadAll, which checks the CRC-32. DictzipWriter deflates fixed-size
 * chunks into one raw deflate stream kept in memory, and Finish writes the header, RA table, data
 * and trailer in that order.
 */
#include "formats/dictzip.h"

#include <zlib.h>

#include <algorithm>

#include "files/display_text.h"

namespace lexarion {
namespace {

// gzip's two magic bytes and its deflate method code.
constexpr unsigned char kId1 = 0x1F, kId2 = 0x8B, kDeflate = 8;
// Bits of the gzip FLG byte: header CRC, extra field, file name, comment.
constexpr unsigned char kFlagHeaderCrc = 0x02, kFlagExtra = 0x04, kFlagName = 0x08, kFlagComment = 0x10;
// Fixed header: magic (2), method, flags, time (4), extra flags, OS. Trailer: CRC-32 (4) and size
// (4).
constexpr std::size_t kFixedHeader = 10, kTrailer = 8;
// The extra field's length is 16 bits: its RA subfield (4 bytes of subfield header, version,
// chunk length and count) leaves room for this many chunk lengths.
constexpr std::size_t kMaxChunks = (0xFFFF - 4 - 6) / 2;
// Level 1, the fastest deflate level.
constexpr int kLevel = 1;

// Little-endian readers with no bounds checks: callers must have checked that bytes i to i+1 (or
// i+3) exist. For example, bytes 01 02 03 04 give Le32 = 0x04030201.
unsigned Byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }
unsigned Le16(std::string_view s, std::size_t i) { return Byte(s, i) | Byte(s, i + 1) << 8; }
std::uint32_t Le32(std::string_view s, std::size_t i) {
  return Le16(s, i) | static_cast<std::uint32_t>(Le16(s, i + 2)) << 16;
}
// Low byte first, as gzip stores every multi-byte number.
void PutLe16(std::string& out, unsigned v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8 & 0xFF));
}
void PutLe32(std::string& out, std::uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

// zlib's crc32 takes a uInt length, so long input goes in pieces of at most 2^30 bytes, each
// continuing the running value; Crc(Crc(0, a), b) equals Crc(0, a + b), which lets the writer run
// it chunk by chunk.
std::uint32_t Crc(std::uint32_t crc, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto n = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
    crc = static_cast<std::uint32_t>(crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), n));
    bytes.remove_prefix(n);
  }
  return crc;
}

// Every read error ends here as FileError: Cannot read file "name": why.
[[noreturn]] void Damaged(const std::string& name, const std::string& why) {
  throw FileError("Cannot read file \"" + DisplayText(name) + "\": " + why + ".");
}

// A z_stream set up for raw deflate data or a gzip member, ended on every way out.
class Inflater {
 public:
  // A negative windowBits gives raw deflate (one dictzip chunk); MAX_WBITS + 16 accepts only a
  // gzip wrapper and lets zlib check its trailer. Any init failure is reported as bad_alloc.
  explicit Inflater(int windowBits) {
    if (inflateInit2(&z_, windowBits) != Z_OK) throw std::bad_alloc();
  }
  ~Inflater() { inflateEnd(&z_); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  z_stream* operator->() { return &z_; }
  z_stream* get() { return &z_; }

 private:
  // Zero-initialized so the allocator fields are null and zlib uses its own before inflateInit2.
  z_stream z_{};
};

// Where the compressed data of a gzip member starts, and the header's RA field when it has one
// (empty otherwise). Fails naming `name` for anything that is not a gzip header.
std::size_t ParseHeader(std::string_view file, const std::string& name, std::string_view& ra) {
  // At least 18 bytes: the 10-byte fixed header plus the 8-byte trailer.
  if (file.size() < kFixedHeader + kTrailer || !IsGzip(file)) Damaged(name, "it is not a gzip file");
  if (Byte(file, 2) != kDeflate) Damaged(name, "its gzip compression method is unknown");
  const unsigned flags = Byte(file, 3);
  std::size_t pos = kFixedHeader;
  ra = {};
  // The extra field is XLEN (2 bytes), then subfields of SI1, SI2, LEN (2 bytes) and LEN bytes of
  // data.
  if (flags & kFlagExtra) {
    if (pos + 2 > file.size()) Damaged(name, "its gzip header is cut short");
    const std::size_t length = Le16(file, pos);
    pos += 2;
    if (pos + length > file.size()) Damaged(name, "its gzip header is cut short");
    std::string_view extra = file.substr(pos, length);
    pos += length;
    // Trailing bytes shorter than a subfield header are ignored, and a later RA subfield replaces
    // an earlier one.
    while (extra.size() >= 4) {
      const std::size_t size = Le16(extra, 2);
      if (4 + size > extra.size()) Damaged(name, "its gzip extra field is damaged");
      if (extra[0] == 'R' && extra[1] == 'A') ra = extra.substr(4, size);
      extra.remove_prefix(4 + size);
    }
  }
  // Name, then comment, each ended by a zero byte, in the order gzip lays them out.
  for (const unsigned flag : {kFlagName, kFlagComment}) {
    if (!(flags & flag)) continue;
    const std::size_t end = file.find('\0', pos);
    if (end == std::string_view::npos) Damaged(name, "its gzip header is cut short");
    pos = end + 1;
  }
  // The two-byte header CRC is skipped, not verified; the next check keeps pos inside the file.
  if (flags & kFlagHeaderCrc) pos += 2;
  if (pos + kTrailer > file.size()) Damaged(name, "its gzip header is cut short");
  return pos;
}

} // namespace

bool IsGzip(std::string_view bytes) {
  return bytes.size() >= 2 && Byte(bytes, 0) == kId1 && Byte(bytes, 1) == kId2;
}

// A header that does not parse is simply not dictzip; an empty RA subfield also counts as none.
bool IsDictzip(std::string_view bytes) {
  try {
    std::string_view ra;
    ParseHeader(bytes, {}, ra);
    return !ra.empty();
  } catch (const FileError&) {
    return false;
  }
}

// The trailer's last 4 bytes: the content size modulo 2^32.
std::uint32_t GzipStatedSize(std::string_view bytes) { return bytes.size() < kTrailer ? 0 : Le32(bytes, bytes.size() - 4); }

// The RA data is version (2 bytes), chunk length (2 bytes), count (2 bytes), then count 16-bit
// compressed lengths, so 3 chunks need exactly 12 bytes.
DictzipReader::DictzipReader(std::string_view file, std::string shownName) : file_(file), name_(std::move(shownName)) {
  std::string_view ra;
  const std::size_t data = ParseHeader(file, name_, ra);
  if (ra.empty()) Damaged(name_, "it is a gzip file without the dictzip chunk table");
  if (ra.size() < 6 || Le16(ra, 0) != 1) Damaged(name_, "its dictzip chunk table has an unknown version");
  chunkLength_ = Le16(ra, 2);
  const std::size_t count = Le16(ra, 4);
  if (chunkLength_ == 0 || ra.size() != 6 + 2 * count) Damaged(name_, "its dictzip chunk table is damaged");
  starts_.reserve(count + 1);
  // Running sum from where the data starts: data at 30 with lengths 100 and 80 gives starts_ 30,
  // 130, 210, so chunk i is bytes [starts_[i], starts_[i+1]).
  std::uint64_t at = data;
  for (std::size_t i = 0; i < count; ++i) {
    starts_.push_back(at);
    at += Le16(ra, 6 + 2 * i);
  }
  starts_.push_back(at);
  if (at + kTrailer > file.size()) {
    Damaged(name_, "its chunks pass the end of the file (" + std::to_string(at + kTrailer - file.size()) + " bytes missing)");
  }
  // CRC and size come from the file's last 8 bytes.
  crc_ = Le32(file, file.size() - kTrailer);
  size_ = Le32(file, file.size() - 4);
  // Every chunk but the last is full; the count keeps the size below 2^31, so the trailer's
  // size (modulo 2^32) is exact.
  const std::uint64_t most = static_cast<std::uint64_t>(count) * chunkLength_;
  // With chunk length 58315 and 3 chunks, the size must lie in [116631, 174945]. With no chunks,
  // only 0 fits. One chunk of size 0 is also accepted, as the writer produces it for empty input.
  const std::uint64_t least = count == 0 ? 0 : most - chunkLength_ + 1;
  if (size_ > most || (size_ < least && !(count == 1 && size_ == 0))) {
    Damaged(name_, "its size (" + std::to_string(size_) + " bytes) does not fit its " + std::to_string(count) +
                       " chunks of " + std::to_string(chunkLength_) + " bytes");
  }
}

// Precondition: chunk < count. Every chunk holds chunkLength_ bytes except the last: size 100000
// with length 58315 makes chunk 1 expect 41685.
void DictzipReader::Inflate(std::size_t chunk, std::string& out) const {
  const std::size_t expected =
      static_cast<std::size_t>(std::min<std::uint64_t>(chunkLength_, size_ - static_cast<std::uint64_t>(chunk) * chunkLength_));
  const std::string_view in = file_.substr(starts_[chunk], starts_[chunk + 1] - starts_[chunk]);
  const std::size_t base = out.size();
  // out is grown first so zlib writes straight into it; on failure it shrinks back to base.
  out.resize(base + expected);
  // A fresh inflater per chunk works only because the writer full-flushes each chunk, so no chunk
  // refers back to an earlier one.
  Inflater z(-MAX_WBITS);
  z->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z->avail_in = static_cast<uInt>(in.size());
  z->next_out = reinterpret_cast<Bytef*>(out.data() + base);
  z->avail_out = static_cast<uInt>(expected);
  // A chunk ends at a flush point, not at the stream's end, so Z_OK or Z_BUF_ERROR are normal
  // results here.
  const int r = inflate(z.get(), Z_SYNC_FLUSH);
  // One byte more of room would show output past the chunk's length.
  unsigned char extra = 0;
  bool more = false;
  // The probe runs only when the output is full and input remains.
  if ((r == Z_OK || r == Z_BUF_ERROR) && z->avail_out == 0 && z->avail_in > 0) {
    z->next_out = &extra;
    z->avail_out = 1;
    more = inflate(z.get(), Z_SYNC_FLUSH) == Z_OK && z->avail_out == 0;
    // Cleared so the probe's byte does not trip the short-output check below.
    z->avail_out = 0;
  }
  // Fails on a zlib error, on fewer bytes than expected (avail_out left over), or on more.
  if ((r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) || z->avail_out != 0 || more) {
    out.resize(base);
    Damaged(name_, "chunk " + std::to_string(chunk + 1) + " of " + std::to_string(starts_.size() - 1) + " is damaged");
  }
}

// offset + size may pass 2^64, so it is summed in 128 bits and printed by hand, since
// std::to_string has no 128-bit overload. For example, offset 2^64-1 and size 2 print
// 18446744073709551617.
std::string ByteRangeText(std::uint64_t offset, std::uint64_t size) {
  unsigned __int128 end = static_cast<unsigned __int128>(offset) + size;
  std::string digits;
  do {
    // Digits are produced lowest first, so each one is inserted at the front; the do-while prints
    // 0 as "0".
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(end % 10)));
    end /= 10;
  } while (end != 0);
  return "bytes " + std::to_string(offset) + " to " + digits;
}

void DictzipReader::Read(std::uint64_t offset, std::uint64_t size, std::string& out) {
  // Written as size > size_ - offset so the sum cannot wrap. A range ending exactly at size_ is
  // allowed, and size 0 appends nothing.
  if (offset > size_ || size > size_ - offset) {
    Damaged(name_, ByteRangeText(offset, size) + " are past its end (" + std::to_string(size_) + " bytes)");
  }
  while (size > 0) {
    // Offset 60000 with chunk length 58315 is chunk 1, byte 1685.
    const std::size_t chunk = static_cast<std::size_t>(offset / chunkLength_);
    if (chunk != cached_) {
      // Marked empty before inflating, so a chunk whose Inflate throws is never taken for cached.
      cached_ = SIZE_MAX;
      cache_.clear();
      Inflate(chunk, cache_);
      cached_ = chunk;
    }
    const std::size_t at = static_cast<std::size_t>(offset % chunkLength_);
    // A range that crosses a chunk's end takes what is left here and loops into the next chunk.
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, cache_.size() - at));
    out.append(cache_, at, n);
    offset += n;
    size -= n;
  }
}

std::string DictzipReader::ReadAll(const Progress& progress) {
  std::string out;
  // No more than deflate can give from the data there is (1032 to 1), whatever the trailer says.
  out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(size_, (starts_.back() - starts_.front()) * 1032)));
  const std::size_t chunks = starts_.size() - 1;
  for (std::size_t i = 0; i < chunks; ++i) {
    // Progress is reported at chunk 0 and then every 64 chunks.
    if (i % 64 == 0) ReportProgress(progress, i, chunks);
    Inflate(i, out);
  }
  // The CRC of the whole content must match the trailer's.
  if (Crc(0, out) != crc_) Damaged(name_, "its CRC-32 does not match its content");
  return out;
}

std::string Gunzip(std::string_view file, const std::string& shownName, std::uint64_t limit) {
  std::string_view ignored;
  // Only validates the header; zlib's gzip mode reads it again and checks the trailer's CRC and
  // size itself.
  ParseHeader(file, shownName, ignored);
  Inflater z(MAX_WBITS + 16);
  std::string out;
  z->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.data()));
  // avail_in is a uInt, so the file is fed in pieces of at most UINT32_MAX bytes; fed counts the
  // bytes handed over so far.
  z->avail_in = static_cast<uInt>(std::min<std::size_t>(file.size(), UINT32_MAX));
  std::size_t fed = z->avail_in;
  int r = Z_OK;
  while (r != Z_STREAM_END) {
    if (z->avail_in == 0 && fed < file.size()) {
      z->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.data() + fed));
      z->avail_in = static_cast<uInt>(std::min<std::size_t>(file.size() - fed, UINT32_MAX));
      fed += z->avail_in;
    }
    // Grows by doubling up to one byte past the limit, which shows a file that passes it.
    if (out.size() >= limit + 1) {
      Damaged(shownName, "its content passes the " + std::to_string(limit) + " bytes it should have");
    }
    const std::size_t have = out.size();
    // Room is at least 64 KiB or as much as is already held, but never past limit + 1 in total:
    // with limit 100 and nothing yet, room is 101.
    const std::size_t room = static_cast<std::size_t>(
        std::min<std::uint64_t>(std::max<std::size_t>(have, 1 << 16), limit + 1 - have));
    out.resize(have + std::min<std::size_t>(room, UINT32_MAX));
    z->next_out = reinterpret_cast<Bytef*>(out.data() + have);
    z->avail_out = static_cast<uInt>(out.size() - have);
    r = inflate(z.get(), Z_NO_FLUSH);
    // Unused room is trimmed, so out holds only inflated bytes.
    out.resize(out.size() - z->avail_out);
    if (r == Z_STREAM_END) break;
    // Z_BUF_ERROR with the current piece used up and more file left only waits for the next piece;
    // otherwise it means the data was cut short.
    if (r != Z_OK && !(r == Z_BUF_ERROR && z->avail_in == 0 && fed < file.size())) {
      Damaged(shownName, r == Z_BUF_ERROR ? "it is cut short" : "its compressed data is damaged");
    }
  }
  // Catches a stream that ended with more than limit bytes in its last step.
  if (out.size() > limit) Damaged(shownName, "its content passes the " + std::to_string(limit) + " bytes it should have");
  return out;
}

std::string_view Uncompressed(std::string_view file, const std::string& shownName, std::string& store,
                              ImportAllowance& inflated, const Progress& progress) {
  // Not gzip: the bytes are returned as they are and store is left untouched. Otherwise the
  // returned view points into store.
  if (!IsGzip(file)) return file;
  if (IsDictzip(file)) {
    DictzipReader reader(file, shownName);
    // The stated size is charged to the allowance before anything is inflated.
    inflated.Take(reader.Size());
    store = reader.ReadAll(progress);
  } else {
    const std::uint32_t size = GzipStatedSize(file);
    inflated.Take(size);
    store = Gunzip(file, shownName, size);
    // A plain gzip file must inflate to exactly the size its trailer states.
    if (store.size() != size) Damaged(shownName, "its content is shorter than its gzip trailer says");
  }
  return store;
}

// ---- Writing

struct DictzipWriter::Deflater {
  z_stream z{};
  Deflater() {
    // Raw deflate (no wrapper) at kLevel with the default memory level and strategy; the writer
    // adds the gzip header and trailer itself.
    if (deflateInit2(&z, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
  }
  ~Deflater() { deflateEnd(&z); }
};

DictzipWriter::DictzipWriter(std::string shownName)
    : deflater_(std::make_unique<Deflater>()), name_(std::move(shownName)) {
  // One chunk's room, so Write's appends do not reallocate.
  pending_.reserve(kDictzipChunk);
}

DictzipWriter::~DictzipWriter() = default;

void DictzipWriter::Compress(std::string_view chunk) {
  // The chunk count and the extra field length are both 16-bit, so more than kMaxChunks chunks
  // cannot be listed.
  if (lengths_.size() == kMaxChunks) {
    throw FileError("Cannot write file \"" + DisplayText(name_) + "\": dictzip holds at most " +
                    std::to_string(kMaxChunks * kDictzipChunk) + " bytes; write a plain .dict instead.");
  }
  // CRC and size cover the uncompressed bytes, for the trailer.
  crc_ = Crc(crc_, chunk);
  size_ += chunk.size();
  // Z_FULL_FLUSH ends the chunk on a byte boundary and resets the dictionary, so each chunk
  // inflates on its own.
  lengths_.push_back(static_cast<std::uint16_t>(Deflate(chunk, Z_FULL_FLUSH)));
}

// Appends the deflate data of `bytes` with `flush`; returns its length.
std::size_t DictzipWriter::Deflate(std::string_view bytes, int flush) {
  z_stream& z = deflater_->z;
  const std::size_t base = compressed_.size();
  // deflateBound plus 16 bytes of room for the flush marker, so one deflate call must take all
  // input; anything else is a logic_error.
  compressed_.resize(base + deflateBound(&z, static_cast<uLong>(bytes.size())) + 16);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(compressed_.data() + base);
  z.avail_out = static_cast<uInt>(compressed_.size() - base);
  const int r = deflate(&z, flush);
  if (r != (flush == Z_FINISH ? Z_STREAM_END : Z_OK) || z.avail_in != 0) throw std::logic_error("deflate failed");
  compressed_.resize(compressed_.size() - z.avail_out);
  return compressed_.size() - base;
}

void DictzipWriter::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // Writing exactly 58315 bytes leaves one full chunk pending, while writing 58316 compresses
    // the first 58315 and keeps 1.
    const std::size_t n = std::min(bytes.size(), kDictzipChunk - pending_.size());
    pending_.append(bytes.substr(0, n));
    bytes.remove_prefix(n);
    // A full chunk waits for more: the last one is compressed by Finish.
    if (pending_.size() == kDictzipChunk && !bytes.empty()) {
      Compress(pending_);
      pending_.clear();
    }
  }
}

void DictzipWriter::Finish(FileSink& sink) {
  // Always compresses one more chunk, even an empty one, so empty input becomes one chunk of size
  // 0.
  Compress(pending_);
  pending_.clear();
  // The stream's end follows the last chunk outside it: readers inflate chunk after chunk
  // on one stream and expect none of them to end it.
  Deflate({}, Z_FINISH);
  std::string header;
  header.push_back(static_cast<char>(kId1));
  header.push_back(static_cast<char>(kId2));
  header.push_back(static_cast<char>(kDeflate));
  header.push_back(static_cast<char>(kFlagExtra));
  PutLe32(header, 0);           // no modification time
  header.push_back(0);          // extra flags
  header.push_back(3);          // Unix
  // XLEN is the 4-byte subfield header plus LEN; 2 chunks give LEN 10 and XLEN 14.
  PutLe16(header, static_cast<unsigned>(4 + 6 + 2 * lengths_.size()));
  header.append("RA");
  PutLe16(header, static_cast<unsigned>(6 + 2 * lengths_.size()));
  PutLe16(header, 1);  // version
  PutLe16(header, kDictzipChunk);
  PutLe16(header, static_cast<unsigned>(lengths_.size()));
  for (const std::uint16_t length : lengths_) PutLe16(header, length);
  sink.write(header.data(), header.size());
  sink.write(compressed_.data(), compressed_.size());
  std::string trailer;
  PutLe32(trailer, crc_);
  // The size is stored modulo 2^32.
  PutLe32(trailer, static_cast<std::uint32_t>(size_));
  sink.write(trailer.data(), trailer.size());
}

} // namespace lexarion
