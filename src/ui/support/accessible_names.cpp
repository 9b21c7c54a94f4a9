/*
 * Sets the accessible name and description of controls in the main window, the search panel and
 * the delete dialog, each through Describe. The strings come from each class's tr context, so they
 * are translated with that class's other strings.
 */
#include "ui/support/accessible_names.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "ui/dialogs/delete_words_dialog.h"
#include "ui/main/entry_pane.h"
#include "ui/main/main_window.h"
#include "ui/main/search_panel.h"
#include "ui/main/status_panels.h"
#include "ui/models/word_combo_box.h"

namespace lexarion {
namespace {

void Describe(QWidget* control, const QString& name, const QString& description) {
  // An empty name leaves the control's own accessible name in place, so labels and buttons are
  // named by their text; the description is always set.
  if (!name.isEmpty()) control->setAccessibleName(name);
  control->setAccessibleDescription(description);
}

} // namespace

void NameMainWindowControls(MainWindow& window) {
  Describe(window.ComboBox()->Edit(), MainWindow::tr("Word"),
           MainWindow::tr("Type a word to show its description; Enter adds a word the dictionary does not have"));
  Describe(window.ComboBox()->List(), MainWindow::tr("Words"), MainWindow::tr("The words of the dictionary; choosing one shows its description"));
  // The label's name is the word it shows.
  Describe(window.EntryView()->HeadwordLabel(), QString(), MainWindow::tr("The word whose description is shown"));
  Describe(window.EntryView()->DescriptionEditor(), MainWindow::tr("Description"), MainWindow::tr("The description (translation) of the shown word"));
  // The status bar's name is its note, or the word count.
  Describe(window.StatusBar(), QString(), MainWindow::tr("Notes and the number of words"));
}

void NameSearchPanelControls(SearchPanel& panel) {
  Describe(panel.Edit(), SearchPanel::tr("Find"), SearchPanel::tr("Text to find in words and descriptions; Enter shows the entry, Esc closes"));
  Describe(panel.Results(), SearchPanel::tr("Found entries"),
           SearchPanel::tr("Entries whose word or description holds the text; Enter or a click shows the entry"));
  // No name is given, so the label keeps whatever name its own text gives it.
  Describe(panel.Count(), QString(), SearchPanel::tr("How many entries were found"));
}

void NameDeleteWindowControls(DeleteWordsDialog& window) {
  Describe(window.Filter, DeleteWordsDialog::tr("Filter"), DeleteWordsDialog::tr("Lists only the words that begin with this text"));
  Describe(window.ListView, DeleteWordsDialog::tr("Words to delete"), DeleteWordsDialog::tr("Select the words to delete, then press Delete"));
  // The button's caption stays its name; only what it does is added.
  Describe(window.DeleteButton, QString(), DeleteWordsDialog::tr("Deletes the selected words"));
}

} // namespace lexarion
