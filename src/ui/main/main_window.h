#pragma once
// The main window: word list, shown entry, menus and the dictionary commands.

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
#include "ui/dialogs/exchange_dialogs.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/dialogs/print_commands.h"
#include "ui/dialogs/prompts.h"
#include "ui/main/file_session.h"
#include "ui/support/recent_files_menu.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTimer;

namespace lexarion {

class DocumentSignals;
class StatusPanels;
class SearchPanel;
class LanguageMenu;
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
// ShowAbout, and the settings in FirstShow (after SetRefresh(refresh100msAction)) and
// StoreSettings, go to the secondary windows when they are set.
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
  int ShownIndex() const { return shownIndex_; }
  bool LoadingDescription() const { return loadingDescription_; }
  bool SaveAsDone() const { return session_->Core().SaveAsDone(); }
  const QString& ApplicationTitle() const { return applicationTitle_; }

  // Controls.
  WordComboBox* ComboBox() const { return comboBox_; }
  WordListModel* WordList() const { return wordList_; }
  QLabel* HeadwordLabel() const { return headwordLabel_; }
  QPlainTextEdit* DescriptionEditor() const { return descriptionEditor_; }
  StatusPanels* StatusBar() const { return statusBar_; }
  QSplitter* Splitter() const { return splitter_; }
  QWidget* ListPane() const { return listPane_; }
  QWidget* EntryPane() const { return entryPane_; }
  QTimer* RefreshTimer() const { return refreshTimer_; }
  SearchPanel* Search() const { return search_; }

  // Menu items.
  QAction* newAction = nullptr;
  QAction* openAction = nullptr;
  QAction* saveAction = nullptr;
  QAction* saveAsAction = nullptr;
  QAction* titleAction = nullptr;
  QAction* propertiesAction = nullptr;
  QAction* deleteAction = nullptr;
  QAction* exitAction = nullptr;
  QAction* findAction = nullptr;
  QAction* undoAction = nullptr;
  QAction* redoAction = nullptr;
  RecentFilesMenu* recentMenu = nullptr;
  // The word list's right-click menu and its one item.
  QMenu* listMenu = nullptr;
  QAction* listDeleteAction = nullptr;
  QAction* importAction = nullptr;
  QAction* exportAction = nullptr;
  QAction* exportPdfAction = nullptr;
  QAction* printAction = nullptr;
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
  LanguageMenu* languageMenu = nullptr;
  QActionGroup* RefreshGroup() const { return refreshGroup_; }
  // The refresh items, shortest delay first; each item's data() is its delay in ms.
  QList<QAction*> RefreshItems() const;
  // The items whose shortcuts work from every control of the window, editors included.
  QList<QAction*> WindowShortcutItems() const;

  // Message boxes and file dialogs; the defaults show real ones. Not owned when set.
  Prompts& GetPrompts() const { return *prompts_; }
  void SetPrompts(Prompts* prompts);
  FileDialogs& GetFileDialogs() const { return *fileDialogs_; }
  void SetFileDialogs(FileDialogs* dialogs);
  // The import dialog and the progress of imports and exports; not owned when set.
  void SetExchangeDialogs(ExchangeDialogs* dialogs);
  // The print dialog; not owned when set.
  void SetPrinterSetup(PrinterSetup* setup) { printerSetup_ = setup ? setup : ownPrinterSetup_.get(); }
  // The title dialog, owned by its Qt parent. Its notes of replaced characters go to status panel 0.
  void SetTitleDialog(TitleDialog* dialog);
  // The delete and About windows and the settings; not owned.
  void SetSecondaryWindows(SecondaryWindows* windows) { secondary_ = windows; }
  TitleDialog* GetTitleDialog() const { return titleDialog_; }

  // The Open dialog starts with the file name it last held (stored with the settings).
  const QString& OpenDialogFileName() const { return session_->OpenDialogFileName(); }
  void SetOpenDialogFileName(const QString& fileName) { session_->SetOpenDialogFileName(fileName); }
  // Dictionary -> Recent files: the last dictionaries opened or saved, newest first (UTF-8 paths).
  const std::vector<std::string>& RecentFiles() const { return recentMenu->Files(); }
  void SetRecentFiles(std::vector<std::string> files) { recentMenu->SetFiles(std::move(files)); }
  // The format Dictionary -> Export... offers first: the filter index of the last export.
  int ExportFilter() const { return exchangeChoices_.exportFilter; }
  void SetExportFilter(int filterIndex) { exchangeChoices_.exportFilter = filterIndex; }
  // The dictionary named on the command line, loaded just after the first show.
  void SetCommandLineFile(std::optional<QString> fileName) { commandLineFile_ = std::move(fileName); }

  QString StatusText(int panel) const;
  void SetStatusText(int panel, const QString& text);

  // Publishing the dictionary state.
  void PublishDictionary();  // caption and application title from FileName() and Title()
  // Clears the edit field, its selection and the not-found note over the list as it is.
  void FillWordList();
  void ShowWordCount();

  // Browsing.
  void ShowWord(int index);
  void SetRefresh(QAction* item);
  void TypedTextChanged();
  void ShowPendingWord();

  // Adding and editing.
  void TypedKeyPressed(int key);
  void DescriptionEdited();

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
  // Shows an entry as typing its headword into the edit field would.
  void ShowTyped(const QString& headword);
  // The word list's Delete: the entry in `row`, with the delete window's confirmation and upkeep.
  void DeleteListEntry(int row);
  // Removes entries through the document as one step (the delete window and the list's menu).
  void RemoveRanges(std::vector<EntryRange> ranges);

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
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  QAction* AddItem(QMenu* menu, const char* name, const QString& caption, const QString& hint);
  // The file changed on disk and nothing is unsaved: loaded again, the typed text and the shown
  // headword kept.
  void ReloadFromDisk(const std::string& path);
  // After a load was tried (`loaded`): no entry shown.
  bool AfterLoad(bool loaded);
  void AfterReorder();
  void DocumentChanged(const DocumentChange& change);
  void UpdateUndoItems();
  void ShowTouched(std::optional<std::size_t> entry);
  void UpdateLanguageMenu();
  void RecheckDisk();
  FileSession::Hooks FileHooks();
  std::string ToDic(const QString& text);
  bool AskTitle();
  PromptAnswer Ask(const QString& text, PromptKind kind, PromptButtons buttons);
  // Runs a question; a reload of the file that came meanwhile is looked at again after it.
  template <typename Question>
  auto Asking(Question&& question);
  bool AskUnicode(const QString& character);
  ExchangeContext Exchange();
  std::string EditText();
  // The entry the edit field's `text` names: the row picked from the list when it holds that
  // headword (one of repeated headwords), else as FindWord finds it.
  int FindEntry(const std::string& text) const;
  void RestoreDescription();
  void ShowNotFound(const QString& text);

  // The open file, which owns the document.
  FileSession* session_;
  Document& doc_;
  DocumentSignals* docSignals_ = nullptr;
  int shownIndex_ = -1;
  bool loadingDescription_ = false;
  bool typing_ = false;  // the editor's own text is going into the shown entry
  bool shownOnce_ = false;
  bool closeQueryPassed_ = false;
  bool unicodeDeclined_ = false;  // "No" to the Unicode question for this dictionary
  int questionsOpen_ = 0;
  bool recheckDisk_ = false;  // a reload waited for a question
  std::string shownCaption_;
  QString applicationTitle_;
  QString notFoundNote_;
  std::optional<QString> commandLineFile_;
  ExchangeChoices exchangeChoices_;

  WordComboBox* comboBox_ = nullptr;
  WordListModel* wordList_ = nullptr;
  QLabel* headwordLabel_ = nullptr;
  QPlainTextEdit* descriptionEditor_ = nullptr;
  StatusPanels* statusBar_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QWidget* listPane_ = nullptr;
  QWidget* entryPane_ = nullptr;
  QTimer* refreshTimer_ = nullptr;
  QActionGroup* refreshGroup_ = nullptr;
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
