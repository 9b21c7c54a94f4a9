#include "model/dictionary.h"

#include <gtest/gtest.h>

namespace lexarion {
namespace {

TEST(DictionaryCaption, Table) {
  struct Row {
    const char* file;
    const char* title;
    const char* caption;
  };
  const Row rows[] = {
      {"", "", "Lexarion"},
      {"", "English-German", "Lexarion"},
      {"/home/u/dics/en-de.dic", "", "en-de.dic - Lexarion"},
      {"/home/u/dics/en-de.dic", "English-German", "English-German - Lexarion"},
      {"words.dic", "", "words.dic - Lexarion"},
#ifdef _WIN32
      {"C:\\Dics\\en-de.dic", "", "en-de.dic - Lexarion"},
      {"D:words.dic", "", "words.dic - Lexarion"},
#else
      {"dir\\odd:name.dic", "", "dir\\odd:name.dic - Lexarion"},
#endif
  };
  for (const Row& row : rows) EXPECT_EQ(DictionaryCaption(row.file, row.title), row.caption) << row.file;
}

TEST(FileNamePart, LastSeparator) {
  EXPECT_EQ(FileNamePart("/a/b/c.dic"), "c.dic");
  EXPECT_EQ(FileNamePart("c.dic"), "c.dic");
  EXPECT_EQ(FileNamePart("/a/b/"), "");
}

TEST(Dictionary, SetAndReset) {
  Dictionary dic;
  EXPECT_TRUE(dic.DicPacked);
  EXPECT_EQ(dic.FirstIndex, Dictionary::EmptyFirstIndex());
  dic.Words.push_back({"a", "b"});
  dic.FirstIndex['a'] = 0;
  dic.Modified = true;
  SetDictionary(dic, "/x/y.dic", "T", false);
  EXPECT_EQ(dic.DicFileName, "/x/y.dic");
  EXPECT_EQ(dic.DicTitle, "T");
  EXPECT_FALSE(dic.DicPacked);
  ResetDictionary(dic);
  EXPECT_TRUE(dic.Words.empty());
  EXPECT_EQ(dic.FirstIndex, Dictionary::EmptyFirstIndex());
  EXPECT_EQ(dic.DicFileName, "");
  EXPECT_EQ(dic.DicTitle, "");
  EXPECT_TRUE(dic.DicPacked);
  EXPECT_FALSE(dic.Modified);
}

} // namespace
} // namespace lexarion
