#include "ui/main/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSessionManager>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include "files/dictionary_io.h"
#include "model/encoding.h"
#include "model/lookup.h"
#include "ui/dialogs/title_dialog.h"
#include "ui/main/document_signals.h"
#include "ui/main/file_session.h"
#include "ui/support/accessible_names.h"
#include "ui/support/accessible_status.h"
#include "ui/main/main_logic.h"
#include "ui/main/menu_bar_keys.h"
#include "ui/support/program_icon.h"
#include "ui/dialogs/properties_dialog.h"
#include "ui/support/qt_text.h"
#include "ui/dialogs/delete_words_dialog.h"
#include "ui/main/dictionary_drops.h"
#include "ui/support/language_menu.h"
#include "ui/main/search_panel.h"
#include "ui/main/secondary_windows.h"
#include "ui/main/status_panels.h"
#include "ui/models/word_combo_box.h"
#include "ui/models/word_list_model.h"

namespace lexarion {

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
  BuildControls();
  BuildMenus();
  NameMainWindowControls(*this);
  ApplyWordWrap();
  resize(394, 312 + StatusPanels::kHeight + menuBar()->sizeHint().height());

  refreshTimer_ = new QTimer(this);
  refreshTimer_->setObjectName(QStringLiteral("Timer"));
  refreshTimer_->setInterval(0);
  connect(refreshTimer_, &QTimer::timeout, this, [this] { Guarded([this] { ShowPendingWord(); }); });

  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    // Log-off and shut-down pass the same close query; a refusal cancels them.
    connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
      if (!manager.allowsInteraction()) return;
      const bool canEnd = SessionCloseQuery();
      manager.release();
      if (!canEnd) manager.cancel();
    });
  }
}

MainWindow::~MainWindow() {
  // The views of the dictionary, and what tells them of its changes, go before it does.
  delete search_;
  delete centralWidget();
  delete wordList_;
  delete docSignals_;
  delete session_;
}

FileSession::Hooks MainWindow::FileHooks() {
  FileSession::Hooks hooks;
  hooks.ask = [this](const QString& text, PromptKind kind, PromptButtons buttons) { return Ask(text, kind, buttons); };
  hooks.choose = [this](const QString& text, PromptKind kind, const QStringList& buttons) {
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
    if (recentMenu != nullptr) recentMenu->Remember(file);
  };
  hooks.reload = [this](const std::string& path) {
    // Not while a question is open: what it is about (a keystroke asking to modify the
    // dictionary) would be lost to the reload. The file is looked at again once it is answered.
    if (questionsOpen_ > 0) {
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

  listPane_ = new QWidget(splitter_);
  listPane_->setObjectName(QStringLiteral("Panel1"));
  listPane_->setMinimumWidth(30);
  auto* layout1 = new QVBoxLayout(listPane_);
  layout1->setContentsMargins(0, 0, 0, 0);
  comboBox_ = new WordComboBox(listPane_);
  comboBox_->setObjectName(QStringLiteral("ComboBox"));
  const QString comboHint = tr("List of words (press Enter to add new word)");
  comboBox_->setStatusTip(comboHint);
  comboBox_->Edit()->setStatusTip(comboHint);
  comboBox_->List()->setStatusTip(comboHint);
  layout1->addWidget(comboBox_);
  docSignals_ = new DocumentSignals(doc_, this);
  wordList_ = new WordListModel(doc_.Dic(), this);
  wordList_->setObjectName(QStringLiteral("WordListModel"));
  wordList_->Follow(docSignals_);
  comboBox_->SetModel(wordList_);

  entryPane_ = new QWidget(splitter_);
  entryPane_->setObjectName(QStringLiteral("Panel2"));
  entryPane_->setMinimumWidth(30);
  auto* layout2 = new QVBoxLayout(entryPane_);
  layout2->setContentsMargins(0, 0, 0, 0);
  layout2->setSpacing(0);
  headwordLabel_ = new QLabel(QStringLiteral("~"), entryPane_);
  headwordLabel_->setObjectName(QStringLiteral("LWord"));
  headwordLabel_->setTextFormat(Qt::PlainText);
  headwordLabel_->setStatusTip(tr("Current word"));
  headwordLabel_->setContentsMargins(4, 4, 4, 3);
  headwordLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  QFont bold = headwordLabel_->font();
  bold.setBold(true);
  headwordLabel_->setFont(bold);
  descriptionEditor_ = new QPlainTextEdit(entryPane_);
  descriptionEditor_->setObjectName(QStringLiteral("Memo"));
  descriptionEditor_->setStatusTip(tr("Word description (translation)"));
  descriptionEditor_->setEnabled(false);
  // Ctrl+Z is the document's undo everywhere: the editor keeps no history of its own.
  descriptionEditor_->setUndoRedoEnabled(false);
  // Tab moves on, as everywhere else in the window; descriptions hold no tab characters.
  descriptionEditor_->setTabChangesFocus(true);
  layout2->addWidget(headwordLabel_);
  layout2->addWidget(descriptionEditor_, 1);

  splitter_->addWidget(listPane_);
  splitter_->addWidget(entryPane_);
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  splitter_->setSizes({150, 239});
  splitter_->handle(1)->setStatusTip(tr("Splitter"));

  statusBar_ = new StatusPanels(central);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setStatusTip(tr("Status bar"));
  statusBar_->SetPanelText(1, tr("words: ?"));

  layout->addWidget(splitter_, 1);
  layout->addWidget(statusBar_);
  setCentralWidget(central);

  search_ = new SearchPanel(doc_.Dic(), this);
  addDockWidget(Qt::BottomDockWidgetArea, search_);
  search_->hide();
  connect(docSignals_, &DocumentSignals::Changed, this, [this](const DocumentChange& change) {
    if (change.kind == DocumentChange::Kind::Described) {
      for (const EntryRange& r : change.Ranges) search_->EntryEdited(static_cast<int>(r.First));
    } else if (change.kind != DocumentChange::Kind::Title && change.kind != DocumentChange::Kind::Modified &&
               change.kind != DocumentChange::Kind::History && change.kind != DocumentChange::Kind::Info &&
               change.kind != DocumentChange::Kind::Saved) {
      search_->DictionaryChanged();
    }
  });
  connect(docSignals_, &DocumentSignals::Changed, this,
          [this](const DocumentChange& change) { Guarded([this, &change] { DocumentChanged(change); }); });
  connect(search_, &SearchPanel::EntryPicked, this,
          [this](const QString& headword) { Guarded([this, &headword] { ShowTyped(headword); }); });
  connect(search_, &SearchPanel::Closed, this, [this] { comboBox_->Edit()->setFocus(Qt::OtherFocusReason); });

  auto* drops =
      new DictionaryDrops(this, {comboBox_->Edit(), comboBox_->List()->viewport(), descriptionEditor_->viewport()});
  connect(drops, &DictionaryDrops::Dropped, this,
          [this](const QString& file) { Guarded([this, &file] { OpenFile(file); }); });

  listMenu = new QMenu(this);
  listMenu->setObjectName(QStringLiteral("ListMenu"));
  listDeleteAction = AddItem(listMenu, "MListDelete", tr("&Delete"), tr("Deletes this word"));
  comboBox_->List()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(comboBox_->List(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const QModelIndex index = comboBox_->List()->indexAt(at);
    if (!index.isValid()) return;
    listDeleteAction->setData(index.row());
    listMenu->popup(comboBox_->List()->viewport()->mapToGlobal(at));
  });
  connect(listDeleteAction, &QAction::triggered, this,
          [this] { Guarded([this] { DeleteListEntry(listDeleteAction->data().toInt()); }); });

  connect(comboBox_, &WordComboBox::Edited, this, [this] { Guarded([this] { TypedTextChanged(); }); });
  connect(comboBox_, &WordComboBox::KeyPressed, this,
          [this](int key) { Guarded([this, key] { TypedKeyPressed(key); }); });
  connect(descriptionEditor_, &QPlainTextEdit::textChanged, this, [this] { Guarded([this] { DescriptionEdited(); }); });
}

QAction* MainWindow::AddItem(QMenu* menu, const char* name, const QString& caption, const QString& hint) {
  auto* item = menu->addAction(caption);
  item->setObjectName(QString::fromLatin1(name));
  item->setStatusTip(hint);
  return item;
}

void MainWindow::BuildMenus() {
  auto* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu"));
  ReachMenuBarByKeyboard(*this);
  auto menu = [bar](const char* name, const QString& caption, const QString& hint) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setStatusTip(hint);
    return m;
  };
  auto separator = [](QMenu* m, const char* name) { m->addSeparator()->setObjectName(QString::fromLatin1(name)); };
  auto command = [this](QAction* item, void (MainWindow::*handler)()) {
    connect(item, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  };
  // The check mark is the option; it is read where it takes effect.
  auto checkItem = [](QAction* item, bool checked) {
    item->setCheckable(true);
    item->setChecked(checked);
  };

  QMenu* dictionary = menu("MDictionary", tr("&Dictionary"), tr("Dictionary file commands"));
  newAction = AddItem(dictionary, "MNew", tr("&New"), tr("Deletes all words"));
  newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  openAction = AddItem(dictionary, "MOpen", tr("&Open..."), tr("Loads dictionary from a file"));
  openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  recentMenu = new RecentFilesMenu(this);
  dictionary->addMenu(recentMenu);
  connect(recentMenu, &RecentFilesMenu::FileChosen, this,
          [this](const QString& file) { Guarded([this, &file] { OpenFile(file); }); });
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
  languageMenu = new LanguageMenu(this);
  dictionary->addMenu(languageMenu);
  connect(languageMenu, &LanguageMenu::LanguageChosen, this,
          [this](const QString& tag) { Guarded([this, &tag] { SetLanguage(tag.toStdString()); }); });
  UpdateLanguageMenu();
  deleteAction = AddItem(dictionary, "MDelete", tr("&Delete words..."), tr("Deletes one or more words"));
  deleteAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  findAction = AddItem(dictionary, "MFind", tr("&Find..."), tr("Finds a text in words and descriptions"));
  findAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  separator(dictionary, "MDictionary_2");
  exitAction = AddItem(dictionary, "MExit", tr("E&xit"), tr("Exits the program"));
  exitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  command(newAction, &MainWindow::NewFile);
  command(openAction, &MainWindow::Open);
  command(saveAction, &MainWindow::Save);
  command(saveAsAction, &MainWindow::SaveAs);
  command(titleAction, &MainWindow::EditTitle);
  command(propertiesAction, &MainWindow::EditProperties);
  command(deleteAction, &MainWindow::OpenDeleteWindow);
  command(exitAction, &MainWindow::Exit);
  command(findAction, &MainWindow::OpenFind);
  command(importAction, &MainWindow::Import);
  command(exportAction, &MainWindow::Export);
  command(exportPdfAction, &MainWindow::SaveAsPdf);
  command(printAction, &MainWindow::Print);

  QMenu* edit = menu("MEdit", tr("&Edit"), tr("Undoes and redoes changes"));
  undoAction = AddItem(edit, "MUndo", tr("&Undo"), tr("Undoes the last change"));
  undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  redoAction = AddItem(edit, "MRedo", tr("&Redo"), tr("Redoes the last change undone"));
  redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  command(undoAction, &MainWindow::Undo);
  command(redoAction, &MainWindow::Redo);
  UpdateUndoItems();

  QMenu* options = menu("MOptions", tr("&Options"), tr("Preferences"));
  QMenu* confirmations = options->addMenu(tr("&Confirmations"));
  confirmations->setObjectName(QStringLiteral("MConfirmations"));
  confirmations->menuAction()->setObjectName(QStringLiteral("MConfirmations"));
  confirmations->menuAction()->setStatusTip(tr("Confirmation and warning settings"));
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
  checkItem(confirmAddAction, false);
  checkItem(confirmModifyAction, true);
  checkItem(confirmDeleteAction, true);
  checkItem(confirmSaveAction, true);
  checkItem(confirmExitAction, false);

  QMenu* interval = options->addMenu(tr("&Refreshing interval"));
  interval->setObjectName(QStringLiteral("MInterval"));
  interval->menuAction()->setObjectName(QStringLiteral("MInterval"));
  refreshGroup_ = new QActionGroup(this);
  refreshGroup_->setObjectName(QStringLiteral("RefreshGroup"));
  refreshGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
  auto refresh = [&](const char* name, const QString& caption, const QString& hint, int delay) {
    QAction* item = AddItem(interval, name, caption, hint);
    item->setCheckable(true);
    item->setData(delay);
    refreshGroup_->addAction(item);
    connect(item, &QAction::triggered, this, [this, item] { Guarded([this, item] { SetRefresh(item); }); });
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
  for (auto [item, checked] :
       {std::pair{onTopAction, false}, std::pair{statusBarAction, true}, std::pair{wordWrapAction, true}}) {
    item->setCheckable(true);
    item->setChecked(checked);
  }
  command(onTopAction, &MainWindow::ApplyOnTop);
  command(statusBarAction, &MainWindow::ApplyStatusBar);
  command(wordWrapAction, &MainWindow::ApplyWordWrap);
  checkItem(autosaveAction, true);

  QMenu* help = menu("MHelp", tr("&Help"), tr("Help"));
  aboutAction = AddItem(help, "MAbout", tr("&About"), tr("About this program"));
  aboutAction->setShortcut(QKeySequence(Qt::Key_F1));
  command(aboutAction, &MainWindow::ShowAbout);

  // Shortcuts work from every control of the window, the editors included. Some key schemes
  // bind the same keys in the editors (Ctrl+D deletes a character under X11), so the editors
  // are told to leave these keys to the menu.
  for (QAction* item : WindowShortcutItems()) item->setShortcutContext(Qt::WindowShortcut);
  comboBox_->Edit()->installEventFilter(this);
  descriptionEditor_->installEventFilter(this);
}

void MainWindow::UpdateLanguageMenu() {
  if (languageMenu != nullptr) languageMenu->ShowDictionary(DictionaryEncoding(Dic()), DictionaryLanguage(Dic()));
}

QList<QAction*> MainWindow::RefreshItems() const {
  return {refreshNowAction, refresh100msAction, refresh200msAction, refresh500msAction, refresh1sAction};
}

QList<QAction*> MainWindow::WindowShortcutItems() const {
  return {newAction, openAction, saveAction, saveAsAction, deleteAction, findAction,
          printAction, exitAction, aboutAction, undoAction, redoAction};
}

void MainWindow::SetTitleDialog(TitleDialog* dialog) {
  if (titleDialog_ != nullptr) disconnect(titleDialog_, nullptr, this, nullptr);
  titleDialog_ = dialog;
  if (titleDialog_ != nullptr) {
    connect(titleDialog_, &TitleDialog::CharacterReplaced, this,
            [this](const QString& character) { SetStatusText(0, ReplacedNote(character)); });
    titleDialog_->SetUnicodeOffer([this](const QString& character) {
      bool converted = false;
      Guarded([&] { converted = OfferUnicode(character); });
      return converted;
    });
  }
}

void MainWindow::SetPrompts(Prompts* prompts) { prompts_ = prompts != nullptr ? prompts : ownPrompts_.get(); }

void MainWindow::SetFileDialogs(FileDialogs* dialogs) {
  fileDialogs_ = dialogs != nullptr ? dialogs : ownFileDialogs_.get();
}

void MainWindow::SetExchangeDialogs(ExchangeDialogs* dialogs) {
  exchangeDialogs_ = dialogs != nullptr ? dialogs : ownExchangeDialogs_.get();
}

QString MainWindow::StatusText(int panel) const { return statusBar_->PanelText(panel); }

void MainWindow::SetStatusText(int panel, const QString& text) { statusBar_->SetPanelText(panel, text); }

PromptAnswer MainWindow::Ask(const QString& text, PromptKind kind, PromptButtons buttons) {
  return Asking([&] { return prompts_->Ask(applicationTitle_, text, kind, buttons); });
}

void MainWindow::RecheckDisk() { session_->RecheckDisk(); }

void MainWindow::ShowError(const QString& message) { Ask(message, PromptKind::Error, PromptButtons::Ok); }

// ---- Publishing the dictionary state

void MainWindow::PublishDictionary() {
  applicationTitle_ = CaptionText(Dic().FileName(), Dic().Title(), DictionaryEncoding(Dic()));
  setWindowTitle(LiteralWindowTitle(applicationTitle_));
  // The caption stays as it is; unsaved changes show in the status bar.
  SetStatusText(StatusPanels::kState, doc_.Modified() ? tr("Modified") : QString());
  UpdateLanguageMenu();
}

void MainWindow::FillWordList() {
  comboBox_->ClearSelection();
  wordList_->Reset();
  comboBox_->SetText(QString());
  ShowNotFound(QString());
  search_->DictionaryChanged();
}

void MainWindow::ShowWordCount() { SetStatusText(1, tr("words: %1").arg(Dic().Entries().size())); }

// ---- Browsing

void MainWindow::ShowWord(int index) {
  if (index >= static_cast<int>(Dic().Entries().size())) index = -1;
  // Typing in another entry is another step of the history.
  if (index != shownIndex_) doc_.CloseStep();
  shownIndex_ = index;
  descriptionEditor_->setEnabled(index >= 0);
  QScopedValueRollback loading(loadingDescription_, true);
  if (index < 0) {
    shownCaption_.clear();
    headwordLabel_->clear();
    descriptionEditor_->clear();
  } else {
    const Entry& entry = Dic().Entries()[static_cast<std::size_t>(index)];
    shownCaption_ = entry.Word;
    headwordLabel_->setText(ToQt(entry.Word, DictionaryEncoding(Dic())));
    descriptionEditor_->setPlainText(DescriptionToEditor(entry.Description, DictionaryEncoding(Dic())));
    comboBox_->MarkItem(index);
  }
}

void MainWindow::SetRefresh(QAction* item) {
  item->setChecked(true);
  const int delay = item->data().toInt();
  // Choosing the delay already in force changes nothing, a pending count included.
  if (delay == refreshTimer_->interval()) return;
  if (!refreshTimer_->isActive()) {
    refreshTimer_->setInterval(delay);
  } else if (delay == 0) {
    refreshTimer_->stop();
    refreshTimer_->setInterval(0);
  } else {
    refreshTimer_->start(delay);
  }
}

void MainWindow::TypedTextChanged() {
  if (refreshTimer_->interval() == 0) {
    ShowPendingWord();
  } else {
    refreshTimer_->start();
  }
}

std::string MainWindow::EditText() { return ToDic(comboBox_->Text()); }

int MainWindow::FindEntry(const std::string& text) const {
  const int picked = comboBox_->PickedItem();
  if (picked >= 0 && static_cast<std::size_t>(picked) < Dic().Entries().size() &&
      Dic().Entries()[static_cast<std::size_t>(picked)].Word == text) {
    return picked;
  }
  return FindWord(Dic(), text);
}

std::string MainWindow::ToDic(const QString& text) {
  FromQtResult result = FromQt(text, DictionaryEncoding(Dic()));
  if (result.replaced && OfferUnicode(result.firstReplaced)) result = FromQt(text, DictionaryEncoding(Dic()));
  if (result.replaced) SetStatusText(0, ReplacedNote(result.firstReplaced));
  return std::move(result.text);
}

bool MainWindow::AskUnicode(const QString& character) {
  if (Ask(UnicodeQuestion(character), PromptKind::Confirmation, PromptButtons::YesNo) == PromptAnswer::Yes) return true;
  unicodeDeclined_ = true;
  return false;
}

bool MainWindow::OfferUnicode(const QString& character) {
  if (unicodeDeclined_ || DictionaryEncoding(Dic()) == TextEncoding::Unicode) return false;
  if (!AskUnicode(character)) return false;
  doc_.Apply({Reorder{TextEncoding::Unicode, {}, {}}}, {StepName::Kind::ConvertToUnicode, {}, 0});
  return true;
}

void MainWindow::SetLanguage(const std::string& language) {
  if (DictionaryEncoding(Dic()) != TextEncoding::Unicode || language == DictionaryLanguage(Dic())) {
    UpdateLanguageMenu();
    return;
  }
  doc_.Apply({Reorder{TextEncoding::Unicode, language, {}}}, {StepName::Kind::Language, {}, 0});
}

// The entries moved (a new order or encoding): the list is rebuilt around the shown entry,
// and what is typed in the edit field and the editor stays as it is.
void MainWindow::AfterReorder() {
  comboBox_->ClearSelection();
  int found = -1;
  if (shownIndex_ >= 0) {
    const FromQtResult shown = FromQt(headwordLabel_->text(), DictionaryEncoding(Dic()));
    if (!shown.replaced) found = FindWord(Dic(), shown.text);
  }
  if (found >= 0) {
    shownIndex_ = found;
    shownCaption_ = Dic().Entries()[static_cast<std::size_t>(found)].Word;
    comboBox_->MarkItem(found);
  } else {
    ShowWord(-1);
  }
  PublishDictionary();
}

void MainWindow::DocumentChanged(const DocumentChange& change) {
  using Kind = DocumentChange::Kind;
  switch (change.kind) {
    case Kind::Inserted:
    case Kind::Removed:
      if (shownIndex_ >= 0) {
        const std::optional<std::size_t> moved =
            change.kind == Kind::Inserted ? PositionAfterInsertion(static_cast<std::size_t>(shownIndex_), change.Ranges)
                                          : PositionAfterRemoval(static_cast<std::size_t>(shownIndex_), change.Ranges);
        if (!moved) {
          ShowWord(-1);
        } else {
          shownIndex_ = static_cast<int>(*moved);
          comboBox_->MarkItem(shownIndex_);
        }
      }
      ShowWordCount();
      break;
    case Kind::Described:
      // An undo or redo changed the shown text; what is typed is there already.
      for (const EntryRange& r : change.Ranges) {
        if (!typing_ && static_cast<int>(r.First) == shownIndex_) RestoreDescription();
      }
      break;
    case Kind::Reordered:
      AfterReorder();
      break;
    case Kind::Loaded:
      // A new dictionary: nothing typed or shown, and the Unicode question may be asked again.
      unicodeDeclined_ = false;
      FillWordList();
      ShowWord(-1);
      ShowWordCount();
      PublishDictionary();
      break;
    case Kind::Saved:
    case Kind::Title:
    case Kind::Modified:
      PublishDictionary();
      break;
    case Kind::History:
    case Kind::Info:
      break;
  }
  UpdateUndoItems();
}

void MainWindow::UpdateUndoItems() {
  if (undoAction == nullptr) return;
  undoAction->setEnabled(doc_.CanUndo());
  undoAction->setText(UndoItemText(tr("&Undo"), doc_.UndoName()));
  redoAction->setEnabled(doc_.CanRedo());
  redoAction->setText(UndoItemText(tr("&Redo"), doc_.RedoName()));
}

void MainWindow::ShowTouched(std::optional<std::size_t> entry) {
  if (!entry || *entry >= Dic().Entries().size()) return;
  ShowWord(static_cast<int>(*entry));
  comboBox_->SelectItem(static_cast<int>(*entry));
}

void MainWindow::Undo() { ShowTouched(doc_.Undo()); }

void MainWindow::Redo() { ShowTouched(doc_.Redo()); }

void MainWindow::ShowNotFound(const QString& text) {
  const QString shown = StatusText(0);
  // Only the note this window put there goes; a hint or another note stays.
  if (!notFoundNote_.isEmpty() && shown == notFoundNote_) SetStatusText(0, QString());
  notFoundNote_ = text.isEmpty() ? QString() : NotFoundNote(text);
  if (!notFoundNote_.isEmpty()) {
    SetStatusText(0, notFoundNote_);
    // A screen reader hears a new note once.
    if (shown != notFoundNote_) AnnounceStatus(statusBar_);
  }
}

void MainWindow::ShowPendingWord() {
  refreshTimer_->stop();
  const std::string text = EditText();
  const int r = FindEntry(text);
  ShowNotFound(r >= 0 || text.empty() ? QString() : comboBox_->Text());
  if (r >= 0) {
    ShowWord(r);
  } else if (const auto target = RefreshTarget(Dic().Entries(), r, shownCaption_)) {
    ShowWord(*target);
  }
}

// ---- Adding and editing

void MainWindow::TypedKeyPressed(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
  // An empty headword is never added.
  if (EditText().empty()) return;
  const auto showFound = [this]() {
    const int r = FindEntry(EditText());
    if (r >= 0) {
      ShowWord(r);
      comboBox_->SelectItem(r);
    }
    return r;
  };
  if (showFound() >= 0) return;
  const bool confirmed = ConfirmAdd(confirmAddAction->isChecked(), confirmModifyAction->isChecked(), doc_.Modified(),
                                    [this](AddQuestion question) {
                                      const QString text = question == AddQuestion::AddNewWord
                                                               ? tr("Add new word?")
                                                               : tr("Modify dictionary?");
                                      const PromptKind kind = question == AddQuestion::AddNewWord
                                                                  ? PromptKind::Confirmation
                                                                  : PromptKind::Warning;
                                      return Ask(text, kind, PromptButtons::OkCancel) == PromptAnswer::Ok;
                                    });
  if (!confirmed) return;
  // The text, and the dictionary, may have changed during the questions: looked up anew.
  std::string text = EditText();
  if (text.empty()) return;
  const int r = showFound();
  if (r >= 0) return;
  const auto position = static_cast<std::size_t>(-r - 1);
  StepName name{StepName::Kind::Add, ToQt(text, DictionaryEncoding(Dic())).toStdString(), 1};
  doc_.Apply({InsertEntries{{{position, 1}}, {{std::move(text), std::string()}}}}, std::move(name));
  ShowNotFound(QString());
  ShowWord(static_cast<int>(position));
  descriptionEditor_->setFocus();
}

void MainWindow::RestoreDescription() {
  const int cursor = descriptionEditor_->textCursor().position();
  {
    QScopedValueRollback loading(loadingDescription_, true);
    if (shownIndex_ >= 0) {
      descriptionEditor_->setPlainText(DescriptionToEditor(
          Dic().Entries()[static_cast<std::size_t>(shownIndex_)].Description, DictionaryEncoding(Dic())));
    } else {
      descriptionEditor_->clear();
    }
  }
  QTextCursor restored = descriptionEditor_->textCursor();
  restored.setPosition(std::min(cursor, descriptionEditor_->document()->characterCount() - 1));
  descriptionEditor_->setTextCursor(restored);
}

void MainWindow::DescriptionEdited() {
  // Showing an entry writes nothing back: only what the user types changes it.
  if (loadingDescription_) return;
  if (!doc_.Modified() && confirmModifyAction->isChecked()) {
    if (Ask(tr("Modify description?"), PromptKind::Warning, PromptButtons::OkCancel) !=
        PromptAnswer::Ok) {
      RestoreDescription();
      return;
    }
  }
  if (shownIndex_ < 0 || shownIndex_ >= static_cast<int>(Dic().Entries().size())) return;
  std::string text = NormaliseDescription(ToDic(EditorRawToPlain(descriptionEditor_->document()->toRawText())));
  if (shownIndex_ < 0) return;  // a conversion asked for by ToDic found no shown entry again
  QScopedValueRollback typing(typing_, true);
  doc_.SetDescription(static_cast<std::size_t>(shownIndex_), std::move(text));
}

// ---- Dictionary commands

void MainWindow::ReloadFromDisk(const std::string& path) {
  const QString typed = comboBox_->Text();
  const QString shown = shownIndex_ >= 0 ? headwordLabel_->text() : QString();
  if (!LoadFile(QFile::decodeName(path.c_str()))) return;
  comboBox_->SetText(typed);
  if (!shown.isEmpty()) {
    const FromQtResult headword = FromQt(shown, DictionaryEncoding(Dic()));
    const int r = headword.replaced ? -1 : FindWord(Dic(), headword.text);
    if (r >= 0) ShowWord(r);
  }
}

void MainWindow::NewFile() { session_->Core().New(confirmSaveAction->isChecked()); }

bool MainWindow::LoadFile(const QString& fileName) { return AfterLoad(session_->Load(fileName)); }

bool MainWindow::AfterLoad(bool loaded) {
  // The shown entry goes, even when the file was not taken in (an unknown format).
  if (loaded) {
    ShowWord(-1);
    ShowWordCount();
  }
  return loaded;
}

void MainWindow::Open() { AfterLoad(session_->Open(confirmSaveAction->isChecked())); }

void MainWindow::Save() { session_->Core().Save(); }

bool MainWindow::AskTitle() {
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
  if (!AskTitle()) return;
  std::string title = titleDialog_->Title();
  if (title == Dic().Title()) return;
  doc_.Apply({SetTitle{std::move(title)}}, {StepName::Kind::Title, {}, 0});
}

void MainWindow::EditProperties() {
  if (properties_ == nullptr) {
    properties_ = new PropertiesDialog(this);
    connect(properties_, &QDialog::accepted, this, [this] {
      Guarded([this] {
        DictionaryInfo info = properties_->Info();
        if (info == Dic().Info()) return;
        doc_.Apply({SetInfo{std::move(info)}}, {StepName::Kind::Properties, {}, 0});
      });
    });
  }
  properties_->Show(Dic().Info(), DictionaryEncoding(Dic()) == TextEncoding::Unicode);
  properties_->open();
}

void MainWindow::MayClose(bool& canClose) {
  canClose = session_->Core().MayClose(confirmExitAction->isChecked(), confirmSaveAction->isChecked());
}

bool MainWindow::SessionCloseQuery() {
  bool canClose = true;
  if (!Guarded([&] { MayClose(canClose); }) || !canClose) return false;
  closeQueryPassed_ = true;
  return true;
}

void MainWindow::Exit() { close(); }

void MainWindow::OpenDeleteWindow() {
  if (secondary_) secondary_->OpenDeleteWindow();
}

void MainWindow::ShowAbout() {
  if (secondary_) secondary_->ShowAbout();
}

void MainWindow::OpenFind() { search_->Open(); }

void MainWindow::ShowTyped(const QString& headword) {
  comboBox_->SetText(headword);
  TypedTextChanged();
  // The delay is for typing; a picked entry shows at once.
  if (refreshTimer_->isActive()) ShowPendingWord();
}

void MainWindow::OpenFile(const QString& fileName) {
  AfterLoad(session_->OpenFile(fileName, confirmSaveAction->isChecked()));
}

void MainWindow::DeleteListEntry(int row) {
  if (row < 0 || row >= static_cast<int>(Dic().Entries().size())) return;
  if (confirmDeleteAction->isChecked() &&
      Ask(DeleteQuestion(), PromptKind::Warning, PromptButtons::OkCancel) != PromptAnswer::Ok) {
    return;
  }
  RemoveRanges({{static_cast<std::size_t>(row), 1}});
}

void MainWindow::RemoveRanges(std::vector<EntryRange> ranges) {
  std::size_t count = 0;
  for (const EntryRange& r : ranges) count += r.Count;
  if (count == 0) return;
  doc_.Apply({RemoveEntries{std::move(ranges)}}, {StepName::Kind::Delete, {}, count});
}

// ---- Options

void MainWindow::ApplyOnTop() {
  const bool visible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, onTopAction->isChecked());
  if (visible) show();
}

void MainWindow::ApplyStatusBar() { statusBar_->SetShown(statusBarAction->isChecked()); }

void MainWindow::ApplyWordWrap() {
  const bool wrap = wordWrapAction->isChecked();
  descriptionEditor_->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  descriptionEditor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  descriptionEditor_->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

// ---- Window events

void MainWindow::FirstShow() {
  SetRefresh(refresh100msAction);
  if (secondary_) secondary_->LoadSettings();
  LayoutStatusBar();
  // A journal of an untitled dictionary is offered when no file is to be opened.
  session_->Core().New(false, !commandLineFile_.has_value());
  // The window first: a long load shows its progress over it.
  if (commandLineFile_) {
    QTimer::singleShot(0, this, [this, file = *commandLineFile_] { Guarded([this, &file] { LoadFile(file); }); });
  }
}

void MainWindow::LayoutStatusBar() { statusBar_->LayoutPanels(); }

void MainWindow::StoreSettings() {
  if (secondary_) secondary_->StoreSettings();
}

bool MainWindow::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    SetStatusText(0, static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == descriptionEditor_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Back to typing the next word, its text selected to be typed over.
    comboBox_->Edit()->setFocus(Qt::ShortcutFocusReason);
    comboBox_->Edit()->selectAll();
    return true;
  }
  if (event->type() == QEvent::ShortcutOverride) {
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const QAction* item : WindowShortcutItems()) {
      if (item->shortcuts().contains(pressed)) {
        event->ignore();
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shownOnce_) {
    shownOnce_ = true;
    Guarded([this] { FirstShow(); });
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  if (!closeQueryPassed_ && (!Guarded([&] { MayClose(canClose); }) || !canClose)) {
    event->ignore();
    return;
  }
  closeQueryPassed_ = false;
  // Settings that cannot be stored are told, but never keep the user from quitting.
  Guarded([this] { StoreSettings(); });
  // A clean exit: the changes were saved or let go, so their journal goes with the lock.
  session_->Core().Close();
  event->accept();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  LayoutStatusBar();
}

} // namespace lexarion
