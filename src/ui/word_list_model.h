#pragma once
// The word list shown by ComboBox: a view over Words, never one item per entry.

#include <QAbstractListModel>

#include "model/dictionary.h"

namespace lexarion {

class WordListModel final : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit WordListModel(const Dictionary& dic, QObject* parent = nullptr);

  // Without the generic bounds check through two virtual calls: the list view asks for an
  // index of every row each time it lays itself out.
  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // Rebuilds the view from Words (after a load, New or deletions).
  void Reset();
  // Brackets the insertion of one entry at `row` into Words.
  void BeginInsert(int row);
  void EndInsert();

 private:
  const Dictionary& dic_;  // for the encoding of its texts
  const TWordList& words_;
  // The row count the views were last told; Words may shrink before the list is rebuilt
  // (the delete window removes entries at once), so data() checks Words too.
  int rows_ = 0;
};

} // namespace lexarion
