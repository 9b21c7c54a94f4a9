/*
 * Shows one dictionary entry beside the word list and keeps it in step with typing and with the
 * document. Each edit in the list's field runs TypedTextChanged, which looks the text up at once
 * or after the refresh timer; Enter adds a missing headword after confirmations; editing the
 * description writes it to the shown entry through Describe. shownIndex_ names the shown entry (-1
 * for none), and Follow moves it as the document reports insertions, removals, reorders and loads.
 * Control and timer handlers run through hooks_.guarded, and loadingDescription_ marks text the
 * pane itself puts into the editor.
 */
#include "ui/main/entry_pane.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "commands/dictionary_commands.h"
#include "model/lookup.h"
#include "ui/main/main_logic.h"
#include "ui/main/status_panels.h"
#include "ui/models/word_combo_box.h"
#include "ui/support/accessible_status.h"
#include "ui/support/document_signals.h"
#include "ui/support/qt_text.h"

namespace lexarion {

EntryPane::EntryPane(DocumentSignals& source, WordComboBox& words, StatusPanels& status, Hooks hooks, QWidget* parent)
    : QWidget(parent), doc_(source.Doc()), words_(words), status_(status), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("Panel2"));
  setMinimumWidth(30);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  headwordLabel_ = new QLabel(QStringLiteral("~"), this);
  headwordLabel_->setObjectName(QStringLiteral("LWord"));
  headwordLabel_->setTextFormat(Qt::PlainText);
  headwordLabel_->setStatusTip(tr("Current word"));
  headwordLabel_->setContentsMargins(4, 4, 4, 3);
  // Ignored width lets the label shrink below a long headword instead of widening the pane.
  headwordLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  QFont bold = headwordLabel_->font();
  bold.setBold(true);
  headwordLabel_->setFont(bold);
  descriptionEditor_ = new QPlainTextEdit(this);
  descriptionEditor_->setObjectName(QStringLiteral("Memo"));
  descriptionEditor_->setStatusTip(tr("Word description (translation)"));
  // Stays disabled until ShowWord shows an entry.
  descriptionEditor_->setEnabled(false);
  // Ctrl+Z is the document's undo everywhere: the editor keeps no history of its own.
  descriptionEditor_->setUndoRedoEnabled(false);
  // Tab moves on, as everywhere else in the window; descriptions hold no tab characters.
  descriptionEditor_->setTabChangesFocus(true);
  descriptionEditor_->installEventFilter(this);
  layout->addWidget(headwordLabel_);
  layout->addWidget(descriptionEditor_, 1);

  refreshTimer_ = new QTimer(this);
  refreshTimer_->setObjectName(QStringLiteral("Timer"));
  // Interval 0 means no delay: TypedTextChanged then shows at once instead of starting the timer.
  refreshTimer_->setInterval(0);
  // Wraps a member handler so that it runs inside hooks_.guarded.
  const auto guarded = [this](void (EntryPane::*handler)()) {
    return [this, handler] { hooks_.guarded([this, handler] { (this->*handler)(); }); };
  };
  connect(refreshTimer_, &QTimer::timeout, this, guarded(&EntryPane::ShowPendingWord));
  connect(&words_, &WordComboBox::Edited, this, guarded(&EntryPane::TypedTextChanged));
  connect(&words_, &WordComboBox::KeyPressed, this,
          [this](int key) { hooks_.guarded([this, key] { TypedKeyPressed(key); }); });
  connect(descriptionEditor_, &QPlainTextEdit::textChanged, this, guarded(&EntryPane::DescriptionEdited));
  connect(&source, &DocumentSignals::Changed, this,
          [this](const DocumentChange& change) { hooks_.guarded([this, &change] { Follow(change); }); });
}

void EntryPane::ShowWord(int index) {
  const Dictionary& dic = doc_.Dic();
  // An index at or past the end shows none: with 10 entries, index 10 becomes -1.
  if (index >= static_cast<int>(dic.Entries().size())) index = -1;
  // Typing in another entry is another step of the history.
  if (index != shownIndex_) doc_.CloseStep();
  shownIndex_ = index;
  descriptionEditor_->setEnabled(index >= 0);
  // While set, the editor's textChanged from setPlainText or clear is ignored by
  // DescriptionEdited; the rollback restores the flag when the method returns.
  QScopedValueRollback loading(loadingDescription_, true);
  if (index < 0) {
    shownCaption_.clear();
    headwordLabel_->clear();
    descriptionEditor_->clear();
  } else {
    const EntryRef entry = dic.Entries()[static_cast<std::size_t>(index)];
    shownCaption_ = entry.Word;
    headwordLabel_->setText(ToQt(entry.Word, DictionaryEncoding(dic)));
    descriptionEditor_->setPlainText(DescriptionToEditor(entry.Description, DictionaryEncoding(dic)));
    words_.MarkItem(index);
  }
}

void EntryPane::SetWordWrap(bool wrap) {
  descriptionEditor_->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  descriptionEditor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  descriptionEditor_->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

void EntryPane::SetRefreshDelay(int delay) {
  // Choosing the delay already in force changes nothing, a pending count included.
  if (delay == refreshTimer_->interval()) return;
  // An idle timer only takes the new interval. A running one is stopped without showing the
  // pending word when the delay becomes 0, and otherwise restarted: a 300 ms count changed to 500
  // fires 500 ms after this call.
  if (!refreshTimer_->isActive()) {
    refreshTimer_->setInterval(delay);
  } else if (delay == 0) {
    refreshTimer_->stop();
    refreshTimer_->setInterval(0);
  } else {
    refreshTimer_->start(delay);
  }
}

void EntryPane::TypedTextChanged() {
  if (refreshTimer_->interval() == 0) {
    ShowPendingWord();
  } else {
    // start restarts the count, so the lookup runs once the delay has passed since the last
    // keystroke.
    refreshTimer_->start();
  }
}

void EntryPane::ShowPendingWord() {
  // Stopped first so that a direct call also cancels a pending timeout.
  refreshTimer_->stop();
  const std::string text = ToDictionary(words_.Text());
  const int r = FindEntry(text);
  // The note names the typed text only when it is non-empty and nothing matches.
  ShowNotFound(r >= 0 || text.empty() ? QString() : words_.Text());
  if (r >= 0) {
    ShowWord(r);
  } else if (const auto target = RefreshTarget(doc_.Dic().Entries(), r, shownCaption_)) {
    ShowWord(*target);
  }
}

void EntryPane::TypedKeyPressed(int key) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
  // An empty headword is never added.
  if (ToDictionary(words_.Text()).empty()) return;
  const auto showFound = [this]() {
    const int r = FindEntry(ToDictionary(words_.Text()));
    if (r >= 0) {
      ShowWord(r);
      words_.SelectItem(r);
    }
    return r;
  };
  // A found headword is shown and selected; otherwise a refused confirmation ends here.
  if (showFound() >= 0 || !MayAddWord()) return;
  // The text, and the dictionary, may have changed during the questions: looked up anew.
  std::string text = ToDictionary(words_.Text());
  if (text.empty() || showFound() >= 0) return;
  const std::optional<std::size_t> position = AddWord(doc_, std::move(text));
  if (!position) return;
  // The word now exists, so the not-found note goes and the editor takes focus for its
  // description.
  ShowNotFound(QString());
  ShowWord(static_cast<int>(*position));
  descriptionEditor_->setFocus();
}

bool EntryPane::MayAddWord() {
  // ConfirmAdd decides from both prompt settings and the modified flag which questions to ask; the
  // callback maps each question to its text and icon and answers true on OK.
  return ConfirmAdd(hooks_.isChecked(CheckItem::AddPrompt), hooks_.isChecked(CheckItem::ModifyPrompt), doc_.Modified(),
                    [this](AddQuestion question) {
                      const bool add = question == AddQuestion::AddNewWord;
                      return hooks_.ask(add ? tr("Add new word?") : tr("Modify dictionary?"),
                                        add ? PromptKind::Confirmation : PromptKind::Warning,
                                        PromptButtons::OkCancel) == PromptAnswer::Ok;
                    });
}

bool EntryPane::MayEditDescription() {
  // Asks only on the first change of an unmodified dictionary with the Modify prompt on; otherwise
  // true at once.
  return doc_.Modified() || !hooks_.isChecked(CheckItem::ModifyPrompt) ||
         hooks_.ask(tr("Modify description?"), PromptKind::Warning, PromptButtons::OkCancel) == PromptAnswer::Ok;
}

void EntryPane::RestoreDescription() {
  const int cursor = descriptionEditor_->textCursor().position();
  {
    QScopedValueRollback loading(loadingDescription_, true);
    if (shownIndex_ >= 0) {
      const Dictionary& dic = doc_.Dic();
      descriptionEditor_->setPlainText(DescriptionToEditor(
          dic.Entries()[static_cast<std::size_t>(shownIndex_)].Description, DictionaryEncoding(dic)));
    } else {
      descriptionEditor_->clear();
    }
  }
  QTextCursor restored = descriptionEditor_->textCursor();
  // Clamped because characterCount counts the final paragraph separator: after reloading "abc" it
  // is 4, so a cursor that was at 10 lands at 3, the end.
  restored.setPosition(std::min(cursor, descriptionEditor_->document()->characterCount() - 1));
  descriptionEditor_->setTextCursor(restored);
}

void EntryPane::DescriptionEdited() {
  // Showing an entry writes nothing back: only what the user types changes it.
  if (loadingDescription_) return;
  if (!MayEditDescription()) {
    // A refusal puts the stored description back over what was typed.
    RestoreDescription();
    return;
  }
  if (shownIndex_ < 0 || shownIndex_ >= static_cast<int>(doc_.Dic().Entries().size())) return;
  // The raw editor text is turned into plain text, then converted, possibly with the Unicode
  // offer.
  const std::string text = ToDictionary(EditorRawToPlain(descriptionEditor_->document()->toRawText()));
  if (shownIndex_ < 0) return;  // a conversion asked for by ToDictionary found no shown entry again
  // Tells Follow that the Described change comes from this editor, whose text is already current.
  QScopedValueRollback typing(typing_, true);
  Describe(doc_, static_cast<std::size_t>(shownIndex_), text);
}

void EntryPane::ShowTyped(const QString& headword) {
  words_.SetText(headword);
  TypedTextChanged();
  // The delay is for typing; a picked entry shows at once.
  if (refreshTimer_->isActive()) ShowPendingWord();
}

void EntryPane::ShowTouched(std::optional<std::size_t> entry) {
  // No entry, or one past the end, leaves the pane as it is.
  if (!entry || *entry >= doc_.Dic().Entries().size()) return;
  ShowWord(static_cast<int>(*entry));
  words_.SelectItem(static_cast<int>(*entry));
}

void EntryPane::KeepAcross(const std::function<bool()>& reload) {
  // The typed text and the shown headword are captured before reload replaces the dictionary.
  const QString typed = words_.Text();
  const QString shown = shownIndex_ >= 0 ? headwordLabel_->text() : QString();
  if (!reload()) return;
  words_.SetText(typed);
  if (shown.isEmpty()) return;
  const FromQtResult headword = FromQt(shown, DictionaryEncoding(doc_.Dic()));
  // A headword the reloaded dictionary's encoding cannot hold exactly is not looked up.
  const int r = headword.replaced ? -1 : FindWord(doc_.Dic(), headword.text);
  if (r >= 0) ShowWord(r);
}

void EntryPane::ClearTyped() {
  words_.ClearSelection();
  words_.SetText(QString());
  ShowNotFound(QString());
}

std::string EntryPane::ToDictionary(const QString& text) {
  FromQtResult result = FromQt(text, DictionaryEncoding(doc_.Dic()));
  // After an accepted offer the text is converted again with the dictionary's encoding read anew;
  // anything still replaced is noted in the status bar.
  if (result.replaced && hooks_.offerUnicode(result.firstReplaced)) result = FromQt(text, DictionaryEncoding(doc_.Dic()));
  if (result.replaced) status_.SetPanelText(StatusPanels::kNote, ReplacedNote(result.firstReplaced));
  return std::move(result.text);
}

int EntryPane::FindEntry(const std::string& text) const {
  const Dictionary& dic = doc_.Dic();
  // The picked row wins over FindWord when it holds that text: with "bank" at rows 3 and 4 and row
  // 4 picked, 4 is returned.
  const int picked = words_.PickedItem();
  if (picked >= 0 && static_cast<std::size_t>(picked) < dic.Entries().size() &&
      dic.Entries()[static_cast<std::size_t>(picked)].Word == text) {
    return picked;
  }
  return FindWord(dic, text);
}

void EntryPane::ShowNotFound(const QString& text) {
  const QString shown = status_.PanelText(StatusPanels::kNote);
  // Only the note this pane put there goes; a hint or another note stays.
  if (!notFoundNote_.isEmpty() && shown == notFoundNote_) status_.SetPanelText(StatusPanels::kNote, QString());
  // Empty text leaves no note; otherwise the note built for it is remembered so that it can be
  // removed later.
  notFoundNote_ = text.isEmpty() ? QString() : NotFoundNote(text);
  if (!notFoundNote_.isEmpty()) {
    status_.SetPanelText(StatusPanels::kNote, notFoundNote_);
    // A screen reader hears a new note once.
    if (shown != notFoundNote_) AnnounceStatus(&status_);
  }
}

void EntryPane::Follow(const DocumentChange& change) {
  using Kind = DocumentChange::Kind;
  switch (change.kind) {
    case Kind::Inserted:
    case Kind::Removed:
      if (shownIndex_ >= 0) {
        const auto shown = static_cast<std::size_t>(shownIndex_);
        // The helpers give the shown entry's new position after the change's ranges, or nothing,
        // in which case no entry is shown.
        const std::optional<std::size_t> moved = change.kind == Kind::Inserted
                                                     ? PositionAfterInsertion(shown, change.Ranges)
                                                     : PositionAfterRemoval(shown, change.Ranges);
        if (!moved) {
          ShowWord(-1);
        } else {
          // Only the index and the list mark move; the label and editor already show this entry.
          shownIndex_ = static_cast<int>(*moved);
          words_.MarkItem(shownIndex_);
        }
      }
      break;
    case Kind::Described:
      // An undo or redo changed the shown text; what is typed is there already.
      for (const EntryRange& r : change.Ranges) {
        // typing_ skips the reload when the change comes from the editor itself.
        if (!typing_ && static_cast<int>(r.First) == shownIndex_) RestoreDescription();
      }
      break;
    case Kind::Reordered:
      AfterReorder();
      break;
    case Kind::Loaded:
      // A new dictionary: nothing typed or shown.
      ClearTyped();
      ShowWord(-1);
      break;
    default:
      break;
  }
}

// What is typed in the edit field and the editor stays as it is.
void EntryPane::AfterReorder() {
  const Dictionary& dic = doc_.Dic();
  words_.ClearSelection();
  int found = -1;
  if (shownIndex_ >= 0) {
    // The label's headword is converted back to the dictionary's encoding and looked up; a
    // replaced character or no match shows none.
    const FromQtResult shown = FromQt(headwordLabel_->text(), DictionaryEncoding(dic));
    if (!shown.replaced) found = FindWord(dic, shown.text);
  }
  if (found >= 0) {
    shownIndex_ = found;
    // The caption is refreshed from the entry found, and the editor is not reloaded.
    shownCaption_ = dic.Entries()[static_cast<std::size_t>(found)].Word;
    words_.MarkItem(found);
  } else {
    ShowWord(-1);
  }
}

bool EntryPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == descriptionEditor_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Back to typing the next word, its text selected to be typed over.
    words_.Edit()->setFocus(Qt::ShortcutFocusReason);
    words_.Edit()->selectAll();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace lexarion
