#pragma once
// Reading StarDict dictionaries: NAME.ifo (versions 2.4.2 and 3.0.0), NAME.idx or NAME.idx.gz,
// NAME.dict.dz or NAME.dict, and NAME.syn when there is one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/entry.h"
#include "formats/progress.h"

namespace lexarion {

struct StarDictInfo {
  std::string Version;
  std::uint64_t WordCount = 0;
  std::uint64_t SynWordCount = 0;
  std::uint64_t IdxFileSize = 0;
  unsigned OffsetBits = 32;
  std::string SameTypeSequence;
  std::string BookName;
  DictionaryInfo Info;  // author, email, website, description ("<br>" read as a line break)
};

// The .ifo's fields; FileError naming `shownName` when it is not one, lacks a field every
// dictionary has or gives one a value readers would not take.
StarDictInfo ParseIfo(std::string_view text, const std::string& shownName);

// A dictionary's files as they are on disk (compressed ones compressed), and the names
// messages give them.
struct StarDictFiles {
  std::string Ifo;
  std::string Idx;  // .idx, or .idx.gz when it starts as gzip does
  std::string Dict;  // .dict, or .dict.dz when it starts as gzip does
  std::optional<std::string> Syn;
  std::string IfoName = "dictionary.ifo", IdxName = "dictionary.idx", DictName = "dictionary.dict",
              SynName = "dictionary.syn";
};

// Hands every entry to `observer` as UTF-8: text pieces as they are, markup turned into text,
// pieces of several kinds one after another on lines of their own. Entries whose text is not
// UTF-8 are refused, numbered by their place in the index. Every offset and size is checked
// against its file first: a lie throws FileError naming the entry. Returns the book name; the
// .ifo's author, email, website and description go to counts.InfoRead.
// The compressed files are let go once inflated.
std::string ReadStarDict(StarDictFiles files, bool synonymsAsEntries, const ReadObserver& observer,
                         ReadCounts& counts, const Progress& progress = {});

// The files of the dictionary whose .ifo is `ifoPath`: the .idx or else the .idx.gz, the
// .dict.dz or else the .dict, as the lookup programs choose them.
StarDictFiles LoadStarDictFiles(const std::string& ifoPath);

// The whole of a regular file, read by its path; FileError when it cannot be.
std::string ReadWholeFile(const std::string& path);

} // namespace lexarion
