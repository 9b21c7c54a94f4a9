/*
 * Tests reading StarDict dictionaries: the .ifo, .idx, .dict and optional .syn files, held in
 * memory as StarDictFiles, and a full file import through the Document. Craft builds consistent
 * files from raw entries. Single tests then alter one byte or field and check that ReadStarDict
 * refuses the lie with a message naming the entry, or leaves out what is not text. ReadFiles runs
 * ReadStarDict with a ReadAll observer and an ImportSummary for counts, and Message returns the
 * FileError text. Other tests bound what compressed or overlapping files may produce, refuse
 * non-UTF-8 text entry by entry, check MarkupToText, and check that a file import is one undoable
 * step.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "document/document.h"
#include "formats/dictzip.h"
#include "formats/stardict.h"
#include "formats/markup.h"
#include "exchange/import.h"
#include "formats/stardict_reader.h"
#include "files/bit_buffer.h"
#include "files/temp_dir.h"
#include "model/collation.h"
#include "model/encoding.h"
#include "model/lookup.h"

namespace lexarion {
namespace {

using namespace std::string_literals;

struct Raw {
  std::string headword;
  std::string data;  // the entry's bytes in the .dict
};

// Writes the low `bytes` bytes of v, most significant first: BigEndian(258, 4) is 00 00 01 02.
std::string BigEndian(std::uint64_t v, unsigned bytes) {
  std::string s;
  for (unsigned i = bytes; i-- > 0;) s.push_back(static_cast<char>(v >> (8 * i)));
  return s;
}

// A 4-byte big-endian length before the bytes, the form a sized binary piece takes in the .dict.
std::string Sized(std::string_view data) { return BigEndian(data.size(), 4) + std::string(data); }

// A dictionary of these entries, the .ifo with `fields` after the counts.
StarDictFiles Craft(const std::vector<Raw>& entries, const std::string& fields = "sametypesequence=m\n",
                    unsigned bits = 32) {
  // Each .idx record is the headword, a NUL, the text's offset in the .dict and its 4-byte length,
  // with texts laid out in the order given. For apple/"fruit" and pear/"also fruit", the index is
  // 14 + 13 = 27 bytes and the .dict 15, the figures the messages below quote.
  StarDictFiles f;
  for (const Raw& e : entries) {
    // 64-bit dictionaries widen the offset only.
    f.Idx += e.headword + '\0' + BigEndian(f.Dict.size(), bits / 8) + BigEndian(e.data.size(), 4);
    f.Dict += e.data;
  }
  // wordcount and idxfilesize come from what was built, so the files agree unless a test changes
  // one of them.
  f.Ifo = "StarDict's dict ifo file\nversion=" + std::string(bits == 64 ? "3.0.0" : "2.4.2") +
          "\nwordcount=" + std::to_string(entries.size()) + "\nidxfilesize=" + std::to_string(f.Idx.size()) +
          (bits == 64 ? "\nidxoffsetbits=64" : "") + "\nbookname=Crafted\n" + fields;
  return f;
}

struct Read {
  ReadAll all;
  ImportSummary counts;
  std::string title;
};

// The returned title is the book name; synonyms asks for .syn words to be added as entries of
// their own.
Read ReadFiles(const StarDictFiles& files, bool synonyms = false) {
  Read r;
  r.title = ReadStarDict(files, synonyms, r.all.Observer(), r.counts);
  return r;
}

// Returns "read" when nothing is thrown, so a missing refusal fails the caller's find.
std::string Message(const StarDictFiles& files) {
  try {
    ReadFiles(files);
  } catch (const FileError& e) {
    return e.what();
  }
  return "read";
}

using Entries = std::vector<std::pair<std::string, std::string>>;
Entries Pairs(const ReadAll& all) {
  Entries pairs;
  for (const ExchangeEntry& e : all.Entries) pairs.emplace_back(e.Headword, e.Description);
  return pairs;
}

TEST(StarDictImportTest, EveryKindOfPiece) {
  struct Row {
    const char* name;
    std::string fields;
    std::string data;
    std::string description;  // "-" when the entry is left out
    // markup and nonText are the expected MarkupToText and NonTextLeftOut counts.
    std::size_t markup, nonText;
  };
  const std::string png = "\x89PNG..."s;
  // Lower-case types are strings ended by NUL, and upper-case ones are binary with a size. In a
  // sametypesequence the last piece has neither, which is why "sound alone" uses the raw bytes and
  // "picture then meaning" sizes the picture. With no sametypesequence, each piece starts with its
  // type letter. Text pieces are joined by line breaks, and the r list counts as non-text.
  const Row rows[] = {
      {"meaning", "sametypesequence=m\n", "plain\nlines", "plain\nlines", 0, 0},
      {"locale text", "sametypesequence=l\n", "l text", "l text", 0, 0},
      {"phonetic and meaning", "sametypesequence=tm\n", "f\xC9\x99\0meaning"s, "f\xC9\x99\nmeaning", 0, 0},
      {"yinbiao", "sametypesequence=y\n", "y text", "y text", 0, 0},
      {"html", "sametypesequence=h\n", "<b>bold</b> &amp; <i>it</i><br>next<p>para</p>&#x263A;&nbsp;!",
       "bold & it\nnext\npara\n\xE2\x98\xBA\xC2\xA0!", 1, 0},
      {"pango", "sametypesequence=g\n", "<span foreground=\"red\">red</span> &lt;x&gt;", "red <x>", 1, 0},
      {"xdxf", "sametypesequence=x\n", "<k>word</k><def>one</def><def>two</def>", "word\none\ntwo", 1, 0},
      {"picture then meaning", "sametypesequence=Pm\n", Sized(png) + "after", "after", 0, 1},
      {"sound alone", "sametypesequence=W\n", png, "-", 0, 1},
      {"resource list alone", "sametypesequence=r\n", "img:a.png", "-", 0, 1},
      {"typed pieces", "", "m" + "one\0"s + "W" + Sized("RIFF") + "h" + "<i>two</i>\0"s, "one\ntwo", 1, 1},
      {"typed, last string without its 0", "", "mjust this", "just this", 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Read r = ReadFiles(Craft({{"word", row.data}}, row.fields));
    // "-" marks a row whose only piece is not text, so the entry is left out and counted.
    if (row.description == "-") {
      EXPECT_TRUE(r.all.Entries.empty());
      EXPECT_EQ(r.counts.EntriesLeftOut, 1u);
    } else {
      EXPECT_EQ(Pairs(r.all), (Entries{{"word", row.description}}));
    }
    EXPECT_EQ(r.counts.MarkupToText, row.markup);
    EXPECT_EQ(r.counts.NonTextLeftOut, row.nonText);
    EXPECT_EQ(r.title, "Crafted");
  }
}

TEST(StarDictImportTest, SixtyFourBitOffsetsCompressedIndexAndSynonyms) {
  // 64-bit offsets, with two synonyms to be added.
  StarDictFiles f = Craft({{"color", "hue"}, {"grey", "between"}}, "sametypesequence=m\nsynwordcount=2\n", 64);
  // Each .syn record is a NUL-ended word and a 4-byte big-endian index into the .idx, here entries
  // 0 and 1.
  f.Syn = "colour\0"s + BigEndian(0, 4) + "gray\0"s + BigEndian(1, 4);
  StringSink gz;
  DictzipWriter writer("idx");
  writer.Write(f.Idx);
  writer.Finish(gz);
  f.Idx = gz.bytes;  // any gzip file will do
  StringSink dz;
  DictzipWriter dict("dict");
  dict.Write(f.Dict);
  dict.Finish(dz);
  // The .dict as a dictzip file, read through its chunk table.
  f.Dict = dz.bytes;
  Read r = ReadFiles(f);
  EXPECT_EQ(Pairs(r.all), (Entries{{"color", "hue"}, {"grey", "between"}}));
  // Synonyms are counted even when they are not added.
  EXPECT_EQ(r.counts.Synonyms, 2u);
  EXPECT_FALSE(r.counts.SynonymsAdded);
  r = ReadFiles(f, true);
  // Added synonyms come after the entries, each with a description made of a fixed prefix and the
  // headword it stands for.
  EXPECT_EQ(Pairs(r.all), (Entries{{"color", "hue"}, {"grey", "between"}, {"colour", "\xE2\x86\x92 color"}, {"gray", "\xE2\x86\x92 grey"}}));
}

TEST(StarDictImportTest, LiesAreRefusedNamingTheEntry) {
  // Each row starts from the same two-entry files and changes one thing.
  const auto craft = [](const std::function<void(StarDictFiles&)>& change) {
    StarDictFiles f = Craft({{"apple", "fruit"}, {"pear", "also fruit"}});
    change(f);
    return f;
  };
  // Replaces the first occurrence only, and expects the text to be present.
  const auto replace = [](std::string& s, const std::string& from, const std::string& to) {
    s.replace(s.find(from), from.size(), to);
  };
  struct Row {
    const char* name;
    StarDictFiles files;
    std::string message;
  };
  // In "offset past the end", byte size - 8 is the high byte of pear's offset, so 5 becomes
  // 0x7F000005 = 2130706437 and its 10 bytes end at 2130706447. In "size past the end", the last
  // byte sets pear's length to 0x30 = 48, ending at 53 in a 15-byte .dict. With "Wm", the first
  // four bytes of "fruit" are read as the size of a binary piece, which runs past the text.
  const Row rows[] = {
      {"not an .ifo", craft([](StarDictFiles& f) { f.Ifo = "hello\n"; }), "it is not a StarDict .ifo file"},
      {"unknown version", craft([&](StarDictFiles& f) { replace(f.Ifo, "2.4.2", "9.9"); }), "its version is \"9.9\""},
      {"no wordcount", craft([&](StarDictFiles& f) { replace(f.Ifo, "wordcount=2\n", ""); }), "it gives no wordcount"},
      {"offset bits", craft([&](StarDictFiles& f) { f.Ifo += "idxoffsetbits=48\n"; }), "idxoffsetbits is 48, not 32 or 64"},
      {"idxfilesize", craft([&](StarDictFiles& f) { f.Idx += "x"; }), "where \"dictionary.ifo\" says 27 (idxfilesize)"},
      {"huge wordcount", craft([&](StarDictFiles& f) { replace(f.Ifo, "wordcount=2", "wordcount=4000000000"); }),
       "its wordcount 4000000000 cannot fit in the 27 bytes"},
      {"wordcount short", craft([&](StarDictFiles& f) { replace(f.Ifo, "wordcount=2", "wordcount=1"); }),
       "it holds more than the 1 entries"},
      {"offset past the end",
       craft([&](StarDictFiles& f) { f.Idx[f.Idx.size() - 8] = '\x7F'; }),
       "entry 2 (\"pear\") has its text at bytes 2130706437 to 2130706447, past the end of \"dictionary.dict\" (15 bytes)"},
      {"size past the end", craft([&](StarDictFiles& f) { f.Idx.back() = '\x30'; }),
       "entry 2 (\"pear\") has its text at bytes 5 to 53"},
      {"a range past 64 bits",
       [] {
         StarDictFiles f = Craft({{"apple", "fruit"}, {"pear", "also fruit"}}, "sametypesequence=m\n", 64);
         // The last 12 bytes are pear's 8-byte offset and 4-byte size; an all-ones offset plus 2
         // is 2^64 + 1, shown whole in the message rather than wrapped.
         f.Idx.replace(f.Idx.size() - 12, 12, BigEndian(~std::uint64_t{0}, 8) + BigEndian(2, 4));
         return f;
       }(),
       "entry 2 (\"pear\") has its text at bytes 18446744073709551615 to 18446744073709551617,"},
      {"entry cut short", craft([&](StarDictFiles& f) { replace(f.Ifo, "wordcount=2", "wordcount=3"); f.Idx += "x"s; replace(f.Ifo, "idxfilesize=27", "idxfilesize=28"); }),
       "entry 3 of 3 is cut short"},
      {"piece size lie", craft([&](StarDictFiles& f) { replace(f.Ifo, "sametypesequence=m", "sametypesequence=Wm"); }),
       "the text of entry 1 (\"apple\") is cut short"},
      {"synonym beyond the index", craft([&](StarDictFiles& f) { f.Syn = "x\0"s + BigEndian(7, 4); }),
       "synonym 1 (\"x\") stands for entry 8, but the index has 2"},
      {"compressed index bigger than said", craft([&](StarDictFiles& f) {
         StringSink gz;
         DictzipWriter w("i");
         // 100000 repeated bytes compress to little, so the inflated index passes idxfilesize 27
         // while the file stays small.
         w.Write(f.Idx + std::string(100000, 'x'));
         w.Finish(gz);
         f.Idx = gz.bytes;
       }),
       "its content passes the 27 bytes it should have"},
  };
  for (const Row& row : rows) {
    // Each expected message is matched as a substring of whatever Message returns.
    const std::string message = Message(row.files);
    EXPECT_NE(message.find(row.message), std::string::npos) << row.name << ": " << message;
  }
}

// `size` zero bytes as one plain gzip member (no dictzip table): about a thousandth of that.
std::string GzipOfZeros(std::size_t size) {
  const std::string zeros(size, '\0');
  z_stream z{};
  // windowBits of MAX_WBITS + 16 makes zlib write a gzip header and trailer instead of a zlib
  // wrapper.
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, MAX_WBITS + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound gives room for the whole output, so one deflate call with Z_FINISH completes the
  // stream.
  std::string out(deflateBound(&z, static_cast<uLong>(size)), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
  z.avail_in = static_cast<uInt>(size);
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  // Trims the buffer to the bytes deflate produced.
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}

std::string DictzipOfZeros(std::size_t size) {
  StringSink dz;
  DictzipWriter writer("dict");
  const std::string zeros(1 << 20, '\0');
  // Writes whole 1 MiB pieces, so size is rounded up to a multiple of 1 MiB; 16 MiB takes 16
  // writes.
  for (std::size_t done = 0; done < size; done += zeros.size()) writer.Write(zeros);
  writer.Finish(dz);
  return dz.bytes;
}

// Small files that would make far more than they hold are refused before it is made.
TEST(StarDictImportTest, WhatAnImportMakesIsBoundedByItsFilesSize) {
  const std::string text(1 << 16, 'x');
  // Every entry at the same text: 3,000 copies of 64 KiB from 90 KiB of files.
  StarDictFiles overlapping = Craft({{"a", text}});
  overlapping.Idx.clear();
  // 3000 records of 10 bytes, all at offset 0 with the full length: 3000 × 65536 = 196608000 bytes
  // of text from a 30000-byte index and a 65536-byte .dict.
  for (int i = 0; i < 3000; ++i) overlapping.Idx += "w\0"s + BigEndian(0, 4) + BigEndian(text.size(), 4);
  // The .ifo is rewritten so that wordcount and idxfilesize match the new index.
  overlapping.Ifo = "StarDict's dict ifo file\nversion=2.4.2\nwordcount=3000\nidxfilesize=" +
                    std::to_string(overlapping.Idx.size()) + "\nsametypesequence=m\n";
  // 200,000 synonyms of one headword of 250 bytes: 50 MB from 1.2 MB.
  StarDictFiles synonyms = Craft({{std::string(250, 'h'), "x"}});
  synonyms.Syn.emplace();
  // Each record is 6 bytes and names entry 0, whose headword is 250 bytes.
  for (int i = 0; i < 200000; ++i) *synonyms.Syn += "s\0"s + BigEndian(0, 4);
  StarDictFiles dictBomb = Craft({{"a", "x"}});
  // 16 MiB of zeros as a plain gzip .dict with no chunk table.
  dictBomb.Dict = GzipOfZeros(std::size_t{16} << 20);
  StarDictFiles dictzipBomb = Craft({{"a", "x"}});
  dictzipBomb.Dict = DictzipOfZeros(std::size_t{16} << 20);
  // An index said to be 1 GB, compressed: nothing but that figure bounds its inflating.
  StarDictFiles idxBomb = Craft({{"a", "x"}});
  idxBomb.Idx = GzipOfZeros(std::size_t{16} << 20);
  // idxfilesize is the only limit given for the compressed index, and 1000000000 is far more than
  // 16 times the files' size.
  idxBomb.Ifo = "StarDict's dict ifo file\nversion=2.4.2\nwordcount=1\nidxfilesize=1000000000\n";
  const std::pair<const char*, const StarDictFiles*> rows[] = {
      {"would make texts of more than", &overlapping},
      {"would make texts of more than", &synonyms},
      {"would inflate to more than", &dictBomb},
      {"would inflate to more than", &dictzipBomb},
      {"would inflate to more than", &idxBomb},
  };
  for (const auto& [message, files] : rows) {
    std::string what = "read";
    try {
      // Synonyms are asked for, so the synonym case is measured with them added.
      ReadFiles(*files, true);
    } catch (const FileError& e) {
      what = e.what();
    }
    EXPECT_NE(what.find(message), std::string::npos) << what;
    // Every message also names the bound, 16 times the files' size.
    EXPECT_NE(what.find("at most 16 times their size"), std::string::npos) << what;
  }
  // Within the bound all is read: each synonym once more than the text it has.
  synonyms.Syn->clear();
  // 3000 distinct synonyms of the one entry: with it, 3001 entries, within the bound.
  for (int i = 1000; i < 4000; ++i) *synonyms.Syn += "s" + std::to_string(i) + "\0"s + BigEndian(0, 4);
  EXPECT_EQ(ReadFiles(synonyms, true).all.Entries.size(), 3001u);
}

TEST(StarDictImportTest, TextThatIsNotUtf8IsRefusedByEntry) {
  // Entry 1 has non-UTF-8 text, entry 2 a non-UTF-8 headword and entry 4 an empty headword; only
  // entry 3 is kept.
  StarDictFiles f = Craft({{"bad", "caf\xE9"}, {"caf\xE9", "x"}, {"good", "ok"}, {"", "no headword"}},
                          "sametypesequence=m\nsynwordcount=2\n");
  // The first synonym points at entry 2, which is refused, and the second is not UTF-8 itself.
  f.Syn = "ok\0"s + BigEndian(1, 4) + "n\xE9\0"s + BigEndian(2, 4);
  const Read r = ReadFiles(f, true);
  // Neither synonym becomes an entry; the refused number is the entry's position in the index
  // counted from 1, and a bad headword is shown with its byte escaped.
  EXPECT_EQ(Pairs(r.all), (Entries{{"good", "ok"}}));
  // Each names what is not UTF-8: the text or the headword. Synonyms that cannot be kept are
  // named in a warning instead, and refuse nothing.
  EXPECT_EQ(r.all.Refused, (std::vector<RefusedLine>{
                               {1, "\"bad\": its text is not valid UTF-8"},
                               {2, "\"caf\\xE9\": not valid UTF-8"},
                               {4, "the headword is empty"},
                           }));
}

TEST(MarkupTest, TagsCommentsScriptsAndReferences) {
  // Each closing paragraph ends a line, with no trailing break at the end.
  EXPECT_EQ(MarkupToText("<p>a</p><p>b</p>"), "a\nb");
  // Each br is one line break, so two give an empty line.
  EXPECT_EQ(MarkupToText("a<br/><br>b"), "a\n\nb");
  // Comments and the contents of script and style are dropped, even a "<" inside the script.
  EXPECT_EQ(MarkupToText("<!-- note -->x<script>if (a<b) go();</script><style>p{}</style>y"), "xy");
  // A lone "<", "&" or ">", an unknown entity and &#0; are all kept as written.
  EXPECT_EQ(MarkupToText("a < b &unknown; &#0; && 3>2"), "a < b &unknown; &#0; && 3>2");
  // Decimal and hex character references are decoded; a named entity without its ";" is kept.
  EXPECT_EQ(MarkupToText("&#233;&#xE9;&eacute"), "\xC3\xA9\xC3\xA9&eacute");
  // Every entity HTML names, and broken markup recovered from.
  EXPECT_EQ(MarkupToText("caf&eacute; &hearts; &Omega;&thinsp;&#x1F600;"),
            "caf\xC3\xA9 \xE2\x99\xA5 \xCE\xA9\xE2\x80\x89\xF0\x9F\x98\x80");
  // Misnested tags are recovered from: text stays in order, and unclosed p and li still start new
  // lines.
  EXPECT_EQ(MarkupToText("<b>bold <i>both</b> plain</i><p>one<p>two<li>three"), "bold both plain\none\ntwo\nthree");
  EXPECT_EQ(MarkupToText("<div>a</div>\r\nb<ex>c</ex>"), "a\n\nb\nc");
  std::string deep;
  // 100000 nested divs.
  for (int i = 0; i < 100000; ++i) deep += "<div>";
  EXPECT_LE(MarkupToText(deep + "x").size(), 1u);  // nesting past the parser's depth is cut, never a crash
}

// Through the document: one step with the title, all or nothing.
class StarDictFileImportTest : public testing::TempDirTest {};

TEST_F(StarDictFileImportTest, OneStepWithTheTitleAndNothingOnALie) {
  std::filesystem::create_directories(Path("d"));
  // The existing "apple" is replaced by the import under the Replace policy.
  const Dictionary dic({.Entries = {{"apple", "old"}}, .Order = Collation::For("")});
  Document doc{Dictionary(dic)};
  const EntryList words = {{"apple", "fruit"}, {"pear", "also fruit"}, {"colour", "\xE2\x86\x92 color"}, {"color", "hue"}};
  ExportStarDict(Path("d/x.ifo"), "Fruit", words, TextEncoding::Unicode);
  ImportOptions options;
  options.Policy = DuplicatePolicy::Replace;
  options.SynonymsAsEntries = true;
  const ImportSummary s = ImportFile(doc, ImportFormat::StarDict, Path("d/x.ifo"), options);
  // Added 3 and Replaced 1 account for all four exported words, with apple replacing the old
  // entry.
  EXPECT_EQ(s.Added, 3u);
  EXPECT_EQ(s.Replaced, 1u);
  EXPECT_EQ(s.Synonyms, 1u);
  EXPECT_EQ(s.TitleTaken, "Fruit");
  EXPECT_EQ(doc.Dic().Title(), "Fruit");
  // Entries and title change together in one step, and one Undo restores both.
  EXPECT_EQ(doc.Steps(), 1u);
  doc.Undo();
  EXPECT_EQ(doc.Dic().Title(), "");
  EXPECT_EQ(doc.Dic().Entries(), dic.Entries());

  // The last entry's offset lies: nothing changes.
  std::string idx = Get(Path("d/x.idx"));
  // Sets the high byte of the last record's offset, putting its text far past the .dict.
  idx[idx.size() - 8] = '\x7F';
  Put(Path("d/x.idx"), idx);
  EXPECT_THROW(ImportFile(doc, ImportFormat::StarDict, Path("d/x.ifo"), options), FileError);
  EXPECT_EQ(doc.Dic().Entries(), dic.Entries());
  // The failed import adds no step.
  EXPECT_EQ(doc.Steps(), 1u);
}

} // namespace
} // namespace lexarion
