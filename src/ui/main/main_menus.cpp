/*
 * Builds the main window's menu bar, its menus and the word list's context menu, and keeps each
 * QAction in a field of MainMenus, which the window connects to and reads. Every item, menu and
 * separator gets an "M…" object name and, for most of them, a status tip. The shortcuts of the
 * main commands act anywhere in the window, and an event filter installed on editors keeps those
 * editors from taking the keys. Option maps a setting to its checkable item, RefreshItems lists
 * the exclusive refresh interval choices, and UpdateUndoItems relabels Undo and Redo from a
 * Document. The constructor creates the menus and the actions that AttachListMenu and eventFilter
 * use, so it runs before either of them.
 */
#include "ui/main/main_menus.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <utility>

#include "document/document.h"
#include "ui/main/main_logic.h"
#include "ui/main/menu_bar_keys.h"
#include "ui/support/language_menu.h"
#include "ui/support/recent_files_menu.h"

namespace lexarion {
namespace {

QAction* AddItem(QMenu* menu, const char* name, const QString& caption, const QString& hint) {
  // QMenu::addAction creates the action as the menu's child, so the menu owns it.
  auto* item = menu->addAction(caption);
  item->setObjectName(QString::fromLatin1(name));
  item->setStatusTip(hint);
  return item;
}

QMenu* AddMenu(QMenu* menu, const char* name, const QString& hint) {
  menu->setObjectName(QString::fromLatin1(name));
  // Both the menu and the action that stands for it in its parent get the name, so either can be
  // found by it. The hint goes on that action, the item the pointer rests on.
  menu->menuAction()->setObjectName(QString::fromLatin1(name));
  menu->menuAction()->setStatusTip(hint);
  return menu;
}

// The check mark is the option; it is read where it takes effect.
void Check(QAction* item, bool checked) {
  // The item is made checkable first, because setChecked has no effect on an action that isn't
  // checkable.
  item->setCheckable(true);
  item->setChecked(checked);
}

} // namespace

// The window is this object's parent and deletes it.
MainMenus::MainMenus(QMainWindow& window) : QObject(&window) {
  auto* bar = window.menuBar();
  bar->setObjectName(QStringLiteral("MainMenu"));
  ReachMenuBarByKeyboard(window);
  // Separators are named like items, so every entry of a menu can be found by name.
  auto separator = [](QMenu* m, const char* name) { m->addSeparator()->setObjectName(QString::fromLatin1(name)); };

  QMenu* dictionary = AddMenu(bar->addMenu(tr("&Dictionary")), "MDictionary", tr("Dictionary file commands"));
  newAction = AddItem(dictionary, "MNew", tr("&New"), tr("Deletes all words"));
  newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  openAction = AddItem(dictionary, "MOpen", tr("&Open..."), tr("Loads dictionary from a file"));
  openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  // The recent files and language submenus are the window's children and are inserted at these
  // places in the Dictionary menu.
  recentMenu = new RecentFilesMenu(&window);
  dictionary->addMenu(recentMenu);
  saveAction = AddItem(dictionary, "MSave", tr("&Save"), tr("Saves dictionary to the file"));
  saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  saveAsAction = AddItem(dictionary, "MSaveAs", tr("Save &as..."), tr("Saves dictionary to a file"));
  saveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  importAction = AddItem(dictionary, "MImport", tr("&Import..."),
                         tr("Adds the words of a TSV or CSV file to the dictionary"));
  exportAction = AddItem(dictionary, "MExport", tr("&Export..."),
                         tr("Writes the dictionary as a TSV, CSV or StarDict file"));
  exportPdfAction = AddItem(dictionary, "MExportPdf", tr("Sa&ve as PDF..."),
                            tr("Writes the dictionary, or the entries found, as a PDF file ready to print"));
  printAction = AddItem(dictionary, "MPrint", tr("&Print..."), tr("Prints the dictionary, or the entries found"));
  printAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  separator(dictionary, "MDictionary_1");
  titleAction = AddItem(dictionary, "MTitle", tr("Set &title..."), QString());
  propertiesAction = AddItem(dictionary, "MProperties", tr("Dictionar&y properties..."),
                             tr("Shows and edits the dictionary's description, author, website and e-mail"));
  languageMenu = new LanguageMenu(&window);
  dictionary->addMenu(languageMenu);
  deleteAction = AddItem(dictionary, "MDelete", tr("&Delete words..."), tr("Deletes one or more words"));
  deleteAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  findAction = AddItem(dictionary, "MFind", tr("&Find..."), tr("Finds a text in words and descriptions"));
  findAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  separator(dictionary, "MDictionary_2");
  exitAction = AddItem(dictionary, "MExit", tr("E&xit"), tr("Exits the program"));
  exitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  QMenu* edit = AddMenu(bar->addMenu(tr("&Edit")), "MEdit", tr("Undoes and redoes changes"));
  undoAction = AddItem(edit, "MUndo", tr("&Undo"), tr("Undoes the last change"));
  undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  redoAction = AddItem(edit, "MRedo", tr("&Redo"), tr("Redoes the last change undone"));
  // Redo has two shortcuts, and eventFilter checks each of them, since it reads shortcuts() and
  // not just the first.
  redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});

  QMenu* options = AddMenu(bar->addMenu(tr("&Options")), "MOptions", tr("Preferences"));
  QMenu* confirmations =
      AddMenu(options->addMenu(tr("&Confirmations")), "MConfirmations", tr("Confirmation and warning settings"));
  confirmAddAction = AddItem(confirmations, "MAddPrompt", tr("&Add new word"),
                             tr("Asks to add new word when Enter was pressed"));
  confirmModifyAction = AddItem(confirmations, "MModifyPrompt", tr("&First modification"),
                                tr("Asks to make the first modification to the dictionary"));
  confirmDeleteAction = AddItem(confirmations, "MDeletePrompt", tr("&Delete word(s)"),
                                tr("Asks to delete selected words"));
  confirmSaveAction = AddItem(confirmations, "MSavePrompt", tr("&Save changes"),
                              tr("Asks to save the modified dictionary"));
  confirmExitAction = AddItem(confirmations, "MExitPrompt", tr("&Exit program"),
                              tr("Asks to exit the program"));
  // The starting check marks: add and exit questions off, the other three on.
  Check(confirmAddAction, false);
  Check(confirmModifyAction, true);
  Check(confirmDeleteAction, true);
  Check(confirmSaveAction, true);
  Check(confirmExitAction, false);

  // This menu is named by hand instead of through AddMenu because it has no hint.
  QMenu* interval = options->addMenu(tr("&Refreshing interval"));
  interval->setObjectName(QStringLiteral("MInterval"));
  interval->menuAction()->setObjectName(QStringLiteral("MInterval"));
  refreshGroup = new QActionGroup(this);
  refreshGroup->setObjectName(QStringLiteral("RefreshGroup"));
  // Exclusive, so checking one interval unchecks the others. The constructor checks none of them.
  refreshGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
  auto refresh = [&](const char* name, const QString& caption, const QString& hint, int delay) {
    QAction* item = AddItem(interval, name, caption, hint);
    item->setCheckable(true);
    // The delay in milliseconds travels in the item's data, e.g. "M05" carries 500.
    item->setData(delay);
    refreshGroup->addAction(item);
    return item;
  };
  refreshNowAction = refresh("M00", tr("Refresh &immediately"),
                             tr("Refreshes the description panel immediately (after 0 sec)"), 0);
  refresh100msAction =
      refresh("M01", tr("Refresh after 0.&1 sec"), tr("Refreshes the description panel after 0.1 (1/10) sec"), 100);
  refresh200msAction =
      refresh("M02", tr("Refresh after 0.&2 sec"), tr("Refreshes the description panel after 0.2 (1/5) sec"), 200);
  refresh500msAction =
      refresh("M05", tr("Refresh after 0.&5 sec"), tr("Refreshes the description panel after 0.5 (1/2) sec"), 500);
  refresh1sAction = refresh("M10", tr("Refresh after 1 &sec"),
                            tr("Refreshes the description panel after 1 sec"), 1000);

  separator(options, "MOptions_");
  onTopAction = AddItem(options, "MOnTop", tr("Always on &top"),
                        tr("Makes the panel visible even if inactive"));
  statusBarAction = AddItem(options, "MStatusBar", tr("Show status &bar"),
                            tr("Shows status bar at the bottom of the form"));
  wordWrapAction = AddItem(options, "MWordWrap", tr("&Word wrap"),
                           tr("Wraps the lines that are longer than the window"));
  autosaveAction = AddItem(options, "MAutosave", tr("Autosave s&ettings"), tr("Saves settings on exit"));
  Check(onTopAction, false);
  Check(statusBarAction, true);
  Check(wordWrapAction, true);
  Check(autosaveAction, true);

  QMenu* help = AddMenu(bar->addMenu(tr("&Help")), "MHelp", tr("Help"));
  aboutAction = AddItem(help, "MAbout", tr("&About"), tr("About this program"));
  aboutAction->setShortcut(QKeySequence(Qt::Key_F1));

  // Shortcuts work from every control of the window, the editors included (KeepShortcutsFrom).
  for (QAction* item : WindowShortcutItems()) item->setShortcutContext(Qt::WindowShortcut);

  // The list's menu is the window's child, not part of the menu bar, and opens only through
  // AttachListMenu.
  listMenu = new QMenu(&window);
  listMenu->setObjectName(QStringLiteral("ListMenu"));
  listDeleteAction = AddItem(listMenu, "MListDelete", tr("&Delete"), tr("Deletes this word"));
}

// Once installed, the editor's events pass through eventFilter before the editor sees them.
void MainMenus::KeepShortcutsFrom(QWidget& editor) { editor.installEventFilter(this); }

bool MainMenus::eventFilter(QObject* watched, QEvent* event) {
  // Before a key becomes a shortcut, Qt sends the focused widget ShortcutOverride, and a widget
  // that accepts it keeps the key for itself. Text editors accept keys such as Ctrl+Z.
  if (event->type() == QEvent::ShortcutOverride) {
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const QAction* item : WindowShortcutItems()) {
      if (item->shortcuts().contains(pressed)) {
        // Ignoring the override and returning true means the editor never gets to accept it, so
        // the window's shortcut fires instead, e.g. Ctrl+Z undoes the dictionary step and not the
        // editor's typing.
        event->ignore();
        return true;
      }
    }
  }
  // Every other event, and any key that is not a listed shortcut, goes on as usual.
  return QObject::eventFilter(watched, event);
}

void MainMenus::AttachListMenu(QAbstractItemView& list) {
  list.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&list, &QWidget::customContextMenuRequested, this, [this, &list](const QPoint& at) {
    const QModelIndex index = list.indexAt(at);
    // A right-click below the last row or off every row opens nothing.
    if (!index.isValid()) return;
    // The clicked row travels as the Delete item's data, so the code handling Delete knows which
    // word to delete.
    listDeleteAction->setData(index.row());
    // An item view reports the position in its viewport's coordinates, so it is mapped from the
    // viewport to the screen.
    listMenu->popup(list.viewport()->mapToGlobal(at));
  });
}

QList<QAction*> MainMenus::RefreshItems() const {
  // Ordered from the shortest delay to the longest.
  return {refreshNowAction, refresh100msAction, refresh200msAction, refresh500msAction, refresh1sAction};
}

QList<QAction*> MainMenus::WindowShortcutItems() const {
  // These eleven items get the window-wide shortcut context, and only their keys are taken from
  // editors. The import, export, PDF, title, properties and list items are not among them.
  return {newAction, openAction, saveAction, saveAsAction, deleteAction, findAction,
          printAction, exitAction, aboutAction, undoAction, redoAction};
}

QAction* MainMenus::Option(CheckItem item) const {
  switch (item) {
    case CheckItem::Autosave: return autosaveAction;
    case CheckItem::OnTop: return onTopAction;
    case CheckItem::StatusBar: return statusBarAction;
    case CheckItem::WordWrap: return wordWrapAction;
    case CheckItem::ExitPrompt: return confirmExitAction;
    case CheckItem::SavePrompt: return confirmSaveAction;
    case CheckItem::AddPrompt: return confirmAddAction;
    case CheckItem::ModifyPrompt: return confirmModifyAction;
    case CheckItem::DeletePrompt: return confirmDeleteAction;
  }
  // Reached only for a value that none of the cases names.
  return nullptr;
}

void MainMenus::UpdateUndoItems(const Document& doc) {
  undoAction->setEnabled(doc.CanUndo());
  // Both the enabled state and the text follow the Document, e.g. "&Undo Add "cat"" or a bare
  // "&Redo" when there is nothing to redo.
  undoAction->setText(UndoItemText(tr("&Undo"), doc.UndoName()));
  redoAction->setEnabled(doc.CanRedo());
  redoAction->setText(UndoItemText(tr("&Redo"), doc.RedoName()));
}

} // namespace lexarion
