#pragma once
// Shared checks of the reader fuzzers: inputs go through real files (the loader's only
// entry point), and every successful load must leave a dictionary that keeps its invariants.

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "document/document.h"
#include "files/dictionary_io.h"
#include "model/collation.h"
#include "model/encoding.h"
#include "model/lookup.h"
#include "model/utf8.h"
#include "model/text.h"

namespace lexarion::fuzz {

namespace fs = std::filesystem;

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

inline void Check(bool condition, const char* what) {
  if (!condition) Fail(what);
}

// A private folder for the fuzzed files, in memory where the system has one (saves fsync).
class Scratch {
 public:
  Scratch() {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "lexarion-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make a scratch folder");
    dir_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  std::string Path(const char* name) const { return (dir_ / name).string(); }

  std::string Write(const char* name, std::string_view bytes) const {
    const std::string path = Path(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) Fail("cannot write the input file");
    return path;
  }

 private:
  fs::path dir_;
};

inline Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

// Order, index and lookup of a freshly loaded dictionary.
inline void CheckLoaded(const Dictionary& dic, const std::string& file) {
  Check(dic.FileName() == file, "the loaded file is recorded");
  const EntryList& words = dic.Entries();
  const Collation* order = dic.Order().get();
  for (std::size_t i = 0; i < words.size(); ++i) {
    Check(!words[i].Word.empty(), "headwords are never empty");
    if (order != nullptr) Check(IsValidUtf8(words[i].Word) && IsValidUtf8(words[i].Description), "Unicode text is UTF-8");
    if (i == 0) continue;
    if (order != nullptr) {
      const int c = order->Compare(words[i - 1].Word, words[i].Word);
      Check(c <= 0, "collation order");
      if (c == 0) Check(CompareBytes(Utf8Fold(words[i - 1].Word), Utf8Fold(words[i].Word)) <= 0, "case-folded order within a run");
      continue;
    }
    const int simple = CompareBytes(SimplifyText(words[i - 1].Word), SimplifyText(words[i].Word));
    Check(simple <= 0, "simplified order");
    if (simple == 0) {
      Check(CompareBytes(LowerText(words[i - 1].Word), LowerText(words[i].Word)) <= 0,
            "lower-case order within a run");
    }
  }
  const FirstLetterIndex index = order != nullptr ? BuildFirstIndex(words, *order) : BuildFirstIndex(words);
  Check(index == dic.Index(), "the first-letter index is exact");
  for (const EntryRef w : words) {
    const int r = FindWord(dic, w.Word);
    Check(r >= 0, "every headword is found");
    const std::string_view found = words[static_cast<std::size_t>(r)].Word;
    Check(order != nullptr ? Utf8Fold(found) == Utf8Fold(w.Word) : LowerText(found) == LowerText(w.Word),
          "a headword finds its own entry");
  }
}

// Windows-1250 -> Unicode -> Windows-1250 gives back the same entries; the Unicode form of a
// Windows-1250 dictionary loads again.
inline void CheckEncodingDetour(const Dictionary& loaded) {
  if (loaded.Order()) return;
  Document doc{Dictionary(loaded)};
  const std::string path = TheScratch().Path("unicode.dic");
  if (!doc.Save(path, loaded.Title(), true, TextEncoding::Unicode).saved) return;
  LoadResult again = LoadDictionary(path);
  Check(again.status == LoadStatus::Loaded, "the Unicode form loads");
  Check(Windows1250Refusal(again.dictionary).empty(), "a converted dictionary goes back");
  const Dictionary back = ReorderedCopy(again.dictionary, TextEncoding::Windows1250);
  Check(back.Entries() == loaded.Entries() && back.Title() == loaded.Title(), "the detour keeps every entry");
}

// Every file a save writes loads again to the same title and entries. A packed save may be
// refused only as too small a file for its entries' memory; a text save refuses line breaks in a
// title or headword (and a title starting with the packed magic), and it may change what it
// reports: "@" at a description line's start, and line breaks it cannot keep.
inline void CheckSaveThenLoad(const Dictionary& loaded, bool packed) {
  const std::string path = TheScratch().Path(packed ? "again.dic" : "again.txt.dic");
  const SaveResult saved = SaveDictionary(loaded, path, loaded.Title(), packed);
  if (!saved.saved) {
    Check(!packed || saved.message.find("cannot be saved in the packed format") != std::string::npos,
          "a packed save is refused only for the memory bound");
    return;
  }
  const LoadResult reloaded = LoadDictionary(path);
  const Dictionary& again = reloaded.dictionary;
  Check(reloaded.status == LoadStatus::Loaded, "a saved file loads");
  Check(again.Entries().size() == loaded.Entries().size(), "a round trip keeps the number of entries");
  Check(again.Title() == loaded.Title(), "a round trip keeps the title");
  if (packed || (!saved.atReplaced && !saved.inexactHeadword)) {
    Check(again.Entries() == loaded.Entries(), "a round trip without a reported change keeps the entries");
  }
}

// What a fuzzer checks after a load besides the dictionary itself: a save in the format the
// input has and its load (the readers' targets, fast), or every save there is (another target:
// three saves and loads an input take their time).
enum class Saves { SameFormat, Every };

inline int FuzzLoad(std::string_view bytes, Saves saves) {
  const std::string file = TheScratch().Write("input.dic", bytes);
  const LoadResult result = LoadDictionary(file);
  const Dictionary& dic = result.dictionary;
  if (result.status != LoadStatus::Loaded) {
    Check(dic.Entries().empty() && dic.FileName().empty(), "a failed load gives no dictionary");
    Check(!result.message.empty(), "a failed load says why");
    return 0;
  }
  CheckLoaded(dic, file);
  const bool packed = bytes.starts_with("Xelm");
  if (saves == Saves::SameFormat) {
    CheckSaveThenLoad(dic, packed);
    return 0;
  }
  CheckSaveThenLoad(dic, true);
  CheckSaveThenLoad(dic, false);
  CheckEncodingDetour(dic);
  return 0;
}

} // namespace lexarion::fuzz
