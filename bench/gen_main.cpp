// lexarion_gen COUNT DIR: writes DIR/gen-COUNT.dic (packed) and DIR/gen-COUNT.txt.dic (text),
// sorted as the program saves them, and DIR/gen-COUNT-unsorted.txt.dic (text, the entries in
// generated order, as a hand-made file may be), and prints their sizes and the decoded text size.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

#include "dictionary_generator.h"
#include "files/dictionary_io.h"
#include "model/lookup.h"

int main(int argc, char** argv) {
  std::size_t count = 0;
  if (argc != 3 ||
      std::from_chars(argv[1], argv[1] + std::char_traits<char>::length(argv[1]), count).ec !=
          std::errc()) {
    std::fprintf(stderr, "usage: lexarion_gen COUNT DIR\n");
    return 2;
  }
  using namespace lexarion;
  const std::string dir = argv[2];
  Dictionary dic;
  dic.Words = GenerateWords(count);
  const std::string title = GeneratedTitle(count);
  const std::string base = dir + "/gen-" + std::to_string(count);
  for (const char* kind : {"unsorted", "packed", "text"}) {
    const bool packed = std::string(kind) == "packed";
    if (packed) SortWords(dic.Words);
    const std::string path = base + (packed ? ".dic" : std::string(kind) == "text" ? ".txt.dic" : "-unsorted.txt.dic");
    const SaveResult result = SaveDictionary(dic, path, title, packed);
    if (!result.saved) {
      std::fprintf(stderr, "lexarion_gen: %s\n", result.message.c_str());
      return 1;
    }
    std::printf("%s: %ju bytes\n", path.c_str(),
                static_cast<std::uintmax_t>(std::filesystem::file_size(path)));
  }
  std::printf("entries: %zu\ndecoded text: %zu bytes\n", dic.Words.size(),
              DecodedTextSize(title, dic.Words));
  return 0;
}
