/*
 * Tests the dictzip writer and reader against the dictzip command-line tool and against each
 * other. Compress feeds text to a DictzipWriter in 1000-byte writes and returns the finished
 * bytes, and Sample makes reproducible test text. The tests check that the tool accepts our files
 * and that we read the tool's files. They also check that any byte range reads back exactly, that
 * damaged files raise a FileError naming the file, and that Gunzip stops at its size limit. The
 * tests that run the tool need it installed, and they work in the fixture's temporary directory.
 */
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "formats/dictzip.h"
#include "files/bit_buffer.h"
#include "files/temp_dir.h"
#include "support/run_program.h"

namespace lexarion {
namespace {

// The writer's chunk boundaries do not line up with these 1000-byte writes, so one chunk is filled
// from several writes; empty data makes no Write call, and Finish alone produces the file.
std::string Compress(std::string_view data) {
  DictzipWriter writer("x.dz");
  // In uneven pieces, as an export writes them.
  for (std::size_t at = 0; at < data.size(); at += 1000) writer.Write(data.substr(at, 1000));
  StringSink sink;
  writer.Finish(sink);
  return sink.bytes;
}

// Text that compresses, with some noise that does not.
std::string Sample(std::size_t size) {
  // Seeded by the size, so each size gets the same text on every run; about one append in four is
  // a single random byte, which keeps the text from compressing to almost nothing.
  std::mt19937 rng(static_cast<unsigned>(size));
  std::string s;
  while (s.size() < size) s += rng() % 4 == 0 ? std::string(1, static_cast<char>(rng())) : "word " + std::to_string(rng() % 500) + "\n";
  // The last append can overshoot, so the string is cut to exactly size bytes.
  s.resize(size);
  return s;
}

class DictzipTest : public testing::TempDirTest {};

TEST_F(DictzipTest, WritesWhatTheRealToolAcceptsAndReadsAnyRange) {
  // The sizes sit on each side of a chunk boundary: empty, one byte, one short of a chunk, exactly
  // one chunk, one byte over, and several chunks with a partial last one.
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, kDictzipChunk - 1, kDictzipChunk, kDictzipChunk + 1,
                                 3 * kDictzipChunk + 17}) {
    SCOPED_TRACE(size);
    const std::string data = Sample(size);
    const std::string file = Compress(data);
    Put(Path("t.dz"), file);
    // The tool's -t mode checks the file without unpacking it; exit status 0 means it accepted our
    // header, chunk table and data.
    const ProgramResult t = RunProgram({"dictzip", "-t", Path("t.dz")}, dir_.string());
    EXPECT_EQ(t.status, 0) << "dictzip (Debian package dictzip): " << t.err;
    DictzipReader reader(file, "t.dz");
    EXPECT_EQ(reader.Size(), size);
    EXPECT_EQ(reader.ReadAll(), data);
    std::mt19937 rng(1);
    for (int i = 0; i < 20 && size > 0; ++i) {
      // offset lies in [0, size) and length in [0, size - offset], so every range ends within the
      // data and zero-length reads are included; for size 1 the only ranges are offset 0 with
      // length 0 or 1.
      const std::size_t offset = rng() % size, length = rng() % (size - offset + 1);
      std::string out;
      reader.Read(offset, length, out);
      EXPECT_EQ(out, data.substr(offset, length));
    }
  }
}

TEST_F(DictzipTest, ReadsWhatTheRealToolWrites) {
  const std::string data = Sample(200000);
  Put(Path("real"), data);
  ASSERT_EQ(RunProgram({"dictzip", Path("real")}, dir_.string()).status, 0);
  const std::string file = Get(Path("real.dz"));
  DictzipReader reader(file, "real.dz");
  std::string middle;
  reader.Read(100000, 70000, middle);
  EXPECT_EQ(middle, data.substr(100000, 70000));
  EXPECT_EQ(reader.ReadAll(), data);
  // Gunzip reads the same file as a plain gzip stream, bounded to the data's length.
  EXPECT_EQ(Gunzip(file, "real.dz", data.size()), data);
}

TEST_F(DictzipTest, DamageIsReportedNotRead) {
  const std::string data = Sample(3 * kDictzipChunk);
  const std::string good = Compress(data);
  // The header lengths before the first chunk's compressed bytes in a three-chunk file, added up,
  // so flipping a byte 500 past this changes deflate data and not the header.
  const std::size_t dataStart = 10 + 2 + 4 + 6 + 2 * 3;
  struct Row {
    const char* name;
    std::string file;
    std::string message;
    bool atOpen;  // refused before anything is inflated
  };
  std::string lyingLength = good;
  // The first chunk's length one byte short: the table still fits the file.
  const unsigned first = static_cast<unsigned char>(good[22]) | static_cast<unsigned char>(good[23]) << 8;
  lyingLength[22] = static_cast<char>((first - 1) & 0xFF);
  lyingLength[23] = static_cast<char>((first - 1) >> 8);
  std::string flipped = good;
  flipped[dataStart + 500] ^= 0x55;
  std::string badSize = good;
  // The last byte of a gzip file is the high byte of its stored length; 0x7F there states a size
  // above two gigabytes, far more than three chunks can hold.
  badSize[badSize.size() - 1] = 0x7F;
  std::string noTable = good;
  noTable[12] = 'X';  // the subfield is no longer "RA"
  const Row rows[] = {
      {"not gzip", "plain text here", "it is not a gzip file", true},
      {"cut in the header", good.substr(0, 20), "its gzip header is cut short", true},
      {"chunks cut short", good.substr(0, good.size() - 100), "its chunks pass the end of the file", true},
      {"a size its chunks cannot hold", badSize, "does not fit its 3 chunks of 58315 bytes", true},
      {"plain gzip without the table", noTable, "without the dictzip chunk table", true},
      {"a lying chunk length", lyingLength, "chunk 2 of 3 is damaged", false},  // it starts a byte early
      {"damaged data", flipped, "is damaged", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string message;
    try {
      DictzipReader reader(row.file, "x.dz");
      // Reaching this line means the constructor accepted the file, which fails the rows marked
      // atOpen; the other rows must then throw from ReadAll, or message stays empty and the find
      // below fails.
      EXPECT_FALSE(row.atOpen);
      reader.ReadAll();
    } catch (const FileError& e) {
      message = e.what();
    }
    EXPECT_NE(message.find(row.message), std::string::npos) << message;
    EXPECT_NE(message.find("\"x.dz\""), std::string::npos) << message;
  }
  DictzipReader reader(good, "x.dz");
  std::string out;
  // Starts five bytes before the end and asks for six, one byte past the data.
  EXPECT_THROW(reader.Read(data.size() - 5, 6, out), FileError);
  // A range past 64 bits is shown as it is, not wrapped around.
  try {
    // 2^63 + 2^63 is 18446744073709551616, which wraps to 0 in 64 bits; the expected message shows
    // the true end.
    reader.Read(std::uint64_t{1} << 63, std::uint64_t{1} << 63, out);
    ADD_FAILURE();
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("bytes 9223372036854775808 to 18446744073709551616 are past its end"),
              std::string::npos)
        << e.what();
  }
}

TEST_F(DictzipTest, GunzipStopsAtItsLimit) {
  // A mebibyte of one letter compresses to a small file, so the limit, not the file size, decides
  // how much is inflated.
  const std::string file = Compress(std::string(1 << 20, 'a'));
  // A limit equal to the inflated size is allowed.
  EXPECT_EQ(Gunzip(file, "a.gz", 1 << 20).size(), std::size_t{1} << 20);
  try {
    Gunzip(file, "a.gz", 1000);
    ADD_FAILURE();
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("passes the 1000 bytes"), std::string::npos) << e.what();
  }
  // The stream stops before its end, which throws even within the limit.
  EXPECT_THROW(Gunzip(file.substr(0, file.size() / 2), "a.gz", 1 << 20), FileError);
}

} // namespace
} // namespace lexarion
