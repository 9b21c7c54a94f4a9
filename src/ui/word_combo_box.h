#pragma once
// A simple-style combo box: an edit field above an always visible list of headwords.

#include <QWidget>

class QLineEdit;
class QListView;
class QAbstractItemModel;

namespace lexarion {

class WordComboBox final : public QWidget {
  Q_OBJECT
 public:
  explicit WordComboBox(QWidget* parent = nullptr);

  QLineEdit* Edit() const { return edit_; }
  QListView* List() const { return list_; }
  void SetModel(QAbstractItemModel* model);

  QString Text() const;
  // Program changes: they raise no change event.
  void SetText(const QString& text);
  void SelectItem(int row);
  void ClearSelection();
  void ScrollToItem(int row);
  int SelectedItem() const;

 signals:
  // The user edited the text or picked an item (its text is already in the edit field).
  void Change();
  // A key went down in the edit field.
  void KeyDown(int key, Qt::KeyboardModifiers modifiers);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UserPicked(int row);
  void StepSelection(int step);

  QLineEdit* edit_;
  QListView* list_;
  bool programChange_ = false;
};

} // namespace lexarion
