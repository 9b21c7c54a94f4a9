/*
 * Detects UTF-16 input and converts it to UTF-8 piece by piece. DetectUtf16 decides by a
 * byte-order mark or by counting zero bytes. Utf16Decoder::Feed pairs bytes into code units in the
 * chosen order and carries an odd trailing byte over to the next piece. Unit joins surrogate
 * pairs, carrying a high surrogate across calls, and Finish marks whatever is left over as
 * undecodable.
 */
#include "formats/utf16.h"

#include <cstddef>

#include "model/utf8.h"

namespace lexarion {
namespace {

constexpr char kUndecodable = '\xFF';

} // namespace

std::optional<Utf16Order> DetectUtf16(std::string_view head) {
  if (head.size() >= 2 && head[0] == '\xFF' && head[1] == '\xFE') return Utf16Order::LittleEndian;
  if (head.size() >= 2 && head[0] == '\xFE' && head[1] == '\xFF') return Utf16Order::BigEndian;
  constexpr std::size_t kLooked = 1024;
  // At most 1024 bytes, 512 pairs, are examined. An odd final byte is ignored.
  const std::size_t pairs = (head.size() < kLooked ? head.size() : kLooked) / 2;
  if (pairs < 4) return std::nullopt;  // too little to tell from text that holds a zero byte
  std::size_t zeroFirst = 0, zeroSecond = 0;
  for (std::size_t i = 0; i < pairs; ++i) {
    zeroFirst += head[2 * i] == '\0';
    zeroSecond += head[2 * i + 1] == '\0';
  }
  // Mostly-ASCII text; a few zero bytes on the other side come from other characters.
  if (zeroSecond * 2 >= pairs && zeroFirst * 4 <= zeroSecond) return Utf16Order::LittleEndian;
  if (zeroFirst * 2 >= pairs && zeroSecond * 4 <= zeroFirst) return Utf16Order::BigEndian;
  return std::nullopt;
}

void Utf16Decoder::Feed(std::string_view bytes, std::string& out) {
  // Each 2-byte unit yields at most 3 UTF-8 bytes, and a 4-byte surrogate pair yields 4, so 1.5
  // times the input covers the output.
  out.reserve(out.size() + bytes.size() * 3 / 2);
  std::size_t i = 0;
  const auto unitOf = [this](unsigned char first, unsigned char second) {
    return static_cast<char16_t>(order_ == Utf16Order::LittleEndian ? first | second << 8 : first << 8 | second);
  };
  if (oddByte_ && !bytes.empty()) {
    Unit(unitOf(*oddByte_, static_cast<unsigned char>(bytes[0])), out);
    oddByte_.reset();
    i = 1;
  }
  for (; i + 1 < bytes.size(); i += 2) {
    Unit(unitOf(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1])), out);
  }
  if (i < bytes.size()) oddByte_ = static_cast<unsigned char>(bytes[i]);
}

void Utf16Decoder::Finish(std::string& out) {
  if (highSurrogate_) out.push_back(kUndecodable);
  if (oddByte_) out.push_back(kUndecodable);
  highSurrogate_.reset();
  oddByte_.reset();
}

void Utf16Decoder::Unit(char16_t unit, std::string& out) {
  const bool high = unit >= 0xD800 && unit <= 0xDBFF;
  const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
  if (highSurrogate_) {
    const char16_t first = *highSurrogate_;
    highSurrogate_.reset();
    if (low) {
      // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (static_cast<char32_t>(unit) - 0xDC00));
      return;
    }
    // The unpaired high surrogate becomes 0xFF. The current unit is then handled on its own and
    // may start a new pair.
    out.push_back(kUndecodable);
  }
  if (high) {
    highSurrogate_ = unit;
  } else if (low) {
    out.push_back(kUndecodable);
  } else {
    AppendUtf8(out, unit);
  }
}

} // namespace lexarion
