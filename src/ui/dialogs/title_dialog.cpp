/*
 * Asks for a dictionary's title in a fixed-size dialog with fixed geometry. Each time it is shown
 * it reloads the title from the dictionary, in the dictionary's encoding. OK converts the edited
 * text back into that encoding and, when a character had to be replaced, lets unicodeOffer_ answer
 * first and then converts again. It then stores the result in title_, signals any remaining
 * replacement and accepts. Escape is swallowed, so only Cancel or the close button reject.
 */
#include "ui/dialogs/title_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>
#include <utility>

#include "ui/support/qt_text.h"

namespace lexarion {

TitleDialog::TitleDialog(const Dictionary& dic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      dic_(dic),
      label_(new QLabel(tr("Name of the dictionary:"), this)),
      titleEdit_(new QLineEdit(this)),
      okButton_(new QPushButton(tr("OK"), this)),
      cancelButton_(new QPushButton(tr("Cancel"), this)) {
  setObjectName(QStringLiteral("FDicName"));
  setWindowTitle(tr("Save as..."));
  setModal(true);
  label_->setObjectName(QStringLiteral("LDicName"));
  titleEdit_->setObjectName(QStringLiteral("DicEdit"));
  // Titles may be of any length; the default cap would cut a long one short.
  titleEdit_->setMaxLength(std::numeric_limits<int>::max());
  okButton_->setObjectName(QStringLiteral("BOk"));
  cancelButton_->setObjectName(QStringLiteral("BCancel"));
  label_->setTextFormat(Qt::PlainText);
  label_->move(8, 8);
  label_->adjustSize();
  titleEdit_->setGeometry(8, 24, 217, 21);
  okButton_->setGeometry(32, 56, 75, 25);
  cancelButton_->setGeometry(128, 56, 75, 25);
  okButton_->setDefault(true);
  // OK is the default button and Cancel is never the auto-default, so Enter always presses OK.
  okButton_->setAutoDefault(true);
  cancelButton_->setAutoDefault(false);
  setFixedSize(234, 91);
  connect(okButton_, &QPushButton::clicked, this, [this] { AcceptTitle(); });
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void TitleDialog::LoadTitle() {
  // Cleared so that a dialog closed without OK leaves no earlier title behind.
  title_.clear();
  titleEdit_->setText(ToQt(dic_.Title(), DictionaryEncoding(dic_)));
  titleEdit_->selectAll();
  titleEdit_->setFocus();
}

void TitleDialog::AcceptTitle() {
  FromQtResult title = FromQt(titleEdit_->text(), DictionaryEncoding(dic_));
  // unicodeOffer_ is consulted only when the conversion replaced a character. If it returns true,
  // the text is converted again with DictionaryEncoding read anew.
  if (title.replaced && unicodeOffer_ && unicodeOffer_(title.firstReplaced)) {
    title = FromQt(titleEdit_->text(), DictionaryEncoding(dic_));
  }
  title_ = std::move(title.text);
  // Emitted only when the final conversion still replaced a character.
  if (title.replaced) emit CharacterReplaced(title.firstReplaced);
  accept();
}

void TitleDialog::showEvent(QShowEvent* event) {
  // Centred over the main window the first time, later where the user left it.
  if (!placed_ && parentWidget() != nullptr) {
    const QRect frame = parentWidget()->frameGeometry();
    // Moves the dialog so that its centre lies on the centre of the main window's frame.
    move(frame.center() - rect().center());
    placed_ = true;
  }
  // Reloaded on every show, so each opening starts from the dictionary's current title.
  LoadTitle();
  QDialog::showEvent(event);
}

void TitleDialog::keyPressEvent(QKeyEvent* event) {
  // Cancel is not bound to Escape.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // Accepting the event keeps QDialog from handling Escape, which would reject the dialog.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

} // namespace lexarion
