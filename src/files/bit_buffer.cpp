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

// The character of a character symbol starting each possible run of 9 bits.
constexpr std::array<char, 512> MakeSymbolChars() {
  std::array<char, 512> table{};
  for (int v = 0; v < 512; ++v) table[v] = kDecodeTable[v].ch;
  return table;
}

constexpr std::array<char, 512> kSymbolChar = MakeSymbolChars();

// Whether the 6 bits at the bottom are the headword or the end symbol.
constexpr bool IsSpecial(std::uint64_t bits) { return (bits & 0x3D) == 0x3C; }
constexpr bool IsEnd(std::uint64_t bits) { return (bits & 0x3F) == 0x3E; }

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

// Makes text at least `needed` characters long, doubling it at least.
char* Widen(std::string& text, std::size_t needed) {
  text.resize(std::max(2 * text.size(), needed));
  return text.data();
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

// Keeps the bytes not yet taken, fewer than 8, at the front, so that whole words can be
// read across block boundaries.
void BitBuffer::LoadBlock() {
  const std::size_t kept = blockLen_ - blockPos_;
  std::memmove(block_.data(), block_.data() + blockPos_, kept);
  blockPos_ = 0;
  blockLen_ = kept;
  while (blockLen_ < kBlockBytes && !sourceDone_) {
    const std::size_t n = source_->read(block_.data() + blockLen_, kBlockBytes - blockLen_);
    if (n == 0) sourceDone_ = true;
    blockLen_ += n;
  }
}

// Brings acc_ to at least 56 bits, or to all the bits left when fewer.
void BitBuffer::Refill() {
  if (blockLen_ - blockPos_ < 8 && !sourceDone_) LoadBlock();
  if (blockLen_ - blockPos_ >= 8) {
    // Whole bytes while they fit; the extra bytes ORed above accBits_ are the stream's next
    // bits, which a later refill ORs in again unchanged.
    acc_ |= LoadLittleEndian64(block_.data() + blockPos_) << accBits_;
    blockPos_ += static_cast<std::size_t>((63 - accBits_) >> 3);
    accBits_ |= 56;
    return;
  }
  while (accBits_ < 56 && blockPos_ < blockLen_) {
    acc_ |= static_cast<std::uint64_t>(block_[blockPos_++]) << accBits_;
    accBits_ += 8;
  }
}

std::uint32_t BitBuffer::ReadBits(int count) {
  if (count < 0 || count > 32) throw std::invalid_argument("A bit count must be 0 to 32.");
  if (source_ == nullptr) throw std::logic_error("Reading from a bit stream opened for writing.");
  if (count == 0) return 0;
  if (accBits_ < count) {
    Refill();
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
    Refill();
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
  const std::size_t length = DecodeString(headword);  // first: it may move scratch_
  return std::string(scratch_.data(), length);
}

void BitBuffer::ReadStringInto(std::string& out, std::string_view headword) {
  const std::size_t length = DecodeString(headword);
  out.assign(scratch_.data(), length);
}

std::string_view BitBuffer::ReadStringView(std::string_view headword) {
  const std::size_t length = DecodeString(headword);
  return std::string_view(scratch_.data(), length);
}

// Into scratch_, which keeps its size from text to text so that it is not cleared each time.
std::size_t BitBuffer::DecodeString(std::string_view headword) {
  if (source_ == nullptr) throw std::logic_error("Reading from a bit stream opened for writing.");
  if (scratch_.size() < 64) scratch_.resize(64);
  char* text = scratch_.data();
  std::size_t room = scratch_.size();
  std::size_t n = 0;
  std::size_t charged = 0;  // characters already counted against the bound

  // Locals, since stores through char pointers would make the compiler reload members.
  std::uint64_t acc = acc_;
  int bits = accBits_;
  std::size_t pos = blockPos_;
  std::size_t len = blockLen_;
  const unsigned char* const block = block_.data();

  while (true) {
    if (n + 8 > room) {  // a round writes at most 6 characters
      Spend(n - charged);
      charged = n;
      text = Widen(scratch_, n + 8);
      room = scratch_.size();
    }
    if (pos + 8 <= len) {
      acc |= LoadLittleEndian64(block + pos) << bits;
      pos += static_cast<std::size_t>((63 - bits) >> 3);
      bits |= 56;
    } else {
      acc_ = acc, accBits_ = bits, blockPos_ = pos;
      Refill();
      acc = acc_, bits = accBits_, pos = blockPos_, len = blockLen_;
      if (bits < 54) {
        // The last bits of the data: one symbol at a time, each checked against what is left.
        const DecodedSymbol symbol = kDecodeTable[acc & 511];
        if (symbol.length > bits) RanOut();
        if (symbol.kind != SymbolKind::Char) goto special;
        text[n++] = symbol.ch;
        acc >>= symbol.length;
        bits -= symbol.length;
        continue;
      }
    }
    // Six symbols of at most 9 bits each fit what is at hand. A symbol's length comes straight
    // from its flag bit, which keeps the chain from one symbol to the next short.
    for (int k = 0; k < 6; ++k) {
      if (IsSpecial(acc)) goto special;
      text[n++] = kSymbolChar[acc & 511];
      const auto extra = static_cast<int>(acc & 1) * 3;  // a literal has 3 more bits
      bits -= 6 + extra;
      acc = (acc >> 6) >> extra;
    }
    continue;
  special:
    const bool end = IsEnd(acc);
    acc >>= 6;
    bits -= 6;
    if (end) break;
    Spend(n - charged + headword.size());
    if (n + headword.size() > room) {
      text = Widen(scratch_, n + headword.size());
      room = scratch_.size();
    }
    headword.copy(text + n, headword.size());
    n += headword.size();
    charged = n;
  }
  Spend(n - charged);
  acc_ = acc, accBits_ = bits, blockPos_ = pos;
  return n;
}

} // namespace lexarion
