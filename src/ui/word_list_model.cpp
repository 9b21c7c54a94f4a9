/*
 * Serves the dictionary's Words to Qt views as a flat one-column model, converting each headword
 * to a QString in the dictionary's encoding. The row count the views see lives in rows_ rather
 * than being read from Words, so it changes only inside the reset and insert brackets. Reset
 * resyncs it with Words. BeginInsert and EndInsert must pair around each single insertion.
 */
#include "ui/word_list_model.h"

#include "ui/qt_text.h"

namespace lexarion {

WordListModel::WordListModel(const Dictionary& dic, QObject* parent)
    : QAbstractListModel(parent), dic_(dic), words_(dic.Words), rows_(static_cast<int>(dic.Words.size())) {}

QModelIndex WordListModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || row >= rows_ || column != 0 || parent.isValid()) return {};
  return createIndex(row, 0);
}

int WordListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

QVariant WordListModel::data(const QModelIndex& index, int role) const {
  // Both bounds are checked because rows_ may exceed Words after deletions until Reset runs; such
  // rows show as empty.
  if (!index.isValid() || index.row() >= rows_ ||
      static_cast<std::size_t>(index.row()) >= words_.size()) {
    return {};
  }
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    return ToQt(words_[static_cast<std::size_t>(index.row())].Word, DictionaryEncoding(dic_));
  }
  return {};
}

void WordListModel::Reset() {
  beginResetModel();
  rows_ = static_cast<int>(words_.size());
  endResetModel();
}

void WordListModel::BeginInsert(int row) { beginInsertRows({}, row, row); }

void WordListModel::EndInsert() {
  // Counted only here, so between the two calls the views still see the old count.
  ++rows_;
  endInsertRows();
}

} // namespace lexarion
