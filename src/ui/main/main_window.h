#pragma once
// The main window: the word list, the entry pane, the menus and the Find panel, wired to the
// document, the open file's session and the commands.

#include <QAction>
#include <QMainWindow>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "document/document.h"
#include "model/dictionary.h"
#include "settings/settings.h"
#include "ui/dialogs/exchange_dialogs.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/dialogs/print_commands.h"
#include "ui/dialogs/prompts.h"
#include "ui/main/entry_pane.h"
#include "ui/main/file_session.h"
#include "ui/main/main_menus.h"
#include "ui/main/status_panels.h"
#include "ui/main/word_list_pane.h"
#include "ui/support/recent_files_menu.h"

class QSplitter;

namespace lexarion {

class DocumentSignals;
class SearchPanel;
class SecondaryWindows;
class TitleDialog;
class PropertiesDialog;
class WordComboBox;
class WordListModel;

// An error that ends the command in which it arises; shown in the error box.
class CommandError : public std::runtime_error {
 public:
  explicit CommandError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& Message() const { return message_; }

 private:
  QString message_;
};

// Handlers run through Guarded() when a control or menu item raises them. OpenDeleteWindow,
// ShowAbout, and the settings in FirstShow (after the 0.1 s refresh is chosen) and
// StoreSettings, go to the secondary windows when they are set. The menu items are the window's
// own; outside it they are found by their object names.
class MainWindow final : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The one dictionary of the program, changed only through its document.
  const Dictionary& Dic() const { return doc_.Dic(); }
  Document& Doc() { return doc_; }
  DocumentSignals* DocSignals() const { return docSignals_; }
  // The open file's lock, journal of unsaved edits and watch for changes by other programs.
  FileSession* Session() const { return session_; }
  bool SaveAsDone() const { return session_->Core().SaveAsDone(); }
  const QString& ApplicationTitle() const { return applicationTitle_; }

  // Controls.
  WordComboBox* ComboBox() const { return comboBox_; }
  WordListModel* WordList() const { return wordList_; }
  // The shown entry, its editor and the typing that shows one.
  EntryPane* EntryView() const { return entry_; }
  StatusPanels* StatusBar() const { return statusBar_; }
  QSplitter* Splitter() const { return splitter_; }
  WordListPane* ListPane() const { return listPane_; }
  SearchPanel* Search() const { return search_; }

  // The check items of the options and confirmations (for the settings and the other windows).
  bool IsChecked(CheckItem item) const { return menus_->Option(item)->isChecked(); }
  void SetChecked(CheckItem item, bool checked) { menus_->Option(item)->setChecked(checked); }
  // The refresh items, shortest delay first; each item's data() is its delay in ms.
  QList<QAction*> RefreshItems() const { return menus_->RefreshItems(); }
  // Checks a refresh item and takes its delay.
  void SetRefresh(QAction* item);

  // Message boxes and file dialogs; the defaults show real ones. Not owned when set.
  Prompts& GetPrompts() const { return *prompts_; }
  void SetPrompts(Prompts* prompts) { prompts_ = prompts ? prompts : ownPrompts_.get(); }
  void SetFileDialogs(FileDialogs* dialogs) { fileDialogs_ = dialogs ? dialogs : ownFileDialogs_.get(); }
  // The import dialog and the progress of imports and exports; not owned when set.
  void SetExchangeDialogs(ExchangeDialogs* dialogs) {
    exchangeDialogs_ = dialogs ? dialogs : ownExchangeDialogs_.get();
  }
  // The print dialog; not owned when set.
  void SetPrinterSetup(PrinterSetup* setup) { printerSetup_ = setup ? setup : ownPrinterSetup_.get(); }
  // The title dialog, owned by its Qt parent. Its notes of replaced characters go to status panel 0.
  void SetTitleDialog(TitleDialog* dialog);
  // The delete and About windows and the settings; not owned.
  void SetSecondaryWindows(SecondaryWindows* windows) { secondary_ = windows; }

  // The Open dialog starts with the file name it last held (stored with the settings).
  const QString& OpenDialogFileName() const { return session_->OpenDialogFileName(); }
  void SetOpenDialogFileName(const QString& fileName) { session_->SetOpenDialogFileName(fileName); }
  // Dictionary -> Recent files: the last dictionaries opened or saved, newest first (UTF-8 paths).
  const std::vector<std::string>& RecentFiles() const { return menus_->recentMenu->Files(); }
  void SetRecentFiles(std::vector<std::string> files) { menus_->recentMenu->SetFiles(std::move(files)); }
  // The format Dictionary -> Export... offers first: the filter index of the last export.
  int ExportFilter() const { return exchangeChoices_.exportFilter; }
  void SetExportFilter(int filterIndex) { exchangeChoices_.exportFilter = filterIndex; }
  // The dictionary named on the command line, loaded just after the first show.
  void SetCommandLineFile(std::optional<QString> fileName) { commandLineFile_ = std::move(fileName); }

  QString StatusText(int panel) const { return statusBar_->PanelText(panel); }
  void SetStatusText(int panel, const QString& text) { statusBar_->SetPanelText(panel, text); }

  // Publishing the dictionary state.
  void PublishDictionary();  // caption and application title from FileName() and Title()
  // Clears the edit field, its selection and the not-found note over the list as it is.
  void FillWordList() { entry_->ClearTyped(); }
  void ShowWordCount();

  // Dictionary commands. Errors leave them as CommandError (or any std::exception).
  void NewFile();
  void Open();
  void Save();
  void SaveAs();
  void EditTitle();
  // Dictionary -> Properties: opens the properties dialog (window-modal, without a nested loop); OK
  // applies the texts as one step of the history.
  void EditProperties();
  // Edit -> Undo and Redo: the step's entry is shown and selected afterwards.
  void Undo();
  void Redo();
  void SetLanguage(const std::string& language);
  // Asks once per dictionary whether a Windows-1250 dictionary that cannot hold `character`
  // becomes a Unicode one; true when it did.
  bool OfferUnicode(const QString& character);
  // Dictionary -> Import... and Export...
  void Import();
  void Export();
  // Dictionary -> Print... and Save as PDF...: the entries Find found while its panel is open,
  // else the whole dictionary.
  void Print();
  void SaveAsPdf();
  // Loads as FileSession::Load does; false when nothing was loaded.
  bool LoadFile(const QString& fileName);
  void MayClose(bool& canClose);
  // The close query for a log-off or shut-down. True lets the session end; the close that
  // then follows asks nothing again.
  bool SessionCloseQuery();
  void Exit();
  void OpenDeleteWindow();
  void ShowAbout();
  void OpenFind();
  // Opens a recent file, or a dropped one, through the save prompt as Open does.
  void OpenFile(const QString& fileName);
  // The word list's Delete: the entry in `row`, with the delete window's confirmation.
  void DeleteListEntry(int row);

  // Options. Each applies the current check state of its item (Qt flips it before the click).
  void ApplyOnTop();
  void ApplyStatusBar();
  void ApplyWordWrap();

  // Window events.
  void FirstShow();
  void LayoutStatusBar();
  void StoreSettings();

  // Runs a handler; an error ends it and is shown in the error box. False when it failed.
  template <typename Handler>
  bool Guarded(Handler&& handler);
  void ShowError(const QString& message);

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildControls();
  void ConnectMenus();
  // The file changed on disk and nothing is unsaved: loaded again, the typed text and the shown
  // headword kept.
  void ReloadFromDisk(const std::string& path);
  // After a load was tried (`loaded`): no entry shown.
  bool AfterLoad(bool loaded);
  void DocumentChanged(const DocumentChange& change);
  void UpdateLanguageMenu();
  void RecheckDisk();
  FileSession::Hooks FileHooks();
  bool AskTitle();
  PromptAnswer Ask(const QString& text, PromptKind kind, PromptButtons buttons);
  // Runs a question; a reload of the file that came meanwhile is looked at again after it.
  template <typename Question>
  auto Asking(Question&& question);
  bool AskUnicode(const QString& character);
  ExchangeContext Exchange();

  // The open file, which owns the document.
  FileSession* session_;
  Document& doc_;
  DocumentSignals* docSignals_ = nullptr;
  bool shownOnce_ = false;
  bool closeQueryPassed_ = false;
  bool unicodeDeclined_ = false;  // "No" to the Unicode question for this dictionary
  int questionsOpen_ = 0;
  bool recheckDisk_ = false;  // a reload waited for a question
  QString applicationTitle_;
  std::optional<QString> commandLineFile_;
  ExchangeChoices exchangeChoices_;

  MainMenus* menus_ = nullptr;
  WordComboBox* comboBox_ = nullptr;
  WordListModel* wordList_ = nullptr;
  EntryPane* entry_ = nullptr;
  StatusPanels* statusBar_ = nullptr;
  QSplitter* splitter_ = nullptr;
  WordListPane* listPane_ = nullptr;
  TitleDialog* titleDialog_ = nullptr;
  PropertiesDialog* properties_ = nullptr;
  SecondaryWindows* secondary_ = nullptr;
  SearchPanel* search_ = nullptr;

  std::unique_ptr<Prompts> ownPrompts_;
  std::unique_ptr<FileDialogs> ownFileDialogs_;
  std::unique_ptr<ExchangeDialogs> ownExchangeDialogs_;
  std::unique_ptr<PrinterSetup> ownPrinterSetup_;
  Prompts* prompts_ = nullptr;
  FileDialogs* fileDialogs_ = nullptr;
  ExchangeDialogs* exchangeDialogs_ = nullptr;
  PrinterSetup* printerSetup_ = nullptr;
  QString pdfFile_;  // the last PDF written
};

template <typename Question>
auto MainWindow::Asking(Question&& question) {
  ++questionsOpen_;
  struct Closed {
    MainWindow& window;
    ~Closed() {
      if (--window.questionsOpen_ == 0 && window.recheckDisk_) {
        window.recheckDisk_ = false;
        window.RecheckDisk();
      }
    }
  } closed{*this};
  return question();
}

template <typename Handler>
bool MainWindow::Guarded(Handler&& handler) {
  try {
    handler();
    return true;
  } catch (const CommandError& error) {
    ShowError(error.Message());
  } catch (const std::exception& error) {
    ShowError(QString::fromLocal8Bit(error.what()));
  }
  return false;
}

} // namespace lexarion
