/*
 * Shows the entry conflicts a merge left in a three-column table, and settles the selected ones on
 * the document through SettleConflicts. The vector conflicts_ runs parallel to the table: row i of
 * the table is conflicts_[i]. Add appends to both, Keep removes from both, and Clear empties both.
 * Keep leaves a note when it left entries alone, and closes the dialog once nothing is listed.
 * Find the Rest only emits FindMarkers with the OURS marker; the receiver does the searching.
 */
#include "ui/dialogs/conflicts_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

namespace lexarion {
namespace {

// The length is passed explicitly, so the text needs no terminator and embedded zero bytes are
// kept.
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

// A side that is absent shows "(removed)". Otherwise every CR in the side's text becomes LF, so
// that lines broken with CR break in the cell as well.
QString ConflictSideText(const std::optional<std::string>& text) {
  if (!text) return ConflictsDialog::tr("(removed)");
  return FromUtf8(*text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

ConflictsDialog::ConflictsDialog(Document& doc, QWidget* parent)
    : QDialog(parent), doc_(doc), table_(new QTableWidget(0, 3, this)), note_(new QLabel(this)) {
  setObjectName(QStringLiteral("FConflicts"));
  setWindowTitle(tr("Conflicts of the merge"));
  table_->setObjectName(QStringLiteral("ConflictList"));
  table_->setHorizontalHeaderLabels({tr("Headword"), tr("Ours"), tr("Theirs")});
  // Keep reads selectedRows(), so the selection must cover whole rows; several rows may be chosen
  // and no cell is editable.
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(true);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  // The Ours column and the last (Theirs) column both stretch, so they share the room left after
  // the Headword column.
  table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  note_->setObjectName(QStringLiteral("LNote"));
  note_->setTextFormat(Qt::PlainText);
  note_->setWordWrap(true);
  auto* intro = new QLabel(tr("Both sides changed these entries. Keep one side's description or both; "
                              "those left for later keep their markers, which Find finds."),
                           this);
  intro->setWordWrap(true);

  auto* keep = new QHBoxLayout;
  const auto button = [this](const QString& text, const char* name, QBoxLayout* row) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    // No button becomes the dialog's default when it takes focus.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
  };
  const struct {
    QString text;
    const char* name;
    ConflictChoice choice;
  } choices[] = {{tr("Keep &Ours"), "BKeepOurs", ConflictChoice::Ours},
                 {tr("Keep &Theirs"), "BKeepTheirs", ConflictChoice::Theirs},
                 {tr("Keep &Both"), "BKeepBoth", ConflictChoice::Both}};
  for (const auto& c : choices) {
    // Each button captures its own choice by value, so all three connections share the one Keep.
    connect(button(c.text, c.name, keep), &QPushButton::clicked, this, [this, choice = c.choice] { Keep(choice); });
  }
  keep->addStretch(1);
  auto* rest = new QHBoxLayout;
  connect(button(tr("Select &All"), "BSelectAll", rest), &QPushButton::clicked, table_, &QTableWidget::selectAll);
  connect(button(tr("&Find the Rest"), "BFindRest", rest), &QPushButton::clicked, this,
          [this] { emit FindMarkers(FromUtf8(std::string(kOursMarker))); });
  rest->addStretch(1);
  connect(button(tr("Close"), "BClose", rest), &QPushButton::clicked, this, &QDialog::close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addWidget(table_, 1);
  layout->addWidget(note_);
  layout->addLayout(keep);
  layout->addLayout(rest);
  resize(560, 360);
}

void ConflictsDialog::Add(const std::vector<MergeConflict>& conflicts) {
  for (const MergeConflict& c : conflicts) {
    // The title and property conflicts are not entry conflicts and are skipped, so they get
    // neither a row nor a place in conflicts_.
    if (!IsEntryConflict(c)) continue;
    const int row = table_->rowCount();
    table_->insertRow(row);
    table_->setItem(row, 0, new QTableWidgetItem(FromUtf8(c.Headword)));
    table_->setItem(row, 1, new QTableWidgetItem(ConflictSideText(c.Ours)));
    table_->setItem(row, 2, new QTableWidgetItem(ConflictSideText(c.Theirs)));
    conflicts_.push_back(c);
  }
  table_->resizeRowsToContents();
  note_->clear();
  // Row 0 is selected only when there is no current row, so a later Add leaves the user's place
  // alone.
  if (table_->currentRow() < 0 && table_->rowCount() > 0) table_->selectRow(0);
}

void ConflictsDialog::Clear() {
  conflicts_.clear();
  table_->setRowCount(0);
  note_->clear();
}

void ConflictsDialog::Keep(ConflictChoice choice) {
  std::set<int> rows;
  // The std::set sorts the selected row numbers and drops any duplicates, so chosen and settled
  // follow ascending row order.
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) rows.insert(index.row());
  if (rows.empty()) return;
  std::vector<MergeConflict> chosen;
  for (const int row : rows) chosen.push_back(conflicts_[static_cast<std::size_t>(row)]);
  const std::vector<bool> settled = SettleConflicts(doc_, chosen, choice);
  // From the last row up, so the rows above keep their numbers.
  bool leftAlone = false;
  std::size_t k = chosen.size();
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    // k counts down in step with the reverse walk, so settled[k] belongs to *row. For example,
    // with rows {2,5}, row 5 uses settled[1] and row 2 uses settled[0].
    if (!settled[--k]) {
      leftAlone = true;
      continue;
    }
    table_->removeRow(*row);
    // Erasing at the same index as the removed row keeps conflicts_ parallel to the table.
    conflicts_.erase(conflicts_.begin() + *row);
  }
  if (leftAlone) {
    note_->setText(tr("Entries changed since the merge were left as they are."));
  } else {
    note_->clear();
  }
  if (conflicts_.empty()) {
    close();
  } else if (table_->selectionModel()->selectedRows().isEmpty()) {
    // For example, rows {2,5} of 7 are both settled, leaving 5 rows. Row min(2,4)=2 is selected,
    // which is the row that followed the old row 2.
    table_->selectRow(std::min(*rows.begin(), table_->rowCount() - 1));
  }
}

} // namespace lexarion
