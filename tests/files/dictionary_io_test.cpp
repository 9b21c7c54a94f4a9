/*
 * Tests LoadDictionary and SaveDictionary on files in a temporary folder. Loading takes a text
 * format (a title line, a header ended by an empty line, then entries marked by '@' lines) and a
 * packed format starting with "Xelm" and a version byte. Every load returns a LoadResult whose
 * dictionary is sorted and indexed on success and empty on failure, with a status and message.
 * Failed saves must keep the old file and leave no temporary one, and further tests cover the
 * memory bound on loads, warnings for text files with no entries, and descriptions the text format
 * cannot keep exactly.
 */
#include "files/dictionary_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "files/bit_buffer.h"
#include "files/file_identity.h"
#include "files/load_bound.h"
#include "files/packed_format.h"
#include "model/lookup.h"
#include "support/dictionary_builder.h"
#include "temp_dir.h"
#include "test_util.h"

namespace lexarion {
namespace {

using testing::Bytes;
using testing::LoadInto;

class DictionaryIo : public testing::TempDirTest {
 protected:
  // A failed load must leave no entries, file name or title in the result.
  static void ExpectNothingLoaded(const LoadResult& result) {
    EXPECT_TRUE(result.dictionary.Entries().empty());
    EXPECT_EQ(result.dictionary.FileName(), "");
    EXPECT_EQ(result.dictionary.Title(), "");
  }
};

TEST_F(DictionaryIo, LoadSortsIndexesAndRecords) {
  struct Row {
    const char* name;
    std::string bytes;
    bool packed;
    std::string title;
  };
  const Row rows[] = {
      {"text", "Zoo\r\n\r\n@zebra\r\nstripes\r\n@\xE1\r\n@a\r\n", false, "Zoo"},
      {"empty file", "", false, ""},
      {"short file", "Xel", false, "Xel"},
      {"packed", "Xelm" + Bytes({0x01, 0x80, 0x06, 0x61, 0x80, 0x45, 0xFA, 0x04, 0x60, 0xFA, 0x00, 0xCD, 0xDB,
                                0xF4, 0x21, 0xC0, 0xF4, 0x7D}),
       true, "animals"},
  };
  for (const Row& row : rows) {
    const std::string path = Path("in.dic");
    Put(path, row.bytes);
    const LoadResult result = LoadDictionary(path);
    const Dictionary& dic = result.dictionary;
    EXPECT_EQ(result.status, LoadStatus::Loaded) << row.name;
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(dic.Packed(), row.packed) << row.name;
    EXPECT_EQ(dic.Title(), row.title) << row.name;
    EXPECT_EQ(dic.FileName(), path);
    // The loaded index must equal one rebuilt from the loaded entries, so loading sorts before
    // indexing.
    EXPECT_EQ(dic.Index(), BuildFirstIndex(dic.Entries()));
  }
  // The text row's entries, sorted: 'a' before 'á' (file order 'á', 'a'), then 'zebra'.
  Put(Path("in.dic"), rows[0].bytes);
  Dictionary dic;
  LoadInto(dic, Path("in.dic"));
  EXPECT_EQ(dic.Entries(), (EntryList{{"a", ""}, {"\xE1", ""}, {"zebra", "stripes"}}));
  // FindWord gives position 0 for "a", the first entry after sorting.
  EXPECT_EQ(FindWord(dic.Entries(), dic.Index(), "a"), 0);
}

TEST_F(DictionaryIo, FailedLoadsLeaveTheDictionaryAlone) {
  std::string packed;
  {
    StringSink sink;
    const Dictionary src({.Entries = {{"cat", "a cat"}, {"dog", "a dog"}}});
    Put(Path("full.dic"), "");
    ASSERT_TRUE(SaveDictionary(src, Path("full.dic"), "pets", true).saved);
    packed = Get(Path("full.dic"));
  }
  struct Row {
    const char* name;
    std::string bytes;
    LoadStatus status;
    std::string_view message;
  };
  const Row rows[] = {
      {"version 3", "Xelm" + Bytes({0x03}) + "rest", LoadStatus::UnknownFormat, kUnknownFormatMessage},
      {"text starting with Xelm", "Xelmo\r\n\r\n@a\r\n", LoadStatus::UnknownFormat, kUnknownFormatMessage},
      {"cut-off packed", packed.substr(0, packed.size() - 1), LoadStatus::ReadError, kReadErrorMessage},
      {"header only", "Xelm" + Bytes({0x01}), LoadStatus::ReadError, kReadErrorMessage},
      {"marker alone", "T\r\n\r\n@a\r\n@\r\nx\r\n", LoadStatus::ReadError, kReadErrorMessage},
  };
  for (const Row& row : rows) {
    Put(Path("bad.dic"), row.bytes);
    const LoadResult result = LoadDictionary(Path("bad.dic"));
    EXPECT_EQ(result.status, row.status) << row.name;
    EXPECT_EQ(result.message, row.message) << row.name;
    ExpectNothingLoaded(result);
  }
}

TEST_F(DictionaryIo, OpenErrorNamesFileAndReason) {
  const std::string missing = Path("missing.dic");
  LoadResult result = LoadDictionary(missing);
  EXPECT_EQ(result.status, LoadStatus::OpenError);
  EXPECT_EQ(result.message, "Cannot open file \"" + missing + "\". No such file or directory");
  ExpectNothingLoaded(result);

  // A folder is reported with its own errno text rather than as not regular.
  result = LoadDictionary(dir_.string());
  EXPECT_EQ(result.status, LoadStatus::OpenError);
  EXPECT_EQ(result.message, "Cannot open file \"" + dir_.string() + "\". Is a directory");

  // A named pipe without a writer must be refused, not waited on.
  const std::string fifo = Path("pipe.dic");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // /dev/zero is a character device; it and the pipe get the same message with no error text.
  for (const std::string& special : {std::string("/dev/zero"), fifo}) {
    result = LoadDictionary(special);
    EXPECT_EQ(result.status, LoadStatus::OpenError);
    EXPECT_EQ(result.message, "Cannot open file \"" + special + "\". Not a regular file.");
    ExpectNothingLoaded(result);
  }
}

TEST_F(DictionaryIo, SaveRoundTripsBothFormats) {
  std::mt19937 rng(77);
  EntryList words;
  for (int i = 0; i < 500; ++i) {
    // The "w" prefix keeps every headword non-empty.
    std::string word = "w" + testing::RandomText(rng, 8, false, true);
    std::string description = testing::RandomText(rng, 40, false, true);
    // No description line may start with the entry marker, which is why atReplaced is expected
    // false.
    std::replace(description.begin(), description.end(), '@', '#');
    // Every fourth description gets a second line holding its own headword, giving multi-line text
    // and headword codes in the packed save.
    if (i % 4 == 0) description += "\r" + word;
    words.push_back({std::move(word), std::move(description)});
  }
  const Dictionary dic({.Entries = std::move(words)});
  for (bool packed : {true, false}) {
    const std::string path = Path(packed ? "p.dic" : "t.dic");
    const SaveResult saved = SaveDictionary(dic, path, "Title \xE8", packed);
    ASSERT_TRUE(saved.saved) << saved.message;
    EXPECT_FALSE(saved.atReplaced);
    // Both tell the file as it is on disk, hashed on the way.
    const std::optional<FileIdentity> onDisk = IdentityOf(path);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(saved.file, onDisk);
    EXPECT_EQ(LoadDictionary(path).file, onDisk);

    Dictionary back;
    ASSERT_EQ(LoadInto(back, path).status, LoadStatus::Loaded);
    EXPECT_EQ(back.Packed(), packed);
    EXPECT_EQ(back.Title(), "Title \xE8");
    EXPECT_EQ(back.Entries(), dic.Entries());
  }
  // Two entries, the two saved files: no temporary file remains.
  EXPECT_EQ(FileCount(), 2u);
}

TEST_F(DictionaryIo, EmptyDictionaryFiles) {
  Dictionary dic;
  ASSERT_TRUE(SaveDictionary(dic, Path("e.dic"), "", true).saved);
  // Magic and version 1, then two lone end codes, the empty title and the empty string ending the
  // entries: 0x3E | (0x3E << 6) = 0xFBE.
  EXPECT_EQ(Get(Path("e.dic")), "Xelm" + Bytes({0x01, 0xBE, 0x0F}));
  ASSERT_TRUE(SaveDictionary(dic, Path("e.dic"), "", false).saved);
  // An empty title line and the empty line ending the header, with no entries.
  EXPECT_EQ(Get(Path("e.dic")), "\r\n\r\n");
}

TEST_F(DictionaryIo, TextSaveReportsReplacedAt) {
  const Dictionary dic({.Entries = {{"cat", "a cat\r@home"}, {"dog", ""}}});
  const SaveResult saved = SaveDictionary(dic, Path("a.dic"), "Animals", false);
  EXPECT_TRUE(saved.saved);
  EXPECT_TRUE(saved.atReplaced);
  // Lines end in CRLF; a CR in a description splits it into lines, and a line starting with '@' is
  // written with '%' instead, which atReplaced reports.
  EXPECT_EQ(Get(Path("a.dic")), "Animals\r\n\r\n@cat\r\na cat\r\n%home\r\n@dog\r\n");
}

TEST_F(DictionaryIo, FailedSavesKeepOldFileAndState) {
  const std::string path = Path("keep.dic");
  Put(path, "old content");
  struct Row {
    const char* name;
    std::string title;
    EntryList words;
    std::string target;
    std::string messageStart;
  };
  const Row rows[] = {
      {"line break in headword", "T", {{"a\rb", ""}}, path, "The headword \"a\\rb\""},
      {"accented headword shown as UTF-8", "T", {{"\xE8" "a\rj", ""}}, path, "The headword \"\xC4\x8D" "a\\rj\""},
      {"line break in title", "T\n2", {{"a", ""}}, path, "The title \"T\\n2\""},
      {"title taken for the packed magic", "Xelm words", {{"a", ""}}, path, "The title \"Xelm words\" begins with"},
      {"missing folder", "T", {{"a", ""}}, Path("none/x.dic"), "Cannot create file \"" + Path("none/x.dic") + "\""},
  };
  for (const Row& row : rows) {
    const Dictionary dic({.Entries = row.words});
    const SaveResult saved = SaveDictionary(dic, row.target, row.title, false);
    EXPECT_FALSE(saved.saved) << row.name;
    // rfind at position 0 checks that the message starts with messageStart.
    EXPECT_EQ(saved.message.rfind(row.messageStart, 0), 0u) << saved.message;
    EXPECT_EQ(Get(path), "old content");
    EXPECT_EQ(FileCount(), 1u);
  }
  // The packed format keeps line breaks in titles and headwords.
  const Dictionary dic({.Entries = {{"a\rb", "x"}}});
  ASSERT_TRUE(SaveDictionary(dic, path, "T\n2", true).saved);
  Dictionary back;
  ASSERT_EQ(LoadInto(back, path).status, LoadStatus::Loaded);
  EXPECT_EQ(back.Entries(), dic.Entries());
  EXPECT_EQ(back.Title(), "T\n2");
}

TEST_F(DictionaryIo, UnwritableFolderAndSymlinkAndPermissions) {
  const std::string real = Path("real.dic");
  Put(real, "old");
  ASSERT_EQ(::chmod(real.c_str(), 0604), 0);
  const std::string link = Path("link.dic");
  // An absolute link target this time.
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  const Dictionary dic({.Entries = {{"a", "b"}}});
  ASSERT_TRUE(SaveDictionary(dic, link, "", true).saved);
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  // The mode of the real file is kept through the link.
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  Dictionary back;
  ASSERT_EQ(LoadInto(back, real).status, LoadStatus::Loaded);
  EXPECT_EQ(back.Entries(), dic.Entries());

  // 0555 stops anything being created in the folder, though real.dic itself is writable by its
  // owner.
  ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
  const std::string message = Unprivileged([&] {
    const SaveResult saved = SaveDictionary(dic, real, "", true);
    return saved.saved ? std::string("saved") : saved.message;
  });
  ::chmod(dir_.c_str(), 0700);
  // The folder's mode is already back at 0700 here; the refusal names the target file.
  EXPECT_EQ(message, "Cannot create file \"" + real + "\". Permission denied");
}

TEST_F(DictionaryIo, EverySaveLoadsAgainOrIsRefused) {
  // A long headword repeated in its own description packs to a few kilobytes that would
  // decode to megabytes: the packed save is refused, the text save works and loads again.
  const std::string word(1000, 'w');
  // 3000 copies of the 1000-character word make 3,000,000 characters; packed, each copy is one
  // 6-bit headword code, about 2250 bytes in all.
  std::string description;
  for (int i = 0; i < 3000; ++i) description += word;
  const Dictionary dic({.Entries = {{word, description}}});
  const std::string path = Path("long.dic");
  Put(path, "old");
  const SaveResult packed = SaveDictionary(dic, path, "T", true);
  EXPECT_FALSE(packed.saved);
  // The refusal must point to the text format.
  EXPECT_NE(packed.message.find("Save it in the text format instead."), std::string::npos) << packed.message;
  EXPECT_EQ(Get(path), "old");
  EXPECT_EQ(FileCount(), 1u);

  ASSERT_TRUE(SaveDictionary(dic, path, "T", false).saved);
  Dictionary back;
  ASSERT_EQ(LoadInto(back, path).status, LoadStatus::Loaded);
  EXPECT_EQ(back.Entries(), dic.Entries());
}

// A packed file of `count` one-letter entries with empty descriptions: 18 bits an entry.
// Entries whose descriptions repeat their headword, each time in one code: a few bits of the
// file decode to a whole headword.
std::string RepeatingEntries(int count) {
  StringSink sink;
  BitBuffer buffer(sink);
  // The magic and version go to the sink before the buffer has written any bits, so they come
  // first in the file.
  sink.write("Xelm\x01", 5);
  // The empty title.
  buffer.WriteString("", "");
  const std::string word(64, 'a');
  std::string description;
  // 500 copies of the 64-letter word: 32,000 characters, coded as 500 headword codes.
  for (int i = 0; i < 500; ++i) description += word;
  for (int i = 0; i < count; ++i) {
    buffer.WriteString(word, "");
    buffer.WriteString(description, word);
  }
  // An empty string closes the entries.
  buffer.WriteString("", "");
  buffer.Finish();
  return sink.bytes;
}

TEST_F(DictionaryIo, EntriesCountAgainstTheMemoryBound) {
  struct Row {
    const char* name;
    std::string bytes;
    bool loads;
  };
  std::string shortLines = "T\r\n\r\n";
  // 60000 three-byte entry lines, ending in LF only.
  for (int i = 0; i < 60000; ++i) shortLines += "@a\n";
  std::string longerLines = "T\r\n\r\n";
  for (int i = 0; i < 60000; ++i) longerLines += "@abcdefgh\n";
  // 200 repeating entries decode to about 6.4 million characters from about 85 kilobytes of file;
  // 20 entries are a tenth of both.
  const Row rows[] = {
      // Each entry decodes to more than 16 times its size, beyond what the slack covers.
      {"packed, headwords repeated", RepeatingEntries(200), false},
      {"packed, few headwords repeated", RepeatingEntries(20), true},
      // A record and a sort key per entry still fit 16 times the shortest entry line.
      {"text, 3-byte entries", shortLines, true},
      {"text, 11-byte entries", longerLines, true},
  };
  for (const Row& row : rows) {
    const std::string path = Path("bound.dic");
    Put(path, row.bytes);
    const LoadResult result = LoadDictionary(path);
    const Dictionary& dic = result.dictionary;
    if (row.loads) {
      EXPECT_EQ(result.status, LoadStatus::Loaded) << row.name;
      // A loaded dictionary's cost must stay within the bound for its file size.
      EXPECT_LE(LoadMemoryCost(dic.Title(), dic.Entries()), LoadMemoryBound(row.bytes.size())) << row.name;
    } else {
      EXPECT_EQ(result.status, LoadStatus::ReadError) << row.name;
      EXPECT_EQ(result.message, "An error occured.");
      ExpectNothingLoaded(result);
    }
  }
}

TEST_F(DictionaryIo, TextFilesWithoutEntriesSayWhy) {
  struct Row {
    const char* name;
    std::string bytes;
    std::string warning;  // after the file name
  };
  const Row rows[] = {
      {"header not ended", "no header\n@dog\npes\n", "the header is not ended by an empty line."},
      {"lines end in CR only", "Title\r\r@dog\rpes\r", "the lines end in CR only."},
      {"title only", "Title\r\n", ""},
      {"header ended, no entries", "Title\r\nnote\r\n\r\n\r\n", ""},
      {"title with a final CR", "Title\r", ""},
      {"entries", "Title\r\n\r\n@dog\r\n", ""},
  };
  for (const Row& row : rows) {
    const std::string path = Path("t.dic");
    Put(path, row.bytes);
    Dictionary dic;
    const LoadResult result = LoadInto(dic, path);
    ASSERT_EQ(result.status, LoadStatus::Loaded) << row.name;
    // The warning is a prefix naming the file, then the row's reason; rows with an empty reason
    // expect no warning at all.
    EXPECT_EQ(result.warning, row.warning.empty() ? "" : "No entries were read from \"" + path + "\": " + row.warning)
        << row.name;
  }
}

TEST_F(DictionaryIo, TextSaveNamesTheFirstDescriptionItChanges) {
  struct Row {
    const char* description;
    bool exact;
  };
  // Exact: lines joined by single CRs, empty lines included; a final CR or any LF does not come
  // back the same.
  const Row rows[] = {
      {"", true},          {"one line", true},   {"a\rb", true},      {"\rstarts empty", true},
      {"a\r\rb", true},    {"trailing\r", false}, {"\r", false},       {"end\r\r", false},
      {"line\nfeed", false}, {"a\r\nb", false},   {"final feed\n", false},
  };
  for (const Row& row : rows) {
    // "x\n" makes "cherry" always inexact, so it is named whenever "berry" is exact: the first
    // inexact entry is the one reported.
    const Dictionary dic({.Entries = {{"apple", "fine"}, {"berry", row.description}, {"cherry", "x\n"}}});
    const SaveResult saved = SaveDictionary(dic, Path("t.dic"), "T", false);
    ASSERT_TRUE(saved.saved);
    EXPECT_EQ(saved.inexactHeadword, row.exact ? "cherry" : "berry") << ::testing::PrintToString(row.description);
    Dictionary back;
    ASSERT_EQ(LoadInto(back, Path("t.dic")).status, LoadStatus::Loaded);
    // Loading back shows the description survives only in the rows marked exact.
    EXPECT_EQ(back.Entries()[1].Description == row.description, row.exact) << ::testing::PrintToString(row.description);
  }
  const Dictionary exact({.Entries = {{"apple", "fine\rlines"}}});
  EXPECT_EQ(SaveDictionary(exact, Path("t.dic"), "T", false).inexactHeadword, std::nullopt);
  // Neither format changes this description, so neither save names a headword.
  EXPECT_EQ(SaveDictionary(exact, Path("p.dic"), "T", true).inexactHeadword, std::nullopt);
}

} // namespace
} // namespace lexarion
