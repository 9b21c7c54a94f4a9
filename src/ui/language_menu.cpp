/*
 * A menu of checkable language items in one action group; each item carries its tag as data and
 * emits LanguageChosen with it when triggered. ShowDictionary enables the menu for Unicode
 * dictionaries only and checks the item whose tag matches.
 */
#include "ui/language_menu.h"

#include <QAction>
#include <QActionGroup>

#include "model/collation.h"

namespace lexarion {

LanguageMenu::LanguageMenu(QWidget* parent) : QMenu(QStringLiteral("&Language"), parent) {
  setObjectName(QStringLiteral("MLanguage"));
  menuAction()->setObjectName(QStringLiteral("MLanguage"));
  menuAction()->setStatusTip(QStringLiteral("The language whose alphabet orders a Unicode dictionary"));
  // QActionGroup is exclusive by default, so checking one item unchecks the one checked before.
  group_ = new QActionGroup(this);
  group_->setObjectName(QStringLiteral("LanguageGroup"));
  const auto item = [this](const std::string& tag, const QString& caption) {
    QAction* action = addAction(caption);
    const QString qtTag = QString::fromStdString(tag);
    action->setObjectName(QStringLiteral("MLanguage_") + qtTag);
    action->setCheckable(true);
    action->setData(qtTag);
    group_->addAction(action);
    connect(action, &QAction::triggered, this, [this, qtTag] { emit LanguageChosen(qtTag); });
  };
  // The root order's item carries an empty tag.
  item({}, QStringLiteral("&No language (root order)"));
  addSeparator();
  // Languages share first letters: pressing one again moves on to the next with it.
  for (const LanguageChoice& language : CollationLanguages()) {
    item(language.tag, QString::fromStdString("&" + language.name + " (" + language.tag + ")"));
  }
}

void LanguageMenu::ShowDictionary(TextEncoding encoding, const std::string& language) {
  setEnabled(encoding == TextEncoding::Unicode);
  const QString tag = QString::fromStdString(language);
  for (QAction* action : group_->actions()) {
    // When no item has the tag, the check stays where it was.
    if (action->data().toString() == tag) action->setChecked(true);
  }
}

} // namespace lexarion
