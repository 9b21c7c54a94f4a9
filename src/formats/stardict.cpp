/*
 * Writes an entry list as a StarDict dictionary. The texts go into the .dict (plain or dictzip) in
 * entry order, while each written headword's name and text place are gathered. That gathered index
 * is then sorted into the reader's order and written as the .idx. Synonym entries are resolved to
 * places in the sorted index for the .syn, and the .ifo with the counts comes last. All files
 * belong to one AtomicFileSet, committed together. Progress runs over twice the entry count: the
 * .dict loop is the first half.
 */
#include "formats/stardict.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "formats/dictzip.h"
#include "formats/entry_text.h"
#include "files/display_text.h"

namespace lexarion {
namespace {

// Headwords longer than this in output bytes are left out and counted as bad headwords.
constexpr std::size_t kMaxHeadword = 255;  // the readers' limit, in bytes
constexpr std::size_t kProgressStep = 1 << 16;

// Only A to Z change, so bytes of UTF-8 sequences (all 0x80 or above) pass through untouched.
unsigned char AsciiLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Most significant byte first, as .idx and .syn numbers are stored: 258 gives bytes 0, 0, 1, 2.
void PutBigEndian32(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v >> 24));
  out.push_back(static_cast<char>(v >> 16));
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v));
}

struct IndexEntry {
  std::uint64_t prefix;      // the first eight bytes, ASCII lower-case, zero-padded: orders like the whole
  std::uint32_t nameOffset;  // in the headword pool
  std::uint32_t nameSize;
  std::uint32_t dataOffset;  // in the .dict file
  std::uint32_t dataSize;
};

// Packs the first eight bytes high byte first, so comparing two prefixes as integers compares
// those bytes lower-cased. For example, "Ab" gives 0x6162000000000000, below "abc" at
// 0x6162630000000000. The zero padding puts a shorter name first, as CompareStarDictWords does,
// because no written name holds a 0 byte.
std::uint64_t LowerPrefix(std::string_view name) {
  std::uint64_t p = 0;
  for (std::size_t i = 0; i < 8 && i < name.size(); ++i) {
    p |= static_cast<std::uint64_t>(AsciiLower(static_cast<unsigned char>(name[i]))) << (56 - 8 * i);
  }
  return p;
}

// Only a lower-case ".ifo" ending is removed: "dict.ifo" gives "dict", and "dict" stays as it is.
std::string BaseName(const std::string& target) {
  constexpr std::string_view kIfo = ".ifo";
  if (target.size() >= kIfo.size() && target.compare(target.size() - kIfo.size(), kIfo.size(), kIfo) == 0) {
    return target.substr(0, target.size() - kIfo.size());
  }
  return target;
}

// Writes once the buffer reaches 64 KiB, or at any size when always is true; each writer calls it
// with true at its end so the tail reaches the sink.
void Flush(FileSink& sink, std::string& buffer, bool always) {
  if (!always && buffer.size() < (1 << 16)) return;
  sink.write(buffer.data(), buffer.size());
  buffer.clear();
}

} // namespace

// lstat, not stat, so a name held by a symbolic link counts as taken even when the link leads
// nowhere; any failure to stat is taken as the name being free.
void RefuseSharedData(const std::string& base, std::string_view otherMarker, std::string_view otherFormat) {
  struct stat st {};
  const std::string other = base + std::string(otherMarker);
  if (::lstat(other.c_str(), &st) != 0) return;
  throw FileError("Cannot save to \"" + DisplayText(base) + "\": \"" + DisplayText(other) + "\" is a " +
                  std::string(otherFormat) + " dictionary whose texts are \"" + DisplayText(base) +
                  ".dict.dz\" too; choose another name.");
}

// Past the first kNamedLeftOut names only the count grows, and a name is converted only when it is
// kept.
void NameLeftOut(std::vector<std::string>& names, std::string_view headword, TextEncoding encoding) {
  if (names.size() < kNamedLeftOut) names.push_back(ToExchangeText(headword, encoding));
}

// Folded bytes decide first, then length, then raw bytes. For example, "apple" against "Apple"
// ties on both, then 'a' (0x61) is above 'A' (0x41), so the result is 1.
int CompareStarDictWords(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = AsciiLower(static_cast<unsigned char>(a[i]));
    const unsigned char y = AsciiLower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

namespace {

// Entries whose every line is "→ HEADWORD" of another entry that is no such entry itself:
// by position, the headwords they point to (dictionary bytes), one pair per line and each
// headword once. Only Unicode dictionaries can hold the arrow.
std::vector<std::pair<std::size_t, std::string_view>> SynonymEntries(const EntryList& words, TextEncoding encoding) {
  // Pairs in ascending entry order, so the export walks them with one cursor.
  std::vector<std::pair<std::size_t, std::string_view>> found;
  if (encoding != TextEncoding::Unicode) return found;
  std::vector<std::size_t> entries;  // positions of the entries that point
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view d = words[i].Description;
    if (!d.starts_with(kSynonymArrow)) continue;
    // Where this entry's pairs begin, so they can be dropped if any of its lines fails.
    const std::size_t before = found.size();
    bool all = true;
    // Lines are split at '\r', so "→ a\r→ b" yields targets "a" and "b". A trailing '\r' leaves an
    // empty last line, which rejects the whole entry.
    for (std::size_t start = 0; all && start <= d.size();) {
      const std::size_t end = std::min(d.find('\r', start), d.size());
      const std::string_view line = d.substr(start, end - start);
      const std::string_view target = line.substr(std::min(line.size(), kSynonymArrow.size()));
      // A line needs the arrow and a non-empty target with no '\n' that is not the entry's own
      // headword; a target repeated in one entry is recorded once.
      all = line.starts_with(kSynonymArrow) && !target.empty() && target.find('\n') == std::string_view::npos &&
            target != words[i].Word;
      const bool again = std::any_of(found.begin() + static_cast<std::ptrdiff_t>(before), found.end(),
                                     [target](const auto& f) { return f.second == target; });
      if (all && !again) found.emplace_back(i, target);
      start = end + 1;
    }
    if (all) {
      entries.push_back(i);
    } else {
      found.resize(before);
    }
  }
  if (found.empty()) return found;
  // Headwords of the non-pointing entries with a description, which are the ones written as plain
  // entries.
  std::unordered_set<std::string_view> headwords;
  std::size_t next = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (next < entries.size() && entries[next] == i) {
      ++next;
      continue;
    }
    if (!words[i].Description.empty()) headwords.insert(words[i].Word);
  }
  // An entry pointing anywhere else is no synonym at all: it is written as it is.
  std::vector<std::pair<std::size_t, std::string_view>> kept;
  // One entry's pairs at a time: an entry is kept whole only if all its targets are such
  // headwords, otherwise dropped whole.
  for (std::size_t k = 0; k < found.size();) {
    std::size_t end = k;
    bool all = true;
    for (; end < found.size() && found[end].first == found[k].first; ++end) all = all && headwords.contains(found[end].second);
    if (all) kept.insert(kept.end(), found.begin() + static_cast<std::ptrdiff_t>(k), found.begin() + static_cast<std::ptrdiff_t>(end));
    k = end;
  }
  return kept;
}

} // namespace

namespace {

// The .ifo's lines of the info, each when it is not empty: a value is one line, so a line break
// of the description is "<br>" (as StarDict's tools write it) and of the others a space.
void AppendIfoInfo(std::string& ifo, const DictionaryInfo& info) {
  // An author "a\nb" becomes "author=a b", a description "a\nb" becomes "description=a<br>b";
  // empty values write no line.
  const auto line = [&ifo](std::string_view key, std::string_view value, std::string_view lineBreak) {
    if (value.empty()) return;
    ifo += key;
    ifo.push_back('=');
    for (const char c : NormalizeLineBreaks(value, '\n')) {
      if (c == '\n') {
        ifo += lineBreak;
      } else {
        ifo.push_back(c);
      }
    }
    ifo.push_back('\n');
  };
  line("author", info.Author, " ");
  line("email", info.Email, " ");
  line("website", info.Website, " ");
  line("description", info.Description, "<br>");
}

} // namespace

StarDictSummary ExportStarDict(const std::string& target, std::string_view bookName,
                               const EntryList& words, TextEncoding encoding,
                               const Progress& progress, const StarDictOptions& options, const DictionaryInfo& info) {
  const std::string base = BaseName(target);
  // "dir/.ifo" or "" would make hidden files with no name of their own.
  if (base.empty() || base.back() == '/') {
    throw FileError("Cannot save to \"" + DisplayText(target) + "\": the dictionary needs a file name.");
  }
  RefuseSharedData(base, ".index", "dictd");
  StarDictSummary summary;
  std::string names;  // every written headword, UTF-8, one after another
  std::vector<IndexEntry> index;
  const std::uint64_t total = words.size();
  const auto synonymEntries = SynonymEntries(words, encoding);
  std::string synNames;
  std::vector<std::pair<IndexEntry, std::string_view>> synonyms;  // (name in synNames, target)

  // The other .dict form, and an old .syn when there are no synonym entries, are marked stale so
  // the commit removes them instead of leaving an earlier export's files beside this one.
  const std::string dictName = base + (options.PlainDict ? ".dict" : ".dict.dz");
  const std::string otherDict = base + (options.PlainDict ? ".dict.dz" : ".dict");
  const std::string synName = base + ".syn";
  // The .ifo last: readers start from it.
  std::vector<std::string> parts{dictName, base + ".idx"};
  if (!synonymEntries.empty()) parts.push_back(synName);
  parts.push_back(base + ".ifo");
  std::vector<std::string> stale{otherDict};
  if (synonymEntries.empty()) stale.push_back(synName);
  AtomicFileSet files(parts, stale);
  files.Write(dictName, [&](FileSink& sink) {
    // With dz the texts go to the compressor and reach the sink only in Finish; otherwise they are
    // buffered into the sink directly.
    std::optional<DictzipWriter> dz;
    if (!options.PlainDict) dz.emplace(dictName);
    std::string buffer;
    std::uint64_t offset = 0;
    std::string name, data;
    std::size_t nextSynonym = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (i % kProgressStep == 0) ReportProgress(progress, i, 2 * total);
      const EntryRef w = words[i];
      const bool synonym = nextSynonym < synonymEntries.size() && synonymEntries[nextSynonym].first == i;
      // Entries with empty descriptions are counted and left out; a synonym entry is never empty,
      // since it starts with the arrow.
      if (!synonym && w.Description.empty()) {
        ++summary.EmptyDescriptions;
        NameLeftOut(summary.EmptyDescriptionNames, w.Word, encoding);
        continue;
      }
      name.clear();
      AppendExchangeText(name, w.Word, encoding);
      // A 0 byte would end the name early in the .idx and .syn, where names are 0-terminated.
      if (name.size() > kMaxHeadword || name.find('\0') != std::string::npos) {
        ++summary.BadHeadwords;
        NameLeftOut(summary.BadHeadwordNames, w.Word, encoding);
        while (nextSynonym < synonymEntries.size() && synonymEntries[nextSynonym].first == i) ++nextSynonym;
        continue;
      }
      if (synonym) {
        // Offsets into synNames are stored as 32 bits, so the check comes before appending.
        if (synNames.size() + name.size() > UINT32_MAX) {
          throw FileError("Cannot write file \"" + DisplayText(synName) + "\": StarDict synonyms hold at most 4 GiB");
        }
        // One synonym for each headword the entry points to, all with its name.
        for (; nextSynonym < synonymEntries.size() && synonymEntries[nextSynonym].first == i; ++nextSynonym) {
          // dataOffset and dataSize stay 0 until the targets are found in the sorted index.
          synonyms.push_back({{LowerPrefix(name), static_cast<std::uint32_t>(synNames.size()),
                               static_cast<std::uint32_t>(name.size()), 0, 0},
                              synonymEntries[nextSynonym].second});
        }
        synNames += name;
        continue;
      }
      data.clear();
      AppendExchangeText(data, w.Description, encoding);
      // offset is 64 bits, so the sum cannot wrap before it is checked against the 32-bit fields.
      if (offset + data.size() > UINT32_MAX || names.size() + name.size() > UINT32_MAX) {
        throw FileError("Cannot write file \"" + DisplayText(dictName) + "\": StarDict dictionaries hold at most 4 GiB");
      }
      index.push_back({LowerPrefix(name), static_cast<std::uint32_t>(names.size()), static_cast<std::uint32_t>(name.size()),
                       static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(data.size())});
      names += name;
      offset += data.size();
      if (dz) {
        dz->Write(data);
      } else {
        buffer += data;
        Flush(sink, buffer, false);
      }
    }
    if (dz) {
      dz->Finish(sink);
    } else {
      Flush(sink, buffer, true);
    }
  });
  summary.Written = index.size();

  const auto name = [&names](const IndexEntry& e) {
    return std::string_view(names).substr(e.nameOffset, e.nameSize);
  };
  // The prefix settles most comparisons without reading names, and its order agrees with the full
  // comparison used for ties.
  std::sort(index.begin(), index.end(), [&name](const IndexEntry& a, const IndexEntry& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return CompareStarDictWords(name(a), name(b)) < 0;
  });
  ReportProgress(progress, total + total / 2, 2 * total);

  std::uint64_t idxSize = 0;
  // Each .idx record is the name, its 0 and two 4-byte numbers, so 9 bytes over the name: "cat"
  // takes 12.
  for (const IndexEntry& e : index) idxSize += e.nameSize + 9;
  if (idxSize > UINT32_MAX) {
    throw FileError("Cannot write file \"" + DisplayText(base + ".idx") + "\": StarDict indexes hold at most 4 GiB");
  }
  files.Write(base + ".idx", [&](FileSink& sink) {
    std::string buffer;
    for (const IndexEntry& e : index) {
      buffer += name(e);
      buffer.push_back('\0');
      PutBigEndian32(buffer, e.dataOffset);
      PutBigEndian32(buffer, e.dataSize);
      Flush(sink, buffer, false);
    }
    Flush(sink, buffer, true);
  });

  if (!synonymEntries.empty()) {
    // Each synonym names its headword's place in the sorted index.
    std::string targetName;
    for (auto& [entry, targetWord] : synonyms) {
      targetName.clear();
      AppendExchangeText(targetName, targetWord, encoding);
      // Same order as the sort, searched with the target in output bytes, the form the index names
      // are in.
      const auto at = std::lower_bound(index.begin(), index.end(), targetName, [&name](const IndexEntry& e, const std::string& t) {
        const std::uint64_t p = LowerPrefix(t);
        if (e.prefix != p) return e.prefix < p;
        return CompareStarDictWords(name(e), t) < 0;
      });
      entry.dataOffset = static_cast<std::uint32_t>(at - index.begin());
      // A headword left out itself (too long) leaves its synonyms nothing to stand for.
      if (at == index.end() || name(*at) != targetName) entry.dataSize = 1;
    }
    // The marked synonyms leave the .syn and join the bad headword count.
    summary.BadHeadwords += std::erase_if(synonyms, [](const auto& s) { return s.first.dataSize == 1; });
    const auto synonym = [&synNames](const IndexEntry& e) {
      return std::string_view(synNames).substr(e.nameOffset, e.nameSize);
    };
    // Stable, so synonyms sharing a name keep the order of their entries.
    std::stable_sort(synonyms.begin(), synonyms.end(), [&synonym](const auto& a, const auto& b) {
      if (a.first.prefix != b.first.prefix) return a.first.prefix < b.first.prefix;
      return CompareStarDictWords(synonym(a.first), synonym(b.first)) < 0;
    });
    files.Write(synName, [&](FileSink& sink) {
      std::string buffer;
      for (const auto& s : synonyms) {
        buffer += synonym(s.first);
        buffer.push_back('\0');
        // A .syn record: the name, its 0 and the 4-byte place of its headword in the .idx.
        PutBigEndian32(buffer, s.first.dataOffset);
        Flush(sink, buffer, false);
      }
      Flush(sink, buffer, true);
    });
  }
  summary.Synonyms = synonyms.size();

  std::string title(bookName);
  std::replace_if(title.begin(), title.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  // Version 2.4.2 with no idxoffsetbits means 32-bit offsets, as written. sametypesequence=m makes
  // each entry's data one text piece with no kind byte or terminator, which is how the .dict was
  // filled.
  std::string ifo = "StarDict's dict ifo file\nversion=2.4.2\nwordcount=" + std::to_string(index.size()) +
                    "\nidxfilesize=" + std::to_string(idxSize) + "\nbookname=" + title + "\nsametypesequence=m\n";
  if (!synonymEntries.empty()) ifo += "synwordcount=" + std::to_string(synonyms.size()) + "\n";
  AppendIfoInfo(ifo, info);
  files.Write(base + ".ifo", [&ifo](FileSink& sink) { sink.write(ifo.data(), ifo.size()); });
  // Decided again where a dictd export onto the same name is decided too.
  files.Commit([&base] { RefuseSharedData(base, ".index", "dictd"); });
  ReportProgress(progress, 2 * total, 2 * total);
  return summary;
}

} // namespace lexarion
