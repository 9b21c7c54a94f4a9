#pragma once
// The "Delete words" window: a list over the entries from which any number of them are
// removed at once, and the plain logic it runs on.

#include <QAbstractListModel>
#include <QDialog>
#include <QElapsedTimer>
#include <QListView>

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "model/dictionary.h"
#include "model/prefix.h"

class QLineEdit;
class QPushButton;

namespace lexarion {

class DocumentSignals;

// Rows first..last, both included.
struct RowRange {
  int first = 0;
  int last = 0;
  friend bool operator==(const RowRange&, const RowRange&) = default;
};

// Sorts the ranges and merges overlapping and adjacent ones; drops empty ranges.
std::vector<RowRange> NormalizeRanges(std::vector<RowRange> ranges);

// The entries as a list: row i shows the headword of entry i, or of entry first + i while a
// filter narrows the list to one run. A view, not a copy, so a million entries show at once. It
// follows the document: rows go as their entries do; entries that come or move show the whole
// list anew.
class EntryListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  // Above this many separate ranges a removal resets the model instead of signalling
  // each range, so that a scattered selection costs one pass.
  static constexpr std::size_t kMaxSignalledRanges = 16;

  explicit EntryListModel(DocumentSignals& source, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // The entries were changed elsewhere: show them all anew.
  void Reload();
  // Shows only the entries of `run`.
  void Narrow(EntryRun run);

  // The row showing an entry, or -1 when the filter hides it; the entry a row shows.
  int RowOf(std::size_t entry) const;
  std::size_t EntryOf(int row) const { return first_ + static_cast<std::size_t>(row); }

  // The entries that rows `ranges` (normalized) show.
  std::vector<EntryRange> EntriesOf(const std::vector<RowRange>& ranges) const;

 private:
  void AboutToChange(const DocumentChange& change);
  void Changed(const DocumentChange& change);

  const Dictionary& dic_;  // for the encoding of its texts
  const EntryList& words_;
  enum class Pending { None, Remove, Reset } pending_ = Pending::None;
  std::size_t entriesBefore_ = 0;  // the entries when the pending change was told
  bool narrowed_ = false;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

// The list of the window: incremental search by typed prefix, Delete and Esc keys.
class DeleteListView : public QListView {
  Q_OBJECT
 public:
  // Letters typed less than this many milliseconds apart form one prefix.
  static constexpr int kPrefixIntervalMs = 500;

  DeleteListView(const Dictionary& dic, const EntryListModel& entries, QWidget* parent = nullptr);

  void keyboardSearch(const QString& search) override;

 signals:
  void deletePressed();
  void escapePressed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;

 private:
  const Dictionary& dic_;
  const EntryList& words_;
  const EntryListModel& entries_;
  bool selectingFound_ = false;
  QString prefix_;
  QElapsedTimer lastLetter_;
};

// The question before words are deleted, here and from the word list's menu.
QString DeleteQuestion();

// What the window needs of the main window.
struct DeleteWindowHooks {
  std::function<bool()> deletePromptChecked;             // "Delete word(s)" is checked
  std::function<bool(const QString& text)> confirm;      // warning box, OK and Cancel: true for OK
  std::function<void(const QString& message)> reportError;  // the error box
};

// Removes the selected entries through the document, each deletion one step, and follows the
// document's changes.
class DeleteWordsDialog : public QDialog {
  Q_OBJECT
 public:
  DeleteWordsDialog(DocumentSignals& source, DeleteWindowHooks hooks, QWidget* owner);

  // Fills the list with every entry, the entry at `shown` (if any) selected, clears
  // WordsDeleted and shows the window (modal when `modal`; tests show it without a nested loop).
  void Open(bool modal = true, int shown = -1);

  int WordsDeleted() const { return wordsDeleted_; }
  EntryListModel* Model() const { return model_; }

  QLineEdit* Filter = nullptr;
  DeleteListView* ListView = nullptr;
  QPushButton* DeleteButton = nullptr;

 public slots:
  void DeleteSelected();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyFilter();
  void PlaceAtFirstShow();
  void Guarded(const std::function<void()>& handler);

  Document& doc_;
  const Dictionary& dic_;
  DeleteWindowHooks hooks_;
  EntryListModel* model_ = nullptr;
  int wordsDeleted_ = 0;
  bool shownInRun_ = false;
};

} // namespace lexarion
