/*
 * A modal, fixed-size dialog in which the user types the dictionary's title. Each time it is shown
 * it clears the previous result and loads the current title, selected and focused. OK converts the
 * typed text to the dictionary's encoding, stores it in title_ and accepts; Cancel rejects and
 * leaves the result empty. Escape alone does nothing.
 */
#include "ui/dic_name_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>
#include <utility>

#include "ui/qt_text.h"

namespace lexarion {

TFDicName::TFDicName(const Dictionary& dic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      dic_(dic),
      lDicName_(new QLabel(tr("Name of the dictionary:"), this)),
      dicEdit_(new QLineEdit(this)),
      bOk_(new QPushButton(tr("OK"), this)),
      bCancel_(new QPushButton(tr("Cancel"), this)) {
  setObjectName(QStringLiteral("FDicName"));
  setWindowTitle(tr("Save as..."));
  setModal(true);
  lDicName_->setObjectName(QStringLiteral("LDicName"));
  dicEdit_->setObjectName(QStringLiteral("DicEdit"));
  // Titles may be of any length; the default cap would cut a long one short.
  dicEdit_->setMaxLength(std::numeric_limits<int>::max());
  bOk_->setObjectName(QStringLiteral("BOk"));
  bCancel_->setObjectName(QStringLiteral("BCancel"));
  lDicName_->setTextFormat(Qt::PlainText);
  lDicName_->move(8, 8);
  lDicName_->adjustSize();
  dicEdit_->setGeometry(8, 24, 217, 21);
  bOk_->setGeometry(32, 56, 75, 25);
  bCancel_->setGeometry(128, 56, 75, 25);
  bOk_->setDefault(true);
  bOk_->setAutoDefault(true);
  bCancel_->setAutoDefault(false);
  setFixedSize(234, 91);
  connect(bOk_, &QPushButton::clicked, this, [this] { BOkClick(); });
  connect(bCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TFDicName::FormShow() {
  title_.clear();
  dicEdit_->setText(ToQt(dic_.Title(), DictionaryEncoding(dic_)));
  dicEdit_->selectAll();
  dicEdit_->setFocus();
}

void TFDicName::BOkClick() {
  FromQtResult title = FromQt(dicEdit_->text(), DictionaryEncoding(dic_));
  // When a character could not be held and the offer callback is set and returns true, the text is
  // converted again with the encoding read from the dictionary anew, so the title follows a switch
  // to Unicode.
  if (title.replaced && unicodeOffer_ && unicodeOffer_(title.firstReplaced)) {
    title = FromQt(dicEdit_->text(), DictionaryEncoding(dic_));
  }
  title_ = std::move(title.text);
  // Sent only when characters are still replaced after any offer, once title_ already holds the
  // result.
  if (title.replaced) emit CharacterReplaced(title.firstReplaced);
  accept();
}

void TFDicName::showEvent(QShowEvent* event) {
  // Centred over the main window the first time, later where the user left it.
  if (!placed_ && parentWidget() != nullptr) {
    const QRect frame = parentWidget()->frameGeometry();
    // Aligns the two centres: a 234x91 dialog has rect centre (116, 45), so a parent frame centred
    // at (500, 400) puts its top-left at (384, 355).
    move(frame.center() - rect().center());
    placed_ = true;
  }
  FormShow();
  QDialog::showEvent(event);
}

void TFDicName::keyPressEvent(QKeyEvent* event) {
  // Cancel is not bound to Escape.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

} // namespace lexarion
