/*
 * Imports a StarDict dictionary. LoadStarDictFiles finds the .ifo's sibling files and reads them
 * all into memory. ReadStarDict then checks the .ifo and inflates a gzipped .idx or a dictzip
 * .dict. It walks the .idx in order, cutting each entry's text into pieces, turning markup pieces
 * into plain text and handing usable entries to the observer. Synonyms from the .syn are matched
 * to index positions and, when asked for, passed on as "→ HEADWORD" entries. Broken file structure
 * makes Refuse throw FileError; unusable entries are only counted, reported or warned about.
 */
#include "formats/stardict_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <unordered_set>
#include <vector>

#include "formats/dictzip.h"
#include "formats/input_file.h"
#include "formats/markup.h"
#include "files/atomic_file.h"
#include "files/display_text.h"
#include "model/collation.h"
#include "model/utf8.h"

namespace lexarion {
namespace {

// The first line an .ifo must have.
constexpr std::string_view kIfoMagic = "StarDict's dict ifo file";
constexpr std::size_t kProgressStep = 1 << 16;

std::string Quoted(std::string_view name) { return "\"" + DisplayText(name) + "\""; }

// Never returns: each refusal ends the import with a FileError naming the file and the reason.
[[noreturn]] void Refuse(const std::string& name, const std::string& why) {
  throw FileError("Cannot import " + Quoted(name) + ": " + why + ".");
}

// The whole text must be digits: from_chars takes no sign or spaces, the end check rejects "12a",
// and an empty text is refused too.
std::optional<std::uint64_t> Number(std::string_view text) {
  std::uint64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

// Up to eight bytes, most significant first: bytes 0, 0, 1, 2 give 258.
std::uint64_t BigEndian(std::string_view bytes) {
  std::uint64_t v = 0;
  for (const char c : bytes) v = v << 8 | static_cast<unsigned char>(c);
  return v;
}

// Text kinds are copied as they are and markup kinds go through MarkupToText; any other kind is
// counted and left out.
bool IsTextKind(char kind) { return kind == 'm' || kind == 'l' || kind == 't' || kind == 'y'; }
bool IsMarkupKind(char kind) { return kind == 'h' || kind == 'g' || kind == 'x' || kind == 'k'; }
// Upper-case kinds carry a 4-byte big-endian size before their bytes instead of ending with a 0.
bool HasSize(char kind) { return kind >= 'A' && kind <= 'Z'; }

// One entry's data cut into its pieces, each with its kind.
class EntryPieces {
 public:
  // Holds views only, so both the data and the kind list must outlive the cutter.
  EntryPieces(std::string_view data, std::string_view sameTypes) : data_(data), types_(sameTypes) {}

  // The next piece; false at the end. Sets `damaged` when the data is cut short.
  bool Next(char& kind, std::string_view& piece, bool& damaged) {
    // With a kind list the data holds only the pieces; for example, kinds "m" and data "hello"
    // give one piece "hello".
    if (!types_.empty()) {
      if (next_ == types_.size()) return false;
      kind = types_[next_++];
      if (next_ == types_.size()) {  // the last piece is the rest, without terminator or size
        piece = data_;
        data_ = {};
        return true;
      }
    } else {
      // Without a kind list each piece starts with its kind byte: "mhi\0tfoo" gives ('m', "hi")
      // and then ('t', "foo").
      if (data_.empty()) return false;
      kind = data_[0];
      data_.remove_prefix(1);
    }
    if (HasSize(kind)) {
      // The size must fit in what follows its four bytes; otherwise the entry is marked damaged
      // and cutting stops.
      if (data_.size() < 4 || BigEndian(data_.substr(0, 4)) > data_.size() - 4) return damaged = true, false;
      const std::size_t size = static_cast<std::size_t>(BigEndian(data_.substr(0, 4)));
      piece = data_.substr(4, size);
      data_.remove_prefix(4 + size);
      return true;
    }
    const std::size_t end = data_.find('\0');
    if (end == std::string_view::npos) {
      // Without a kind list, the last string piece may end with the entry instead of a 0.
      if (!types_.empty()) return damaged = true, false;
      piece = data_;
      data_ = {};
      return true;
    }
    piece = data_.substr(0, end);
    data_.remove_prefix(end + 1);
    return true;
  }

 private:
  std::string_view data_;
  std::string_view types_;
  std::size_t next_ = 0;
};

// The .ifo's description with its "<br>" (also "<br/>", "<br />", any case) as line breaks.
std::string IfoDescription(std::string_view value) {
  std::string out;
  // Replacing a tag only shortens the text, so the input size is enough.
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Folding with | 0x20 matches "<BR>" too, and i + 3 < size leaves room for the '>'. For
    // example, "a<BR />b" gives "a\nb".
    if (value[i] == '<' && i + 3 < value.size() && (value[i + 1] | 0x20) == 'b' && (value[i + 2] | 0x20) == 'r') {
      std::size_t end = i + 3;
      while (end < value.size() && (value[end] == ' ' || value[end] == '/')) ++end;
      // Anything but spaces and slashes before the '>', as in "<bra>", keeps the text as it is.
      if (end < value.size() && value[end] == '>') {
        out.push_back('\n');
        i = end;
        continue;
      }
    }
    out.push_back(value[i]);
  }
  return out;
}

} // namespace

// Reads the lines in order; for a known key the last value wins, while unknown keys and lines
// without '=' are ignored.
StarDictInfo ParseIfo(std::string_view text, const std::string& shownName) {
  StarDictInfo info;
  // A UTF-8 byte order mark before the first line is allowed.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::size_t lineNumber = 0;
  bool haveWords = false, haveIdxSize = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a '\n', and a '\r' before it is dropped so CRLF files match too.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (lineNumber++ == 0) {
      if (line != kIfoMagic) Refuse(shownName, "it is not a StarDict .ifo file (its first line is not \"" + std::string(kIfoMagic) + "\")");
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    // Called only for numeric keys, so values of other keys are never checked as numbers.
    const auto number = [&]() {
      const std::optional<std::uint64_t> n = Number(value);
      if (!n) Refuse(shownName, std::string(key) + " is \"" + DisplayText(value) + "\", not a number");
      return *n;
    };
    if (key == "version") info.Version = value;
    if (key == "wordcount") info.WordCount = number(), haveWords = true;
    if (key == "synwordcount") info.SynWordCount = number();
    if (key == "idxfilesize") info.IdxFileSize = number(), haveIdxSize = true;
    if (key == "idxoffsetbits") {
      const std::uint64_t bits = number();
      if (bits != 32 && bits != 64) Refuse(shownName, "idxoffsetbits is " + std::to_string(bits) + ", not 32 or 64");
      info.OffsetBits = static_cast<unsigned>(bits);
    }
    if (key == "sametypesequence") info.SameTypeSequence = value;
    if (key == "bookname") info.BookName = value;
    if (key == "author") info.Info.Author = value;
    if (key == "email") info.Info.Email = value;
    if (key == "website") info.Info.Website = value;
    if (key == "description") info.Info.Description = IfoDescription(value);
  }
  if (lineNumber == 0) Refuse(shownName, "it is empty");
  // Checked after all lines, so the version may be on any line after the first.
  if (info.Version != "2.4.2" && info.Version != "3.0.0") {
    Refuse(shownName, "its version is \"" + DisplayText(info.Version) + "\"; StarDict versions 2.4.2 and 3.0.0 can be imported");
  }
  if (!haveWords) Refuse(shownName, "it gives no wordcount");
  if (!haveIdxSize) Refuse(shownName, "it gives no idxfilesize");
  return info;
}

std::string ReadStarDict(StarDictFiles files, bool synonymsAsEntries, const ReadObserver& observer,
                         ReadCounts& counts, const Progress& progress) {
  // LoadStarDictFiles also parses the .ifo but keeps only its bytes, so the values are taken here.
  const StarDictInfo info = ParseIfo(files.Ifo, files.IfoName);
  // Both allowances scale with the four files' sizes together.
  const std::uint64_t filesSize = files.Ifo.size() + files.Idx.size() + files.Dict.size() + (files.Syn ? files.Syn->size() : 0);
  ImportAllowance inflated(filesSize, "inflate to", files.IfoName);
  ImportAllowance made(filesSize, "make texts of", files.IfoName);
  // Fields that are not UTF-8 are no part of the dictionary's info.
  for (auto [from, to] : {std::pair{&info.Info.Description, &counts.InfoRead.Description},
                          std::pair{&info.Info.Author, &counts.InfoRead.Author},
                          std::pair{&info.Info.Website, &counts.InfoRead.Website},
                          std::pair{&info.Info.Email, &counts.InfoRead.Email}}) {
    if (IsValidUtf8(*from)) *to = *from;
  }
  std::string idxStore;
  std::string_view idx = files.Idx;
  // The size the .ifo gives is charged before inflating; the compressed bytes are then freed by
  // the swap with an empty string.
  if (IsGzip(idx)) {
    inflated.Take(info.IdxFileSize);
    idxStore = Gunzip(idx, files.IdxName, info.IdxFileSize);
    std::string().swap(files.Idx);
    idx = idxStore;
  }
  // A plain or inflated index must hold exactly idxfilesize bytes.
  if (idx.size() != info.IdxFileSize) {
    Refuse(files.IdxName, "it holds " + std::to_string(idx.size()) + " bytes where " + Quoted(files.IfoName) +
                              " says " + std::to_string(info.IdxFileSize) + " (idxfilesize)");
  }
  // idxoffsetbits=64 widens the offsets only; every size stays 32 bits.
  const std::size_t offsetBytes = info.OffsetBits / 8;
  const std::size_t entryNumbers = offsetBytes + 4;
  const std::size_t leastEntry = 1 + entryNumbers;  // an empty headword, its 0, offset and size
  // With 32-bit offsets an entry takes at least 9 bytes, so a 90-byte index holds at most 10
  // entries; dividing avoids overflow with a huge wordcount.
  if (info.WordCount > idx.size() / leastEntry) {
    Refuse(files.IfoName, "its wordcount " + std::to_string(info.WordCount) + " cannot fit in the " +
                              std::to_string(idx.size()) + " bytes of " + Quoted(files.IdxName));
  }
  for (const char kind : info.SameTypeSequence) {
    if (!std::isalpha(static_cast<unsigned char>(kind))) {
      Refuse(files.IfoName, "its sametypesequence \"" + DisplayText(info.SameTypeSequence) + "\" holds a kind that is not a letter");
    }
  }
  std::string dictStore;
  // dict views either files.Dict or dictStore; once inflated, the compressed copy is freed.
  const std::string_view dict = Uncompressed(files.Dict, files.DictName, dictStore, inflated, progress);
  if (!dictStore.empty()) std::string().swap(files.Dict);

  const bool synonyms = files.Syn.has_value();
  std::vector<std::string_view> headwords;  // by place in the index, for the synonyms
  // Bounded by the wordcount check against the index size above.
  if (synonyms) headwords.reserve(static_cast<std::size_t>(info.WordCount));
  std::size_t pos = 0;
  std::string description;
  for (std::uint64_t i = 0; i < info.WordCount; ++i) {
    if (i % kProgressStep == 0) ReportProgress(progress, i, info.WordCount);
    const std::string number = std::to_string(i + 1);
    const std::size_t zero = idx.find('\0', pos);
    // The 0 must be followed by the whole offset and size.
    if (zero == std::string_view::npos || idx.size() - zero - 1 < entryNumbers) {
      Refuse(files.IdxName, "entry " + number + " of " + std::to_string(info.WordCount) + " is cut short");
    }
    const std::string_view headword = idx.substr(pos, zero - pos);
    const std::uint64_t offset = BigEndian(idx.substr(zero + 1, offsetBytes));
    const std::uint64_t size = BigEndian(idx.substr(zero + 1 + offsetBytes, 4));
    pos = zero + 1 + entryNumbers;
    const auto where = [&] { return "entry " + number + " (" + Quoted(headword) + ")"; };
    // offset is checked first, so dict.size() - offset cannot wrap.
    if (offset > dict.size() || size > dict.size() - offset) {
      Refuse(files.IdxName, where() + " has its text at " + ByteRangeText(offset, size) + ", past the end of " +
                                Quoted(files.DictName) + " (" + std::to_string(dict.size()) + " bytes)");
    }
    // Pushed before any entry is filtered out, so positions here match the numbers in the .syn.
    if (synonyms) headwords.push_back(headword);
    // Entries may share or overlap their texts: each copy counts.
    made.Take(headword.size() + size);

    EntryPieces pieces(dict.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(size)),
                       info.SameTypeSequence);
    description.clear();
    bool text = false, markup = false, damaged = false;
    char kind = 0;
    std::string_view piece;
    // Kept pieces are joined with '\n'; non-text pieces are counted one by one.
    while (pieces.Next(kind, piece, damaged)) {
      if (!IsTextKind(kind) && !IsMarkupKind(kind)) {
        ++counts.NonTextLeftOut;
        continue;
      }
      if (text) description.push_back('\n');
      text = true;
      if (IsMarkupKind(kind)) {
        markup = true;
        description += MarkupToText(piece);
      } else {
        description += piece;
      }
    }
    // A cut-short text refuses the whole import, not just this entry.
    if (damaged) Refuse(files.DictName, "the text of " + where() + " is cut short");
    if (!text) {
      ++counts.EntriesLeftOut;
      continue;
    }
    // The index position from 1 serves as the entry's line in messages; synonyms continue after
    // wordcount.
    const std::size_t line = static_cast<std::size_t>(i + 1);
    if (headword.empty()) {
      if (observer.Refused) observer.Refused({line, kEmptyHeadwordReason});
      continue;
    }
    if (!IsValidUtf8(headword) || !IsValidUtf8(description)) {
      if (observer.Refused) observer.Refused({line, InvalidUtf8Reason(headword, description)});
      continue;
    }
    // Counted only for entries passed on.
    if (markup) ++counts.MarkupToText;
    if (observer.Entry) observer.Entry({std::string(headword), description, line});
  }
  // Bytes left after wordcount entries refuse the import.
  if (pos != idx.size()) {
    Refuse(files.IdxName, "it holds more than the " + std::to_string(info.WordCount) + " entries " +
                              Quoted(files.IfoName) + " gives as wordcount");
  }

  if (!synonyms) {
    // Without a .syn, synwordcount only leads to this warning.
    if (info.SynWordCount > 0 && observer.Warning) {
      observer.Warning(Quoted(files.IfoName) + " lists " + std::to_string(info.SynWordCount) +
                       " synonyms, but there is no .syn file: they are missing");
    }
    return info.BookName;
  }
  const std::string_view syn = *files.Syn;
  // Synonyms that cannot be entries of their own, named in a warning per reason.
  struct NotKept {
    std::string_view one, many;  // why, said of one synonym and of several
    std::size_t count = 0;
    std::string names;
    // Every synonym is counted, but only the first three are named.
    void Add(std::string_view word) {
      if (count++ < 3) names += (names.empty() ? "" : ", ") + Quoted(word);
    }
  };
  NotKept sameEntry{"it differs from its headword, or from another synonym of it, only in letter case, which a lookup ignores",
                    "they differ from their headword, or from another synonym of it, only in letter case, which a lookup ignores", 0, {}};
  NotKept otherEntry{"it is the headword of an entry of its own", "they are headwords of entries of their own", 0, {}};
  NotKept unreadable{"it is empty or not valid UTF-8", "they are empty or not valid UTF-8", 0, {}};
  // A synonym or headword cannot hold a 0, since both are 0-terminated in their files. So the
  // "key\0target" entries never equal a plain folded headword.
  std::unordered_set<std::string> folded;  // entries' headwords, then each synonym kept with its entry's number
  if (synonymsAsEntries) {
    for (const std::string_view h : headwords) folded.insert(Utf8Fold(h));
  }
  // A record takes at least 5 bytes: an empty name, its 0 and a 4-byte number.
  if (info.SynWordCount > syn.size() / 5) {
    Refuse(files.IfoName, "its synwordcount " + std::to_string(info.SynWordCount) + " cannot fit in the " +
                              std::to_string(syn.size()) + " bytes of " + Quoted(files.SynName));
  }
  pos = 0;
  // Without a count in the .ifo the file is read to its end.
  for (std::uint64_t k = 0; info.SynWordCount > 0 ? k < info.SynWordCount : pos < syn.size(); ++k) {
    const std::size_t zero = syn.find('\0', pos);
    if (zero == std::string_view::npos || syn.size() - zero - 1 < 4) {
      Refuse(files.SynName, "synonym " + std::to_string(k + 1) + " is cut short");
    }
    const std::string_view word = syn.substr(pos, zero - pos);
    const std::uint64_t target = BigEndian(syn.substr(zero + 1, 4));
    pos = zero + 5;
    // target counts from 0 and must be below the number of index entries.
    if (target >= headwords.size()) {
      Refuse(files.SynName, "synonym " + std::to_string(k + 1) + " (" + Quoted(word) + ") stands for entry " +
                                std::to_string(target + 1) + ", but the index has " + std::to_string(headwords.size()));
    }
    ++counts.Synonyms;
    // Stays false when the .syn has no records.
    counts.SynonymsAdded = synonymsAsEntries;
    if (!synonymsAsEntries) continue;
    const std::size_t line = static_cast<std::size_t>(info.WordCount + k + 1);
    const std::string_view headword = headwords[static_cast<std::size_t>(target)];
    // Charged with the size of the entry that would be made, before it is checked.
    made.Take(word.size() + kSynonymArrow.size() + headword.size());
    if (word.empty() || !IsValidUtf8(word) || !IsValidUtf8(headword)) {
      unreadable.Add(word);
      continue;
    }
    // A synonym is an entry "→ HEADWORD"; one that a lookup would take for its own headword
    // or for another entry would only add that line to it.
    const std::string key = Utf8Fold(word);
    // Suppose "Colour" and "colour" both name entry 5 and fold alike. The first is kept, adding
    // its key with "5", and the second then matches it.
    if (key == Utf8Fold(headword) || folded.contains(key + '\0' + std::to_string(target))) {
      sameEntry.Add(word);
      continue;
    }
    // A key matching any index headword, even of an entry left out above, is another entry's word.
    if (folded.contains(key)) {
      otherEntry.Add(word);
      continue;
    }
    folded.insert(key + '\0' + std::to_string(target));
    if (observer.Entry) observer.Entry({std::string(word), std::string(kSynonymArrow) + std::string(headword), line});
  }
  // Bytes past the counted synonyms refuse the import.
  if (pos != syn.size()) {
    Refuse(files.SynName, "it holds more than the " + std::to_string(info.SynWordCount) + " synonyms " +
                              Quoted(files.IfoName) + " gives as synwordcount");
  }
  for (const NotKept* n : {&sameEntry, &otherEntry, &unreadable}) {
    if (n->count == 0 || !observer.Warning) continue;
    // Five synonyms left out for one reason name the first three and add "and 2 more".
    observer.Warning(std::to_string(n->count) + (n->count == 1 ? " synonym was" : " synonyms were") + " not kept (" +
                     std::string(n->count == 1 ? n->one : n->many) + "): " + n->names +
                     (n->count > 3 ? " and " + std::to_string(n->count - 3) + " more" : ""));
  }
  return info.BookName;
}

// Starts from the reported size and reads until read returns 0, so a file that grows meanwhile is
// read whole. A full buffer grows by half, at least 64 KiB: 100000 bytes grow to 165536.
std::string ReadWholeFile(const std::string& path) {
  InputFile in(path);
  std::string bytes(static_cast<std::size_t>(in.size()), '\0');
  std::size_t done = 0;
  while (true) {
    if (done == bytes.size()) bytes.resize(done + std::max<std::size_t>(done / 2, 1 << 16));  // it grew
    const std::size_t n = in.read(bytes.data() + done, bytes.size() - done);
    if (n == 0) break;
    done += n;
  }
  bytes.resize(done);
  return bytes;
}

namespace {

// stat follows symbolic links, so a link to nothing counts as absent.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

} // namespace

StarDictFiles LoadStarDictFiles(const std::string& ifoPath) {
  std::string base = ifoPath;
  // A ".ifo" or ".IFO" ending is removed only when a name remains; ".ifo" alone stays the base.
  if (base.size() > 4 && (base.ends_with(".ifo") || base.ends_with(".IFO"))) base.resize(base.size() - 4);
  StarDictFiles files;
  files.IfoName = ifoPath;
  files.Ifo = ReadWholeFile(ifoPath);
  ParseIfo(files.Ifo, ifoPath);  // what is wrong with it comes before what is missing beside it
  files.IdxName = base + ".idx";
  // The plain .idx is preferred; .idx.gz is used only when it is absent.
  if (!Exists(files.IdxName) && Exists(base + ".idx.gz")) files.IdxName = base + ".idx.gz";
  if (!Exists(files.IdxName)) Refuse(ifoPath, "its index " + Quoted(base + ".idx") + " (or .idx.gz) is missing");
  files.DictName = base + ".dict.dz";
  // The dictzip form is preferred over a plain .dict.
  if (!Exists(files.DictName)) files.DictName = base + ".dict";
  if (!Exists(files.DictName)) Refuse(ifoPath, "its texts " + Quoted(base + ".dict") + " (or .dict.dz) are missing");
  files.Idx = ReadWholeFile(files.IdxName);
  files.Dict = ReadWholeFile(files.DictName);
  files.SynName = base + ".syn";
  // The .syn is optional; without it files.Syn stays empty.
  if (Exists(files.SynName)) files.Syn = ReadWholeFile(files.SynName);
  return files;
}

} // namespace lexarion
