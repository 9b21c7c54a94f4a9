#include "ui/models/word_combo_box.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QLineEdit>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "ui/support/palette_colours.h"

namespace lexarion {

namespace {

// Marks the current row (the entry shown) when it is not selected. A style's own mark is a
// faint tint that some themes make invisible.
class CurrentRowDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    opt.state &= ~QStyle::State_HasFocus;
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (view != nullptr && index == view->currentIndex() && !(option.state & QStyle::State_Selected)) {
      const TextColours current = CurrentRowColours(option.palette);
      painter->fillRect(option.rect, current.background);
      opt.palette.setColor(QPalette::Text, current.text);
    }
    QStyledItemDelegate::paint(painter, opt, index);
  }
};

} // namespace

WordListView::WordListView(QWidget* parent) : QTableView(parent) {
  setItemDelegate(new CurrentRowDelegate(this));
  setObjectName(QStringLiteral("ComboBoxList"));
  horizontalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  setShowGrid(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setTabKeyNavigation(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setFocusPolicy(Qt::ClickFocus);
  FitRowHeight();
}

void WordListView::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) FitRowHeight();
}

void WordListView::initViewItemOption(QStyleOptionViewItem* option) const {
  QTableView::initViewItemOption(option);
  // The keyboard stays in the edit field, so the list never has the focus: its selection is
  // painted the same whether the style takes the active or the inactive colours, and in a
  // pair that stands out in any theme.
  const TextColours selection = SelectionColours(palette());
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    option->palette.setColor(group, QPalette::Highlight, selection.background);
    option->palette.setColor(group, QPalette::HighlightedText, selection.text);
  }
}

void WordListView::FitRowHeight() { verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2); }

WordComboBox::WordComboBox(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), list_(new WordListView(this)) {
  edit_->setObjectName(QStringLiteral("ComboBoxEdit"));
  // Headwords may be of any length; the default cap would cut a picked or pasted one short.
  edit_->setMaxLength(std::numeric_limits<int>::max());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(edit_);
  layout->addWidget(list_, 1);
  setFocusProxy(edit_);
  // As in a simple combo box the keyboard stays with the edit field: a click into the list
  // focuses the edit field, so typing and Enter go on there after picking an item.
  list_->setFocusProxy(edit_);
  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::textEdited, this, [this] {
    picked_ = -1;
    emit Edited();
  });
  // Clicking the item that is already current after typing something else picks it again.
  connect(list_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (index.isValid() && edit_->text() != index.data().toString()) UserPicked(index.row());
  });
}

void WordComboBox::SetModel(QAbstractItemModel* model) {
  QScopedValueRollback guard(programChange_, true);
  list_->setModel(model);
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (!programChange_ && current.isValid()) UserPicked(current.row());
          });
  // A reset or an insertion moves the current item; that is never the user's pick. Any change
  // of the rows may move the picked one.
  connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    programChange_ = true;
    picked_ = -1;
  });
  connect(model, &QAbstractItemModel::modelReset, this, [this] { programChange_ = false; });
  connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] {
    programChange_ = true;
    picked_ = -1;
  });
  connect(model, &QAbstractItemModel::rowsInserted, this, [this] { programChange_ = false; });
  connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { picked_ = -1; });
}

QString WordComboBox::Text() const { return edit_->text(); }

void WordComboBox::SetText(const QString& text) {
  picked_ = -1;
  edit_->setText(text);
}

void WordComboBox::SelectItem(int row) {
  QScopedValueRollback guard(programChange_, true);
  const QModelIndex index = list_->model()->index(row, 0);
  list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  list_->scrollTo(index);
}

void WordComboBox::ClearSelection() {
  QScopedValueRollback guard(programChange_, true);
  list_->selectionModel()->clear();
}

void WordComboBox::MarkItem(int row) {
  QScopedValueRollback guard(programChange_, true);
  const QModelIndex index = list_->model()->index(row, 0);
  list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  list_->scrollTo(index);
}

int WordComboBox::SelectedItem() const {
  const QModelIndex current = list_->selectionModel()->currentIndex();
  return current.isValid() && list_->selectionModel()->isSelected(current) ? current.row() : -1;
}

void WordComboBox::UserPicked(int row) {
  const QModelIndex index = list_->model()->index(row, 0);
  list_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
  edit_->setText(index.data().toString());
  picked_ = row;
  emit Edited();
}

int WordComboBox::PageRows() const {
  const int rowHeight = std::max(1, list_->verticalHeader()->defaultSectionSize());
  return std::max(1, list_->viewport()->height() / rowHeight - 1);
}

void WordComboBox::StepSelection(int step) {
  const int count = list_->model()->rowCount();
  if (count == 0) return;
  const QModelIndex currentIndex = list_->selectionModel()->currentIndex();
  const int current = currentIndex.isValid() ? currentIndex.row() : -1;
  const int row = current < 0 ? 0 : std::clamp(current + step, 0, count - 1);
  if (row == current && SelectedItem() == row) return;
  {
    QScopedValueRollback guard(programChange_, true);
    const QModelIndex index = list_->model()->index(row, 0);
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list_->scrollTo(index);
  }
  UserPicked(row);
}

bool WordComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    emit KeyPressed(key->key(), key->modifiers());
    switch (key->key()) {
      case Qt::Key_Up: StepSelection(-1); return true;
      case Qt::Key_Down: StepSelection(1); return true;
      case Qt::Key_PageUp: StepSelection(-PageRows()); return true;
      case Qt::Key_PageDown: StepSelection(PageRows()); return true;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace lexarion
