/*
 * Edits a dictionary's description, author, website and e-mail in a dialog. Show loads a
 * DictionaryInfo into the fields, decoding UTF-8, and shows the note for non-Unicode dictionaries.
 * After the caller runs the dialog, Info reads the fields back as UTF-8. OK and Cancel only accept
 * or reject, and the dialog stores nothing itself.
 */
#include "ui/dialogs/properties_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace lexarion {
namespace {

// The explicit length takes every byte of the string, including any embedded NUL, instead of
// stopping at the first.
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string ToUtf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A one-line field keeps no line break; one pasted in becomes a space.
std::string OneLine(const QLineEdit* edit) {
  QString text = edit->text();
  // Each CR and LF becomes its own space, so a pasted "a\r\nb" becomes "a  b" with two spaces.
  text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
  return ToUtf8(text);
}

} // namespace

PropertiesDialog::PropertiesDialog(QWidget* parent)
    : QDialog(parent),
      description_(new QPlainTextEdit(this)),
      author_(new QLineEdit(this)),
      website_(new QLineEdit(this)),
      email_(new QLineEdit(this)),
      note_(new QLabel(tr("Only Unicode dictionaries keep these properties in their file."), this)),
      ok_(new QPushButton(tr("OK"), this)),
      cancel_(new QPushButton(tr("Cancel"), this)) {
  setObjectName(QStringLiteral("FProperties"));
  setWindowTitle(tr("Dictionary properties"));
  description_->setObjectName(QStringLiteral("DescriptionEdit"));
  author_->setObjectName(QStringLiteral("AuthorEdit"));
  website_->setObjectName(QStringLiteral("WebsiteEdit"));
  email_->setObjectName(QStringLiteral("EmailEdit"));
  note_->setObjectName(QStringLiteral("LNote"));
  ok_->setObjectName(QStringLiteral("BOk"));
  cancel_->setObjectName(QStringLiteral("BCancel"));
  // A QLineEdit caps its text at 32767 characters by default; the cap is raised so long values are
  // not cut.
  for (QLineEdit* edit : {author_, website_, email_}) edit->setMaxLength(std::numeric_limits<int>::max());
  // A licence is read as it was written: its lines kept, not wrapped into one another.
  description_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab moves to the next field instead of typing a tab into the description.
  description_->setTabChangesFocus(true);
  note_->setTextFormat(Qt::PlainText);
  note_->setWordWrap(true);

  auto* form = new QFormLayout;
  // The buddy makes the label's &-letter shortcut focus its field.
  const auto row = [this, form](const QString& label, QWidget* field) {
    auto* l = new QLabel(label, this);
    l->setBuddy(field);
    form->addRow(l, field);
  };
  row(tr("&Description (authors, licence):"), description_);
  row(tr("&Author:"), author_);
  row(tr("&Website:"), website_);
  row(tr("&E-mail:"), email_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  // The stretch factor gives the form, and so the description, any extra height.
  layout->addLayout(form, 1);
  layout->addWidget(note_);
  layout->addLayout(buttons);
  // Enter in a one-line field presses OK.
  ok_->setDefault(true);
  resize(560, 420);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void PropertiesDialog::Show(const DictionaryInfo& info, bool unicode) {
  description_->setPlainText(FromUtf8(info.Description));
  author_->setText(FromUtf8(info.Author));
  website_->setText(FromUtf8(info.Website));
  email_->setText(FromUtf8(info.Email));
  // Shown only for a non-Unicode dictionary.
  note_->setVisible(!unicode);
  description_->setFocus();
}

DictionaryInfo PropertiesDialog::Info() const {
  // The description keeps its line breaks (toPlainText gives LF), while the three one-line fields
  // are flattened by OneLine.
  return {ToUtf8(description_->toPlainText()), OneLine(author_), OneLine(website_), OneLine(email_)};
}

} // namespace lexarion
