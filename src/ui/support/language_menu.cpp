/*
 * Builds the Language menu from the collation languages. GroupLanguages buckets them by the tag's
 * part before '_' or '-'; single-entry groups become plain items and larger ones become submenus.
 * Every item is a checkable action in one group that carries its tag as data. ShowDictionary later
 * checks the action whose tag matches and marks each submenu that holds it, while a triggered item
 * emits LanguageChosen with its tag.
 */
#include "ui/support/language_menu.h"

#include <QAction>
#include <QActionGroup>

#include <map>

namespace lexarion {
namespace {

// Menu text showing `text` as it is, led by an access key.
QString MenuText(const std::string& text) {
  // The leading '&' makes the first character the access key, and existing '&' are doubled so Qt
  // shows them as text: "R&B" becomes "&R&&B".
  return QLatin1Char('&') + QString::fromStdString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// With no separator, find_first_of gives npos and the whole tag is kept, so both "de_AT" and "de"
// give "de".
std::string BaseTag(const std::string& tag) { return tag.substr(0, tag.find_first_of("_-")); }

} // namespace

std::vector<LanguageGroup> GroupLanguages(const std::vector<LanguageChoice>& languages) {
  std::vector<LanguageGroup> groups;
  std::map<std::string, std::size_t> byBase;
  for (const LanguageChoice& language : languages) {
    const std::string base = BaseTag(language.tag);
    const auto [at, added] = byBase.emplace(base, groups.size());
    // A new group is first named by the name up to " (", so "German (Austria)" names it "German"
    // even before "de" arrives.
    if (added) groups.push_back({language.name.substr(0, language.name.find(" (")), {}});
    LanguageGroup& group = groups[at->second];
    // The base language, wherever it comes in the input, renames the group and moves to the front
    // of its choices.
    if (language.tag == base) {
      group.name = language.name;
      group.choices.insert(group.choices.begin(), language);
    } else {
      group.choices.push_back(language);
    }
  }
  return groups;
}

QString LanguageItemText(const LanguageChoice& language, const std::string& groupName, bool inSubmenu) {
  std::string shown = language.name;
  const std::string lead = groupName + " (";
  // Only a name of the form "Group (…)" with something inside the brackets is shortened: "German
  // (Austria)" in group "German" becomes "Austria", giving "&Austria (de_AT)".
  if (inSubmenu && shown.size() > lead.size() && shown.starts_with(lead) && shown.back() == ')') {
    shown = shown.substr(lead.size(), shown.size() - lead.size() - 1);
  }
  return MenuText(shown) + QStringLiteral(" (") + QString::fromStdString(language.tag) + QLatin1Char(')');
}

LanguageMenu::LanguageMenu(QWidget* parent) : QMenu(tr("&Language"), parent) {
  setObjectName(QStringLiteral("MLanguage"));
  menuAction()->setObjectName(QStringLiteral("MLanguage"));
  menuAction()->setStatusTip(tr("The language whose alphabet orders a Unicode dictionary"));
  group_ = new QActionGroup(this);
  group_->setObjectName(QStringLiteral("LanguageGroup"));
  // Nothing checked stays possible, for a language this ICU has no order for.
  group_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  const auto item = [this](QMenu* menu, const std::string& tag, const QString& caption) {
    QAction* action = menu->addAction(caption);
    const QString qtTag = QString::fromStdString(tag);
    action->setObjectName(QStringLiteral("MLanguage_") + qtTag);
    action->setCheckable(true);
    action->setData(qtTag);
    group_->addAction(action);
    connect(action, &QAction::triggered, this, [this, qtTag] { emit LanguageChosen(qtTag); });
  };
  // The root order's tag is empty, which matches ShowDictionary's empty language.
  item(this, {}, tr("&No language (root order)"));
  addSeparator();
  // Languages share first letters: pressing one again moves on to the next with it.
  for (const LanguageGroup& group : GroupLanguages(CollationLanguages())) {
    if (group.choices.size() == 1) {
      item(this, group.choices.front().tag, LanguageItemText(group.choices.front(), group.name, false));
      continue;
    }
    QMenu* submenu = addMenu(MenuText(group.name));
    const QString name = QStringLiteral("MLanguageGroup_") + QString::fromStdString(BaseTag(group.choices.front().tag));
    submenu->setObjectName(name);
    submenu->menuAction()->setObjectName(name);
    // Checked when it holds the dictionary's language, which shows without opening it.
    submenu->menuAction()->setCheckable(true);
    submenus_.push_back(submenu);
    for (const LanguageChoice& language : group.choices) item(submenu, language.tag, LanguageItemText(language, group.name, true));
  }
}

void LanguageMenu::ShowDictionary(TextEncoding encoding, const std::string& language) {
  setEnabled(encoding == TextEncoding::Unicode);
  const QString tag = QString::fromStdString(language);
  // Every action in the group, including those in submenus, is compared by its tag; an unknown tag
  // leaves all of them unchecked.
  for (QAction* action : group_->actions()) action->setChecked(action->data().toString() == tag);
  for (QMenu* submenu : submenus_) {
    bool holds = false;
    for (const QAction* action : submenu->actions()) holds = holds || action->isChecked();
    submenu->menuAction()->setChecked(holds);
  }
}

} // namespace lexarion
