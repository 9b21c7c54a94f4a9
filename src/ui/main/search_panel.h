#pragma once
// Dictionary -> Find...: a panel docked to the main window that lists every entry whose
// headword or description holds the typed text. The scan runs in short slices on the GUI
// thread, so typing stays responsive; a keystroke or a change of the dictionary starts it over:
// the panel follows the document itself.

#include <QAbstractTableModel>
#include <QDockWidget>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "model/dictionary.h"
#include "model/search.h"

class QLabel;
class QLineEdit;
class QTableView;
class QTimer;

namespace lexarion {

class DocumentSignals;
struct DocumentChange;

// The found entries as rows of headword and description line. Only positions are kept; the
// texts are read from the list when a row is shown, so the list must be told of every change
// (the panel starts over, or calls Update).
class SearchResultModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kHeadwordColumn, kLineColumn, kColumnCount };
  // The match within the shown text: QPoint(start, length) in characters; nothing when none.
  static constexpr int kHighlightRole = Qt::UserRole + 1;
  // Lines longer than this are shown as an excerpt around the match.
  static constexpr std::size_t kMaxShownLine = 300;

  explicit SearchResultModel(const Dictionary& dic, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // No rows; later rows are matched with `matcher` (kept by the caller, may be null).
  void Clear(const TextMatcher* matcher);
  // Adds found positions behind the others (a scan finds them in order).
  void Append(const std::vector<std::size_t>& entries);
  // One entry changed in place: it gains, keeps or loses its row.
  void Update(std::size_t entry, bool matches);

  std::size_t EntryAt(int row) const { return rows_[static_cast<std::size_t>(row)]; }

 private:
  const Dictionary& dic_;
  const EntryList& words_;
  const TextMatcher* matcher_ = nullptr;
  std::vector<std::size_t> rows_;
};

// Paints a cell's text with the part given by kHighlightRole marked.
class HighlightDelegate final : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class SearchPanel final : public QDockWidget {
  Q_OBJECT
 public:
  // A slice scans this many entries between looks at the clock...
  static constexpr std::size_t kStepEntries = 4096;
  // ...and yields to the event loop once it has run this long.
  static constexpr int kSliceMs = 8;

  // The document of `source` must outlive the panel.
  explicit SearchPanel(DocumentSignals& source, QWidget* parent = nullptr);
  ~SearchPanel() override;

  QLineEdit* Edit() const { return edit_; }
  QTableView* Results() const { return results_; }
  QLabel* Count() const { return count_; }
  SearchResultModel* Model() const { return model_; }

  // Shows the panel with the keyboard in its edit field, the text selected. A main window
  // that is not maximized grows to make room for it, and shrinks back when it is closed.
  void Open();
  bool Scanning() const;
  // Runs the next slice at once (the timer would run it next).
  void RunSlice();
  // Caps the entries one slice scans (tests make scans take many slices).
  void SetSliceEntries(std::size_t entries) { sliceEntries_ = std::max<std::size_t>(entries, 1); }

 signals:
  // The user picked a result: show it as typing this headword would.
  void EntryPicked(const QString& headword);
  // Escape hid the panel.
  void Closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Follow(const DocumentChange& change);
  // Entries were added, removed or replaced: positions found so far mean nothing now.
  void DictionaryChanged();
  // The description of one entry changed in place.
  void EntryEdited(std::size_t entry);
  void Restart();
  void Stop();
  void MakeRoom();
  void GiveRoomBack();
  void PickRow(int row);
  void ShowCount();

  const Dictionary& dic_;
  QLineEdit* edit_ = nullptr;
  QLabel* count_ = nullptr;
  QTableView* results_ = nullptr;
  SearchResultModel* model_ = nullptr;
  QTimer* slices_ = nullptr;
  std::unique_ptr<SearchScan> scan_;
  std::size_t sliceEntries_ = static_cast<std::size_t>(-1);
  // What the window grew by for the panel, given back unless it was resized meanwhile.
  int growth_ = 0;
  int grownHeight_ = 0;
};

// "3 entries found", with "so far" while the scan runs; empty for no text.
QString SearchCountText(std::size_t found, bool finished, bool haveText);

// A window's extent from top to bottom, in screen pixels.
struct VerticalSpan {
  int top = 0;
  int height = 0;
  friend bool operator==(const VerticalSpan&, const VerticalSpan&) = default;
};

// How much a window grows when a panel `panelHeight` tall docks below its central area (word
// list and editor), so that the area keeps the height it has up to `kept`: the panel takes
// only what the area has beyond that, and the window grows by the rest.
int PanelGrowth(int centralHeight, int panelHeight, int kept);

// Where a window goes when it grows by `extra`: taller by that as far as the screen's available
// height allows, moved up as far as needed to stay on it.
VerticalSpan GrowForPanel(VerticalSpan frame, int extra, VerticalSpan available);

} // namespace lexarion
