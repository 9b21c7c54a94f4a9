#pragma once
// The main window's menus and their items, and the word list's right-click menu. The window
// builds them and connects the items to its commands; outside the window, an item is found by
// its object name ("MNew", "MModifyPrompt", ...).

#include <QList>
#include <QObject>

#include "settings/settings.h"

class QAbstractItemView;
class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QWidget;

namespace lexarion {

class Document;
class LanguageMenu;
class RecentFilesMenu;

class MainMenus final : public QObject {
  Q_OBJECT
 public:
  // Builds the menu bar of `window`, its items checked as the options start.
  explicit MainMenus(QMainWindow& window);

  // Some key schemes bind the menu's keys in editors too (Ctrl+D deletes a character under X11):
  // `editor` leaves the keys of WindowShortcutItems to the menu.
  void KeepShortcutsFrom(QWidget& editor);
  // Shows the right-click menu of `list` over a row; its Delete item holds the row as data().
  void AttachListMenu(QAbstractItemView& list);
  // The refresh items, shortest delay first; each item's data() is its delay in ms.
  QList<QAction*> RefreshItems() const;
  // The items whose shortcuts work from every control of the window, editors included.
  QList<QAction*> WindowShortcutItems() const;
  // The check item of an option or confirmation.
  QAction* Option(CheckItem item) const;
  // Edit -> Undo and Redo as the history of `doc` stands.
  void UpdateUndoItems(const Document& doc);

  QAction* newAction = nullptr;
  QAction* openAction = nullptr;
  QAction* saveAction = nullptr;
  QAction* saveAsAction = nullptr;
  QAction* importAction = nullptr;
  QAction* exportAction = nullptr;
  QAction* exportPdfAction = nullptr;
  QAction* printAction = nullptr;
  QAction* titleAction = nullptr;
  QAction* propertiesAction = nullptr;
  QAction* deleteAction = nullptr;
  QAction* findAction = nullptr;
  QAction* exitAction = nullptr;
  QAction* undoAction = nullptr;
  QAction* redoAction = nullptr;
  QAction* confirmAddAction = nullptr;
  QAction* confirmModifyAction = nullptr;
  QAction* confirmDeleteAction = nullptr;
  QAction* confirmSaveAction = nullptr;
  QAction* confirmExitAction = nullptr;
  QAction* refreshNowAction = nullptr;
  QAction* refresh100msAction = nullptr;
  QAction* refresh200msAction = nullptr;
  QAction* refresh500msAction = nullptr;
  QAction* refresh1sAction = nullptr;
  QAction* onTopAction = nullptr;
  QAction* statusBarAction = nullptr;
  QAction* wordWrapAction = nullptr;
  QAction* autosaveAction = nullptr;
  QAction* aboutAction = nullptr;
  RecentFilesMenu* recentMenu = nullptr;
  LanguageMenu* languageMenu = nullptr;
  QActionGroup* refreshGroup = nullptr;
  // The word list's right-click menu and its one item.
  QMenu* listMenu = nullptr;
  QAction* listDeleteAction = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace lexarion
