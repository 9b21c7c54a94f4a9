#pragma once
// Bit stream of the packed dictionary format with its string coding.
//
// Bit order: bit k of the data is bit (k mod 8), counted from the least significant bit,
// of byte (k div 8); a value of n bits goes least significant bit first. This is the same
// as 32-bit words stored little-endian with bit k in bit (k mod 32) of word (k div 32).

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "files/atomic_file.h"

namespace lexarion {

// Damaged data: the bits ran out before the end, or decoding passed its bound.
class CorruptDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a reader takes its bytes from. read() returns how many bytes it gave (0 only at the
// end) and throws FileError when the system cannot read.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::size_t read(void* data, std::size_t size) = 0;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view data) : data_(data) {}
  std::size_t read(void* data, std::size_t size) override;

 private:
  std::string_view data_;
};

// Collects written bytes in memory.
class StringSink final : public FileSink {
 public:
  void write(const void* data, std::size_t size) override {
    bytes.append(static_cast<const char*>(data), size);
  }
  std::string bytes;
};

// One-way bit stream: a writer over a sink or a reader over a source. Whole blocks of
// 16384 bytes go to the sink as they fill; Finish() writes the last, shorter piece.
class BitBuffer {
 public:
  static constexpr std::size_t kBlockBytes = 16384;

  explicit BitBuffer(FileSink& sink);
  explicit BitBuffer(ByteSource& source);
  BitBuffer(const BitBuffer&) = delete;
  BitBuffer& operator=(const BitBuffer&) = delete;
  // A writer that was not finished writes its last piece here; errors are swallowed, and
  // nothing is written while an exception unwinds (the output is then discarded anyway).
  ~BitBuffer();

  // count 0..32 (others throw std::invalid_argument); the first bit read is bit 0 of the
  // result. Throws CorruptDataError when the data runs out.
  std::uint32_t ReadBits(int count);
  // count 0..32; the low count bits of value, bit 0 first.
  void WriteBits(int count, std::uint32_t value);
  // Writes the last piece: the bits up to the next byte boundary, high bits 0.
  void Finish();

  // Writes text as symbols and the end symbol. Occurrences of a non-empty headword, found
  // left to right without overlaps, take the headword code; a character 0 takes code 29.
  void WriteString(std::string_view text, std::string_view headword);
  // Appends one symbol's characters to text; false at the end symbol.
  bool ReadSymbol(std::string& text, std::string_view headword);
  std::string ReadString(std::string_view headword);
  // The same into `out`, which is cleared first; its capacity is reused.
  void ReadStringInto(std::string& out, std::string_view headword);
  // The same without a copy: the text stays valid until the next read, and must not be the
  // headword of that read.
  std::string_view ReadStringView(std::string_view headword);

  // Caps the characters that reading may produce in total; past it CorruptDataError.
  void SetDecodeLimit(std::uint64_t bytes) { decodeBudget_ = bytes; }
  // Counts `bytes` more against that cap, for what the caller builds from the text.
  void Charge(std::uint64_t bytes) { Spend(bytes); }

 private:
  void CheckWritable() const;
  void StoreWord(std::uint64_t& acc, int& bits);
  void Refill();
  std::size_t DecodeString(std::string_view headword);
  void LoadBlock();
  void Spend(std::uint64_t bytes);

  FileSink* sink_ = nullptr;
  ByteSource* source_ = nullptr;
  bool finished_ = false;
  int unwinding_ = 0;

  // Writing: bits not yet stored, fewer than 32 between calls, the bits above them 0.
  // Reading: bits taken from the block but not yet read; the bits above them are the
  // stream's next bits or 0.
  std::uint64_t acc_ = 0;
  int accBits_ = 0;

  std::array<unsigned char, kBlockBytes> block_{};
  std::size_t blockPos_ = 0;
  std::size_t blockLen_ = 0;
  bool sourceDone_ = false;
  std::uint64_t decodeBudget_ = std::numeric_limits<std::uint64_t>::max();
  std::string scratch_;
};

} // namespace lexarion
