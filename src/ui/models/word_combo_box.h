#pragma once
// A simple-style combo box: an edit field above an always visible list of headwords.

#include <QWidget>

#include <QTableView>

class QLineEdit;
class QAbstractItemModel;

namespace lexarion {

// A one-column list with rows of one fixed height. A table view rather than a QListView:
// QListView lays out every row again on each insertion, which with a million entries costs
// tens of milliseconds, while the fixed-height rows of a table view cost next to nothing.
class WordListView final : public QTableView {
  Q_OBJECT
 public:
  explicit WordListView(QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;
  void initViewItemOption(QStyleOptionViewItem* option) const override;

 private:
  void FitRowHeight();
};

class WordComboBox final : public QWidget {
  Q_OBJECT
 public:
  explicit WordComboBox(QWidget* parent = nullptr);

  QLineEdit* Edit() const { return edit_; }
  WordListView* List() const { return list_; }
  void SetModel(QAbstractItemModel* model);

  QString Text() const;
  // Program changes: they raise no Edited signal.
  void SetText(const QString& text);
  void SelectItem(int row);
  void ClearSelection();
  // Makes the row current (where Up and Down go on from) without selecting it, in view.
  void MarkItem(int row);
  int SelectedItem() const;
  // The row the user picked last (a click, Up or Down), while the edit field holds its headword
  // untouched and the list has not changed since; -1 otherwise. Of repeated headwords, it tells
  // which one is meant.
  int PickedItem() const { return picked_; }

 signals:
  // The user edited the text or picked an item (its text is already in the edit field).
  void Edited();
  // A key went down in the edit field.
  void KeyPressed(int key, Qt::KeyboardModifiers modifiers);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UserPicked(int row);
  void StepSelection(int step);
  int PageRows() const;

  QLineEdit* edit_;
  WordListView* list_;
  bool programChange_ = false;
  int picked_ = -1;
};

} // namespace lexarion
