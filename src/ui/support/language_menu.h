#pragma once
// Dictionary -> Language: the root order and one item per language with an order of its own
// (objectName "MLanguage_" + tag), the dictionary's own checked; enabled for Unicode
// dictionaries only. A language with regional or script variants is a submenu of them.

#include <QMenu>
#include <QString>

#include <string>
#include <vector>

#include "model/collation.h"
#include "model/dictionary.h"

class QActionGroup;

namespace lexarion {

// One language and its variants ("de", "de_AT"), the language itself first when it has an
// order of its own.
struct LanguageGroup {
  std::string name;  // the language's name, e.g. "German"
  std::vector<LanguageChoice> choices;
};

// The languages grouped by the tag's first part, in the order they come (by name).
std::vector<LanguageGroup> GroupLanguages(const std::vector<LanguageChoice>& languages);

// A language item's caption with its access key and tag, the name's "&" kept as text. In its
// language's submenu a variant shows only what sets it apart ("Austria" for "German (Austria)").
QString LanguageItemText(const LanguageChoice& language, const std::string& groupName, bool inSubmenu);

class LanguageMenu final : public QMenu {
  Q_OBJECT
 public:
  explicit LanguageMenu(QWidget* parent);

  // Shows a dictionary of this encoding and language.
  void ShowDictionary(TextEncoding encoding, const std::string& language);

 signals:
  // An item was picked: its language tag, empty for the root order.
  void LanguageChosen(const QString& tag);

 private:
  QActionGroup* group_ = nullptr;
  std::vector<QMenu*> submenus_;
};

} // namespace lexarion
