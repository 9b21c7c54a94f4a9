// lexarion_gen COUNT DIR: writes DIR/gen-COUNT.dic (packed) and DIR/gen-COUNT.txt.dic (text),
// sorted as the program saves them, and DIR/gen-COUNT-unsorted.txt.dic (text, the entries in
// generated order, as a hand-made file may be); the same three of the Unicode dictionary of
// these entries (mixed-script headwords, root order) as gen-COUNT-unicode*.dic; and prints
// their sizes and the decoded text sizes.

#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "dictionary_generator.h"
#include "files/atomic_file.h"
#include "files/dictionary_io.h"
#include "files/text_format.h"
#include "model/collation.h"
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
  const std::string title = GeneratedTitle(count);
  // Writes the dictionary unsorted as text, then sorted packed and as text; its decoded size.
  const auto write = [&](EntryList words, std::shared_ptr<const Collation> order,
                         const std::string& base) -> std::optional<std::size_t> {
    // The unsorted file as another program may write it: a dictionary is never out of order.
    const std::string unsorted = base + "-unsorted.txt.dic";
    try {
      WriteFileAtomically(unsorted, [&](FileSink& sink) {
        if (order) {
          WriteTextUnicodeDictionary(sink, title, words, order->Language(), {});
        } else {
          WriteTextDictionary(sink, title, words);
        }
      });
    } catch (const std::exception& e) {
      std::fprintf(stderr, "lexarion_gen: %s\n", e.what());
      return std::nullopt;
    }
    std::printf("%s: %ju bytes\n", unsorted.c_str(), static_cast<std::uintmax_t>(std::filesystem::file_size(unsorted)));
    const Dictionary dic({.Entries = std::move(words), .Order = std::move(order)});
    for (const bool packed : {true, false}) {
      const std::string path = base + (packed ? ".dic" : ".txt.dic");
      const SaveResult result = SaveDictionary(dic, path, title, packed);
      if (!result.saved) {
        std::fprintf(stderr, "lexarion_gen: %s\n", result.message.c_str());
        return std::nullopt;
      }
      std::printf("%s: %ju bytes\n", path.c_str(), static_cast<std::uintmax_t>(std::filesystem::file_size(path)));
    }
    return DecodedTextSize(title, dic.Entries());
  };
  const std::string base = dir + "/gen-" + std::to_string(count);
  const std::optional<std::size_t> decoded = write(GenerateWords(count), nullptr, base);
  if (!decoded) return 1;
  const std::optional<std::size_t> decodedUnicode =
      write(GenerateUnicodeWords(count), Collation::For(""), base + "-unicode");
  if (!decodedUnicode) return 1;
  std::printf("entries: %zu\ndecoded text: %zu bytes\ndecoded Unicode text: %zu bytes\n", count, *decoded,
              *decodedUnicode);
  return 0;
}
