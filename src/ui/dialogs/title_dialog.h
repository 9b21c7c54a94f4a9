#pragma once
// The title dialog: the user names the dictionary (Set title, and Save As for an untitled one).

#include <QDialog>

#include <functional>
#include <string>

#include "model/dictionary.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace lexarion {

class TitleDialog final : public QDialog {
  Q_OBJECT
 public:
  TitleDialog(const Dictionary& dic, QWidget* parent);

  QLineEdit* TitleEdit() const { return titleEdit_; }
  QPushButton* OkButton() const { return okButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }

  // The title chosen with OK, in the dictionary's encoding as it is then; the dialog never
  // changes the dictionary itself.
  const std::string& Title() const { return title_; }

  // Asked with the first character the title cannot hold in Windows-1250; true when the
  // dictionary became Unicode.
  void SetUnicodeOffer(std::function<bool(const QString&)> offer) { unicodeOffer_ = std::move(offer); }

  void LoadTitle();
  void AcceptTitle();

 signals:
  // A character of the typed title cannot be held in Windows-1250 and was stored as "?".
  void CharacterReplaced(const QString& character);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const Dictionary& dic_;
  std::string title_;
  QLabel* label_;
  QLineEdit* titleEdit_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
  bool placed_ = false;
  std::function<bool(const QString&)> unicodeOffer_;
};

} // namespace lexarion
