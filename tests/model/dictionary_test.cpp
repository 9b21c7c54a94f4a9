/*
 * Tests the dictionary model: the window caption made from a file path and a title, the file-name
 * part of a path, and a Dictionary built from DictionaryParts. Building a Dictionary sorts the
 * entries and fills the first-letter index, and moving out its parts leaves it empty. The caption
 * table shows that a title wins over the file name. It also shows that backslashes and drive
 * colons count as separators only on Windows.
 */
#include "model/dictionary.h"

#include <gtest/gtest.h>

#include "model/lookup.h"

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
  // The file path goes into the failure message, so a failing row can be told apart.
  for (const Row& row : rows) EXPECT_EQ(DictionaryCaption(row.file, row.title), row.caption) << row.file;
}

TEST(FileNamePart, LastSeparator) {
  EXPECT_EQ(FileNamePart("/a/b/c.dic"), "c.dic");
  EXPECT_EQ(FileNamePart("c.dic"), "c.dic");
  EXPECT_EQ(FileNamePart("/a/b/"), "");
}

TEST(Dictionary, PartsPutTogetherAreSortedAndIndexed) {
  const Dictionary empty;
  // A default dictionary counts as packed and carries the empty index.
  EXPECT_TRUE(empty.Packed());
  EXPECT_EQ(empty.Index(), Dictionary::EmptyIndex());
  DictionaryParts parts;
  parts.Entries = {{"b", "2"}, {"a", "1"}};
  parts.Title = "T";
  parts.FileName = "/x/y.dic";
  parts.Packed = false;
  Dictionary dic(std::move(parts));
  EXPECT_EQ(dic.Entries(), (EntryList{{"a", "1"}, {"b", "2"}}));
  EXPECT_EQ(dic.Index()['a'], 0);
  EXPECT_EQ(dic.Index()['b'], 1);
  EXPECT_EQ(dic.FileName(), "/x/y.dic");
  EXPECT_EQ(dic.Title(), "T");
  EXPECT_FALSE(dic.Packed());
  // Parts() is called on an rvalue, so the moved-from dic has no entries afterwards, as the check
  // below shows.
  DictionaryParts apart = std::move(dic).Parts();
  EXPECT_EQ(apart.Entries, (EntryList{{"a", "1"}, {"b", "2"}}));
  EXPECT_EQ(apart.Title, "T");
  EXPECT_TRUE(dic.Entries().empty());
  // An empty headword is refused when the dictionary is built.
  EXPECT_THROW(Dictionary({.Entries = {{"", "x"}}}), EmptyHeadwordError);
}

} // namespace
} // namespace lexarion
