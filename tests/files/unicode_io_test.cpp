/*
 * Tests loading and saving through the dictionary I/O layer on real files in a temporary folder.
 * It covers how a file's format and encoding are detected, and how invalid UTF-8 and bad language
 * tags are reported. It also covers the opt-in reading of unmarked text as UTF-8, progress and
 * cancellation, and round trips of both forms with language and properties. Windows-1250 saves
 * drop the properties, and conversions between encodings either give back the same bytes or write
 * nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "files/dictionary_io.h"
#include "files/packed_format.h"
#include "files/text_format.h"
#include "model/collation.h"
#include "model/encoding.h"
#include "model/lookup.h"
#include "support/dictionary_builder.h"
#include "temp_dir.h"
#include "test_util.h"

namespace lexarion {
namespace {

using testing::Bytes;
using testing::LoadInto;

class UnicodeIo : public testing::TempDirTest {
 protected:
  // French, Russian and Japanese entries ordered for `language`.
  static Dictionary Mixed(std::string_view language) {
    // The crème description holds a line starting with '@', which the text format rewrites to '%'.
    return Dictionary({.Entries = {{"crème", "cream\r@home"}, {"мир", "peace"}, {"猫", "cat"}, {"Éclair", ""}, {"chat", "cat"}},
                       .Order = Collation::For(language)});
  }
};

TEST_F(UnicodeIo, DetectionTable) {
  struct Row {
    const char* name;
    std::string bytes;
    LoadStatus status;
    TextEncoding encoding;
    bool packed;
    std::string title;
  };
  StringSink unicodePacked;
  WritePackedUnicodeDictionary(unicodePacked, "Mots", {{"crème", "cream"}}, "fr");
  StringSink cp1250Packed;
  WritePackedDictionary(cp1250Packed, "Slova", {{"a", "b"}});
  // The version byte after "Xelm" picks the packed encoding, 1 for Windows-1250 and 2 for Unicode,
  // while 3 and 0 are unknown formats. Text is Unicode only when it starts with the full
  // three-byte mark; otherwise it is Windows-1250 with every byte kept, including a partial mark
  // in the title.
  const Row rows[] = {
      {"Xelm + 1", cp1250Packed.bytes, LoadStatus::Loaded, TextEncoding::Windows1250, true, "Slova"},
      {"Xelm + 2", unicodePacked.bytes, LoadStatus::Loaded, TextEncoding::Unicode, true, "Mots"},
      {"Xelm + 3", "Xelm" + Bytes({0x03}) + "rest", LoadStatus::UnknownFormat, TextEncoding::Windows1250, false, ""},
      {"Xelm + 0", "Xelm" + Bytes({0x00}), LoadStatus::UnknownFormat, TextEncoding::Windows1250, false, ""},
      {"byte-order mark", "\xEF\xBB\xBFMots\r\n\r\n@crème\r\n", LoadStatus::Loaded, TextEncoding::Unicode, false, "Mots"},
      {"mark alone", "\xEF\xBB\xBF", LoadStatus::Loaded, TextEncoding::Unicode, false, ""},
      {"part of a mark", "\xEF\xBBT\r\n\r\n@a\r\n", LoadStatus::Loaded, TextEncoding::Windows1250, false, "\xEF\xBBT"},
      {"plain text", "\xC8" "e\r\n\r\n@a\r\n", LoadStatus::Loaded, TextEncoding::Windows1250, false, "\xC8" "e"},
  };
  for (const Row& row : rows) {
    Put(Path("in.dic"), row.bytes);
    Dictionary dic;
    EXPECT_EQ(LoadInto(dic, Path("in.dic")).status, row.status) << row.name;
    // For an unknown format FileEncoding is expected to answer Windows1250.
    EXPECT_EQ(FileEncoding(Path("in.dic")), row.status == LoadStatus::Loaded ? row.encoding : TextEncoding::Windows1250)
        << row.name;
    if (row.status != LoadStatus::Loaded) continue;
    EXPECT_EQ(DictionaryEncoding(dic), row.encoding) << row.name;
    EXPECT_EQ(dic.Packed(), row.packed) << row.name;
    EXPECT_EQ(dic.Title(), row.title) << row.name;
  }
}

TEST_F(UnicodeIo, InvalidUtf8IsAReadErrorThatSaysWhere) {
  StringSink packed;
  WritePackedUnicodeDictionary(packed, "T", {{"a", "ok"}, {"b", "bad \xC3("}}, "");
  const auto withLanguage = [](const std::string& language) {
    StringSink sink;
    WritePackedUnicodeDictionary(sink, "T", {{"a", ""}}, language);
    return sink.bytes;
  };
  const std::string longLanguage = std::string(50000, 'a') + std::string(50000, 'z');
  struct Row {
    const char* name;
    std::string bytes;
    std::string problem;
  };
  // Entries are counted from 1. The language is shown with escapes and, when long, with only its
  // first and last 100 characters around an ellipsis.
  const Row rows[] = {
      {"packed description", packed.bytes, "entry 2 is not valid UTF-8."},
      {"text title", "\xEF\xBB\xBF\xE8" "aj\r\n\r\n@a\r\n", "its title is not valid UTF-8."},
      {"text headword", "\xEF\xBB\xBFT\r\n\r\n@a\r\n@\xED\xA0\x80\r\n", "entry 2 is not valid UTF-8."},
      {"overlong", "\xEF\xBB\xBFT\r\n\r\n@\xC0\xAF\r\n", "entry 1 is not valid UTF-8."},
      {"author", "\xEF\xBB\xBFT\r\nauthor=Ren\xE9\r\n\r\n@a\r\n",
       "its description, author, website or e-mail is not valid UTF-8."},
      {"language", withLanguage("x y"), "its language \"x y\" is not a language tag."},
      {"language of twelve letters", withLanguage("abcdefghijkl"),
       "its language \"abcdefghijkl\" is not a language tag."},
      {"language with a line separator", withLanguage("cs\xE2\x80\xA8x"),
       "its language \"cs\\u2028x\" is not a language tag."},
      {"language of 100 KB", withLanguage(longLanguage),
       "its language \"" + std::string(100, 'a') + "\xE2\x80\xA6" + std::string(100, 'z') + "\" is not a language tag."},
  };
  for (const Row& row : rows) {
    Put(Path("bad.dic"), row.bytes);
    const LoadResult result = LoadDictionary(Path("bad.dic"));
    // Each such problem is a ReadError with the path in the message and an empty dictionary.
    EXPECT_EQ(result.status, LoadStatus::ReadError) << row.name;
    EXPECT_EQ(result.message, "The file \"" + Path("bad.dic") + "\" cannot be read: " + row.problem) << row.name;
    EXPECT_TRUE(result.dictionary.Entries().empty()) << row.name;
  }
}

TEST_F(UnicodeIo, TextThatLooksLikeUtf8StaysWindows1250UnlessAskedFor) {
  StringSink unicodePacked;
  WritePackedUnicodeDictionary(unicodePacked, "Mots", {{"cr\xC3\xA8me", "cream"}}, "fr");
  struct Row {
    const char* name;
    std::string bytes;
    bool looksUtf8;
    TextEncoding asked;  // the encoding with Utf8Text
  };
  // looksUtf8 is raised here only for unmarked text with non-ASCII bytes that decode as UTF-8;
  // ASCII, marked text and packed files leave it false.
  const Row rows[] = {
      {"UTF-8 without a mark", "Slovn\xC3\xADk\r\n\r\n@\xC5\x99" "eka\r\nriver\r\n", true, TextEncoding::Unicode},
      {"Windows-1250", "Slovn\xEDk\r\n\r\n@\xF8" "eka\r\nriver\r\n", false, TextEncoding::Unicode},
      {"ASCII", "Words\r\n\r\n@river\r\nstream\r\n", false, TextEncoding::Unicode},
      {"UTF-8 with its mark", "\xEF\xBB\xBFT\r\n\r\n@\xC5\x99" "eka\r\n", false, TextEncoding::Unicode},
      {"packed Unicode", unicodePacked.bytes, false, TextEncoding::Unicode},
      {"packed Windows-1250 holding UTF-8 bytes", "", false, TextEncoding::Windows1250},
  };
  for (const Row& row : rows) {
    std::string bytes = row.bytes;
    if (bytes.empty()) {
      StringSink packed;
      WritePackedDictionary(packed, "T", {{"\xC5\x99" "eka", "river"}});
      bytes = packed.bytes;
    }
    Put(Path("in.dic"), bytes);
    Dictionary dic;
    const LoadResult plain = LoadInto(dic, Path("in.dic"));
    ASSERT_EQ(plain.status, LoadStatus::Loaded) << row.name;
    EXPECT_EQ(plain.looksUtf8, row.looksUtf8) << row.name;
    // Files the program saved load exactly as before.
    if (row.looksUtf8) {
      EXPECT_EQ(DictionaryEncoding(dic), TextEncoding::Windows1250) << row.name;
    }

    // With Utf8Text, unmarked text is read as Unicode and the flag is no longer raised. A packed
    // Windows-1250 file stays Windows-1250 even when its bytes form UTF-8.
    const LoadOptions utf8{.Utf8Text = true, .OnProgress = {}};
    const LoadResult asked = LoadInto(dic, Path("in.dic"), utf8);
    // Windows-1250 bytes that are not valid UTF-8 make the requested UTF-8 read fail.
    if (row.name == std::string("Windows-1250")) {
      EXPECT_EQ(asked.status, LoadStatus::ReadError) << "not UTF-8, so it cannot be read so";
      continue;
    }
    ASSERT_EQ(asked.status, LoadStatus::Loaded) << row.name;
    EXPECT_FALSE(asked.looksUtf8) << row.name;
    EXPECT_EQ(DictionaryEncoding(dic), row.asked) << row.name;
    EXPECT_EQ(FileEncoding(Path("in.dic"), utf8), row.asked) << row.name;
  }
  // Read as Unicode, the UTF-8 text is found as typed.
  Put(Path("in.dic"), rows[0].bytes);
  Dictionary dic;
  // Loaded as Unicode, the title keeps its UTF-8 bytes and FindWord finds the headword at index 0.
  ASSERT_EQ(LoadInto(dic, Path("in.dic"), {.Utf8Text = true, .OnProgress = {}}).status, LoadStatus::Loaded);
  EXPECT_EQ(dic.Title(), "Slovn\xC3\xADk");
  EXPECT_EQ(FindWord(dic, "\xC5\x98" "EKA"), 0);
}

TEST_F(UnicodeIo, ALoadReportsTheBytesReadAndCanBeCancelled) {
  std::string text = "Words\r\n\r\n";
  for (int i = 0; i < 40000; ++i) text += "@w" + std::to_string(i) + "\r\ndescription\r\n";
  Put(Path("big.dic"), text);
  std::vector<std::uint64_t> done;
  LoadOptions options;
  // Each call receives the bytes read so far and the file size; returning true lets the load go
  // on.
  options.OnProgress = [&](std::uint64_t bytes, std::uint64_t total) {
    EXPECT_EQ(total, text.size());
    done.push_back(bytes);
    return true;
  };
  Dictionary dic;
  ASSERT_EQ(LoadInto(dic, Path("big.dic"), options).status, LoadStatus::Loaded);
  // The 40000-entry file gives at least two reports, the first at 0 and none lower than the one
  // before.
  ASSERT_GE(done.size(), 2u);
  EXPECT_EQ(done.front(), 0u);
  EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));

  // Cancelled midway: nothing is loaded.
  options.OnProgress = [](std::uint64_t bytes, std::uint64_t) { return bytes == 0; };
  const LoadResult cancelled = LoadDictionary(Path("big.dic"), options);
  EXPECT_EQ(cancelled.status, LoadStatus::Cancelled);
  EXPECT_TRUE(cancelled.dictionary.Entries().empty());
}

TEST_F(UnicodeIo, BothFormsRoundTripWithTheLanguage) {
  for (const bool packed : {true, false}) {
    Dictionary dic = Mixed("cs");
    const SaveResult saved = SaveDictionary(dic, Path("u.dic"), "Slovník ✓", packed);
    ASSERT_TRUE(saved.saved) << saved.message;
    // Only the text form reports atReplaced, caused by the '@' line in the crème description.
    EXPECT_TRUE(saved.atReplaced == !packed);
    Dictionary again;
    ASSERT_EQ(LoadInto(again, Path("u.dic")).status, LoadStatus::Loaded);
    EXPECT_EQ(again.Packed(), packed);
    EXPECT_EQ(again.Title(), "Slovník ✓");
    EXPECT_EQ(DictionaryLanguage(again), "cs");
    std::vector<Entry> expected = dic.Entries().Values();
    // Apart from that rewrite, the entries, their index, the title and the language must survive.
    if (!packed) expected[0].Description = "cream\r%home";  // "crème": the text format's marker rule
    EXPECT_EQ(again.Entries(), EntryList(expected));
    EXPECT_EQ(again.Index(), dic.Index());
  }
  // The text form: byte-order mark, title, metadata header line, entries.
  EXPECT_TRUE(Get(Path("u.dic")).starts_with("\xEF\xBB\xBFSlovník ✓\r\nlanguage=cs\r\n\r\n@crème\r\n"));
}

TEST_F(UnicodeIo, BothFormsKeepTheInfo) {
  // Every character the formats use as a separator or escape, in every field.
  const DictionaryInfo info{"Licence: GPL\n\n  indented \\n stays\r\nx=y \\", "Zoë\\", "https://a.example/?q=1",
                            "a@b.example"};
  for (const bool packed : {true, false}) {
    Dictionary dic = Mixed("cs");
    testing::ChangeParts(dic, [&](DictionaryParts& parts) { parts.Info = info; });
    ASSERT_TRUE(SaveDictionary(dic, Path("u.dic"), "T", packed).saved);
    Dictionary again;
    ASSERT_EQ(LoadInto(again, Path("u.dic")).status, LoadStatus::Loaded);
    EXPECT_EQ(again.Info(), info) << packed;
    EXPECT_EQ(DictionaryLanguage(again), "cs");
    EXPECT_EQ(again.Entries().size(), dic.Entries().size());
    // Loaded and saved again: the same bytes.
    const std::string bytes = Get(Path("u.dic"));
    ASSERT_TRUE(SaveDictionary(again, Path("u.dic"), "T", packed).saved);
    EXPECT_EQ(Get(Path("u.dic")), bytes) << packed;
  }
  // In the text header a backslash is doubled and CR and LF become \r and \n, with one name=value
  // line per field after the language.
  EXPECT_TRUE(Get(Path("u.dic")).starts_with(
      "\xEF\xBB\xBFT\r\nlanguage=cs\r\ndescription=Licence: GPL\\n\\n  indented \\\\n stays\\r\\nx=y \\\\\r\n"
      "author=Zoë\\\\\r\nwebsite=https://a.example/?q=1\r\nemail=a@b.example\r\n\r\n@"));
}

TEST_F(UnicodeIo, FilesWithoutInfoStayByteExact) {
  // As every earlier version wrote them; an unknown name is skipped, a lone backslash kept.
  const std::string text = "\xEF\xBB\xBFSlovník\r\nlanguage=cs\r\n\r\n@čaj\r\ntea\r\n@řeka\r\nriver\r\n";
  StringSink packed;
  WritePackedUnicodeDictionary(packed, "Slovník", {{"čaj", "tea"}, {"řeka", "river"}}, "cs");
  // A text file and a packed file without properties each load with empty Info and save back byte
  // for byte.
  for (const auto& [bytes, isPacked] : {std::pair{text, false}, std::pair{packed.bytes, true}}) {
    Put(Path("old.dic"), bytes);
    Dictionary dic;
    ASSERT_EQ(LoadInto(dic, Path("old.dic")).status, LoadStatus::Loaded);
    EXPECT_TRUE(dic.Info().Empty());
    ASSERT_TRUE(SaveDictionary(dic, Path("again.dic"), dic.Title(), isPacked).saved);
    EXPECT_EQ(Get(Path("again.dic")), bytes) << isPacked;
  }
  // The unknown "future" line is skipped, and backslashes that start no known escape, here before
  // 'b' and at the end, are kept as they stand.
  Put(Path("new.dic"), "\xEF\xBB\xBFT\r\nfuture=1\r\nwebsite=a\\b\\\r\n\r\n@a\r\n");
  Dictionary dic;
  ASSERT_EQ(LoadInto(dic, Path("new.dic")).status, LoadStatus::Loaded);
  EXPECT_EQ(dic.Info().Website, "a\\b\\");
}

TEST_F(UnicodeIo, AWindows1250SaveLeavesTheInfoOutAndSaysSo) {
  const Dictionary plain({.Entries = {{"a", "b"}}});
  // Reference bytes from a dictionary that never had properties.
  ASSERT_TRUE(SaveDictionary(plain, Path("plain.dic"), "T", true).saved);
  for (const bool packed : {true, false}) {
    const Dictionary dic({.Entries = {{"a", "b"}}, .Info = {.Description = "GPL", .Email = "a@b"}});
    SaveResult saved = SaveDictionary(dic, Path("w.dic"), "T", packed);
    ASSERT_TRUE(saved.saved);
    EXPECT_TRUE(saved.infoLeftOut);
    if (packed) {
      // The packed Windows-1250 file is identical to one saved without properties.
      EXPECT_EQ(Get(Path("w.dic")), Get(Path("plain.dic")));
    }
    // The same from Unicode through Save As.
    Document unicode(Dictionary({.Entries = {{"a", "b"}}, .Order = Collation::For(""), .Info = {.Author = "Zoë"}}));
    // Saving a Unicode Document as Windows-1250 drops Author from the file only.
    saved = unicode.Save(Path("w.dic"), "T", packed, TextEncoding::Windows1250);
    ASSERT_TRUE(saved.saved) << saved.message;
    EXPECT_TRUE(saved.infoLeftOut);
    EXPECT_EQ(unicode.Dic().Info().Author, "Zoë");  // the dictionary keeps it
    if (packed) {
      EXPECT_EQ(Get(Path("w.dic")), Get(Path("plain.dic")));
    }
    // With nothing to drop, infoLeftOut stays false.
    EXPECT_FALSE(SaveDictionary(plain, Path("w.dic"), "T", packed).infoLeftOut);
  }
  DictionaryInfo info;
  info.Description = "GPL";
  info.Email = "a@b";
  EXPECT_EQ(InfoLeftOutMessage(info),
            "The Windows-1250 formats have no place for the dictionary's properties (description and e-mail): the file "
            "was saved without them. Save the dictionary as a Unicode one to keep them.");
  info.Author = "x";
  // The field names are joined with commas and a final "and".
  EXPECT_EQ(InfoFieldNames(info), "description, author and e-mail");
}

TEST_F(UnicodeIo, Windows1250DetourGivesBackTheSameBytes) {
  std::mt19937 rng(31);
  EntryList words;
  for (int i = 0; i < 300; ++i) {
    std::string word = "w" + testing::RandomText(rng, 6, false, true);
    words.push_back({word, testing::RandomText(rng, 20, false, true)});
    // Random headwords with control bytes and NUL, some repeated with a second description, and a
    // title with a non-ASCII byte must come back as the original bytes after a detour through
    // Unicode.
    if (i % 7 == 0) words.push_back({word, "twin"});
  }
  const Dictionary original({.Entries = words});
  for (const bool packed : {true, false}) {
    ASSERT_TRUE(SaveDictionary(original, Path("w.dic"), "T\xE8", packed).saved);
    const std::string bytes = Get(Path("w.dic"));
    Document loaded(LoadDictionary(Path("w.dic")).dictionary);
    ASSERT_TRUE(loaded.Save(Path("u.dic"), loaded.Dic().Title(), packed, TextEncoding::Unicode).saved);
    Document unicode(LoadDictionary(Path("u.dic")).dictionary);
    ASSERT_EQ(DictionaryEncoding(unicode.Dic()), TextEncoding::Unicode);
    ASSERT_TRUE(unicode.Save(Path("back.dic"), unicode.Dic().Title(), packed, TextEncoding::Windows1250).saved);
    EXPECT_EQ(Get(Path("back.dic")), bytes) << packed;
  }
}

TEST_F(UnicodeIo, RefusedConversionWritesNothing) {
  Document doc(Mixed(""));
  Put(Path("out.dic"), "previous");
  // The message quotes "crème" and its character with its code point. The old file keeps its bytes
  // and the Document stays Unicode.
  const SaveResult result = doc.Save(Path("out.dic"), "T", true, TextEncoding::Windows1250);
  EXPECT_FALSE(result.saved);
  EXPECT_NE(result.message.find("\"crème\" (\"è\" (U+00E8))"), std::string::npos) << result.message;
  EXPECT_EQ(Get(Path("out.dic")), "previous");
  EXPECT_EQ(DictionaryEncoding(doc.Dic()), TextEncoding::Unicode);
}

TEST_F(UnicodeIo, TextSaveRefusals) {
  struct Row {
    const char* name;
    std::string title;
    TextEncoding encoding;
    bool refused;
  };
  // A Windows-1250 title starting with the mark bytes would load as Unicode text, so it is
  // refused. A Unicode text file begins with the mark, so its title may start with "Xelm". A line
  // break in a title is refused in either encoding.
  const Row rows[] = {
      {"Windows-1250 title that looks like a mark", "\xEF\xBB\xBFT", TextEncoding::Windows1250, true},
      {"Unicode title starting with Xelm", "Xelm", TextEncoding::Unicode, false},
      {"Unicode title with a line break", "a\nb", TextEncoding::Unicode, true},
  };
  for (const Row& row : rows) {
    bool refused = false;
    try {
      CheckTextSavable(row.title, {{"a", ""}}, row.encoding);
    } catch (const TextFormatError&) {
      refused = true;
    }
    EXPECT_EQ(refused, row.refused) << row.name;
  }
}

} // namespace
} // namespace lexarion
