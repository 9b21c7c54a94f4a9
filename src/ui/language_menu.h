#pragma once
// Dictionary -> Language: the root order and one item per language with an order of its own
// (objectName "MLanguage_" + tag), the dictionary's own checked; enabled for Unicode
// dictionaries only.

#include <QMenu>

#include <string>

#include "model/dictionary.h"

class QActionGroup;

namespace lexarion {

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
};

} // namespace lexarion
