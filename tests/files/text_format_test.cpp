/*
 * Tests the text dictionary format: WriteTextDictionary output line by line, how
 * ReadTextDictionary splits the header from the entries, and refusals from CheckTextSavable. Round
 * trips are read through a TrickleSource at several chunk sizes, so results cannot depend on where
 * reads end.
 */
#include "files/text_format.h"

#include <gtest/gtest.h>

#include <random>

#include "test_util.h"

namespace lexarion {
namespace {

struct Written {
  std::string bytes;
  bool replaced;
};

Written WriteText(std::string_view title, const EntryList& words) {
  StringSink sink;
  const bool replaced = WriteTextDictionary(sink, title, words);
  return {sink.bytes, replaced};
}

// The default step is large enough that a small file arrives in one read.
FileContent ReadText(std::string_view bytes, std::size_t step = 1 << 20) {
  testing::TrickleSource source(bytes, step);
  return ReadTextDictionary(source);
}

// A CR inside a description starts a new CRLF line. A line starting with '@' would read as an
// entry, so the writer turns that '@' into '%' and reports it, and the description read back keeps
// the '%'.
TEST(TextFormat, AnimalsExample) {
  const EntryList words = {{"cat", "a cat\r@home"}, {"dog", ""}};
  const Written out = WriteText("Animals", words);
  EXPECT_EQ(out.bytes, "Animals\r\n\r\n@cat\r\na cat\r\n%home\r\n@dog\r\n");
  EXPECT_TRUE(out.replaced);
  const FileContent back = ReadText(out.bytes);
  EXPECT_EQ(back.Title, "Animals");
  EXPECT_EQ(back.Words, (EntryList{{"cat", "a cat\r%home"}, {"dog", ""}}));
}

TEST(TextFormat, WriterLines) {
  struct Row {
    std::string description;
    std::string lines;  // what follows the entry line
    bool replaced;
  };
  // LF, CRLF and CR each end a description line, and a final break adds no empty line. A run of
  // leading '@' becomes '%' only at the start of a line.
  const Row rows[] = {
      {"", "", false},
      {"abc\r\ndef", "abc\r\ndef\r\n", false},
      {"abc\r", "abc\r\n", false},
      {"abc\r\r", "abc\r\n\r\n", false},
      {"\r", "\r\n", false},
      {"a\nb\r\nc", "a\r\nb\r\nc\r\n", false},
      {"@@", "%%\r\n", true},
      {"@@x@", "%%x@\r\n", true},
      {"x@", "x@\r\n", false},
      {"a\r@b", "a\r\n%b\r\n", true},
  };
  for (const Row& row : rows) {
    const Written out = WriteText("T", {{"w", row.description}});
    EXPECT_EQ(out.bytes, "T\r\n\r\n@w\r\n" + row.lines) << row.description;
    EXPECT_EQ(out.replaced, row.replaced) << row.description;
  }
  // Even with no title and no entries, the title line and the blank line after it are written.
  EXPECT_EQ(WriteText("", {}).bytes, "\r\n\r\n");
}

TEST(TextFormat, ReaderLayouts) {
  struct Row {
    const char* name;
    std::string file;
    std::string title;
    EntryList words;
  };
  // Entries begin only after the first blank line following the title, and the first character of
  // the first entry line becomes the marker for all later ones. A lone CR is dropped, not taken as
  // a break. A blank line inside a description becomes a trailing CR, while at the end of the file
  // one empty line is dropped. Only one final Ctrl-Z byte is removed.
  const Row rows[] = {
      {"no entries", "T\r\n\r\n", "T", {}},
      {"empty file", "", "", {}},
      {"entry line in header", "\r\n@a\r\nx\r\n\r\n@b\r\ny", "", {{"b", "y"}}},
      {"no empty line after title", "T\r\n@a\r\nb\r\n", "T", {}},
      {"blank lines before first entry", "T\r\nh1\r\nh2\r\n\r\n\r\n\r\n@a\r\nx\r\n", "T", {{"a", "x"}}},
      {"blank line between entries", "T\r\n\r\n@a\r\nx\r\n\r\n@b\r\n", "T", {{"a", "x\r"}, {"b", ""}}},
      {"two final line breaks", "T\r\n\r\n@a\r\nx\r\n\r\n", "T", {{"a", "x"}}},
      {"three final line breaks", "T\r\n\r\n@a\r\nx\r\n\r\n\r\n", "T", {{"a", "x\r"}}},
      {"one empty description line", "T\r\n\r\n@a\r\n\r\n@b", "T", {{"a", ""}, {"b", ""}}},
      {"CR only", "T\r@a\rb\r", "T@ab", {}},
      {"LF only", "T\n\n@a\nx\ny\n@b\nz", "T", {{"a", "x\ry"}, {"b", "z"}}},
      {"other marker", "T\r\n\r\n#a\r\n@x\r\n#b\r\n", "T", {{"a", "@x"}, {"b", ""}}},
      {"stray CR dropped", "T\r\n\r\n@a\rb\r\nc\rd", "T", {{"ab", "cd"}}},
      {"final Ctrl-Z dropped", "T\r\n\r\n@a\r\nx\x1A", "T", {{"a", "x"}}},
      {"Ctrl-Z elsewhere kept", "T\r\n\r\n@a\r\nx\x1Ay\x1A\r\n", "T", {{"a", "x\x1Ay\x1A"}}},
      {"only the last Ctrl-Z dropped", "T\r\n\r\n@a\r\nx\x1A\x1A", "T", {{"a", "x\x1A"}}},
  };
  for (const Row& row : rows) {
    for (std::size_t step : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
      const FileContent back = ReadText(row.file, step);
      EXPECT_EQ(back.Title, row.title) << row.name;
      EXPECT_EQ(back.Words, row.words) << row.name << " step " << step;
    }
  }
}

TEST(TextFormat, MarkerAloneIsAnError) {
  // A marker with an empty headword is corrupt, whether more lines follow or the file ends there.
  for (const char* file : {"T\r\n\r\n@\r\nx", "T\r\n\r\n@a\r\nx\r\n@\r\n", "T\r\n\r\n@"}) {
    EXPECT_THROW(ReadText(file), CorruptDataError) << file;
  }
}

TEST(TextFormat, LineBreakInTitleOrHeadwordIsRefused) {
  struct Row {
    std::string title;
    EntryList words;
    std::string named;
  };
  const Row rows[] = {
      {"A\rB", {}, "The title \"A\\rB\""},
      {"T", {{"ok", ""}, {"two\nlines", ""}}, "The headword \"two\\nlines\""},
  };
  for (const Row& row : rows) {
    try {
      CheckTextSavable(row.title, row.words);
      ADD_FAILURE() << "no error for " << row.named;
    } catch (const TextFormatError& e) {
      const std::string message = e.what();
      // The message must start with the field and its value shown with escapes, and it must point
      // to the packed format.
      EXPECT_EQ(message.rfind(row.named, 0), 0u) << message;
      EXPECT_NE(message.find("packed format"), std::string::npos) << message;
    }
  }
  EXPECT_NO_THROW(CheckTextSavable("T", {{"w", "lines\r\nare fine"}}));
}

// '@' is replaced by '#', and the only line breaks are inner "\r\r" pairs, so each description
// passes the writer unchanged and replaced stays false.
TEST(TextFormat, RandomDictionariesRoundTrip) {
  std::mt19937 rng(4242);
  for (int round = 0; round < 20; ++round) {
    const std::string title = testing::RandomText(rng, 20, false, true);
    EntryList words;
    for (int i = 0; i < round * 40; ++i) {
      std::string word = "w" + testing::RandomText(rng, 10, false, true);
      // Descriptions as the editor keeps them: CR-separated lines not starting with '@',
      // no trailing line break.
      std::string description = testing::RandomText(rng, 50, false, true);
      if (i % 2 == 0) description += "\r\r" + testing::RandomText(rng, 10, false, true) + "x";
      std::replace(description.begin(), description.end(), '@', '#');
      words.push_back({std::move(word), std::move(description)});
    }
    const Written out = WriteText(title, words);
    EXPECT_FALSE(out.replaced);
    const FileContent back = ReadText(out.bytes, round % 2 == 0 ? 7 : 1 << 20);
    EXPECT_EQ(back.Title, title);
    ASSERT_EQ(back.Words, words) << "round " << round;
  }
}

TEST(TextFormat, LongLinesAcrossBuffers) {
  const std::string longLine(200000, 'q');
  const Written out = WriteText("T", {{"w", longLine + "\r" + longLine}});
  // Lines longer than one 70000-byte read, with a final Ctrl-Z that the reader drops.
  const FileContent back = ReadText(out.bytes + "\x1A", 70000);
  EXPECT_EQ(back.Words, (EntryList{{"w", longLine + "\r" + longLine}}));
}

} // namespace
} // namespace lexarion
