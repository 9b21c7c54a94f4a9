/*
 * Checks how the collation languages become the language menu: GroupLanguages gathers each
 * language's variants under it, LanguageItemText builds an item's caption alone or inside its
 * group's submenu, and LanguageMenu builds the whole tree and marks the dictionary's own language.
 * Groups flattens a grouping into "Name: tag tag" strings so a whole grouping compares in one
 * assertion.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QRegularExpression>

#include <set>
#include <string>
#include <vector>

#include "model/collation.h"
#include "ui/support/language_menu.h"

namespace lexarion {
namespace {

// Each group as "Name: tag tag...".
std::vector<std::string> Groups(const std::vector<LanguageChoice>& languages) {
  // Tags within a group keep the order GroupLanguages gives them.
  std::vector<std::string> shown;
  for (const LanguageGroup& group : GroupLanguages(languages)) {
    std::string line = group.name + ":";
    for (const LanguageChoice& language : group.choices) line += " " + language.tag;
    shown.push_back(line);
  }
  return shown;
}

// Grouping goes by the whole part of the tag before the first underscore, so nb and no stay apart
// though their names share a word.
TEST(GroupLanguages, VariantsGoWithTheirLanguage) {
  // As CollationLanguages gives them: by name.
  const std::vector<LanguageChoice> languages = {
      {"cs", "Czech"},
      {"de", "German"},
      {"de_AT", "German (Austria)"},
      {"nb", "Norwegian Bokm\xC3\xA5l"},
      {"nb_NO", "Norwegian Bokm\xC3\xA5l (Norway)"},
      {"no", "Norwegian"},
      {"pa_Guru", "Punjabi (Gurmukhi)"},
      {"pa_Guru_IN", "Punjabi (Gurmukhi, India)"},
      {"sr", "Serbian"},
      {"sr_Cyrl_BA", "Serbian (Cyrillic, Bosnia & Herzegovina)"},
  };
  const std::vector<std::string> want = {
      "Czech: cs",
      "German: de de_AT",
      "Norwegian Bokm\xC3\xA5l: nb nb_NO",
      "Norwegian: no",
      // Without an order of its own, the language is named after its variants.
      "Punjabi: pa_Guru pa_Guru_IN",
      "Serbian: sr sr_Cyrl_BA",
  };
  // xx_A's name "Ax" sorts before "Xx", yet xx leads its group and names it.
  EXPECT_EQ(Groups(languages), want);
  // The language comes first even when a variant sorts before it.
  EXPECT_EQ(Groups({{"xx_A", "Ax"}, {"xx", "Xx"}}), std::vector<std::string>{"Xx: xx xx_A"});
}

// In a submenu the group's name and its parentheses are dropped, leaving only the region or
// script; a name not led by the group's name is kept whole. Each '&' in a name is doubled so Qt
// shows it instead of taking it as an access key, and one '&' goes before the first letter.
TEST(LanguageItemText, KeepsAmpersandsAndShowsTheTag) {
  struct Row {
    const char* name;
    LanguageChoice language;
    const char* group;
    bool inSubmenu;
    QString text;
  };
  const Row rows[] = {
      {"alone", {"cs", "Czech"}, "Czech", false, QStringLiteral("&Czech (cs)")},
      {"the language in its submenu", {"de", "German"}, "German", true, QStringLiteral("&German (de)")},
      {"a region", {"de_AT", "German (Austria)"}, "German", true, QStringLiteral("&Austria (de_AT)")},
      {"an ampersand", {"sr_Cyrl_BA", "Serbian (Cyrillic, Bosnia & Herzegovina)"}, "Serbian", true,
       QStringLiteral("&Cyrillic, Bosnia && Herzegovina (sr_Cyrl_BA)")},
      {"another language's name", {"xx_Y", "Odd & Name"}, "Xx", true, QStringLiteral("&Odd && Name (xx_Y)")},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(LanguageItemText(row.language, row.group, row.inSubmenu), row.text) << row.name;
  }
}

TEST(LanguageMenu, GroupsLanguagesAndChecksTheDictionarysOwn) {
  // With no parent, the menu builds its whole tree at construction.
  LanguageMenu menu(nullptr);
  const std::size_t languages = CollationLanguages().size();
  // One row per language: its variants are in its submenu.
  std::set<QString> rows;
  // A submenu's tag comes from its object name after "MLanguageGroup_", a plain item's from its
  // data before any underscore; each tag may occur once, so no language is both a row and a
  // submenu.
  for (const QAction* action : menu.actions()) {
    if (action->isSeparator()) continue;
    const QString tag = action->menu() != nullptr ? action->objectName().section(QLatin1Char('_'), 1, 1)
                                                  : action->data().toString().section(QLatin1Char('_'), 0, 0);
    EXPECT_TRUE(rows.insert(tag).second) << tag.toStdString();
  }
  // One MLanguage_ item per collation language, plus one more, gives languages + 1.
  EXPECT_EQ(menu.findChildren<QAction*>(QRegularExpression(QStringLiteral("^MLanguage_"))).size(),
            static_cast<qsizetype>(languages + 1));
  auto* german = menu.findChild<QMenu*>(QStringLiteral("MLanguageGroup_de"));
  ASSERT_NE(german, nullptr);
  EXPECT_EQ(german->title(), QStringLiteral("&German"));
  QAction* austria = menu.findChild<QAction*>(QStringLiteral("MLanguage_de_AT"));
  ASSERT_NE(austria, nullptr);
  EXPECT_TRUE(german->actions().contains(austria));

  // Checking a variant also checks its group's submenu action; another language clears both.
  menu.ShowDictionary(TextEncoding::Unicode, "de_AT");
  EXPECT_TRUE(menu.isEnabled());
  EXPECT_TRUE(austria->isChecked());
  EXPECT_TRUE(german->menuAction()->isChecked());
  menu.ShowDictionary(TextEncoding::Unicode, "cs");
  EXPECT_FALSE(austria->isChecked());
  EXPECT_FALSE(german->menuAction()->isChecked());
  EXPECT_TRUE(menu.findChild<QAction*>(QStringLiteral("MLanguage_cs"))->isChecked());
  // A language this build has no order for: nothing stays checked.
  menu.ShowDictionary(TextEncoding::Unicode, "xx");
  for (const QAction* action : menu.findChildren<QAction*>()) EXPECT_FALSE(action->isChecked()) << action->objectName().toStdString();
  // A Windows-1250 dictionary disables the whole menu.
  menu.ShowDictionary(TextEncoding::Windows1250, "");
  EXPECT_FALSE(menu.isEnabled());
}

} // namespace
} // namespace lexarion
