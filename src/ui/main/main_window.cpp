/*
 * Builds the main window's controls and wires the menu items, panes, Find panel, drops and
 * file-session hooks to its commands, each run through Guarded() so that an error ends only that
 * command and shows in the error box. Every question to the user goes through Asking(), which
 * counts open questions; a reload from disk that arrives meanwhile is held back and looked at
 * again once the last one is answered. A window close and a log-off share MayClose(): a session
 * query that passed sets closeQueryPassed_, so the close that follows asks nothing again. The
 * first show sets the refresh delay, loads settings, starts an untitled dictionary and only then
 * queues the command-line file.
 */
#include "ui/main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSessionManager>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <initializer_list>

#include "commands/dictionary_commands.h"
#include "files/dictionary_io.h"
#include "ui/dialogs/delete_words_dialog.h"
#include "ui/dialogs/properties_dialog.h"
#include "ui/dialogs/title_dialog.h"
#include "ui/main/dictionary_drops.h"
#include "ui/main/entry_pane.h"
#include "ui/main/main_logic.h"
#include "ui/main/main_menus.h"
#include "ui/main/search_panel.h"
#include "ui/main/secondary_windows.h"
#include "ui/main/status_panels.h"
#include "ui/main/word_list_pane.h"
#include "ui/models/word_combo_box.h"
#include "ui/models/word_list_model.h"
#include "ui/support/accessible_names.h"
#include "ui/support/document_signals.h"
#include "ui/support/language_menu.h"
#include "ui/support/program_icon.h"
#include "ui/support/qt_text.h"
#include "ui/support/recent_files_menu.h"

namespace lexarion {

// The initializers follow the header's declaration order: session_ is built before doc_, which
// refers into it, and the owned dialogs before the pointers that are set to them.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      session_(new FileSession(FileHooks(), this)),
      doc_(session_->Core().Doc()),
      ownPrompts_(std::make_unique<MessageBoxPrompts>(this)),
      ownFileDialogs_(std::make_unique<QtFileDialogs>(this)),
      ownExchangeDialogs_(std::make_unique<QtExchangeDialogs>(this)),
      ownPrinterSetup_(std::make_unique<PrintDialogSetup>(this)),
      prompts_(ownPrompts_.get()),
      fileDialogs_(ownFileDialogs_.get()),
      exchangeDialogs_(ownExchangeDialogs_.get()),
      printerSetup_(ownPrinterSetup_.get()) {
  setObjectName(QStringLiteral("FMain"));
  applicationTitle_ = QString::fromUtf8(kApplicationTitle.data(), kApplicationTitle.size());
  setWindowTitle(applicationTitle_);
  setWindowIcon(ProgramIcon());
  // The menus come before the controls, and both before ConnectMenus() and ApplyWordWrap(), which
  // use the menu items together with the combo box and the entry pane.
  menus_ = new MainMenus(*this);
  BuildControls();
  ConnectMenus();
  NameMainWindowControls(*this);
  ApplyWordWrap();
  // The client area is 394 by 312; the status panels and the menu bar's own height are added on
  // top of it, so the panes keep that size whatever the menu font is.
  resize(394, 312 + StatusPanels::kHeight + menuBar()->sizeHint().height());

  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    // Log-off and shut-down pass the same close query; a refusal cancels them.
    connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
      // Without interaction no box can be shown, so the session is let to end without asking.
      if (!manager.allowsInteraction()) return;
      const bool canEnd = SessionCloseQuery();
      // Interaction is handed back whatever the answer; only a refusal then cancels the log-off.
      manager.release();
      if (!canEnd) manager.cancel();
    });
  }
}

// Deleted by hand in this order so that each object goes before the one it refers to: the panel
// and panes use docSignals_, and docSignals_ uses the document that the session owns.
MainWindow::~MainWindow() {
  // The views of the dictionary, and what tells them of its changes, go before it does.
  delete search_;
  delete centralWidget();
  delete docSignals_;
  delete session_;
}

FileSession::Hooks MainWindow::FileHooks() {
  FileSession::Hooks hooks;
  hooks.ask = [this](const QString& text, PromptKind kind, PromptButtons buttons) { return Ask(text, kind, buttons); };
  hooks.choose = [this](const QString& text, PromptKind kind, const QStringList& buttons) {
    // Choices go through Asking() as yes/no questions do, so a reload that comes while one is open
    // waits for it too.
    return Asking([&] { return prompts_->Choose(applicationTitle_, text, kind, buttons); });
  };
  hooks.note = [this](const QString& note) { SetStatusText(StatusPanels::kFile, note); };
  hooks.fileDialogs = [this]() -> FileDialogs& { return *fileDialogs_; };
  hooks.exchangeDialogs = [this]() -> ExchangeDialogs& { return *exchangeDialogs_; };
  hooks.title = [this]() -> std::optional<std::string> {
    if (!AskTitle()) return std::nullopt;
    return titleDialog_->Title();
  };
  hooks.remember = [this](const QString& file) {
    // FileHooks() runs in the constructor before menus_ exists, so a file remembered that early is
    // skipped.
    if (menus_ != nullptr) menus_->recentMenu->Remember(file);
  };
  hooks.find = [this](const QString& text) {
    // The panel is opened first, so the text lands in an edit field that is shown.
    OpenFind();
    search_->Edit()->setText(text);
  };
  hooks.reload = [this](const std::string& path) {
    // Not while a question is open: what it is about (a keystroke asking to modify the
    // dictionary) would be lost to the reload. The file is looked at again once it is answered.
    if (questionsOpen_ > 0) {
      // Asking() sees this flag when the open-question count drops back to zero and calls
      // RecheckDisk() then; false reports that no reload took place.
      recheckDisk_ = true;
      return false;
    }
    Guarded([this, &path] { ReloadFromDisk(path); });
    return true;
  };
  return hooks;
}

void MainWindow::BuildControls() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Client"));
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  splitter_ = new QSplitter(Qt::Horizontal, central);
  splitter_->setObjectName(QStringLiteral("Splitter"));
  splitter_->setHandleWidth(5);
  splitter_->setChildrenCollapsible(true);

  // The document signals are built before both panes, since each of them is constructed with them.
  docSignals_ = new DocumentSignals(doc_, this);
  // The list first: it has its rows in step before the entry pane marks one.
  listPane_ = new WordListPane(*docSignals_, splitter_);
  comboBox_ = listPane_->ComboBox();
  wordList_ = listPane_->Model();

  statusBar_ = new StatusPanels(central);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setStatusTip(tr("Status bar"));
  // Panel 1 holds the word count; ShowWordCount() fills it once a dictionary is there.
  statusBar_->SetPanelText(1, tr("words: ?"));

  EntryPane::Hooks hooks;
  hooks.ask = [this](const QString& text, PromptKind kind, PromptButtons buttons) { return Ask(text, kind, buttons); };
  hooks.isChecked = [this](CheckItem item) { return IsChecked(item); };
  hooks.offerUnicode = [this](const QString& character) { return OfferUnicode(character); };
  hooks.guarded = [this](const std::function<void()>& handler) { Guarded(handler); };
  // The entry pane takes the combo box and the status panels, so it has to be built after both of
  // them.
  entry_ = new EntryPane(*docSignals_, *comboBox_, *statusBar_, std::move(hooks), splitter_);

  splitter_->addWidget(listPane_);
  splitter_->addWidget(entry_);
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  // 150 + 239 + the 5-pixel handle fills the 394-pixel client width.
  splitter_->setSizes({150, 239});
  // Handle 1 is the one between the list and the entry pane; handle 0 is never shown.
  splitter_->handle(1)->setStatusTip(tr("Splitter"));

  layout->addWidget(splitter_, 1);
  layout->addWidget(statusBar_);
  setCentralWidget(central);

  search_ = new SearchPanel(*docSignals_, this);
  addDockWidget(Qt::BottomDockWidgetArea, search_);
  // Hidden until Edit -> Find; OpenFind() shows it.
  search_->hide();
  connect(docSignals_, &DocumentSignals::Changed, this,
          [this](const DocumentChange& change) { Guarded([this, &change] { DocumentChanged(change); }); });
  connect(search_, &SearchPanel::EntryPicked, this,
          [this](const QString& headword) { Guarded([this, &headword] { entry_->ShowTyped(headword); }); });
  connect(search_, &SearchPanel::Closed, this, [this] { comboBox_->Edit()->setFocus(Qt::OtherFocusReason); });

  // A dictionary file dropped on the edit field, on the word list or on the description editor
  // opens the same way a recent file does.
  auto* drops = new DictionaryDrops(
      this, {comboBox_->Edit(), comboBox_->List()->viewport(), entry_->DescriptionEditor()->viewport()});
  connect(drops, &DictionaryDrops::Dropped, this,
          [this](const QString& file) { Guarded([this, &file] { OpenFile(file); }); });
}

void MainWindow::ConnectMenus() {
  // Wraps a member handler so that every menu command runs through Guarded().
  const auto command = [this](QAction* item, void (MainWindow::*handler)()) {
    connect(item, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  };
  MainMenus& m = *menus_;
  for (const auto& [item, handler] : std::initializer_list<std::pair<QAction*, void (MainWindow::*)()>>{
           {m.newAction, &MainWindow::NewFile}, {m.openAction, &MainWindow::Open}, {m.saveAction, &MainWindow::Save},
           {m.saveAsAction, &MainWindow::SaveAs}, {m.titleAction, &MainWindow::EditTitle},
           {m.propertiesAction, &MainWindow::EditProperties}, {m.deleteAction, &MainWindow::OpenDeleteWindow},
           {m.exitAction, &MainWindow::Exit}, {m.findAction, &MainWindow::OpenFind}, {m.importAction, &MainWindow::Import},
           {m.exportAction, &MainWindow::Export}, {m.exportPdfAction, &MainWindow::SaveAsPdf},
           {m.printAction, &MainWindow::Print}, {m.undoAction, &MainWindow::Undo}, {m.redoAction, &MainWindow::Redo},
           {m.onTopAction, &MainWindow::ApplyOnTop}, {m.statusBarAction, &MainWindow::ApplyStatusBar},
           {m.wordWrapAction, &MainWindow::ApplyWordWrap}, {m.aboutAction, &MainWindow::ShowAbout}}) {
    command(item, handler);
  }
  // The refresh items share one slot; each one's delay comes from its data().
  for (QAction* item : m.RefreshItems()) {
    connect(item, &QAction::triggered, this, [this, item] { Guarded([this, item] { SetRefresh(item); }); });
  }
  connect(m.recentMenu, &RecentFilesMenu::FileChosen, this,
          [this](const QString& file) { Guarded([this, &file] { OpenFile(file); }); });
  connect(m.languageMenu, &LanguageMenu::LanguageChosen, this,
          [this](const QString& tag) { Guarded([this, &tag] { SetLanguage(tag.toStdString()); }); });
  // AttachListMenu() stores the row under the cursor in the Delete item's data(), and the slot
  // below reads it back when the item is triggered.
  m.AttachListMenu(*comboBox_->List());
  connect(m.listDeleteAction, &QAction::triggered, this,
          [this] { Guarded([this] { DeleteListEntry(menus_->listDeleteAction->data().toInt()); }); });
  UpdateLanguageMenu();
  m.UpdateUndoItems(doc_);
  // Both editors leave the window-wide shortcuts to the menu, so a key such as Ctrl+D reaches its
  // menu item instead of editing text.
  m.KeepShortcutsFrom(*comboBox_->Edit());
  m.KeepShortcutsFrom(*entry_->DescriptionEditor());
}

void MainWindow::UpdateLanguageMenu() {
  menus_->languageMenu->ShowDictionary(DictionaryEncoding(Dic()), DictionaryLanguage(Dic()));
}

void MainWindow::SetRefresh(QAction* item) {
  // Checked here as well, so FirstShow() choosing the 0.1 s item marks it just as a click would.
  item->setChecked(true);
  entry_->SetRefreshDelay(item->data().toInt());
}

void MainWindow::SetTitleDialog(TitleDialog* dialog) {
  // The old dialog's connections to this window are dropped so its notes are not shown twice.
  if (titleDialog_ != nullptr) disconnect(titleDialog_, nullptr, this, nullptr);
  titleDialog_ = dialog;
  if (titleDialog_ != nullptr) {
    connect(titleDialog_, &TitleDialog::CharacterReplaced, this,
            [this](const QString& character) { SetStatusText(0, ReplacedNote(character)); });
    titleDialog_->SetUnicodeOffer([this](const QString& character) {
      bool converted = false;
      // An error during the conversion is shown in the error box and counts as not converted.
      Guarded([&] { converted = OfferUnicode(character); });
      return converted;
    });
  }
}

PromptAnswer MainWindow::Ask(const QString& text, PromptKind kind, PromptButtons buttons) {
  // Counted as an open question for as long as the box is showing.
  return Asking([&] { return prompts_->Ask(applicationTitle_, text, kind, buttons); });
}

void MainWindow::RecheckDisk() { session_->RecheckDisk(); }

void MainWindow::ShowError(const QString& message) { Ask(message, PromptKind::Error, PromptButtons::Ok); }

void MainWindow::PublishDictionary() {
  // The caption is rebuilt from the file name, the title and the encoding each time, so all three
  // stay in step.
  applicationTitle_ = CaptionText(Dic().FileName(), Dic().Title(), DictionaryEncoding(Dic()));
  setWindowTitle(LiteralWindowTitle(applicationTitle_));
  // The caption stays as it is; unsaved changes show in the status bar.
  SetStatusText(StatusPanels::kState, doc_.Modified() ? tr("Modified") : QString());
  UpdateLanguageMenu();
}

void MainWindow::ShowWordCount() { SetStatusText(1, tr("words: %1").arg(Dic().Entries().size())); }

bool MainWindow::AskUnicode(const QString& character) {
  if (Ask(UnicodeQuestion(character), PromptKind::Confirmation, PromptButtons::YesNo) == PromptAnswer::Yes) return true;
  // Only a no from this question sets the flag; a Loaded change clears it again.
  unicodeDeclined_ = true;
  return false;
}

bool MainWindow::OfferUnicode(const QString& character) {
  if (unicodeDeclined_ || DictionaryEncoding(Dic()) == TextEncoding::Unicode) return false;
  // The dictionary is converted only after a yes; a failed conversion also returns false.
  return AskUnicode(character) && ConvertToUnicode(doc_);
}

void MainWindow::SetLanguage(const std::string& language) {
  // Nothing to do: the menu shows the order the dictionary has again.
  if (!lexarion::SetLanguage(doc_, language)) UpdateLanguageMenu();
}

void MainWindow::DocumentChanged(const DocumentChange& change) {
  using Kind = DocumentChange::Kind;
  // Kinds not listed change only the history, so they reach just the undo-item update at the end.
  switch (change.kind) {
    case Kind::Inserted:
    case Kind::Removed:
      ShowWordCount();
      break;
    case Kind::Loaded:
      // A new dictionary: the Unicode question may be asked again.
      unicodeDeclined_ = false;
      ShowWordCount();
      PublishDictionary();
      break;
    case Kind::Saved:
    case Kind::Reordered:
    case Kind::Title:
    case Kind::Modified:
      PublishDictionary();
      break;
    default:
      break;
  }
  // Every change, whatever its kind, can alter what Undo and Redo offer.
  menus_->UpdateUndoItems(doc_);
}

void MainWindow::Undo() { entry_->ShowTouched(doc_.Undo()); }

void MainWindow::Redo() { entry_->ShowTouched(doc_.Redo()); }

void MainWindow::ReloadFromDisk(const std::string& path) {
  // KeepAcross() holds the typed text and the shown headword across the load and puts them back
  // after it.
  entry_->KeepAcross([this, &path] { return LoadFile(QFile::decodeName(path.c_str())); });
}

void MainWindow::NewFile() { session_->Core().New(IsChecked(CheckItem::SavePrompt)); }

bool MainWindow::LoadFile(const QString& fileName) { return AfterLoad(session_->Load(fileName)); }

bool MainWindow::AfterLoad(bool loaded) {
  // The shown entry goes, even when the file was not taken in (an unknown format).
  if (loaded) {
    // -1 shows no entry, since the rows of the old dictionary no longer apply.
    entry_->ShowWord(-1);
    ShowWordCount();
  }
  return loaded;
}

void MainWindow::Open() { AfterLoad(session_->Open(IsChecked(CheckItem::SavePrompt))); }

void MainWindow::Save() { session_->Core().Save(); }

bool MainWindow::AskTitle() {
  // A CommandError ends the whole command, and the Guarded() around it shows the message.
  if (titleDialog_ == nullptr) throw CommandError(tr("The title dialog is missing."));
  return titleDialog_->exec() == QDialog::Accepted;
}

void MainWindow::SaveAs() { session_->Core().SaveAs(); }

ExchangeContext MainWindow::Exchange() {
  return {*fileDialogs_, *exchangeDialogs_,
          [this](const QString& text, PromptKind kind, PromptButtons buttons) { return Ask(text, kind, buttons); },
          // An import asks even after a no to typed text: declined, its lines are refused.
          [this](const QString& character) { return AskUnicode(character); }};
}

void MainWindow::Import() { RunImport(doc_, Exchange(), exchangeChoices_); }

void MainWindow::Export() { RunExport(Dic(), Exchange(), exchangeChoices_); }

void MainWindow::Print() { RunPrint(Dic(), SelectionToPrint(*search_), Exchange(), *printerSetup_); }

void MainWindow::SaveAsPdf() {
  if (RunPdfExport(Dic(), SelectionToPrint(*search_), Exchange(), pdfFile_)) {
    SetStatusText(StatusPanels::kNote, tr("\u201C%1\u201D was written.").arg(QFileInfo(pdfFile_).fileName()));
  }
}

void MainWindow::EditTitle() {
  if (AskTitle()) Retitle(doc_, titleDialog_->Title());
}

void MainWindow::EditProperties() {
  // Built and connected only once, so reopening the dialog never adds a second handler for OK.
  if (properties_ == nullptr) {
    properties_ = new PropertiesDialog(this);
    connect(properties_, &QDialog::accepted, this, [this] {
      Guarded([this] { SetProperties(doc_, properties_->Info()); });
    });
  }
  properties_->Show(Dic().Info(), DictionaryEncoding(Dic()) == TextEncoding::Unicode);
  // open() returns at once; the properties are applied only from the accepted signal.
  properties_->open();
}

void MainWindow::MayClose(bool& canClose) {
  canClose = session_->Core().MayClose(IsChecked(CheckItem::ExitPrompt), IsChecked(CheckItem::SavePrompt));
}

bool MainWindow::SessionCloseQuery() {
  bool canClose = true;
  // False both when the query raised an error and when the user kept the dictionary open.
  if (!Guarded([&] { MayClose(canClose); }) || !canClose) return false;
  // Lets closeEvent() pass without asking a second time during the shut-down.
  closeQueryPassed_ = true;
  return true;
}

void MainWindow::Exit() { close(); }

void MainWindow::OpenDeleteWindow() { if (secondary_) secondary_->OpenDeleteWindow(); }

void MainWindow::ShowAbout() { if (secondary_) secondary_->ShowAbout(); }

void MainWindow::OpenFind() { search_->Open(); }

void MainWindow::OpenFile(const QString& fileName) {
  AfterLoad(session_->OpenFile(fileName, IsChecked(CheckItem::SavePrompt)));
}

void MainWindow::DeleteListEntry(int row) {
  // The row comes from the menu item's data(); anything outside the current entries is ignored.
  if (row < 0 || row >= static_cast<int>(Dic().Entries().size())) return;
  if (IsChecked(CheckItem::DeletePrompt) &&
      Ask(DeleteQuestion(), PromptKind::Warning, PromptButtons::OkCancel) != PromptAnswer::Ok) {
    return;
  }
  // One range starting at the row and one entry long.
  DeleteRanges(doc_, {{static_cast<std::size_t>(row), 1}});
}

void MainWindow::ApplyOnTop() {
  const bool visible = isVisible();
  // Changing a window flag hides the window in Qt, so it is shown again if it was visible.
  setWindowFlag(Qt::WindowStaysOnTopHint, IsChecked(CheckItem::OnTop));
  if (visible) show();
}

void MainWindow::ApplyStatusBar() { statusBar_->SetShown(IsChecked(CheckItem::StatusBar)); }

void MainWindow::ApplyWordWrap() { entry_->SetWordWrap(IsChecked(CheckItem::WordWrap)); }

void MainWindow::FirstShow() {
  // Chosen before the settings are loaded, so a delay stored with them takes its place.
  SetRefresh(menus_->refresh100msAction);
  if (secondary_) secondary_->LoadSettings();
  LayoutStatusBar();
  // A journal of an untitled dictionary is offered when no file is to be opened.
  session_->Core().New(false, !commandLineFile_.has_value());
  // The window first: a long load shows its progress over it.
  if (commandLineFile_) {
    // A zero-delay timer runs only after the show has been handled, so the window is already up;
    // the file name is copied into the lambda.
    QTimer::singleShot(0, this, [this, file = *commandLineFile_] { Guarded([this, &file] { LoadFile(file); }); });
  }
}

void MainWindow::LayoutStatusBar() { statusBar_->LayoutPanels(); }

void MainWindow::StoreSettings() { if (secondary_) secondary_->StoreSettings(); }

bool MainWindow::event(QEvent* event) {
  // Status tips go to panel 0 of the window's own status panels; returning true keeps QMainWindow
  // from handling them too.
  if (event->type() == QEvent::StatusTip) {
    SetStatusText(0, static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the first show sets up the window; showing it again after a hide or an on-top change does
  // nothing more.
  if (!shownOnce_) {
    shownOnce_ = true;
    Guarded([this] { FirstShow(); });
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  // A close right after a session query that passed skips the question; an error in it also keeps
  // the window open.
  if (!closeQueryPassed_ && (!Guarded([&] { MayClose(canClose); }) || !canClose)) {
    event->ignore();
    return;
  }
  // Cleared so that any later close asks again.
  closeQueryPassed_ = false;
  // Settings that cannot be stored are told, but never keep the user from quitting.
  Guarded([this] { StoreSettings(); });
  // A clean exit: the changes were saved or let go, so their journal goes with the lock.
  session_->Core().Close();
  event->accept();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The panels are laid out again for the new width.
  LayoutStatusBar();
}

} // namespace lexarion
