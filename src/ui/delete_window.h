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

#include "model/dictionary.h"

class QPushButton;

namespace lexarion {

// Rows first..last, both included.
struct RowRange {
  int first = 0;
  int last = 0;
  friend bool operator==(const RowRange&, const RowRange&) = default;
};

// Sorts the ranges and merges overlapping and adjacent ones; drops empty ranges.
std::vector<RowRange> NormalizeRanges(std::vector<RowRange> ranges);

// Removes the entries in `ranges` (normalized, inside the list) in one pass; the others
// keep their order. Returns how many were removed.
std::size_t DeleteEntries(TWordList& words, const std::vector<RowRange>& ranges);

// Position of the first entry whose headword begins with `prefix`, letter case ignored;
// -1 when none does or the prefix is empty. `words` must be in simplified order.
int FindPrefix(const TWordList& words, std::string_view prefix);
// The same in a Unicode dictionary's order; prefix is UTF-8 and matched ignoring case.
int FindPrefix(const TWordList& words, std::string_view prefix, const Collation& order);

// The entries as a list: row i shows the headword of entry i. A view, not a copy, so a
// million entries show at once.
class EntryListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  // Above this many separate ranges a removal resets the model instead of signalling
  // each range, so that a scattered selection costs one pass.
  static constexpr std::size_t kMaxSignalledRanges = 16;

  explicit EntryListModel(Dictionary& dic, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // The entries were changed elsewhere: show them anew.
  void Reload();

  // Removes the entries of `ranges` (normalized) from the entries and the rows.
  std::size_t RemoveRanges(const std::vector<RowRange>& ranges);

 private:
  const Dictionary& dic_;  // for the encoding of its texts
  TWordList& words_;
};

// The list of the window: incremental search by typed prefix, Delete and Esc keys.
class DeleteListView : public QListView {
  Q_OBJECT
 public:
  // Letters typed less than this many milliseconds apart form one prefix.
  static constexpr int kPrefixIntervalMs = 500;

  explicit DeleteListView(const Dictionary& dic, QWidget* parent = nullptr);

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
  const TWordList& words_;
  bool selectingFound_ = false;
  QString prefix_;
  QElapsedTimer lastLetter_;
};

// What the window needs of the main window.
struct DeleteWindowHooks {
  std::function<bool()> deletePromptChecked;             // "Delete word(s)" is checked
  std::function<bool(const QString& text)> confirm;      // warning box, OK and Cancel: true for OK
  std::function<void()> fillWordListAndClearPanel;       // FillWordList, then ShowWord(-1)
  std::function<void()> showWordCount;                   // count text in the status bar
  std::function<void(const QString& message)> reportError;  // the error box
};

class TFDelete : public QDialog {
  Q_OBJECT
 public:
  TFDelete(Dictionary& dic, DeleteWindowHooks hooks, QWidget* owner);

  // Fills the list with every entry, clears WordsDeleted and shows the window (modal when
  // `modal`; tests show it without a nested loop).
  void Open(bool modal = true);

  int WordsDeleted() const { return wordsDeleted_; }
  EntryListModel* Model() const { return model_; }

  DeleteListView* ListBox = nullptr;
  QPushButton* BDelete = nullptr;

 public slots:
  void BDeleteClick();

 protected:
  void done(int result) override;

 private:
  void FormClose();
  void PlaceAtFirstShow();
  void Guarded(const std::function<void()>& handler);

  Dictionary& dic_;
  DeleteWindowHooks hooks_;
  EntryListModel* model_ = nullptr;
  int wordsDeleted_ = 0;
  bool shownInRun_ = false;
};

} // namespace lexarion
