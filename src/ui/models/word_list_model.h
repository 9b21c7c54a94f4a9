#pragma once
// The word list shown by ComboBox: a view over the entries, never one item per entry, that
// follows the document's changes as rows inserted, removed or reset.

#include <QAbstractListModel>

#include "model/dictionary.h"

namespace lexarion {

class DocumentSignals;
struct DocumentChange;

class WordListModel final : public QAbstractListModel {
  Q_OBJECT
 public:
  WordListModel(DocumentSignals& source, QObject* parent = nullptr);

  // Without the generic bounds check through two virtual calls: the list view asks for an
  // index of every row each time it lays itself out.
  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  void AboutToChange(const DocumentChange& change);
  void Changed(const DocumentChange& change);

  const Dictionary& dic_;  // for the encoding of its texts
  const EntryList& words_;
  int rows_ = 0;  // the row count the views were last told
  enum class Pending { None, Insert, Remove, Reset } pending_ = Pending::None;
  int pendingRows_ = 0;  // rows a pending insertion or removal brings or takes
};

} // namespace lexarion
