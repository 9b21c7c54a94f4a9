#pragma once
// The left side of the main window: the edit field where a headword is typed, above the list of
// every headword, which follows the document itself.

#include <QWidget>

namespace lexarion {

class DocumentSignals;
class WordComboBox;
class WordListModel;

class WordListPane final : public QWidget {
  Q_OBJECT
 public:
  WordListPane(DocumentSignals& source, QWidget* parent);

  WordComboBox* ComboBox() const { return comboBox_; }
  WordListModel* Model() const { return model_; }

 private:
  WordComboBox* comboBox_ = nullptr;
  WordListModel* model_ = nullptr;
};

} // namespace lexarion
