#pragma once
// The conflicts a merge left: each conflicting entry with its two descriptions, and the choice
// of what to keep of it, for the selected entries (one, several or all) at once. What is left
// for later keeps its markers, which the Find panel finds.

#include <QDialog>

#include <vector>

#include "commands/merge_command.h"
#include "document/document.h"
#include "merge/merge.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace lexarion {

class ConflictsDialog final : public QDialog {
  Q_OBJECT
 public:
  // The document must outlive the dialog.
  ConflictsDialog(Document& doc, QWidget* parent);

  // Lists the entries of `conflicts` after those listed already (the title and properties,
  // which kept OURS's, are not listed).
  void Add(const std::vector<MergeConflict>& conflicts);
  // Forgets the list (another dictionary was loaded).
  void Clear();
  // Keeps what `choice` keeps of the selected entries, as one step of the document; those
  // settled leave the list, which closes once it is empty.
  void Keep(ConflictChoice choice);

  QTableWidget* Table() const { return table_; }
  QLabel* Note() const { return note_; }
  std::size_t Count() const { return conflicts_.size(); }

 signals:
  // Find the rest: the Find panel looks for the markers.
  void FindMarkers(const QString& marker);

 private:
  Document& doc_;
  std::vector<MergeConflict> conflicts_;  // in the table's order
  QTableWidget* table_;
  QLabel* note_;
};

// What a side's description shows in the list: its lines, or that the side removed it.
QString ConflictSideText(const std::optional<std::string>& text);

} // namespace lexarion
