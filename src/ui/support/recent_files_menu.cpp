/*
 * Keeps the recent-file paths and rebuilds the menu's actions from them whenever the list changes
 * and each time the menu is about to show, so the greyed state follows files as they appear and
 * disappear.
 */
#include "ui/support/recent_files_menu.h"

#include <QFileInfo>

#include <utility>

#include "settings/settings.h"
#include "ui/main/main_logic.h"

namespace lexarion {

RecentFilesMenu::RecentFilesMenu(QWidget* parent) : QMenu(tr("&Recent files"), parent) {
  setObjectName(QStringLiteral("MRecent"));
  menuAction()->setObjectName(QStringLiteral("MRecent"));
  menuAction()->setStatusTip(tr("Opens a dictionary used lately"));
  connect(this, &QMenu::aboutToShow, this, &RecentFilesMenu::Fill);
  Fill();
}

void RecentFilesMenu::SetFiles(std::vector<std::string> files) {
  files_ = std::move(files);
  Fill();
}

void RecentFilesMenu::Remember(const QString& fileName) {
  // The path is made absolute before AddRecentFile builds the new list.
  SetFiles(AddRecentFile(files_, QFileInfo(fileName).absoluteFilePath().toStdString()));
}

void RecentFilesMenu::Fill() {
  clear();
  for (std::size_t i = 0; i < files_.size(); ++i) {
    const QString file = QString::fromStdString(files_[i]);
    QAction* item = addAction(RecentItemText(static_cast<int>(i), file));
    // Object names count from 1, while RecentItemText receives the 0-based index.
    item->setObjectName(QStringLiteral("MRecent%1").arg(i + 1));
    item->setStatusTip(file);
    item->setEnabled(QFileInfo(file).isFile());
    connect(item, &QAction::triggered, this, [this, file] { emit FileChosen(file); });
  }
  menuAction()->setEnabled(!files_.empty());
}

} // namespace lexarion
