/*
 * Reads a dictd index and its texts into entries, and writes both files back out. Reading walks
 * the index line by line, checks each line's base-64 offset and length against the uncompressed
 * texts, keeps 00database entries as the title and info, and otherwise recovers the headword's
 * spelling from the start of its text before handing the entry to the observer. Keys come from
 * DictdKey, which filters and lower-cases through a UTF-8 C locale when one exists, and keeps only
 * ASCII otherwise. Export streams texts into a dictzip writer, gathers index lines in memory,
 * sorts them by key bytes, and writes both files through one AtomicFileSet that is committed at
 * the end.
 */
#include "formats/dictd.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "formats/dictzip.h"
#include "formats/entry_text.h"
#include "formats/stardict.h"
#include "formats/stardict_reader.h"
#include "files/atomic_file.h"
#include "files/display_text.h"
#include "model/utf8.h"

namespace lexarion {
namespace {

// A character's position is its digit value: 'A' is 0 and '/' is 63. Both DictdBase64 and
// ParseDictdBase64 rely on this.
constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kDatabasePrefix = "00database";
constexpr std::size_t kProgressStep = 1 << 16;

std::string Quoted(std::string_view name) { return "\"" + DisplayText(name) + "\""; }

[[noreturn]] void Refuse(const std::string& name, const std::string& why) {
  throw FileError("Cannot import " + Quoted(name) + ": " + why + ".");
}

// The C library's UTF-8 character classes, as dictd uses them; none when no such locale exists.
locale_t Utf8Locale() {
  // Looked up once and kept for the process. If neither locale exists, it stays null and keys keep
  // only ASCII.
  static const locale_t locale = [] {
    locale_t l = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (l == static_cast<locale_t>(nullptr)) l = ::newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(nullptr));
    return l;
  }();
  return locale;
}

// A run of white space is one space in a key: "der / die" is keyed "der die", as dictd's own
// index has it.
void AppendKeySpace(std::string& key) {
  // An empty key takes the space too, so leading white space still gives one leading space.
  if (key.empty() || key.back() != ' ') key.push_back(' ');
}

// Appends what one character of a headword gives its key.
void AppendKey(std::string& key, char32_t c) {
  const locale_t locale = Utf8Locale();
  // With no locale, characters above ASCII are dropped from the key. For example, "Ab-c 1" keys to
  // "abc 1".
  if (c < 0x80 || locale == static_cast<locale_t>(nullptr)) {
    if (c >= 0x80) return;
    const char a = static_cast<char>(c);
    if (a == ' ' || a == '\t' || a == '\n' || a == '\r' || a == '\f' || a == '\v') {
      AppendKeySpace(key);
    } else if ((a >= '0' && a <= '9') || (a >= 'a' && a <= 'z')) {
      key.push_back(a);
    } else if (a >= 'A' && a <= 'Z') {
      key.push_back(static_cast<char>(a + 32));
    }
    return;
  }
  const auto w = static_cast<wint_t>(c);
  if (::iswspace_l(w, locale)) {
    AppendKeySpace(key);
  } else if (::iswalnum_l(w, locale)) {
    AppendUtf8(key, static_cast<char32_t>(::towlower_l(w, locale)));
  }
}

// The headword's spelling at the start of the text's first line `first`, for the key
// `wanted`: the whole line, or the part before a space. Empty when it is not there.
std::string_view SpellingIn(std::string_view first, const std::string& wanted, bool& wholeLine) {
  // Builds the key of a growing prefix of the line and checks it at each space. For example, the
  // line "der / die" with wanted "der die" does not match at either space, ends keyed "der die",
  // and returns the whole line.
  std::string built;
  std::size_t pos = 0;
  while (pos < first.size()) {
    if (first[pos] == ' ' && pos > 0 && built == wanted) {
      wholeLine = false;
      return first.substr(0, pos);
    }
    bool ok = true;
    AppendKey(built, DecodeUtf8(first, pos, ok));
    // Once built stops being a prefix of wanted, no longer prefix can match, so the search stops
    // early.
    if (!std::string_view(wanted).starts_with(built)) return {};  // keys only grow
  }
  wholeLine = true;
  return built == wanted ? first : std::string_view();
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  // Each Latin-1 byte becomes at most two UTF-8 bytes.
  out.reserve(bytes.size() * 2);
  // The cast makes bytes from 0x80 up their code points instead of negative values.
  for (const char c : bytes) AppendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A 00-database entry's text without a first line naming the entry (older dictionaries start
// with it).
std::string_view WithoutEntryName(std::string_view text) {
  // The line is removed only when it is a single word keyed like "00-database-short" (its key is
  // "00databaseshort"). The min covers a text with no line feed, which is then emptied.
  const std::string_view first = text.substr(0, text.find('\n'));
  if (DictdKey(first).starts_with(kDatabasePrefix) && first.find(' ') == std::string_view::npos) {
    text.remove_prefix(std::min(text.size(), first.size() + 1));
  }
  return text;
}

// The short name from its entry's text: its lines joined by spaces.
std::string ShortName(std::string_view text) {
  std::string name(Trim(WithoutEntryName(text)));
  std::string out;
  for (const char c : name) {
    if (c == '\r') continue;
    // Line breaks and tabs collapse to one space; runs of real spaces are kept. For example,
    // "Eng\r\nDeu" gives "Eng Deu".
    if (c == '\n' || c == '\t') {
      if (!out.empty() && out.back() != ' ') out.push_back(' ');
      continue;
    }
    out.push_back(c);
  }
  return std::string(Trim(out));
}

// The info's text (authors, licence): its lines as they are, LF between them, without empty
// lines around them.
std::string InfoText(std::string_view text) {
  std::string info = NormalizeLineBreaks(WithoutEntryName(text), '\n');
  const std::size_t last = info.find_last_not_of(" \t\n");
  // Trailing blanks and line breaks go first. Then only leading line feeds are erased, so the
  // first line's indentation stays.
  info.resize(last == std::string::npos ? 0 : last + 1);
  info.erase(0, std::min(info.find_first_not_of('\n'), info.size()));
  return info;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  // Stops after a fifth field without reading further; the caller only needs to see more than four
  // to refuse the line.
  while (fields.size() < 5) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  return fields;
}

} // namespace

std::string DictdKey(std::string_view utf8) {
  std::string key;
  key.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    bool ok = true;
    const char32_t c = DecodeUtf8(utf8, pos, ok);
    // Characters that do not decode are left out of the key.
    if (ok) AppendKey(key, c);
  }
  return key;
}

std::string DictdBase64(std::uint64_t value) {
  std::string digits;
  // The do-while gives zero the single digit "A". For example, 64 gives "A" then "B", reversed to
  // "BA".
  do {
    digits.push_back(kDigits[value % 64]);
    value /= 64;
  } while (value > 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::optional<std::uint64_t> ParseDictdBase64(std::string_view digits) {
  // Ten digits hold at most 60 bits, so value * 64 + d cannot overflow.
  if (digits.empty() || digits.size() > 10) return std::nullopt;  // 60 bits are plenty
  std::uint64_t value = 0;
  for (const char c : digits) {
    const std::size_t d = kDigits.find(c);
    if (d == std::string_view::npos) return std::nullopt;
    value = value * 64 + d;
  }
  return value;
}

std::string ReadDictd(std::string_view index, std::string dictFile, const std::string& indexName,
                      const std::string& dictName, const ReadObserver& observer, ReadCounts& counts,
                      const Progress& progress) {
  // Both allowances are bounded by the two files' combined size: one for inflating the texts, one
  // for the texts made from them.
  const std::uint64_t filesSize = index.size() + dictFile.size();
  ImportAllowance inflated(filesSize, "inflate to", indexName);
  ImportAllowance made(filesSize, "make texts of", indexName);
  std::string store;
  const std::string_view dict = Uncompressed(dictFile, dictName, store, inflated);
  // When decompression filled `store`, the on-disk bytes are released so both copies are not held
  // at once.
  if (!store.empty()) std::string().swap(dictFile);
  // Decided from the whole index before any line is read, so the marker also governs lines that
  // come before it.
  const bool utf8 = index.starts_with("00databaseutf8\t") || index.find("\n00databaseutf8\t") != std::string_view::npos ||
                    index.starts_with("00-database-utf8\t") || index.find("\n00-database-utf8\t") != std::string_view::npos;
  bool warnedLatin1 = false;
  std::string title;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> titleText;  // where `title` was read
  std::size_t lineNumber = 0;
  std::size_t pos = 0;
  while (pos < index.size()) {
    if (lineNumber % kProgressStep == 0) ReportProgress(progress, pos, index.size());
    // A last line with no line feed ends at the index's end; pos then passes the size and the loop
    // stops.
    const std::size_t end = std::min(index.find('\n', pos), index.size());
    std::string_view line = index.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    const std::string where = "line " + std::to_string(lineNumber);
    const std::vector<std::string_view> fields = Fields(line);
    // A fourth field, when present, is the headword's spelling.
    if (fields.size() != 3 && fields.size() != 4) {
      Refuse(indexName, where + " is not a headword, an offset and a length separated by tabs");
    }
    const std::optional<std::uint64_t> offset = ParseDictdBase64(fields[1]);
    const std::optional<std::uint64_t> length = ParseDictdBase64(fields[2]);
    if (!offset || !length) {
      Refuse(indexName, where + " (" + Quoted(fields[0]) + ") has an offset or length that is not a base-64 number");
    }
    // The length is compared with the room left after the offset, so offset + length is never
    // summed and cannot overflow.
    if (*offset > dict.size() || *length > dict.size() - *offset) {
      Refuse(indexName, where + " (" + Quoted(fields[0]) + ") has its text at " + ByteRangeText(*offset, *length) +
                            ", past the end of " + Quoted(dictName) + " (" + std::to_string(dict.size()) + " bytes)");
    }
    // Lines may point at one text, or at overlapping ones: each is read and copied, so each counts.
    made.Take(line.size() + *length);
    std::string_view text = dict.substr(static_cast<std::size_t>(*offset), static_cast<std::size_t>(*length));
    std::string decoded;
    if (!IsValidUtf8(text) || !IsValidUtf8(fields[0])) {
      // In a dictionary marked UTF-8, bad text refuses only this line. Otherwise the text is
      // decoded as Latin-1, with one warning for the whole read.
      if (utf8) {
        if (observer.Refused) observer.Refused({lineNumber, InvalidUtf8Reason(fields[0], text)});
        continue;
      }
      if (!warnedLatin1 && observer.Warning) {
        observer.Warning("texts that are not UTF-8 were read as Latin-1 (the dictionary has no 00-database-utf8)");
      }
      warnedLatin1 = true;
      made.Take(text.size());  // Latin-1 may take two bytes a character
      decoded = Latin1ToUtf8(text);
      text = decoded;
    }
    const std::string key = DictdKey(IsValidUtf8(fields[0]) ? fields[0] : Latin1ToUtf8(fields[0]));
    if (key.starts_with(kDatabasePrefix)) {
      ++counts.DatabaseEntries;
      // Read once for any number of lines pointing at the same text.
      if (key == "00databaseshort" && titleText != std::pair(*offset, *length)) {
        title = ShortName(text);
        titleText = std::pair(*offset, *length);
      }
      if (key == "00databaseinfo") counts.InfoRead.Description = InfoText(text);
      if (key == "00databaseurl") {
        // dictd's own tools write "unknown" when they are given no address.
        if (std::string url = ShortName(text); url != "unknown") counts.InfoRead.Website = std::move(url);
      }
      continue;
    }
    if (Trim(fields[0]).empty()) {  // FreeDict has index lines of no key: nothing looks them up
      ++counts.NoHeadword;
      continue;
    }
    const std::string_view first = text.substr(0, text.find('\n'));
    std::string_view headword;
    std::string_view description = text;
    bool wholeLine = false;
    // A valid, non-empty fourth field is the spelling; the text's first line is dropped only when
    // it equals that field exactly.
    if (fields.size() == 4 && !fields[3].empty() && IsValidUtf8(fields[3])) {
      headword = fields[3];
      wholeLine = first == headword;
    } else {
      headword = SpellingIn(first, key, wholeLine);
    }
    // With no spelling found, the trimmed index field is used and the whole text stays as the
    // description.
    if (headword.empty()) {
      headword = Trim(fields[0]);
    } else if (wholeLine) {
      // The min covers a text that is only its first line, with no line feed.
      description.remove_prefix(std::min(description.size(), first.size() + 1));
    }
    // Drops the one final line feed that AppendEntryText writes on export.
    if (description.ends_with('\n')) description.remove_suffix(1);
    // A spelling taken from the raw index field may still be Latin-1.
    const std::string headwordText = IsValidUtf8(headword) ? std::string(headword) : Latin1ToUtf8(headword);
    if (observer.Entry) observer.Entry({headwordText, std::string(description), lineNumber});
  }
  ReportProgress(progress, index.size(), index.size());
  return title;
}

std::string ReadDictdFiles(const std::string& indexPath, const ReadObserver& observer, ReadCounts& counts,
                           const Progress& progress) {
  std::string base = indexPath;
  // ".index" is stripped only when a name precedes it.
  if (base.size() > 6 && base.ends_with(".index")) base.resize(base.size() - 6);
  std::string dictName = base + ".dict.dz";
  std::string dictFile;
  try {
    dictFile = ReadWholeFile(dictName);
  } catch (const FileError&) {
    dictName = base + ".dict";
    try {
      dictFile = ReadWholeFile(dictName);
    } catch (const FileError&) {
      Refuse(indexPath, "its texts " + Quoted(base + ".dict.dz") + " (or .dict) cannot be read");
    }
  }
  // The index is read only after a texts file was found.
  const std::string index = ReadWholeFile(indexPath);
  return ReadDictd(index, std::move(dictFile), indexPath, dictName, observer, counts, progress);
}

// ---- Export

namespace {

// A text on one line: trimmed, line breaks and tabs as spaces.
std::string OneLine(std::string_view text) {
  std::string line(Trim(text));
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
  return line;
}

struct IndexLine {
  std::uint64_t prefix;  // the key's first eight bytes, big-endian: orders like the key
  // 32-bit offsets into the `keys` buffer; add refuses keys passing 4 GiB so they cannot wrap.
  std::uint32_t keyOffset;
  std::uint32_t keySize;
  std::uint64_t dataOffset;
  std::uint64_t dataSize;
};

std::uint64_t KeyPrefix(std::string_view key) {
  std::uint64_t p = 0;
  // Shorter keys are padded with zero bytes, which sort first, so "ab" comes before "abc" just as
  // in a byte comparison.
  for (std::size_t i = 0; i < 8; ++i) p = p << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0);
  return p;
}

std::string DictdBase(const std::string& target) {
  constexpr std::string_view kIndex = ".index";
  if (target.ends_with(kIndex)) return target.substr(0, target.size() - kIndex.size());
  return target;
}

// The text of an entry: the headword on a line of its own unless the description starts with
// it and a space (then the reader finds it there), the description, a final line break.
void AppendEntryText(std::string& out, std::string_view headword, std::string_view description) {
  const std::string_view first = description.substr(0, description.find('\n'));
  // Matches the reader's SpellingIn. For example, headword "Haus" with description "Haus (n.)
  // house" is written with no extra line, and the reader takes "Haus" back from it.
  if (!(first.size() > headword.size() && first.starts_with(headword) && first[headword.size()] == ' ')) {
    out += headword;
    out.push_back('\n');
  }
  out += description;
  out.push_back('\n');
}

} // namespace

DictdSummary ExportDictd(const std::string& target, std::string_view title, const EntryList& words,
                         TextEncoding encoding, const Progress& progress, const DictionaryInfo& info) {
  const std::string base = DictdBase(target);
  // A base that is empty or ends in a slash names no file.
  if (base.empty() || base.back() == '/') {
    throw FileError("Cannot save to \"" + DisplayText(target) + "\": the dictionary needs a file name.");
  }
  // Checked here and again inside Commit.
  RefuseSharedData(base, ".ifo", "StarDict");
  AtomicFileSet files({base + ".dict.dz", base + ".index"});
  DictdSummary summary;
  std::string keys;
  std::vector<IndexLine> lines;
  lines.reserve(words.size() + 3);
  DictzipWriter data(base + ".dict.dz");
  std::uint64_t offset = 0;
  std::string text;
  // Each text's offset is the running total of earlier texts' sizes, and the text is written to
  // the dictzip stream in that order.
  const auto add = [&](std::string_view key, std::string_view entryText) {
    if (keys.size() + key.size() > UINT32_MAX) {
      throw FileError("Cannot write file \"" + DisplayText(base + ".index") + "\": the headwords pass 4 GiB");
    }
    lines.push_back({KeyPrefix(key), static_cast<std::uint32_t>(keys.size()), static_cast<std::uint32_t>(key.size()),
                     offset, entryText.size()});
    keys += key;
    data.Write(entryText);
    offset += entryText.size();
  };
  const std::string name = OneLine(title);
  // The title's text is always first, at offset 0.
  add("00databaseshort", name + "\n");
  // The info, as dictd shows it; the other fields have no entry of their own.
  if (!info.Description.empty()) add("00databaseinfo", NormalizeLineBreaks(info.Description, '\n') + "\n");
  add("00databaseurl", (info.Website.empty() ? std::string("unknown") : OneLine(info.Website)) + "\n");
  add("00databaseutf8", "\n");

  const std::uint64_t total = words.size();
  std::string headword, description;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Entries fill the first half of the progress range, sorting reaches three quarters, and
    // writing completes it.
    if (i % kProgressStep == 0) ReportProgress(progress, i, 2 * total);
    headword.clear();
    description.clear();
    AppendExchangeText(headword, words[i].Word, encoding);
    // A line break would split the index line, so the entry is left out.
    if (headword.find('\n') != std::string::npos) {
      ++summary.BadHeadwords;
      NameLeftOut(summary.BadHeadwordNames, words[i].Word, encoding);
      continue;
    }
    const std::string key = DictdKey(headword);
    // A key of nothing but spaces (or empty) gives dictd nothing to look up.
    if (key.find_first_not_of(' ') == std::string::npos) {
      ++summary.NoLetters;
      NameLeftOut(summary.NoLetterNames, words[i].Word, encoding);
      continue;
    }
    AppendExchangeText(description, words[i].Description, encoding);
    text.clear();
    AppendEntryText(text, headword, description);
    add(key, text);
    ++summary.Written;
  }

  const auto key = [&keys](const IndexLine& l) { return std::string_view(keys).substr(l.keyOffset, l.keySize); };
  // The cheap prefix comparison decides most pairs, and whole keys only break ties. The stable
  // sort keeps entries with equal keys in their input order.
  std::stable_sort(lines.begin(), lines.end(), [&key](const IndexLine& a, const IndexLine& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return key(a) < key(b);
  });
  ReportProgress(progress, total + total / 2, 2 * total);

  files.Write(base + ".dict.dz", [&](FileSink& sink) { data.Finish(sink); });
  files.Write(base + ".index", [&](FileSink& sink) {
    std::string buffer;
    for (const IndexLine& l : lines) {
      buffer += key(l);
      buffer.push_back('\t');
      buffer += DictdBase64(l.dataOffset);
      buffer.push_back('\t');
      buffer += DictdBase64(l.dataSize);
      buffer.push_back('\n');
      // Written in chunks of about 64 KiB, so the whole index is never built in memory.
      if (buffer.size() >= (1 << 16)) {
        sink.write(buffer.data(), buffer.size());
        buffer.clear();
      }
    }
    sink.write(buffer.data(), buffer.size());
  });
  files.Commit([&base] { RefuseSharedData(base, ".ifo", "StarDict"); });
  ReportProgress(progress, 2 * total, 2 * total);
  return summary;
}

} // namespace lexarion
