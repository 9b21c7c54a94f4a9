/*
 * Runs the Delete words window: a list of headwords that a filter can narrow to one run of
 * entries, with incremental search and deletion of the selected rows. EntryListModel maps its rows
 * onto the dictionary's entries, either all of them or a run starting at first_. It brackets each
 * document change between AboutToChange and Changed, so that views see row removals or resets.
 * DeleteListView turns typed letters into a prefix search and maps the entry it finds back to a
 * row through the model. DeleteWordsDialog normalizes the selection into row ranges and turns them
 * into entry ranges for DeleteRanges. It runs its handlers through Guarded so that errors are
 * reported instead of escaping.
 */
#include "ui/dialogs/delete_words_dialog.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>

#include "commands/dictionary_commands.h"
#include "model/codepage.h"
#include "model/collation.h"
#include "model/lookup.h"
#include "model/text.h"
#include "ui/support/document_signals.h"
#include "ui/support/accessible_names.h"
#include "ui/support/qt_text.h"

namespace lexarion {

// For example, {5,7},{1,2},{3,3},{9,8} drops {9,8} as empty and sorts the rest to
// {1,2},{3,3},{5,7}. {3,3} touches row 2 and joins it, giving {1,3},{5,7}.
std::vector<RowRange> NormalizeRanges(std::vector<RowRange> ranges) {
  std::erase_if(ranges, [](const RowRange& r) { return r.last < r.first; });
  std::sort(ranges.begin(), ranges.end(),
            [](const RowRange& a, const RowRange& b) { return a.first < b.first; });
  std::vector<RowRange> merged;
  for (const RowRange& r : ranges) {
    // The +1 also merges ranges that only touch: {1,2} and {3,4} become {1,4}.
    if (!merged.empty() && r.first <= merged.back().last + 1) {
      merged.back().last = std::max(merged.back().last, r.last);
    } else {
      merged.push_back(r);
    }
  }
  return merged;
}

QString DeleteQuestion() { return QCoreApplication::translate("lexarion::DeleteWordsDialog", "Delete selected words?"); }

EntryListModel::EntryListModel(DocumentSignals& source, QObject* parent)
    : QAbstractListModel(parent), dic_(source.Doc().Dic()), words_(dic_.Entries()) {
  // Both signals are connected so that each begin in AboutToChange has its matching end in
  // Changed.
  connect(&source, &DocumentSignals::AboutToChange, this, &EntryListModel::AboutToChange);
  connect(&source, &DocumentSignals::Changed, this, &EntryListModel::Changed);
}

int EntryListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // When narrowed, the rows are only the run of count_ entries; otherwise there is one row per
  // entry.
  return static_cast<int>(narrowed_ ? count_ : words_.size());
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
  // Rows past the run, and rows whose entry lies past the end of the list, give an empty value.
  if (!index.isValid() || index.parent().isValid() || index.column() != 0 || index.row() < 0 ||
      index.row() >= rowCount() || EntryOf(index.row()) >= words_.size()) {
    return {};
  }
  // Only the display role has data: the headword, decoded with the dictionary's encoding.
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
  // The run is clamped to the list. For example, with 10 entries, a run {8,5} becomes first_ 8 and
  // count_ 2.
  first_ = std::min(run.first, words_.size());
  count_ = std::min(run.count, words_.size() - first_);
  endResetModel();
}

int EntryListModel::RowOf(std::size_t entry) const {
  // Entries outside the shown rows give -1. Unnarrowed, first_ is 0, so the row is the entry's
  // position.
  if (entry < first_ || entry - first_ >= static_cast<std::size_t>(rowCount())) return -1;
  return static_cast<int>(entry - first_);
}

std::vector<EntryRange> EntryListModel::EntriesOf(const std::vector<RowRange>& ranges) const {
  std::vector<EntryRange> entries;
  for (const RowRange& r : ranges) {
    // Each row range becomes one entry range of the same length, starting at the entry of its
    // first row.
    entries.push_back({EntryOf(r.first), static_cast<std::size_t>(r.last - r.first + 1)});
  }
  return entries;
}

void EntryListModel::AboutToChange(const DocumentChange& change) {
  using Kind = DocumentChange::Kind;
  // Other kinds of change leave pending_ at None, so Changed does nothing for them.
  if (change.kind != Kind::Inserted && change.kind != Kind::Removed && change.kind != Kind::Reordered &&
      change.kind != Kind::Loaded) {
    return;
  }
  // Kept so that Changed can tell whether a removal actually took entries away.
  entriesBefore_ = words_.size();
  // One range the list shows whole is told as its rows; anything else as one reset, a single
  // pass over the list.
  if (change.kind == Kind::Removed && change.Ranges.size() == 1) {
    const EntryRange& r = change.Ranges.front();
    const int first = RowOf(r.First);
    // Both ends must be shown rows. A range reaching outside the narrowed run falls through to a
    // reset.
    if (first >= 0 && r.Count > 0 && RowOf(r.First + r.Count - 1) >= 0) {
      beginRemoveRows(QModelIndex(), first, first + static_cast<int>(r.Count) - 1);
      pending_ = Pending::Remove;
      return;
    }
  }
  beginResetModel();
  pending_ = Pending::Reset;
}

void EntryListModel::Changed(const DocumentChange& change) {
  // pending_ is cleared here, so a second Changed without a new AboutToChange does nothing.
  const Pending pending = std::exchange(pending_, Pending::None);
  if (pending == Pending::None) return;
  // Entries that did not go (the change failed) are told again as they are.
  const bool changed = words_.size() != entriesBefore_ || change.kind != DocumentChange::Kind::Removed;
  // For example, with first_ 10 and count_ 5, removing {8,4} covers entries 8 to 11. Two of them
  // lie before the run and two inside it, so the run becomes first_ 8 and count_ 3. This is done
  // before the end signals, so the view reads the new row count.
  if (narrowed_ && change.kind == DocumentChange::Kind::Removed && changed) {
    // The run keeps the entries that stay: it moves up by those removed before it.
    std::size_t before = 0, within = 0;
    for (const EntryRange& r : change.Ranges) {
      const std::size_t end = r.First + r.Count;
      before += r.First < first_ ? std::min(end, first_) - r.First : 0;
      const std::size_t from = std::max(r.First, first_), to = std::min(end, first_ + count_);
      within += to > from ? to - from : 0;
    }
    first_ -= before;
    count_ -= within;
  } else if (narrowed_ && changed) {
    // Entries came or moved: the run means nothing now (the window narrows the list again).
    narrowed_ = false;
    first_ = count_ = 0;
  }
  // Rows announced as removed that are still there are shown again by a reset that follows the
  // completed removal.
  if (pending == Pending::Remove) {
    endRemoveRows();
    if (changed) return;
    beginResetModel();
  }
  endResetModel();
}

DeleteListView::DeleteListView(const Dictionary& dic, const EntryListModel& entries, QWidget* parent)
    : QListView(parent), dic_(dic), words_(dic.Entries()), entries_(entries) {}

void DeleteListView::keyboardSearch(const QString& search) {
  if (search.isEmpty() || !model()) return;
  // The prefix starts over on the first letter, or when kPrefixIntervalMs or more has passed since
  // the last one. Letters typed closer together build it up, as "a" then "b" searches "ab".
  if (!lastLetter_.isValid() || lastLetter_.elapsed() >= kPrefixIntervalMs) prefix_.clear();
  lastLetter_.restart();
  prefix_ += search;

  // toStdString yields UTF-8, which is the form the collation search takes.
  const std::string typed = prefix_.toStdString();
  int found = -1;
  if (dic_.Order()) {
    found = FindPrefix(words_, typed, *dic_.Order());
  } else if (const std::optional<std::string> bytes = Utf8ToCp1250(typed)) {
    found = FindPrefix(words_, *bytes);
  }
  // A match outside the shown rows gives -1, and the selection stays as it is.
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
  // Only while keyboardSearch sets the current index is the found row selected alone; every other
  // selection uses the base behaviour.
  if (selectingFound_) return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
  return QListView::selectionCommand(index, event);
}

void DeleteListView::keyPressEvent(QKeyEvent* event) {
  // The shift state is not looked at: Shift+Delete and Ctrl+Delete delete too.
  switch (event->key()) {
    // The key is consumed here, so the base list never handles Delete.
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

// A tool window whose title bar has only a close button.
DeleteWordsDialog::DeleteWordsDialog(DocumentSignals& source, DeleteWindowHooks hooks, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      doc_(source.Doc()),
      dic_(doc_.Dic()),
      hooks_(std::move(hooks)) {
  setObjectName("FDelete");
  setWindowTitle(tr("Delete words"));
  setSizeGripEnabled(false);

  model_ = new EntryListModel(source, this);
  Filter = new QLineEdit(this);
  Filter->setObjectName("Filter");
  Filter->setPlaceholderText(tr("Filter"));
  Filter->setStatusTip(tr("Lists only the words that begin with this text"));
  // Lets eventFilter handle Escape and the downward keys typed in the filter.
  Filter->installEventFilter(this);
  // The view gets the model so that keyboard search can map entries to rows.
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

  // The button and the Delete key take the same guarded path.
  connect(DeleteButton, &QPushButton::clicked, this, [this] { Guarded([this] { DeleteSelected(); }); });
  connect(ListView, &DeleteListView::deletePressed, this, [this] { Guarded([this] { DeleteSelected(); }); });
  connect(ListView, &DeleteListView::escapePressed, this, &QDialog::close);
  connect(Filter, &QLineEdit::textEdited, this, [this] { Guarded([this] { ApplyFilter(); }); });
  // Entries that came or moved: the list, which showed them all anew, is narrowed again.
  connect(&source, &DocumentSignals::Changed, this, [this](const DocumentChange& change) {
    using Kind = DocumentChange::Kind;
    // The model's slot was connected when the model was created, earlier than this one, so it has
    // already dropped the run that ApplyFilter now rebuilds.
    if (change.kind == Kind::Inserted || change.kind == Kind::Reordered || change.kind == Kind::Loaded) ApplyFilter();
  });

  NameDeleteWindowControls(*this);
  resize(170, 391);
}

void DeleteWordsDialog::Open(bool modal, int shown) {
  // clear() does not emit textEdited, so Reload is what shows every entry again.
  Filter->clear();
  model_->Reload();
  ListView->selectionModel()->clear();
  // A valid shown row is selected and centred. Otherwise row 0 becomes current without being
  // selected.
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
  // WordsDeleted reports only deletions made since this opening.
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
  // Runs only once per dialog, so later openings keep wherever the user moved the window.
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
    // With prompting on, a missing confirm hook, or Cancel, deletes nothing.
    if (!hooks_.confirm || !hooks_.confirm(DeleteQuestion())) return;
  }
  std::vector<RowRange> ranges;
  for (const QItemSelectionRange& r : ListView->selectionModel()->selection()) {
    ranges.push_back({r.top(), r.bottom()});
  }
  // Selection ranges can arrive in any order and may touch each other, and EntriesOf needs them
  // sorted and separate.
  ranges = NormalizeRanges(std::move(ranges));
  if (ranges.empty()) return;
  // Taken before deleting, because the rows shift afterwards.
  const int firstRemoved = ranges.front().first;
  // wordsDeleted_ is a flag, not a count: it is 1 after any successful removal.
  if (DeleteRanges(doc_, model_->EntriesOf(ranges)) > 0) wordsDeleted_ = 1;
  ListView->selectionModel()->clearSelection();
  const int rows = model_->rowCount();
  if (rows > 0) {
    // For example, removing rows 3 to 5 of 10 leaves 7 rows, and row 3, the old row 6, becomes
    // current. Removing rows 8 and 9 leaves 8 rows, so min(8,7) makes row 7 current.
    const QModelIndex next = model_->index(std::min(firstRemoved, rows - 1), 0);
    ListView->selectionModel()->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
    ListView->scrollTo(next);
  }
}

void DeleteWordsDialog::ApplyFilter() {
  // The filter text is converted into the dictionary's encoding, so it compares with the stored
  // headwords as they are.
  const FromQtResult prefix = FromQt(Filter->text(), DictionaryEncoding(dic_));
  if (prefix.text.empty()) {
    model_->Reload();
  } else if (prefix.replaced) {
    // A character the dictionary cannot hold begins no headword.
    model_->Narrow(EntryRun{});
  } else {
    // The prefix run follows the dictionary's collation when it has one, and the plain order
    // otherwise.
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
    // Escape closes the dialog, and Down or PageDown moves focus into the list. These keys are
    // consumed; every other key goes on to the line edit.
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
    // Only std::exception is caught. Without a reportError hook, the error ends the handler
    // without being shown.
    handler();
  } catch (const std::exception& error) {
    if (hooks_.reportError) hooks_.reportError(QString::fromStdString(error.what()));
  }
}

} // namespace lexarion
