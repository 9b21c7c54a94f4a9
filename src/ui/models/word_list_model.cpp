/*
 * Exposes the dictionary's entry list as a one-column list model, reading words straight from it
 * and converting them on display with the dictionary's encoding. The document reports each change
 * in two steps. AboutToChange opens the matching begin call and records what is pending; Changed
 * closes it and updates rows_, so the two must come in pairs. A single-range insertion or removal
 * becomes a row change, while scattered ranges, reorders and loads become a reset.
 */
#include "ui/models/word_list_model.h"

#include <utility>

#include "ui/support/document_signals.h"
#include "ui/support/qt_text.h"

namespace lexarion {

WordListModel::WordListModel(DocumentSignals& source, QObject* parent)
    : QAbstractListModel(parent),
      dic_(source.Doc().Dic()),
      words_(dic_.Entries()),
      rows_(static_cast<int>(words_.size())) {
  connect(&source, &DocumentSignals::AboutToChange, this, &WordListModel::AboutToChange);
  connect(&source, &DocumentSignals::Changed, this, &WordListModel::Changed);
}

QModelIndex WordListModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || row >= rows_ || column != 0 || parent.isValid()) return {};
  return createIndex(row, 0);
}

int WordListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

QVariant WordListModel::data(const QModelIndex& index, int role) const {
  // Both rows_ and the list's size are checked, since between the two signals the list may already
  // hold more or fewer entries than the views know of.
  if (!index.isValid() || index.row() >= rows_ || static_cast<std::size_t>(index.row()) >= words_.size()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    return ToQt(words_[static_cast<std::size_t>(index.row())].Word, DictionaryEncoding(dic_));
  }
  return {};
}

void WordListModel::AboutToChange(const DocumentChange& change) {
  using Kind = DocumentChange::Kind;
  const auto last = [&change] {
    // The last row of the first range: First 5 with Count 3 gives 7.
    return static_cast<int>(change.Ranges.front().First + change.Ranges.front().Count) - 1;
  };
  switch (change.kind) {
    case Kind::Inserted:
    case Kind::Removed:
      if (change.Ranges.size() == 1) {
        const int first = static_cast<int>(change.Ranges.front().First);
        pendingRows_ = static_cast<int>(change.Ranges.front().Count);
        if (change.kind == Kind::Inserted) {
          beginInsertRows({}, first, last());
          pending_ = Pending::Insert;
        } else {
          beginRemoveRows({}, first, last());
          pending_ = Pending::Remove;
        }
        return;
      }
      [[fallthrough]];  // scattered blocks: one pass over the list
    case Kind::Reordered:
    case Kind::Loaded:
      beginResetModel();
      pending_ = Pending::Reset;
      return;
    default:
      return;
  }
}

void WordListModel::Changed(const DocumentChange&) {
  const Pending pending = std::exchange(pending_, Pending::None);
  if (pending == Pending::None) return;
  const int rows = static_cast<int>(words_.size());
  if (pending == Pending::Reset) {
    rows_ = rows;
    endResetModel();
    return;
  }
  // rows_ first takes exactly the change that was announced, so the end call matches its begin
  // call.
  rows_ = pending == Pending::Insert ? rows_ + pendingRows_ : rows_ - pendingRows_;
  pending == Pending::Insert ? endInsertRows() : endRemoveRows();
  // Rows that did not come or go (the change failed) are told again as they are.
  if (rows_ != rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
  }
}

} // namespace lexarion
