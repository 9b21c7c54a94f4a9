/*
 * Builds the pane: a WordComboBox filling it without margins, and a WordListModel fed by the
 * document's signals, which the box then shows.
 */
#include "ui/main/word_list_pane.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/models/word_combo_box.h"
#include "ui/models/word_list_model.h"

namespace lexarion {

WordListPane::WordListPane(DocumentSignals& source, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Panel1"));
  setMinimumWidth(30);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  comboBox_ = new WordComboBox(this);
  comboBox_->setObjectName(QStringLiteral("ComboBox"));
  // The same hint goes on the box, its edit field and its list, whichever part the pointer is
  // over.
  const QString hint = tr("List of words (press Enter to add new word)");
  comboBox_->setStatusTip(hint);
  comboBox_->Edit()->setStatusTip(hint);
  comboBox_->List()->setStatusTip(hint);
  layout->addWidget(comboBox_);
  model_ = new WordListModel(source, this);
  model_->setObjectName(QStringLiteral("WordListModel"));
  comboBox_->SetModel(model_);
}

} // namespace lexarion
