#include "model/dictionary.h"

#include <utility>

#include "model/collation.h"

namespace lexarion {

void SetDictionary(Dictionary& dic, std::string fileName, std::string title, bool packed) {
  dic.DicFileName = std::move(fileName);
  dic.DicTitle = std::move(title);
  dic.DicPacked = packed;
}

void ResetDictionary(Dictionary& dic) {
  dic.Words.clear();
  dic.Words.shrink_to_fit();
  dic.FirstIndex = Dictionary::EmptyFirstIndex();
  dic.Samples = KeySamples();
  SetDictionary(dic, std::string(), std::string(), true);
  dic.DicCollation.reset();
  dic.DicInfo = DictionaryInfo();
  dic.Modified = false;
}

TextEncoding DictionaryEncoding(const Dictionary& dic) {
  return dic.DicCollation ? TextEncoding::Unicode : TextEncoding::Windows1250;
}

std::string DictionaryLanguage(const Dictionary& dic) {
  return dic.DicCollation ? dic.DicCollation->Language() : std::string();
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
  if (fileName.empty()) return std::string(kApplicationTitle);
  caption = title.empty() ? FileNamePart(fileName) : std::string(title);
  caption += " - ";
  caption += kApplicationTitle;
  return caption;
}

} // namespace lexarion
