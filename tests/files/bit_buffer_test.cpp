/*
 * Tests BitBuffer, which packs values into a byte stream least significant bit first when built on
 * a sink and reads them back when built on a source. Raw bit writes are checked against
 * ReferenceBits, a one-bit-at-a-time model, and read back over sources given different step sizes.
 * The string coding is tested through its symbol costs: a flag bit, then either a 5-bit code
 * (lower-case letters as in "cat", character 0, CR, the headword and the end) or an 8-bit literal.
 * Further tests cover finishing and the destructor, misuse, the decode limit and data cut off
 * inside a symbol.
 */
#include "files/bit_buffer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "test_util.h"

namespace lexarion {
namespace {

using testing::Bytes;

// One bit per step, least significant first: the plain form of the stream's bit order.
class ReferenceBits {
 public:
  // Appends a fresh zero byte whenever the bit count reaches a byte boundary, then ORs bit k of
  // the value into position bits_ % 8 of the last byte.
  void Write(int count, std::uint32_t value) {
    for (int k = 0; k < count; ++k) {
      if (bits_ % 8 == 0) bytes.push_back(0);
      if ((value >> k) & 1U) bytes.back() = static_cast<char>(bytes.back() | (1 << (bits_ % 8)));
      ++bits_;
    }
  }
  // Public so tests compare it directly; bits not yet written in the last byte stay 0.
  std::string bytes;

 private:
  // Total bits written so far, which fixes the byte and bit position of the next one.
  std::size_t bits_ = 0;
};

// Writes every (count, value) pair and finishes, so a partial last byte is flushed; returns
// everything the sink received.
std::string Written(const std::vector<std::pair<int, std::uint32_t>>& writes) {
  StringSink sink;
  BitBuffer buffer(sink);
  for (auto [count, value] : writes) buffer.WriteBits(count, value);
  buffer.Finish();
  return sink.bytes;
}

TEST(BitBuffer, WorkedExamples) {
  EXPECT_EQ(Written({}), "");
  // A 0 bit, then 13 (01101) in the next five bits: 13 << 1 = 26 = 0x1A.
  EXPECT_EQ(Written({{1, 0}, {5, 13}}), Bytes({0x1A}));
  // 45 is 101101 in binary; with a count of 5 only the low bits 01101 = 13 are written.
  EXPECT_EQ(Written({{5, 45}}), Written({{5, 13}}));
  // A zero-bit write adds nothing, whatever the value.
  EXPECT_EQ(Written({{0, 0xFFFFFFFF}}), "");
  // A full 32-bit value comes out least significant byte first.
  EXPECT_EQ(Written({{32, 0x12345678}}), Bytes({0x78, 0x56, 0x34, 0x12}));
}

TEST(BitBuffer, ByteCountOfTheLastPiece) {
  struct Row {
    int bits;
    std::size_t bytes;
  };
  // Each row writes `bits` one-bit values; the byte count is bits rounded up, e.g. (131073 + 7) /
  // 8 = 16385.
  for (const Row row : {Row{7, 1}, Row{9, 2}, Row{32, 4}, Row{131072, 16384}, Row{131073, 16385}}) {
    StringSink sink;
    BitBuffer buffer(sink);
    for (int i = 0; i < row.bits; ++i) buffer.WriteBits(1, 1);
    if (row.bits == 131072) {
      EXPECT_EQ(sink.bytes.size(), 16384u);  // written as the block filled
    }
    buffer.Finish();
    EXPECT_EQ(sink.bytes.size(), row.bytes) << row.bits;
  }
}

TEST(BitBuffer, DestructorWritesLastPieceUnlessUnwinding) {
  StringSink sink;
  { BitBuffer(sink).WriteBits(6, 0x3F); }
  // A buffer destroyed normally writes its partial byte, here the six 1 bits as 0x3F.
  EXPECT_EQ(sink.bytes, Bytes({0x3F}));

  StringSink unwound;
  try {
    BitBuffer buffer(unwound);
    buffer.WriteBits(6, 0x3F);
    throw std::runtime_error("stop");
  } catch (const std::runtime_error&) {
  }
  // Destroyed while unwinding, the buffer writes nothing, not even its pending byte.
  EXPECT_EQ(unwound.bytes, "");
}

TEST(BitBuffer, MatchesBitByBitReferenceAndReadsBack) {
  // A fixed seed gives the same stream on every run.
  std::mt19937 rng(2024);
  std::vector<std::pair<int, std::uint32_t>> writes;
  ReferenceBits reference;
  for (int i = 0; i < 60000; ++i) {
    // Every third write has a count from 0 to 32 to reach both ends; the others use 1, 5 or 8
    // bits.
    const int count = i % 3 == 0 ? static_cast<int>(rng() % 33) : std::vector<int>{1, 5, 8}[rng() % 3];
    const std::uint32_t value = static_cast<std::uint32_t>(rng());
    writes.emplace_back(count, value);
    reference.Write(count, value);
  }
  const std::string bytes = Written(writes);
  // More than three blocks, so the output crosses several block boundaries.
  ASSERT_GT(bytes.size(), 3 * BitBuffer::kBlockBytes);
  ASSERT_EQ(bytes, reference.bytes);

  // The same bytes are read back twice, once for each step size given to the source, so reads meet
  // refills at different positions.
  for (std::size_t step : {std::size_t{16384}, std::size_t{7}}) {
    testing::TrickleSource source(bytes, step);
    BitBuffer reader(source);
    for (auto [count, value] : writes) {
      // 1u << 32 is undefined for a 32-bit unsigned, hence the separate case; a count of 0 gives
      // mask 0.
      const std::uint32_t mask = count == 32 ? 0xFFFFFFFFu : (1u << count) - 1;
      ASSERT_EQ(reader.ReadBits(count), value & mask);
    }
  }
}

TEST(BitBuffer, ReadsNoBlockBeforeTheFirstBitAndDetectsTheEnd) {
  const std::string data = Bytes({0xA5, 0x0F});
  testing::TrickleSource source(data, 1000);
  BitBuffer reader(source);
  // Building a reader fetches nothing, and neither does a zero-bit read, so no data is pulled
  // before it is needed.
  EXPECT_EQ(source.calls, 0);
  EXPECT_EQ(reader.ReadBits(0), 0u);
  EXPECT_EQ(source.calls, 0);
  EXPECT_EQ(reader.ReadBits(4), 0x5u);
  EXPECT_GT(source.calls, 0);
  // Low nibble first: the 4-bit read took the 5 of 0xA5, and the next twelve bits are its A
  // followed by 0x0F, giving 0x0FA.
  EXPECT_EQ(reader.ReadBits(12), 0x0FAu);
  EXPECT_EQ(reader.ReadBits(0), 0u);
  // All 16 bits are used, so one more bit lies past the end and counts as corrupt data.
  EXPECT_THROW(reader.ReadBits(1), CorruptDataError);
}

TEST(BitBuffer, MisuseIsRefused) {
  StringSink sink;
  BitBuffer writer(sink);
  // Counts outside 0 to 32 are refused as invalid arguments.
  EXPECT_THROW(writer.WriteBits(33, 0), std::invalid_argument);
  EXPECT_THROW(writer.WriteBits(-1, 0), std::invalid_argument);
  // A buffer on a sink only writes; a read is a logic error.
  EXPECT_THROW(writer.ReadBits(1), std::logic_error);
  writer.WriteBits(3, 5);
  writer.Finish();
  // A second Finish adds nothing, as the single byte below shows.
  writer.Finish();
  EXPECT_EQ(sink.bytes, Bytes({0x05}));
  // Once finished, the writer takes no more bits.
  EXPECT_THROW(writer.WriteBits(1, 1), std::logic_error);
  MemorySource source("x");
  BitBuffer reader(source);
  EXPECT_THROW(reader.ReadBits(33), std::invalid_argument);
  EXPECT_THROW(reader.WriteBits(1, 1), std::logic_error);
}

// Codes one string against its headword and finishes, so the result is whole bytes.
std::string Coded(std::string_view text, std::string_view headword) {
  StringSink sink;
  BitBuffer buffer(sink);
  buffer.WriteString(text, headword);
  buffer.Finish();
  return sink.bytes;
}

TEST(BitBuffer, StringCoding) {
  // Description equal to its headword: 0 01111 0 11111.
  EXPECT_EQ(Coded("cat", "cat"), Bytes({0xBC, 0x0F}));
  // Empty text is just the end code: a 0 flag and 11111 give 31 << 1 = 62 = 0x3E.
  EXPECT_EQ(Coded("", ""), Bytes({0x3E}));
  // A character 0 takes code 29, never the headword code.
  EXPECT_EQ(Coded(std::string(1, '\0'), "x"), Bytes({0xBA, 0x0F}));
  struct Row {
    std::string text, headword;
    std::size_t bits;
  };
  // A flag and a 5-bit code cost 6 bits, a flag and an 8-bit literal 9: in "Cat" the capital is a
  // literal, and "\n", "." and 0x80 are literals while CR has a code.
  const Row rows[] = {
      {"concatenate", "cat", 6 * (3 + 1 + 5 + 1)},
      {"Cat", "cat", 9 + 6 + 6 + 6},
      {"\n.\x80\r", "", 9 * 3 + 6 + 6},
      {std::string(1, '\0'), "", 6 + 6},
      {"aaa", "aa", 6 + 6 + 6},  // left to right without overlaps: headword, then 'a'
  };
  for (const Row& row : rows) {
    // Bits rounded up to bytes, since Finish pads the last byte.
    EXPECT_EQ(Coded(row.text, row.headword).size(), (row.bits + 7) / 8) << row.text;
  }
}

TEST(BitBuffer, ReadSymbolCodes) {
  StringSink sink;
  {
    BitBuffer w(sink);
    w.WriteBits(1, 0), w.WriteBits(5, 29);  // character 0
    w.WriteBits(1, 0), w.WriteBits(5, 30);  // headword
    w.WriteBits(1, 1), w.WriteBits(8, 0xE8);
    w.WriteBits(1, 0), w.WriteBits(5, 28);  // CR
    w.WriteBits(1, 0), w.WriteBits(5, 31);  // end
  }
  // The writer's destructor at the end of the block above has flushed the last byte.
  MemorySource source(sink.bytes);
  BitBuffer r(source);
  std::string text;
  // Each call appends one symbol to `text` and returns true; the headword code appends "hw", and
  // the end code returns false.
  EXPECT_TRUE(r.ReadSymbol(text, "hw"));
  EXPECT_TRUE(r.ReadSymbol(text, "hw"));
  EXPECT_TRUE(r.ReadSymbol(text, "hw"));
  EXPECT_TRUE(r.ReadSymbol(text, "hw"));
  EXPECT_FALSE(r.ReadSymbol(text, "hw"));
  // Built with an explicit length because the text starts with character 0.
  EXPECT_EQ(text, std::string("\0hw\xE8\r", 5));
}

TEST(BitBuffer, StringsRoundTripWithCharacterZero) {
  std::mt19937 rng(5);
  std::vector<std::pair<std::string, std::string>> strings;
  StringSink sink;
  {
    BitBuffer w(sink);
    for (int i = 0; i < 3000; ++i) {
      std::string headword = testing::RandomText(rng, 4, false, true);
      std::string text = testing::RandomText(rng, 40, true, true);
      // For even i with a non-empty headword the text grows so the headword appears twice inside
      // it, using the headword code mid-string.
      if (!headword.empty() && i % 2 == 0) text += headword + text + headword;
      w.WriteString(text, headword);
      strings.emplace_back(std::move(text), std::move(headword));
    }
  }
  MemorySource source(sink.bytes);
  BitBuffer r(source);
  // Starts with other content, so ReadStringInto must replace what the string holds rather than
  // add to it.
  std::string reused = "left over from before";
  for (std::size_t i = 0; i < strings.size(); ++i) {
    const auto& [text, headword] = strings[i];
    // ReadString and ReadStringInto alternate over one stream, so each must take exactly one
    // string.
    if (i % 2 == 0) {
      ASSERT_EQ(r.ReadString(headword), text);
    } else {
      r.ReadStringInto(reused, headword);
      ASSERT_EQ(reused, text);
    }
  }
}

TEST(BitBuffer, DecodeLimitAndCutOffSymbols) {
  const std::string twoHeadwords = Bytes({0x3C, 0xEF, 0x03});  // headword, headword, end
  {
    MemorySource source(twoHeadwords);
    BitBuffer r(source);
    // The two headwords decode to "fourfour", 8 characters: a limit of 7 is refused and 8 allowed,
    // so text exactly at the limit passes.
    r.SetDecodeLimit(7);
    EXPECT_THROW(r.ReadString("four"), CorruptDataError);
  }
  {
    MemorySource source(twoHeadwords);
    BitBuffer r(source);
    r.SetDecodeLimit(8);
    EXPECT_EQ(r.ReadString("four"), "fourfour");
  }
  // Texts of every length around a step of the decoder, with and without headwords, against a
  // bound of exactly their length and one less.
  for (const std::size_t length : {1, 5, 6, 7, 8, 9, 13, 63, 64, 65, 300}) {
    for (const std::string_view headword : {"", "xy"}) {
      std::string text;
      // Every fifth character is the capital 'Q', the others run through the lower-case letters.
      for (std::size_t i = 0; i < length; ++i) text.push_back(i % 5 == 4 ? 'Q' : 'a' + static_cast<char>(i % 26));
      // With a headword and more than two characters, two in the middle become it, e.g. length 5:
      // "abcdQ" becomes "abxyQ".
      if (!headword.empty() && length > 2) text.replace(length / 2, 2, headword);
      // Eight zero bytes follow the string, so a reader that fetches ahead finds data and any
      // failure comes from the limit, not the end of input.
      const std::string coded = Coded(text, headword) + Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
      // For length 1 the second bound is 0.
      for (const std::uint64_t limit : {std::uint64_t{length}, std::uint64_t{length - 1}}) {
        MemorySource source(coded);
        BitBuffer r(source);
        r.SetDecodeLimit(limit);
        std::string out;
        if (limit == length) {
          r.ReadStringInto(out, headword);
          EXPECT_EQ(out, text);
        } else {
          EXPECT_THROW(r.ReadStringInto(out, headword), CorruptDataError) << length;
        }
      }
    }
  }
  // A literal's flag bit with fewer than 8 bits behind it.
  const std::string cut = Bytes({0xFF});
  MemorySource source(cut);
  BitBuffer r(source);
  std::string text;
  // 0xFF gives a 1 flag bit and then only seven more bits, one short of a literal.
  EXPECT_THROW(r.ReadSymbol(text, ""), CorruptDataError);
}

// What a reader makes of any bytes: the texts up to the first error, and whether one came.
template <typename ReadOne>
std::vector<std::string> ReadAll(const std::string& data, std::uint64_t limit, ReadOne readOne) {
  MemorySource source(data);
  BitBuffer r(source);
  r.SetDecodeLimit(limit);
  // Each read gets the previous text as its headword, the first an empty one; reading stops at the
  // first CorruptDataError, recorded as a final "error" entry.
  std::vector<std::string> texts;
  try {
    while (true) texts.push_back(readOne(r, texts.empty() ? std::string() : texts.back()));
  } catch (const CorruptDataError&) {
    texts.push_back("error");
  }
  return texts;
}

TEST(BitBuffer, StringsOfRandomBytesDecodeAsSymbolBySymbol) {
  std::mt19937 rng(77);
  for (int round = 0; round < 300; ++round) {
    // Random data up to 199 bytes and a limit up to 399, so many rounds fail partway; the
    // whole-string path and the symbol loop must agree on every text and on where the error comes.
    std::string data(rng() % 200, '\0');
    for (char& c : data) c = static_cast<char>(rng());
    const std::uint64_t limit = rng() % 400;
    const auto fast = ReadAll(data, limit, [](BitBuffer& r, const std::string& last) { return r.ReadString(last); });
    const auto slow = ReadAll(data, limit, [](BitBuffer& r, const std::string& last) {
      std::string text;
      while (r.ReadSymbol(text, last)) {
      }
      return text;
    });
    ASSERT_EQ(fast, slow) << "round " << round;
  }
}

TEST(BitBuffer, TextsCutOffInsideASymbolAreErrors) {
  // Long enough that the cut falls past the first whole words read, ending in each kind of
  // symbol; every shorter piece of the data must fail, whatever the bits left say.
  const std::string body(100, 'k');
  // The texts end in two letters, a letter and a literal, a literal and a letter, and the
  // headword; the last is a lone literal.
  for (const std::string& text : {body + "ab", body + "a\xE8", body + "\xE8" "a", body + "hw", std::string("\xE8")}) {
    const std::string coded = Coded(text, "hw");
    for (std::size_t cut = 0; cut < coded.size(); ++cut) {
      // Every proper prefix, from empty to one byte short, must fail.
      MemorySource source(std::string_view(coded).substr(0, cut));
      BitBuffer r(source);
      std::string out;
      EXPECT_THROW(r.ReadStringInto(out, "hw"), CorruptDataError) << text << " cut at " << cut;
    }
    MemorySource source(coded);
    BitBuffer r(source);
    // The whole coding reads back exactly.
    EXPECT_EQ(r.ReadString("hw"), text);
  }
}

} // namespace
} // namespace lexarion
