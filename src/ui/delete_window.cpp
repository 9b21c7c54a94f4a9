#include "ui/delete_window.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "model/codepage.h"
#include "model/collation.h"
#include "model/lookup.h"
#include "model/text.h"
#include "ui/qt_text.h"

namespace lexarion {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

} // namespace

std::vector<RowRange> NormalizeRanges(std::vector<RowRange> ranges) {
  std::erase_if(ranges, [](const RowRange& r) { return r.last < r.first; });
  std::sort(ranges.begin(), ranges.end(),
            [](const RowRange& a, const RowRange& b) { return a.first < b.first; });
  std::vector<RowRange> merged;
  for (const RowRange& r : ranges) {
    if (!merged.empty() && r.first <= merged.back().last + 1) {
      merged.back().last = std::max(merged.back().last, r.last);
    } else {
      merged.push_back(r);
    }
  }
  return merged;
}

std::size_t DeleteEntries(TWordList& words, const std::vector<RowRange>& ranges) {
  // One pass with a write position: each kept entry moves at most once.
  std::size_t k = 0;
  auto range = ranges.begin();
  for (std::size_t i = 0; i < words.size(); ++i) {
    while (range != ranges.end() && static_cast<std::size_t>(range->last) < i) ++range;
    const bool selected = range != ranges.end() && static_cast<std::size_t>(range->first) <= i;
    if (selected) continue;
    if (i != k) words[k] = std::move(words[i]);
    ++k;
  }
  const std::size_t removed = words.size() - k;
  words.resize(k);
  return removed;
}

int FindPrefix(const TWordList& words, std::string_view prefix) {
  if (prefix.empty()) return -1;
  // Every headword that begins with the prefix (case ignored) also begins with it in the
  // simplified form, and those stand together in simplified order.
  const std::string simple = SimplifyText(prefix);
  const std::string lower = LowerText(prefix);
  auto it = std::partition_point(words.begin(), words.end(), [&](const TWord& w) {
    return CompareSimple(w.Word, simple) < 0;
  });
  for (; it != words.end(); ++it) {
    if (!StartsWith(SimplifyText(it->Word), simple)) break;
    if (StartsWith(LowerText(it->Word), lower)) return static_cast<int>(it - words.begin());
  }
  return -1;
}

int FindPrefix(const TWordList& words, std::string_view prefix, const Collation& order) {
  if (prefix.empty()) return -1;
  // Headwords that begin with the prefix order at or after it, and their collation keys begin
  // with its key, so the scan stops at the first headword whose key does not.
  const std::string key = order.SortKey(prefix);
  const std::string folded = Utf8Fold(prefix);
  auto it = std::partition_point(words.begin(), words.end(),
                                 [&](const TWord& w) { return order.Compare(w.Word, prefix) < 0; });
  for (; it != words.end(); ++it) {
    if (!order.SortKey(it->Word).starts_with(key)) break;
    if (Utf8Fold(it->Word).starts_with(folded)) return static_cast<int>(it - words.begin());
  }
  return -1;
}

EntryListModel::EntryListModel(Dictionary& dic, QObject* parent)
    : QAbstractListModel(parent), dic_(dic), words_(dic.Words) {}

int EntryListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(words_.size());
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.parent().isValid() || index.column() != 0 || index.row() < 0 ||
      static_cast<std::size_t>(index.row()) >= words_.size()) {
    return {};
  }
  if (role == Qt::DisplayRole) return ToQt(words_[index.row()].Word, DictionaryEncoding(dic_));
  return {};
}

void EntryListModel::Reload() {
  beginResetModel();
  endResetModel();
}

std::size_t EntryListModel::RemoveRanges(const std::vector<RowRange>& ranges) {
  if (ranges.empty()) return 0;
  if (ranges.size() > kMaxSignalledRanges) {
    beginResetModel();
    const std::size_t removed = DeleteEntries(words_, ranges);
    endResetModel();
    return removed;
  }
  // Last range first, so the rows of the ranges still to go keep their numbers.
  std::size_t removed = 0;
  for (auto r = ranges.rbegin(); r != ranges.rend(); ++r) {
    beginRemoveRows(QModelIndex(), r->first, r->last);
    words_.erase(words_.begin() + r->first, words_.begin() + r->last + 1);
    endRemoveRows();
    removed += static_cast<std::size_t>(r->last - r->first + 1);
  }
  return removed;
}

DeleteListView::DeleteListView(const Dictionary& dic, QWidget* parent)
    : QListView(parent), dic_(dic), words_(dic.Words) {}

void DeleteListView::keyboardSearch(const QString& search) {
  if (search.isEmpty() || !model()) return;
  if (!lastLetter_.isValid() || lastLetter_.elapsed() >= kPrefixIntervalMs) prefix_.clear();
  lastLetter_.restart();
  prefix_ += search;

  const std::string typed = prefix_.toStdString();
  int row = -1;
  if (dic_.DicCollation) {
    row = FindPrefix(words_, typed, *dic_.DicCollation);
  } else if (const std::optional<std::string> bytes = Utf8ToCp1250(typed)) {
    row = FindPrefix(words_, *bytes);
  }
  if (row < 0) return;
  // Through the view, so that Shift and Shift+click extend from the item found; a capital
  // letter typed with Shift must not extend the selection itself.
  const QModelIndex index = model()->index(row, 0);
  selectingFound_ = true;
  setCurrentIndex(index);
  selectingFound_ = false;
  scrollTo(index);
}

QItemSelectionModel::SelectionFlags DeleteListView::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const {
  if (selectingFound_) return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
  return QListView::selectionCommand(index, event);
}

void DeleteListView::keyPressEvent(QKeyEvent* event) {
  // The shift state is not looked at: Shift+Delete and Ctrl+Delete delete too.
  switch (event->key()) {
    case Qt::Key_Delete:
      emit deletePressed();
      event->accept();
      return;
    case Qt::Key_Escape:
      emit escapePressed();
      event->accept();
      return;
    default:
      QListView::keyPressEvent(event);
  }
}

TFDelete::TFDelete(Dictionary& dic, DeleteWindowHooks hooks, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      dic_(dic),
      hooks_(std::move(hooks)) {
  setObjectName("FDelete");
  setWindowTitle("Delete words");
  setSizeGripEnabled(false);

  model_ = new EntryListModel(dic_, this);
  ListBox = new DeleteListView(dic_, this);
  ListBox->setObjectName("ListBox");
  ListBox->setModel(model_);
  ListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListBox->setUniformItemSizes(true);
  ListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);

  BDelete = new QPushButton("Delete", this);
  BDelete->setObjectName("BDelete");
  BDelete->setAutoDefault(false);
  BDelete->setDefault(false);

  // The list fills the window, one pixel short of the button on the bottom edge.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  layout->addWidget(ListBox, 1);
  layout->addWidget(BDelete);

  connect(BDelete, &QPushButton::clicked, this, [this] { Guarded([this] { BDeleteClick(); }); });
  connect(ListBox, &DeleteListView::deletePressed, this, [this] { Guarded([this] { BDeleteClick(); }); });
  connect(ListBox, &DeleteListView::escapePressed, this, &QDialog::close);

  resize(170, 391);
}

void TFDelete::Open(bool modal) {
  model_->Reload();
  ListBox->selectionModel()->clear();
  if (model_->rowCount() > 0) {
    ListBox->selectionModel()->setCurrentIndex(model_->index(0, 0), QItemSelectionModel::NoUpdate);
  }
  ListBox->scrollToTop();
  wordsDeleted_ = 0;
  PlaceAtFirstShow();
  ListBox->setFocus();
  if (modal) {
    exec();
  } else {
    show();
  }
}

void TFDelete::PlaceAtFirstShow() {
  if (shownInRun_) return;
  shownInRun_ = true;
  const QWidget* owner = parentWidget();
  if (!owner) return;
  // Centred over the owner by outer frames, size unchanged; never above or left of 0.
  const QRect ownerFrame = owner->frameGeometry();
  QSize size = frameGeometry().size();
  if (frameGeometry() == geometry()) {
    // Decorations are known only once shown; the owner's are the best estimate.
    size += ownerFrame.size() - owner->geometry().size();
  }
  const int x = std::max(0, ownerFrame.x() + (ownerFrame.width() - size.width()) / 2);
  const int y = std::max(0, ownerFrame.y() + (ownerFrame.height() - size.height()) / 2);
  move(x, y);
}

void TFDelete::BDeleteClick() {
  if (hooks_.deletePromptChecked && hooks_.deletePromptChecked()) {
    if (!hooks_.confirm || !hooks_.confirm("Delete selected words?")) return;
  }
  std::vector<RowRange> ranges;
  for (const QItemSelectionRange& r : ListBox->selectionModel()->selection()) {
    ranges.push_back({r.top(), r.bottom()});
  }
  ranges = NormalizeRanges(std::move(ranges));
  if (ranges.empty()) return;
  const int firstRemoved = ranges.front().first;
  if (model_->RemoveRanges(ranges) > 0) wordsDeleted_ = 1;
  ListBox->selectionModel()->clearSelection();
  const int rows = model_->rowCount();
  if (rows > 0) {
    const QModelIndex next = model_->index(std::min(firstRemoved, rows - 1), 0);
    ListBox->selectionModel()->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
    ListBox->scrollTo(next);
  }
}

void TFDelete::Guarded(const std::function<void()>& handler) {
  // An error ends the handler and is told; it never reaches the event loop.
  try {
    handler();
  } catch (const std::exception& error) {
    if (hooks_.reportError) hooks_.reportError(QString::fromStdString(error.what()));
  }
}

void TFDelete::done(int result) {
  // The window closes whatever happens.
  Guarded([this] { FormClose(); });
  QDialog::done(result);
}

void TFDelete::FormClose() {
  if (wordsDeleted_ == 0) return;
  RebuildIndex(dic_);
  if (hooks_.fillWordListAndClearPanel) hooks_.fillWordListAndClearPanel();
  dic_.Modified = true;
  if (hooks_.showWordCount) hooks_.showWordCount();
}

} // namespace lexarion
