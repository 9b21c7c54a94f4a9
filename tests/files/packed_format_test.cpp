/*
 * Tests the packed dictionary format through WritePackedDictionary and ReadPackedBody: exact bytes
 * for two small cases, random round trips, every truncation rejected, and headword repeats held in
 * by LoadMemoryBound.
 */
#include "files/packed_format.h"

#include "files/load_bound.h"

#include <gtest/gtest.h>

#include <random>

#include "test_util.h"

namespace lexarion {
namespace {

using testing::Bytes;

std::string Packed(std::string_view title, const EntryList& words) {
  StringSink sink;
  WritePackedDictionary(sink, title, words);
  return sink.bytes;
}

// Checks the five-byte header, "Xelm" and version byte 0x01, then reads only the body, with the
// memory bound taken from the whole file size.
FileContent Unpacked(const std::string& file) {
  EXPECT_EQ(file.substr(0, 5), std::string("Xelm\x01"));
  MemorySource source(std::string_view(file).substr(5));
  return ReadPackedBody(source, LoadMemoryBound(file.size()));
}

// The four header letters plus the 18 listed bytes make 22 in all.
TEST(PackedFormat, WorkedExampleOf22Bytes) {
  const std::string file = Packed("animals", {{"cat", "a cat, Cat"}});
  EXPECT_EQ(file, "Xelm" + Bytes({0x01, 0x80, 0x06, 0x61, 0x80, 0x45, 0xFA, 0x04, 0x60, 0xFA, 0x00, 0xCD,
                                  0xDB, 0xF4, 0x21, 0xC0, 0xF4, 0x7D}));
  const FileContent back = Unpacked(file);
  EXPECT_EQ(back.Title, "animals");
  EXPECT_EQ(back.Words, (EntryList{{"cat", "a cat, Cat"}}));
}

TEST(PackedFormat, EmptyDictionaryIsSevenBytes) {
  const std::string file = Packed("", {});
  EXPECT_EQ(file, "Xelm" + Bytes({0x01, 0xBE, 0x0F}));
  const FileContent back = Unpacked(file);
  EXPECT_EQ(back.Title, "");
  EXPECT_TRUE(back.Words.empty());
}

// Every third description ends with its headword twice, so descriptions also contain the headword.
EntryList RandomWords(std::mt19937& rng, int count) {
  EntryList words;
  for (int i = 0; i < count; ++i) {
    std::string word = testing::RandomText(rng, 12, true, true);
    if (word.empty()) word = "w";
    std::string description = testing::RandomText(rng, 60, true, true);
    if (i % 3 == 0) description += word + " " + word;
    words.push_back({std::move(word), std::move(description)});
  }
  return words;
}

TEST(PackedFormat, RandomDictionariesRoundTripIncludingCharacterZero) {
  std::mt19937 rng(31337);
  for (int round = 0; round < 20; ++round) {
    const std::string title = testing::RandomText(rng, 30, true, true);
    const EntryList words = RandomWords(rng, round * 50);
    const FileContent back = Unpacked(Packed(title, words));
    EXPECT_EQ(back.Title, title);
    ASSERT_EQ(back.Words, words) << "round " << round;
  }
}

// Each prefix of the body, from empty to one byte short, must throw CorruptDataError instead of
// returning a dictionary.
TEST(PackedFormat, EveryCutOffIsAnError) {
  std::mt19937 rng(8);
  const std::string file = Packed("title", RandomWords(rng, 200));
  const std::string_view body = std::string_view(file).substr(5);
  for (std::size_t len = 0; len < body.size(); ++len) {
    MemorySource source(body.substr(0, len));
    EXPECT_THROW(ReadPackedBody(source, LoadMemoryBound(file.size())), CorruptDataError) << len;
  }
}

TEST(PackedFormat, HeadwordRepeatsAreBounded) {
  // A long headword followed by a description of nothing but headword codes.
  StringSink sink;
  {
    BitBuffer w(sink);
    w.WriteString("", "");
    w.WriteString(std::string(4000, 'x'), "");
    // 100000 codes, each standing for the 4000-byte headword, would expand to 400,000,000 bytes;
    // the reader must throw before building that.
    for (int i = 0; i < 100000; ++i) w.WriteBits(6, 30 << 1);
    w.WriteBits(6, 31 << 1);
    w.WriteString("", "");
  }
  // Five more bytes for the header that ReadPackedBody never sees, as in Unpacked.
  const std::size_t fileSize = sink.bytes.size() + 5;
  MemorySource limited(sink.bytes);
  EXPECT_THROW(ReadPackedBody(limited, LoadMemoryBound(fileSize)), CorruptDataError);
  // Pins the bound for a 1000-byte file.
  EXPECT_EQ(LoadMemoryBound(1000), 16000u + 1048576u);
}

} // namespace
} // namespace lexarion
