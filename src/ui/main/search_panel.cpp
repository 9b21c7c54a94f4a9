/*
 * Finds text in a dictionary's headwords and descriptions and lists the matches in a docked panel.
 * SearchPanel owns a SearchScan and runs it in time-boxed slices from a zero-interval single-shot
 * timer. Each slice's found positions go to SearchResultModel, which keeps positions only and
 * reads the texts from the dictionary when a row is painted. HighlightDelegate draws the matched
 * part that the model reports through kHighlightRole. Document changes either restart the scan or
 * update one row. Opening the panel may grow the main window, and hiding it gives that room back.
 */
#include "ui/main/search_panel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/support/document_signals.h"
#include "ui/support/accessible_names.h"
#include "ui/support/palette_colours.h"
#include "ui/support/qt_text.h"

namespace lexarion {

// Empty text gives an empty label, and exactly one entry has its own singular strings. Every other
// count, zero included, goes through the plural-aware translation, with %1 filled by the count.
QString SearchCountText(std::size_t found, bool finished, bool haveText) {
  if (!haveText) return {};
  if (found == 1) {
    return finished ? QCoreApplication::translate("lexarion::SearchPanel", "1 entry found")
                    : QCoreApplication::translate("lexarion::SearchPanel", "1 entry found so far\u2026");
  }
  // The count picks the plural form of languages that have several.
  const int n = PluralCount(found);
  return (finished ? QCoreApplication::translate("lexarion::SearchPanel", "%1 entries found", nullptr, n)
                   : QCoreApplication::translate("lexarion::SearchPanel", "%1 entries found so far\u2026", nullptr, n))
      .arg(found);
}

// ---- SearchResultModel

SearchResultModel::SearchResultModel(const Dictionary& dic, QObject* parent)
    : QAbstractTableModel(parent), dic_(dic), words_(dic.Entries()) {}

// The table is flat: only the invalid root has rows, one per found position.
int SearchResultModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SearchResultModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant SearchResultModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  // Any other role yields an empty variant.
  if (role != Qt::DisplayRole && role != kHighlightRole && role != Qt::ToolTipRole) return {};
  const std::size_t entry = rows_[static_cast<std::size_t>(index.row())];
  // A position past the end of the current list shows nothing instead of being read.
  if (entry >= words_.size()) return {};
  const EntryRef word = words_[entry];
  // The match is computed again on every call from the entry as it is now, so an edited entry
  // shows its new match. With no matcher, nothing is marked and the description column is empty.
  const std::optional<EntryMatch> match = matcher_ ? MatchEntry(*matcher_, word) : std::nullopt;

  std::string_view text = word.Word;
  // The marked part; an empty one marks nothing.
  TextSpan marked;
  if (index.column() == kLineColumn) {
    // The description column shows only the line that holds the match, not the whole description.
    text = match ? SpanText(word.Description, match->line) : std::string_view();
    if (match && match->inLine) marked = *match->inLine;
  } else if (match && match->headword) {
    marked = *match->headword;
  }
  const TextEncoding encoding = DictionaryEncoding(dic_);
  // A long line shows the part around its match, cut between whole characters.
  std::size_t from = 0;
  if (text.size() > kMaxShownLine) {
    // In a Unicode dictionary, a byte of the form 10xxxxxx is a UTF-8 continuation byte; stepping
    // back over such bytes lands both cut points on the first byte of a character.
    const auto inside = [&](std::size_t at) {
      return encoding == TextEncoding::Unicode && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    };
    // This keeps a quarter of the excerpt before the match. For example, with a limit of 300 and a
    // match at byte 500, from is 425 and to is at most 725. A match starting at byte 75 or earlier
    // keeps from at 0.
    if (marked.start > kMaxShownLine / 4) from = marked.start - kMaxShownLine / 4;
    while (inside(from)) --from;
    std::size_t to = std::min(text.size(), from + kMaxShownLine);
    while (inside(to)) --to;
    text = text.substr(from, to - from);
  }
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return ToQt(text, encoding);
  // There is no highlight when nothing is marked or when the mark starts outside the excerpt.
  if (marked.length == 0 || marked.start < from || marked.start - from >= text.size()) return {};
  const std::size_t start = marked.start - from;
  // A mark that runs past the excerpt's end is cut at that end.
  const std::size_t length = std::min(marked.length, text.size() - start);
  // Byte offsets become QString lengths by converting the prefix and the marked part, because
  // multi-byte characters make the two lengths differ.
  const auto before = ToQt(text.substr(0, start), encoding).size();
  return QPoint(static_cast<int>(before), static_cast<int>(ToQt(text.substr(start, length), encoding).size()));
}

QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section == kHeadwordColumn) return QCoreApplication::translate("lexarion::SearchPanel", "Word");
  if (section == kLineColumn) return QCoreApplication::translate("lexarion::SearchPanel", "Description");
  return {};
}

void SearchResultModel::Clear(const TextMatcher* matcher) {
  // The matcher is swapped inside the reset, so views never pair old rows with the new matcher;
  // shrink_to_fit releases the memory of a large earlier result.
  beginResetModel();
  rows_.clear();
  rows_.shrink_to_fit();
  matcher_ = matcher;
  endResetModel();
}

void SearchResultModel::Append(const std::vector<std::size_t>& entries) {
  if (entries.empty()) return;
  const int first = static_cast<int>(rows_.size());
  // New rows run from the old count on; for example, 10 rows plus 3 positions inserts rows 10 to
  // 12.
  beginInsertRows({}, first, first + static_cast<int>(entries.size()) - 1);
  rows_.insert(rows_.end(), entries.begin(), entries.end());
  endInsertRows();
}

void SearchResultModel::Update(std::size_t entry, bool matches) {
  // lower_bound relies on rows_ being sorted ascending, which scan-order appends keep. One search
  // gives both the lookup and the insert position.
  const auto at = std::lower_bound(rows_.begin(), rows_.end(), entry);
  const int row = static_cast<int>(at - rows_.begin());
  const bool present = at != rows_.end() && *at == entry;
  if (matches && !present) {
    beginInsertRows({}, row, row);
    rows_.insert(at, entry);
    endInsertRows();
  } else if (!matches && present) {
    beginRemoveRows({}, row, row);
    rows_.erase(at);
    endRemoveRows();
  } else if (present) {
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
  }
}

// ---- HighlightDelegate

void HighlightDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QVariant highlight = index.data(SearchResultModel::kHighlightRole);
  // Cells without a mark are painted the standard way.
  if (!highlight.isValid()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QString text = opt.text;
  // The style draws background, selection and focus with no text, and the three parts are then
  // drawn over it.
  opt.text.clear();
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : nullptr;
  if (style) style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

  const QPoint span = highlight.toPoint();
  // The text area is inset by 3 pixels on each side.
  const QRect area = opt.rect.adjusted(3, 0, -3, 0);
  const bool selected = (opt.state & QStyle::State_Selected) != 0;
  painter->save();
  painter->setClipRect(area);
  QFont bold = opt.font;
  bold.setBold(true);
  // The point holds start and length. For example, "abcdef" with (2, 3) splits into "ab", "cde"
  // and "f".
  const QString parts[] = {text.left(span.x()), text.mid(span.x(), span.y()), text.mid(span.x() + span.y())};
  int x = area.left();
  for (int i = 0; i < 3; ++i) {
    const QFont& font = i == 1 ? bold : opt.font;
    painter->setFont(font);
    const int width = QFontMetrics(font).horizontalAdvance(parts[i]);
    const QRect box(x, area.top(), width, area.height());
    // Only an unselected row gets the match colours; a selected row keeps the highlighted-text
    // colour and shows the match in bold only.
    if (i == 1 && !selected) {
      const TextColours match = MatchColours(opt.palette);
      painter->fillRect(box, match.background);
      painter->setPen(match.text);
    } else {
      painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    }
    painter->drawText(box, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, parts[i]);
    x += width;
    // Drawing stops once past the right edge; the clip rectangle hides whatever overhangs.
    if (x > area.right()) break;
  }
  painter->restore();
}

// ---- SearchPanel

SearchPanel::SearchPanel(DocumentSignals& source, QWidget* parent)
    : QDockWidget(tr("Find"), parent), dic_(source.Doc().Dic()) {
  setObjectName(QStringLiteral("SearchPanel"));
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);

  edit_ = new QLineEdit(body);
  edit_->setObjectName(QStringLiteral("SearchEdit"));
  edit_->setPlaceholderText(tr("Text to find in words and descriptions"));
  edit_->setStatusTip(tr("Finds the text in words and descriptions (Enter shows the entry, Esc closes)"));
  count_ = new QLabel(body);
  count_->setObjectName(QStringLiteral("SearchCount"));
  count_->setTextFormat(Qt::PlainText);

  model_ = new SearchResultModel(dic_, this);
  model_->setObjectName(QStringLiteral("SearchResultModel"));
  results_ = new QTableView(body);
  results_->setObjectName(QStringLiteral("SearchResults"));
  results_->setModel(model_);
  results_->setItemDelegate(new HighlightDelegate(results_));
  results_->setSelectionBehavior(QAbstractItemView::SelectRows);
  results_->setSelectionMode(QAbstractItemView::SingleSelection);
  results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  results_->setShowGrid(false);
  results_->setWordWrap(false);
  results_->setTabKeyNavigation(false);
  results_->verticalHeader()->hide();
  // Fixed row heights and column widths: sizing to the contents would read every row.
  results_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Every row is the font's line height plus 4 pixels.
  results_->verticalHeader()->setDefaultSectionSize(results_->fontMetrics().height() + 4);
  results_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  results_->horizontalHeader()->setStretchLastSection(true);
  // The headword column starts at 120 pixels and the description column stretches.
  results_->horizontalHeader()->resizeSection(SearchResultModel::kHeadwordColumn, 120);
  results_->setStatusTip(tr("Found entries (Enter or a click shows the entry)"));

  layout->addWidget(edit_);
  layout->addWidget(count_);
  layout->addWidget(results_, 1);
  setWidget(body);
  // Focusing the dock puts the keyboard in the edit field.
  setFocusProxy(edit_);

  slices_ = new QTimer(this);
  slices_->setObjectName(QStringLiteral("SearchSlices"));
  // A single-shot zero interval runs the next slice once pending events are handled; RunSlice
  // starts the timer again only while the scan is unfinished.
  slices_->setSingleShot(true);
  slices_->setInterval(0);
  connect(slices_, &QTimer::timeout, this, &SearchPanel::RunSlice);
  connect(&source, &DocumentSignals::Changed, this, &SearchPanel::Follow);
  connect(edit_, &QLineEdit::textChanged, this, &SearchPanel::Restart);
  connect(results_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { PickRow(index.row()); });
  // Both the edit field and the table go through eventFilter for Esc, Enter and the arrow keys.
  edit_->installEventFilter(this);
  results_->installEventFilter(this);
  NameSearchPanelControls(*this);
  ShowCount();
}

SearchPanel::~SearchPanel() {
  // The rows point into the dictionary; nothing may read them while the panel goes.
  Stop();
}

void SearchPanel::Open() {
  // Growing only from hidden keeps an already visible panel from growing the window twice.
  if (isHidden()) MakeRoom();
  show();
  raise();
  edit_->setFocus(Qt::ShortcutFocusReason);
  edit_->selectAll();
  // A scan that already exists is kept with its results; hiding the panel has cleared any earlier
  // scan.
  if (!scan_) Restart();
}

bool SearchPanel::Scanning() const { return scan_ && !scan_->Done(); }

void SearchPanel::Stop() {
  // The model drops its matcher pointer before the scan that owns the matcher is destroyed.
  slices_->stop();
  model_->Clear(nullptr);
  scan_.reset();
}

void SearchPanel::Restart() {
  slices_->stop();
  // replaced is set when some typed character has no form in the dictionary's encoding.
  const FromQtResult needle = FromQt(edit_->text(), DictionaryEncoding(dic_));
  std::unique_ptr<SearchScan> next;
  // A character the dictionary cannot hold is in none of its entries.
  if (!needle.text.empty() && !needle.replaced) {
    next = std::make_unique<SearchScan>(dic_.Entries(), MakeMatcher(dic_, needle.text));
  }
  // The model takes the new matcher before the assignment below destroys the old scan, so its
  // pointer never dangles.
  model_->Clear(next ? &next->Matcher() : nullptr);
  scan_ = std::move(next);
  // The first slice at once: what it finds shows with the keystroke.
  RunSlice();
  ShowCount();
}

void SearchPanel::RunSlice() {
  if (!scan_ || scan_->Done()) return;
  QElapsedTimer clock;
  clock.start();
  std::vector<std::size_t> found;
  // By default sliceEntries_ is the largest size_t, so step is kStepEntries.
  const std::size_t step = std::min(kStepEntries, sliceEntries_);
  std::size_t scanned = 0;
  // Step runs first in each test, so every slice makes at least one step. The loop ends when Step
  // returns true, when sliceEntries_ entries have been stepped, or after kSliceMs. For example,
  // with SetSliceEntries(10) each slice steps 10 entries once.
  while (!scan_->Step(step, found) && (scanned += step) < sliceEntries_ && clock.elapsed() < kSliceMs) {
  }
  model_->Append(found);
  if (!scan_->Done()) slices_->start();
  ShowCount();
}

void SearchPanel::Follow(const DocumentChange& change) {
  using Kind = DocumentChange::Kind;
  switch (change.kind) {
    case Kind::Described:
      // Every entry of every range is checked on its own.
      for (const EntryRange& r : change.Ranges) {
        for (std::size_t entry = r.First; entry < r.First + r.Count; ++entry) EntryEdited(entry);
      }
      return;
    case Kind::Inserted:
    case Kind::Removed:
    case Kind::Reordered:
    case Kind::Loaded:
      DictionaryChanged();
      return;
    // Other kinds of change leave the results as they are.
    default:
      return;
  }
}

void SearchPanel::DictionaryChanged() {
  // A hidden panel only drops its results; a visible one scans the dictionary again for the same
  // text.
  if (isHidden()) {
    Stop();
  } else {
    Restart();
  }
}

void SearchPanel::EntryEdited(std::size_t entry) {
  if (!scan_ || entry >= dic_.Entries().size()) return;
  // The scan has yet to reach it: it will look at the entry as it is then.
  if (entry >= scan_->Position()) return;
  // Entries behind the scan position are checked again against the same matcher.
  model_->Update(entry, EntryMatches(scan_->Matcher(), dic_.Entries()[entry]));
  ShowCount();
}

void SearchPanel::ShowCount() {
  // haveText is whether a scan exists, so text the dictionary cannot encode shows an empty label,
  // like empty text.
  count_->setText(SearchCountText(static_cast<std::size_t>(model_->rowCount()), !Scanning(), scan_ != nullptr));
}

void SearchPanel::PickRow(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  const std::size_t entry = model_->EntryAt(row);
  if (entry >= dic_.Entries().size()) return;
  // The headword is converted back to a QString in the dictionary's encoding.
  emit EntryPicked(ToQt(dic_.Entries()[entry].Word, DictionaryEncoding(dic_)));
}

bool SearchPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
      hide();
      emit Closed();
      // The key is consumed in both the edit field and the table.
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      const QModelIndex current = results_->currentIndex();
      // With no current row Enter picks the first one, and PickRow ignores it when the list is
      // empty.
      PickRow(current.isValid() ? current.row() : 0);
      return true;
    }
    // Up and Down in the edit field walk the results.
    if (watched == edit_ && (key == Qt::Key_Down || key == Qt::Key_Up) && model_->rowCount() > 0) {
      const QModelIndex current = results_->currentIndex();
      // The row is clamped to the list: with 5 rows and row 4 current, Down stays at 4. With no
      // current row either key goes to row 0.
      const int row = current.isValid() ? std::clamp(current.row() + (key == Qt::Key_Down ? 1 : -1), 0, model_->rowCount() - 1) : 0;
      results_->setCurrentIndex(model_->index(row, 0));
      return true;
    }
  }
  return QDockWidget::eventFilter(watched, event);
}

void SearchPanel::hideEvent(QHideEvent* event) {
  QDockWidget::hideEvent(event);
  // A hidden panel scans nothing; opening it again starts over. (A window that is minimized
  // hides the panel without its being hidden.)
  if (isHidden()) {
    Stop();
    GiveRoomBack();
  }
}

void SearchPanel::MakeRoom() {
  // growth_ is reset first, so an early return leaves nothing to give back.
  growth_ = 0;
  auto* window = qobject_cast<QMainWindow*>(parentWidget());
  // A floating panel, a maximized or full-screen window, or a window without a screen or central
  // widget is left as it is.
  if (window == nullptr || isFloating() || window->isMaximized() || window->isFullScreen() ||
      window->screen() == nullptr || window->centralWidget() == nullptr) {
    return;
  }
  // The word list and editor keep up to this much of their height.
  constexpr int kKeptCentralHeight = 400;
  const QRect frame = window->frameGeometry();
  const QRect available = window->screen()->availableGeometry();
  // The panel and the separator the dock area puts above it.
  const int panel = sizeHint().height() + window->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, window);
  const int extra = PanelGrowth(window->centralWidget()->height(), panel, kKeptCentralHeight);
  // For example, with a central height of 450, a panel of 200 and 400 kept, extra is 150. A frame
  // at top 100 and 800 high on an available span of 0 to 1000 grows to 950 and moves up to top 50.
  const VerticalSpan grown = GrowForPanel({frame.top(), frame.height()}, extra, {available.top(), available.height()});
  growth_ = grown.height - frame.height();
  // The window is shifted by the distance its frame moved up.
  window->move(window->x(), window->y() + grown.top - frame.top());
  window->resize(window->width(), window->height() + growth_);
  // The height reached is remembered so that GiveRoomBack can tell whether the window was resized
  // since.
  grownHeight_ = window->height();
}

void SearchPanel::GiveRoomBack() {
  auto* window = qobject_cast<QMainWindow*>(parentWidget());
  // Room is given back only when the height is still the grown one and the window is neither
  // maximized nor full screen; otherwise the current size stays.
  if (window != nullptr && growth_ > 0 && window->height() == grownHeight_ && !window->isMaximized() &&
      !window->isFullScreen()) {
    window->resize(window->width(), window->height() - growth_);
  }
  growth_ = 0;
}

int PanelGrowth(int centralHeight, int panelHeight, int kept) {
  // For example, with central 600, panel 200 and 400 kept, the surplus of 200 absorbs the panel
  // and the growth is 0.
  const int surplus = std::max(centralHeight - kept, 0);
  return std::max(panelHeight - surplus, 0);
}

VerticalSpan GrowForPanel(VerticalSpan frame, int extra, VerticalSpan available) {
  VerticalSpan grown = frame;
  // The height never shrinks below the frame's and grows only up to the available height. Negative
  // extra counts as zero.
  grown.height = std::max(frame.height, std::min(frame.height + std::max(extra, 0), available.height));
  const int bottom = available.top + available.height;
  // Moving up stops at the available top, so a frame taller than the screen keeps its bottom below
  // it.
  if (grown.top + grown.height > bottom) grown.top = std::max(available.top, bottom - grown.height);
  return grown;
}

} // namespace lexarion
