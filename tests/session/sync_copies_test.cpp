/*
 * Checks IsSyncCopyName against a table of names, each paired with the file it might be a copy of
 * and the expected answer. The accepted rows show two marker forms placed between the file's stem
 * and its extension. One is a '.sync-conflict-' marker with an eight-digit field, a six-digit
 * field and an uppercase or digit identifier, which may be a single character. The other is a
 * parenthesised 'conflicted copy' marker with a date and a six-digit time, or with an owner's name
 * and a date but no time. Each rejected row breaks one part: the stem or extension differs, the
 * identifier is lowercase or empty, a field is short or not all digits, a space is missing or
 * extra, or the stem is empty.
 */
#include <string>

#include <gtest/gtest.h>

#include "session/sync_copies.h"

namespace lexarion {
namespace {

TEST(IsSyncCopyName, KnowsTheCopiesOfSynchronisationProgramsAndNothingElse) {
  const struct {
    const char* name;
    const char* file;
    bool copy;
  } rows[] = {
      {"words.sync-conflict-20261217-140312-ABCDEF7.dic", "words.dic", true},
      {"words.sync-conflict-20261217-140312-7.dic", "words.dic", true},
      {"my words.sync-conflict-20261217-140312-ABCDEF7.dic", "my words.dic", true},
      {"words (conflicted copy 2026-12-17 140312).dic", "words.dic", true},
      {"words (Ann's conflicted copy 2026-12-17).dic", "words.dic", true},
      {"words (Ann's MacBook's conflicted copy 2026-12-17).dic", "words.dic", true},
      {"words.sync-conflict-20261217-140312-ABCDEF7", "words", true},
      {"words.v2.sync-conflict-20261217-140312-ABCDEF7.dic", "words.v2.dic", true},
      // Not copies of this file, or not in these forms.
      {"words.dic", "words.dic", false},
      {"other.sync-conflict-20261217-140312-ABCDEF7.dic", "words.dic", false},
      {"words2.sync-conflict-20261217-140312-ABCDEF7.dic", "words.dic", false},
      {"words.sync-conflict-20261217-140312-ABCDEF7.txt", "words.dic", false},
      {"words.sync-conflict-20261217-140312-.dic", "words.dic", false},
      {"words.sync-conflict-20261217-140312-abcdef7.dic", "words.dic", false},
      {"words.sync-conflict-2026121-140312-ABCDEF7.dic", "words.dic", false},
      {"words.sync-conflict-2026121x-140312-ABCDEF7.dic", "words.dic", false},
      {"words.sync-conflict-20261217-140312-ABC/DEF.dic", "words.dic", false},
      {"words (conflicted copy 2026-12-17).dic", "words.dic", false},
      {"words (conflicted copy 2026-12-17 1403).dic", "words.dic", false},
      {"words (conflicted copy 2026-12-17 140312)x.dic", "words.dic", false},
      {"words(conflicted copy 2026-12-17 140312).dic", "words.dic", false},
      {"words ( conflicted copy 2026-12-17).dic", "words.dic", false},
      {"words (Ann's conflicted copy 2026-12-17 140312).dic", "words.dic", false},
      {"words (Ann's copy 2026-12-17).dic", "words.dic", false},
      {"words (1).dic", "words.dic", false},
      {"words (conflicted copy 2026-12-17 140312).dic", ".dic", false},
  };
  // Every row is checked on its own, and the streamed name and file label any row that fails,
  // since this one test holds the whole table.
  for (const auto& row : rows) {
    EXPECT_EQ(IsSyncCopyName(row.name, row.file), row.copy) << row.name << " of " << row.file;
  }
}

} // namespace
} // namespace lexarion
