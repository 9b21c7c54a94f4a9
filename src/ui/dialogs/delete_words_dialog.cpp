#include "ui/dialogs/delete_words_dialog.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "model/codepage.h"
#include "model/collation.h"
#include "model/lookup.h"
#include "model/text.h"
#include "ui/support/accessible_names.h"
#include "ui/support/qt_text.h"

namespace lexarion {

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

QString DeleteQuestion() { return QCoreApplication::translate("lexarion::DeleteWordsDialog", "Delete selected words?"); }

EntryListModel::EntryListModel(const Dictionary& dic, RemoveRangesHook remove, QObject* parent)
    : QAbstractListModel(parent), dic_(dic), words_(dic.Entries()), remove_(std::move(remove)) {}

int EntryListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>(narrowed_ ? count_ : words_.size());
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.parent().isValid() || index.column() != 0 || index.row() < 0 ||
      index.row() >= rowCount() || EntryOf(index.row()) >= words_.size()) {
    return {};
  }
  if (role == Qt::DisplayRole) return ToQt(words_[EntryOf(index.row())].Word, DictionaryEncoding(dic_));
  return {};
}

void EntryListModel::Reload() {
  beginResetModel();
  narrowed_ = false;
  first_ = 0;
  count_ = 0;
  endResetModel();
}

void EntryListModel::Narrow(EntryRun run) {
  beginResetModel();
  narrowed_ = true;
  first_ = std::min(run.first, words_.size());
  count_ = std::min(run.count, words_.size() - first_);
  endResetModel();
}

int EntryListModel::RowOf(std::size_t entry) const {
  if (entry < first_ || entry - first_ >= static_cast<std::size_t>(rowCount())) return -1;
  return static_cast<int>(entry - first_);
}

std::size_t EntryListModel::RemoveRanges(const std::vector<RowRange>& ranges) {
  if (ranges.empty() || !remove_) return 0;
  std::vector<EntryRange> entries;
  std::size_t removed = 0;
  for (const RowRange& r : ranges) {
    entries.push_back({first_ + static_cast<std::size_t>(r.first), static_cast<std::size_t>(r.last - r.first + 1)});
    removed += entries.back().Count;
  }
  // One range is told as its rows; scattered ones as one reset, a single pass over the list.
  const bool one = ranges.size() == 1;
  if (one) {
    beginRemoveRows(QModelIndex(), ranges.front().first, ranges.front().last);
  } else {
    beginResetModel();
  }
  try {
    remove_(std::move(entries));
  } catch (...) {
    // Nothing went: the rows are told again as they are.
    if (one) {
      endRemoveRows();
      beginResetModel();
    }
    endResetModel();
    throw;
  }
  count_ -= std::min(count_, removed);
  if (one) {
    endRemoveRows();
  } else {
    endResetModel();
  }
  return removed;
}

DeleteListView::DeleteListView(const Dictionary& dic, const EntryListModel& entries, QWidget* parent)
    : QListView(parent), dic_(dic), words_(dic.Entries()), entries_(entries) {}

void DeleteListView::keyboardSearch(const QString& search) {
  if (search.isEmpty() || !model()) return;
  if (!lastLetter_.isValid() || lastLetter_.elapsed() >= kPrefixIntervalMs) prefix_.clear();
  lastLetter_.restart();
  prefix_ += search;

  const std::string typed = prefix_.toStdString();
  int found = -1;
  if (dic_.Order()) {
    found = FindPrefix(words_, typed, *dic_.Order());
  } else if (const std::optional<std::string> bytes = Utf8ToCp1250(typed)) {
    found = FindPrefix(words_, *bytes);
  }
  const int row = found < 0 ? -1 : entries_.RowOf(static_cast<std::size_t>(found));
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

DeleteWordsDialog::DeleteWordsDialog(const Dictionary& dic, DeleteWindowHooks hooks, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      dic_(dic),
      hooks_(std::move(hooks)) {
  setObjectName("FDelete");
  setWindowTitle(tr("Delete words"));
  setSizeGripEnabled(false);

  model_ = new EntryListModel(dic_, hooks_.remove, this);
  Filter = new QLineEdit(this);
  Filter->setObjectName("Filter");
  Filter->setPlaceholderText(tr("Filter"));
  Filter->setStatusTip(tr("Lists only the words that begin with this text"));
  Filter->installEventFilter(this);
  ListView = new DeleteListView(dic_, *model_, this);
  ListView->setObjectName("ListBox");
  ListView->setModel(model_);
  ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView->setUniformItemSizes(true);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);

  DeleteButton = new QPushButton(tr("Delete"), this);
  DeleteButton->setObjectName("BDelete");
  DeleteButton->setAutoDefault(false);
  DeleteButton->setDefault(false);

  // The list fills the window, one pixel short of the button on the bottom edge.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  layout->addWidget(Filter);
  layout->addWidget(ListView, 1);
  layout->addWidget(DeleteButton);

  connect(DeleteButton, &QPushButton::clicked, this, [this] { Guarded([this] { DeleteSelected(); }); });
  connect(ListView, &DeleteListView::deletePressed, this, [this] { Guarded([this] { DeleteSelected(); }); });
  connect(ListView, &DeleteListView::escapePressed, this, &QDialog::close);
  connect(Filter, &QLineEdit::textEdited, this, [this] { Guarded([this] { ApplyFilter(); }); });

  NameDeleteWindowControls(*this);
  resize(170, 391);
}

void DeleteWordsDialog::Open(bool modal, int shown) {
  Filter->clear();
  model_->Reload();
  ListView->selectionModel()->clear();
  if (shown >= 0 && shown < model_->rowCount()) {
    const QModelIndex index = model_->index(shown, 0);
    ListView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    ListView->scrollTo(index, QAbstractItemView::PositionAtCenter);
  } else {
    if (model_->rowCount() > 0) {
      ListView->selectionModel()->setCurrentIndex(model_->index(0, 0), QItemSelectionModel::NoUpdate);
    }
    ListView->scrollToTop();
  }
  wordsDeleted_ = 0;
  PlaceAtFirstShow();
  ListView->setFocus();
  if (modal) {
    exec();
  } else {
    show();
  }
}

void DeleteWordsDialog::PlaceAtFirstShow() {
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

void DeleteWordsDialog::DeleteSelected() {
  if (hooks_.deletePromptChecked && hooks_.deletePromptChecked()) {
    if (!hooks_.confirm || !hooks_.confirm(DeleteQuestion())) return;
  }
  std::vector<RowRange> ranges;
  for (const QItemSelectionRange& r : ListView->selectionModel()->selection()) {
    ranges.push_back({r.top(), r.bottom()});
  }
  ranges = NormalizeRanges(std::move(ranges));
  if (ranges.empty()) return;
  const int firstRemoved = ranges.front().first;
  if (model_->RemoveRanges(ranges) > 0) wordsDeleted_ = 1;
  ListView->selectionModel()->clearSelection();
  const int rows = model_->rowCount();
  if (rows > 0) {
    const QModelIndex next = model_->index(std::min(firstRemoved, rows - 1), 0);
    ListView->selectionModel()->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
    ListView->scrollTo(next);
  }
}

void DeleteWordsDialog::ApplyFilter() {
  const FromQtResult prefix = FromQt(Filter->text(), DictionaryEncoding(dic_));
  if (prefix.text.empty()) {
    model_->Reload();
  } else if (prefix.replaced) {
    // A character the dictionary cannot hold begins no headword.
    model_->Narrow(EntryRun{});
  } else {
    model_->Narrow(dic_.Order() ? PrefixRun(dic_.Entries(), prefix.text, *dic_.Order())
                                     : PrefixRun(dic_.Entries(), prefix.text));
  }
  if (model_->rowCount() > 0) {
    ListView->selectionModel()->setCurrentIndex(model_->index(0, 0), QItemSelectionModel::NoUpdate);
  }
  ListView->scrollToTop();
}

bool DeleteWordsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Filter && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Escape:
        close();
        return true;
      case Qt::Key_Down:
      case Qt::Key_PageDown:
        ListView->setFocus(Qt::TabFocusReason);
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void DeleteWordsDialog::Guarded(const std::function<void()>& handler) {
  // An error ends the handler and is told; it never reaches the event loop.
  try {
    handler();
  } catch (const std::exception& error) {
    if (hooks_.reportError) hooks_.reportError(QString::fromStdString(error.what()));
  }
}

} // namespace lexarion
