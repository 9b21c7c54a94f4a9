#pragma once
// The right side of the main window: the shown entry's headword and the editor of its
// description, and what typing in the word list's edit field shows, adds or changes. It follows
// the document itself: the shown entry keeps its place as entries come, go or move, and a new
// dictionary shows none.

#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "settings/settings.h"
#include "ui/dialogs/prompts.h"

class QLabel;
class QPlainTextEdit;
class QTimer;

namespace lexarion {

class Document;
class DocumentSignals;
class StatusPanels;
class WordComboBox;
struct DocumentChange;

class EntryPane final : public QWidget {
  Q_OBJECT
 public:
  // What the pane needs of the window.
  struct Hooks {
    // A message box of the window.
    std::function<PromptAnswer(const QString& text, PromptKind kind, PromptButtons buttons)> ask;
    // Whether a confirmation is asked for (Add new word, First modification).
    std::function<bool(CheckItem item)> isChecked;
    // A typed character the Windows-1250 dictionary cannot hold: true when it became Unicode.
    std::function<bool(const QString& character)> offerUnicode;
    // Runs the handler of a control or the timer; an error ends it and is shown.
    std::function<void(const std::function<void()>& handler)> guarded;
  };

  // `words` is the word list whose edit field the user types in, `status` where the notes go.
  EntryPane(DocumentSignals& source, WordComboBox& words, StatusPanels& status, Hooks hooks, QWidget* parent);

  QLabel* HeadwordLabel() const { return headwordLabel_; }
  QPlainTextEdit* DescriptionEditor() const { return descriptionEditor_; }
  // Runs ShowPendingWord once the refresh delay has passed since the last keystroke.
  QTimer* RefreshTimer() const { return refreshTimer_; }
  int ShownIndex() const { return shownIndex_; }
  bool LoadingDescription() const { return loadingDescription_; }

  // Shows the entry at `index` (-1: none); its description is not written back.
  void ShowWord(int index);
  // Long lines wrap at the editor's width, or scroll sideways.
  void SetWordWrap(bool wrap);
  // The refresh delay in ms; 0 shows each keystroke's entry at once.
  void SetRefreshDelay(int delay);
  void TypedTextChanged();
  void ShowPendingWord();
  // Enter adds the typed headword when the dictionary does not have it, else shows it.
  void TypedKeyPressed(int key);
  void DescriptionEdited();
  // Shows an entry as typing its headword into the edit field would.
  void ShowTyped(const QString& headword);
  // Shows and selects the entry an undo or redo touched.
  void ShowTouched(std::optional<std::size_t> entry);
  // Runs `reload` (the file loaded again, true when it was); what was typed stays, and the entry
  // shown before is shown again when it is still there.
  void KeepAcross(const std::function<bool()>& reload);
  // Clears the edit field, its selection and the not-found note over the list as it is.
  void ClearTyped();
  // `text` in the dictionary's encoding, after offering Unicode for a character it cannot hold.
  std::string ToDictionary(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Follow(const DocumentChange& change);
  // The entries moved (a new order or encoding): the shown entry is found again.
  void AfterReorder();
  void RestoreDescription();
  void ShowNotFound(const QString& text);
  // The confirmations before Enter adds a word: true adds it.
  bool MayAddWord();
  // Before typing changes the description of an unmodified dictionary: false puts it back.
  bool MayEditDescription();
  // The entry the edit field's `text` names: the row picked from the list when it holds that
  // headword (one of repeated headwords), else as FindWord finds it.
  int FindEntry(const std::string& text) const;

  Document& doc_;
  WordComboBox& words_;
  StatusPanels& status_;
  Hooks hooks_;
  QLabel* headwordLabel_ = nullptr;
  QPlainTextEdit* descriptionEditor_ = nullptr;
  QTimer* refreshTimer_ = nullptr;
  int shownIndex_ = -1;
  bool loadingDescription_ = false;
  bool typing_ = false;  // the editor's own text is going into the shown entry
  std::string shownCaption_;
  QString notFoundNote_;
};

} // namespace lexarion
