/*
 * Assembles a Dictionary from its parts by putting the entries in order and building its
 * first-letter index and key samples, and takes it apart again. It also derives a dictionary's
 * encoding, language and window caption from its collation, its file name and its title. The
 * constructor skips the sort when the parts bring samples, but it always builds the index again.
 */
#include "model/dictionary.h"

#include <utility>

#include "model/collation.h"
#include "model/lookup.h"

namespace lexarion {

Dictionary::Dictionary(DictionaryParts parts)
    : entries_(std::move(parts.Entries)),
      fileName_(std::move(parts.FileName)),
      title_(std::move(parts.Title)),
      info_(std::move(parts.Info)),
      packed_(parts.Packed),
      order_(std::move(parts.Order)) {
  // Without an order (Windows-1250), the samples are built again even when SortedSamples came
  // along; only the sort is skipped.
  if (!order_) {
    if (!parts.SortedSamples) SortWords(entries_);
    samples_ = BuildKeySamples(entries_);
  } else if (parts.SortedSamples) {
    // With an order and samples given, the entries are taken as sorted already and the samples as
    // theirs.
    samples_ = std::move(*parts.SortedSamples);
  } else {
    SortWords(entries_, *order_);
    samples_ = BuildKeySamples(entries_, *order_);
  }
  index_ = order_ ? BuildFirstIndex(entries_, *order_) : BuildFirstIndex(entries_);
}

DictionaryParts Dictionary::Parts() && {
  DictionaryParts parts;
  parts.Entries = std::move(entries_);
  parts.Order = std::move(order_);
  parts.Title = std::move(title_);
  parts.Info = std::move(info_);
  parts.FileName = std::move(fileName_);
  parts.Packed = packed_;
  *this = Dictionary();
  return parts;
}

TextEncoding DictionaryEncoding(const Dictionary& dic) {
  return dic.Order() ? TextEncoding::Unicode : TextEncoding::Windows1250;
}

std::string DictionaryLanguage(const Dictionary& dic) {
  return dic.Order() ? dic.Order()->Language() : std::string();
}

std::string FileNamePart(std::string_view path) {
#ifdef _WIN32
  const std::size_t cut = path.find_last_of("\\/:");
#else
  const std::size_t cut = path.find_last_of('/');
#endif
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string DictionaryCaption(std::string_view fileName, std::string_view title) {
  std::string caption;
  // Without a file, the title is ignored.
  if (fileName.empty()) return std::string(kApplicationTitle);
  caption = title.empty() ? FileNamePart(fileName) : std::string(title);
  caption += " - ";
  caption += kApplicationTitle;
  return caption;
}

} // namespace lexarion
