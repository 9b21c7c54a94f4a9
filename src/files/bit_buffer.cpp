#include "files/bit_buffer.h"

#include <cstring>
#include <exception>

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

std::uint64_t LoadLittleEndian64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

[[noreturn]] void RanOut() { throw CorruptDataError("The bit data ends too early."); }

} // namespace

std::size_t MemorySource::read(void* data, std::size_t size) {
  const std::size_t n = size < data_.size() ? size : data_.size();
  if (n > 0) std::memcpy(data, data_.data(), n);
  data_.remove_prefix(n);
  return n;
}

TBuffer::TBuffer(FileSink& sink) : sink_(&sink), unwinding_(std::uncaught_exceptions()) {}

TBuffer::TBuffer(ByteSource& source) : source_(&source), unwinding_(std::uncaught_exceptions()) {}

TBuffer::~TBuffer() {
  if (sink_ == nullptr || finished_ || std::uncaught_exceptions() > unwinding_) return;
  try {
    Finish();
  } catch (...) {
    // A destructor must not throw; callers that care call Finish() themselves.
  }
}

void TBuffer::StoreWord() {
  for (int i = 0; i < 4; ++i) block_[blockPos_++] = static_cast<unsigned char>(acc_ >> (8 * i));
  acc_ >>= 32;
  accBits_ -= 32;
  if (blockPos_ == kBlockBytes) {
    blockPos_ = 0;
    sink_->write(block_.data(), kBlockBytes);
  }
}

void TBuffer::WriteBits(int count, std::uint32_t value) {
  if (count <= 0) return;
  if (count < 32) value &= (std::uint32_t{1} << count) - 1;
  acc_ |= static_cast<std::uint64_t>(value) << accBits_;
  accBits_ += count;
  if (accBits_ >= 32) StoreWord();
}

void TBuffer::Finish() {
  if (sink_ == nullptr || finished_) return;
  finished_ = true;
  const int tailBytes = (accBits_ + 7) / 8;
  for (int i = 0; i < tailBytes; ++i) block_[blockPos_++] = static_cast<unsigned char>(acc_ >> (8 * i));
  accBits_ = 0;
  acc_ = 0;
  if (blockPos_ > 0) sink_->write(block_.data(), blockPos_);
  blockPos_ = 0;
}

void TBuffer::LoadBlock() {
  blockPos_ = 0;
  blockLen_ = 0;
  while (blockLen_ < kBlockBytes && !sourceDone_) {
    const std::size_t n = source_->read(block_.data() + blockLen_, kBlockBytes - blockLen_);
    if (n == 0) sourceDone_ = true;
    blockLen_ += n;
  }
}

// Brings at least `wanted` bits (at most 57) into acc_ when the data has them.
void TBuffer::Refill(int wanted) {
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

std::uint32_t TBuffer::ReadBits(int count) {
  if (count <= 0) return 0;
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

void TBuffer::WriteString(std::string_view text, std::string_view headword) {
  std::size_t next = headword.empty() ? std::string_view::npos : text.find(headword);
  for (std::size_t i = 0; i < text.size();) {
    if (i == next) {
      WriteBits(6, kCodeHeadword << 1);
      i += headword.size();
      next = text.find(headword, i);
      continue;
    }
    const SymbolCode code = kCharCodes[static_cast<unsigned char>(text[i])];
    WriteBits(code.length, code.bits);
    ++i;
  }
  WriteBits(6, kCodeEnd << 1);
}

void TBuffer::Spend(std::size_t bytes) {
  if (bytes > decodeBudget_) throw CorruptDataError("The decoded text exceeds its bound.");
  decodeBudget_ -= bytes;
}

bool TBuffer::ReadSymbol(std::string& text, std::string_view headword) {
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

std::string TBuffer::ReadString(std::string_view headword) {
  std::string text;
  while (ReadSymbol(text, headword)) {
  }
  return text;
}

} // namespace lexarion
