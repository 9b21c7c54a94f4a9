#pragma once
// Dictionary → Properties: the dictionary's description (its authors and licence), author,
// website and e-mail, read and edited. The dialog only gathers the texts; OK hands them over.

#include <QDialog>

#include "model/dictionary.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lexarion {

class PropertiesDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit PropertiesDialog(QWidget* parent);

  // Shows `info`; `unicode` false adds the note that the dictionary's file will not keep it.
  void Show(const DictionaryInfo& info, bool unicode);
  // The texts as edited (UTF-8, LF line breaks).
  DictionaryInfo Info() const;

 private:
  QPlainTextEdit* description_;
  QLineEdit* author_;
  QLineEdit* website_;
  QLineEdit* email_;
  QLabel* note_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

} // namespace lexarion
