#include "files/bit_buffer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace lexarion {
namespace {

constexpr int kCodeNul = 29;
constexpr int kCodeHeadword = 30;
constexpr int kCodeEnd = 31;

struct SymbolCode {
  std::uint16_t bits;
  std::uint8_t length;
};

// Every character's symbol, flag bit included: 6 bits for the alphabet and character 0,
// 9 bits for a literal.
constexpr std::array<SymbolCode, 256> MakeCharCodes() {
  std::array<SymbolCode, 256> codes{};
  for (int c = 0; c < 256; ++c) {
    codes[c] = {static_cast<std::uint16_t>(1 | (c << 1)), 9};
  }
  for (int c = 'a'; c <= 'z'; ++c) codes[c] = {static_cast<std::uint16_t>((c - 'a') << 1), 6};
  codes[' '] = {26 << 1, 6};
  codes[','] = {27 << 1, 6};
  codes['\r'] = {28 << 1, 6};
  codes[0] = {kCodeNul << 1, 6};
  return codes;
}

constexpr std::array<SymbolCode, 256> kCharCodes = MakeCharCodes();
constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz ,\r";

enum class SymbolKind : std::uint8_t { Char, Headword, End };

struct DecodedSymbol {
  char ch;
  std::uint8_t length;
  SymbolKind kind;
};

// The symbol that starts with each possible run of 9 bits.
constexpr std::array<DecodedSymbol, 512> MakeDecodeTable() {
  std::array<DecodedSymbol, 512> table{};
  for (int v = 0; v < 512; ++v) {
    if ((v & 1) != 0) {
      table[v] = {static_cast<char>(v >> 1), 9, SymbolKind::Char};
      continue;
    }
    const int code = (v >> 1) & 31;
    if (code == kCodeEnd) {
      table[v] = {0, 6, SymbolKind::End};
    } else if (code == kCodeHeadword) {
      table[v] = {0, 6, SymbolKind::Headword};
    } else {
      table[v] = {code == kCodeNul ? '\0' : kAlphabet[code], 6, SymbolKind::Char};
    }
  }
  return table;
}

constexpr std::array<DecodedSymbol, 512> kDecodeTable = MakeDecodeTable();

// What the next 12 bits start with, packed in one word so the hot loop stays in registers:
// bits 0-15 one or two characters (two when both are 6-bit symbols), bits 16-19 the bits
// used, bits 20-21 the characters decoded, bits 22-23 the SymbolKind at the front.
constexpr std::uint32_t PackPair(int ch0, int ch1, int length, int count, SymbolKind kind) {
  return static_cast<std::uint32_t>(ch0 & 0xFF) | static_cast<std::uint32_t>(ch1 & 0xFF) << 8 |
         static_cast<std::uint32_t>(length) << 16 | static_cast<std::uint32_t>(count) << 20 |
         static_cast<std::uint32_t>(kind) << 22;
}

constexpr std::array<std::uint32_t, 4096> MakePairTable() {
  std::array<std::uint32_t, 4096> table{};
  for (int v = 0; v < 4096; ++v) {
    const DecodedSymbol first = kDecodeTable[v & 511];
    if (first.kind != SymbolKind::Char) {
      table[v] = PackPair(0, 0, first.length, 0, first.kind);
      continue;
    }
    table[v] = PackPair(first.ch, 0, first.length, 1, SymbolKind::Char);
    if (first.length == 6) {
      const DecodedSymbol second = kDecodeTable[(v >> 6) & 511];
      if (second.kind == SymbolKind::Char && second.length == 6) {
        table[v] = PackPair(first.ch, second.ch, 12, 2, SymbolKind::Char);
      }
    }
  }
  return table;
}

constexpr std::array<std::uint32_t, 4096> kPairTable = MakePairTable();

std::uint64_t LoadLittleEndian64(const unsigned char* p) {
  std::uint64_t v = 0;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

void StoreLittleEndian32(unsigned char* p, std::uint32_t v) {
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  std::memcpy(p, &v, sizeof v);
}

[[noreturn]] void RanOut() { throw CorruptDataError("The bit data ends too early."); }

} // namespace

std::size_t MemorySource::read(void* data, std::size_t size) {
  const std::size_t n = size < data_.size() ? size : data_.size();
  if (n > 0) std::memcpy(data, data_.data(), n);
  data_.remove_prefix(n);
  return n;
}

BitBuffer::BitBuffer(FileSink& sink) : sink_(&sink), unwinding_(std::uncaught_exceptions()) {}

BitBuffer::BitBuffer(ByteSource& source) : source_(&source), unwinding_(std::uncaught_exceptions()) {}

BitBuffer::~BitBuffer() {
  if (sink_ == nullptr || finished_ || std::uncaught_exceptions() > unwinding_) return;
  try {
    Finish();
  } catch (...) {
    // A destructor must not throw; callers that care call Finish() themselves.
  }
}

void BitBuffer::StoreWord(std::uint64_t& acc, int& bits) {
  StoreLittleEndian32(block_.data() + blockPos_, static_cast<std::uint32_t>(acc));
  blockPos_ += 4;
  acc >>= 32;
  bits -= 32;
  if (blockPos_ == kBlockBytes) {
    blockPos_ = 0;
    sink_->write(block_.data(), kBlockBytes);
  }
}

void BitBuffer::CheckWritable() const {
  if (sink_ == nullptr) throw std::logic_error("Writing to a bit stream opened for reading.");
  if (finished_) throw std::logic_error("Writing to a finished bit stream.");
}

void BitBuffer::WriteBits(int count, std::uint32_t value) {
  if (count < 0 || count > 32) throw std::invalid_argument("A bit count must be 0 to 32.");
  CheckWritable();
  if (count == 0) return;
  if (count < 32) value &= (std::uint32_t{1} << count) - 1;
  acc_ |= static_cast<std::uint64_t>(value) << accBits_;
  accBits_ += count;
  if (accBits_ >= 32) StoreWord(acc_, accBits_);
}

void BitBuffer::Finish() {
  if (sink_ == nullptr || finished_) return;
  finished_ = true;
  const int tailBytes = (accBits_ + 7) / 8;
  for (int i = 0; i < tailBytes; ++i) block_[blockPos_++] = static_cast<unsigned char>(acc_ >> (8 * i));
  accBits_ = 0;
  acc_ = 0;
  if (blockPos_ > 0) sink_->write(block_.data(), blockPos_);
  blockPos_ = 0;
}

void BitBuffer::LoadBlock() {
  blockPos_ = 0;
  blockLen_ = 0;
  while (blockLen_ < kBlockBytes && !sourceDone_) {
    const std::size_t n = source_->read(block_.data() + blockLen_, kBlockBytes - blockLen_);
    if (n == 0) sourceDone_ = true;
    blockLen_ += n;
  }
}

// Brings at least `wanted` bits (at most 56) into acc_ when the data has them.
void BitBuffer::Refill(int wanted) {
  while (accBits_ < wanted) {
    if (blockPos_ == blockLen_) {
      if (sourceDone_) return;
      LoadBlock();
      if (blockLen_ == 0) return;
    }
    if (blockLen_ - blockPos_ >= 8) {
      // Take whole bytes while they fit; the extra bytes ORed above accBits_ are the
      // stream's next bits, which a later refill ORs in again unchanged.
      acc_ |= LoadLittleEndian64(block_.data() + blockPos_) << accBits_;
      const int bytes = (63 - accBits_) / 8;
      blockPos_ += static_cast<std::size_t>(bytes);
      accBits_ += bytes * 8;
    } else {
      acc_ &= accBits_ == 0 ? 0 : (~std::uint64_t{0} >> (64 - accBits_));
      acc_ |= static_cast<std::uint64_t>(block_[blockPos_++]) << accBits_;
      accBits_ += 8;
    }
  }
}

std::uint32_t BitBuffer::ReadBits(int count) {
  if (count < 0 || count > 32) throw std::invalid_argument("A bit count must be 0 to 32.");
  if (source_ == nullptr) throw std::logic_error("Reading from a bit stream opened for writing.");
  if (count == 0) return 0;
  if (accBits_ < count) {
    Refill(count);
    if (accBits_ < count) RanOut();
  }
  const std::uint64_t mask = (std::uint64_t{1} << count) - 1;
  const auto value = static_cast<std::uint32_t>(acc_ & mask);
  acc_ >>= count;
  accBits_ -= count;
  return value;
}

void BitBuffer::WriteString(std::string_view text, std::string_view headword) {
  CheckWritable();
  // Locals, since stores through byte pointers would make the compiler reload members.
  std::uint64_t acc = acc_;
  int bits = accBits_;
  unsigned char* const block = block_.data();
  std::size_t pos = blockPos_;
  auto put = [&](std::uint32_t code, int length) {
    acc |= static_cast<std::uint64_t>(code) << bits;
    bits += length;
    if (bits < 32) return;
    StoreLittleEndian32(block + pos, static_cast<std::uint32_t>(acc));
    pos += 4;
    acc >>= 32;
    bits -= 32;
    if (pos == kBlockBytes) {
      pos = 0;
      sink_->write(block, kBlockBytes);
    }
  };
  // Left to right without overlaps; a plain scan beats find() on short descriptions.
  const std::size_t h = headword.size();
  const char first = h > 0 ? headword.front() : '\0';
  const std::size_t lastStart = h > 0 && h <= text.size() ? text.size() - h : std::string_view::npos;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (h > 0 && c == first && i <= lastStart && lastStart != std::string_view::npos &&
        text.compare(i, h, headword) == 0) {
      put(kCodeHeadword << 1, 6);
      i += h;
      continue;
    }
    const SymbolCode code = kCharCodes[static_cast<unsigned char>(c)];
    put(code.bits, code.length);
    ++i;
  }
  put(kCodeEnd << 1, 6);
  acc_ = acc;
  accBits_ = bits;
  blockPos_ = pos;
}

void BitBuffer::Spend(std::uint64_t bytes) {
  if (bytes > decodeBudget_) throw CorruptDataError("The decoded text exceeds its bound.");
  decodeBudget_ -= bytes;
}

bool BitBuffer::ReadSymbol(std::string& text, std::string_view headword) {
  if (source_ == nullptr) throw std::logic_error("Reading from a bit stream opened for writing.");
  if (accBits_ < 9) {
    Refill(9);
    if (accBits_ < 6 || (accBits_ < 9 && (acc_ & 1) != 0)) RanOut();
  }
  if ((acc_ & 1) != 0) {
    Spend(1);
    text.push_back(static_cast<char>((acc_ >> 1) & 0xFF));
    acc_ >>= 9;
    accBits_ -= 9;
    return true;
  }
  const int code = static_cast<int>((acc_ >> 1) & 31);
  acc_ >>= 6;
  accBits_ -= 6;
  switch (code) {
    case kCodeEnd:
      return false;
    case kCodeHeadword:
      Spend(headword.size());
      text.append(headword);
      return true;
    case kCodeNul:
      Spend(1);
      text.push_back('\0');
      return true;
    default:
      Spend(1);
      text.push_back(kAlphabet[code]);
      return true;
  }
}

std::string BitBuffer::ReadString(std::string_view headword) {
  if (source_ == nullptr) throw std::logic_error("Reading from a bit stream opened for writing.");
  // Decoded into a reused buffer, then copied once at its exact size: no growth steps and
  // no spare capacity kept per entry.
  std::string& buf = scratch_;
  if (buf.size() < 64) buf.resize(64);
  std::size_t len = 0;
  std::size_t charged = 0;  // characters already counted against the bound
  const auto reserve = [&buf, &len](std::size_t more) {
    if (len + more > buf.size()) buf.resize(std::max(buf.size() * 2, len + more));
  };
  while (true) {
    if (accBits_ < 12) Refill(56);
    if (accBits_ < 12) {
      // Near the end of the data: one symbol at a time, with exact end checks.
      Spend(len - charged);
      std::string tail;
      const bool more = ReadSymbol(tail, headword);
      reserve(tail.size());
      tail.copy(buf.data() + len, tail.size());
      len += tail.size();
      charged = len;
      if (!more) return std::string(buf.data(), len);
      continue;
    }
    std::uint64_t acc = acc_;
    int bits = accBits_;
    reserve(12);
    // Locals, since stores through char pointers would make the compiler reload members.
    char* out = buf.data();
    std::size_t n = len;
    const std::size_t limit = buf.size() - 2;
    while (bits >= 12 && n <= limit) {
      const std::uint32_t pair = kPairTable[acc & 4095];
      const int length = static_cast<int>((pair >> 16) & 15);
      acc >>= length;
      bits -= length;
      const auto kind = static_cast<SymbolKind>(pair >> 22);
      if (kind == SymbolKind::Char) {
        out[n] = static_cast<char>(pair);
        out[n + 1] = static_cast<char>(pair >> 8);
        n += (pair >> 20) & 3;
        continue;
      }
      len = n;
      if (kind == SymbolKind::End) {
        acc_ = acc;
        accBits_ = bits;
        Spend(len - charged);
        return std::string(buf.data(), len);
      }
      Spend(len - charged + headword.size());
      reserve(headword.size() + 2);
      headword.copy(buf.data() + len, headword.size());
      len += headword.size();
      charged = len;
      break;  // the buffer may have moved
    }
    if (n > len) len = n;
    acc_ = acc;
    accBits_ = bits;
  }
}

} // namespace lexarion
