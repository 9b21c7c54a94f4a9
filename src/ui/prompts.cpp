/*
 * Shows a modal QMessageBox for each question. The prompt's kind becomes an icon, and its button
 * set becomes standard buttons with a default and an Escape button. The pressed button is then
 * turned back into a PromptAnswer.
 */
#include "ui/prompts.h"

#include <QMessageBox>

#include "ui/qt_text.h"

namespace lexarion {

PromptAnswer MessageBoxPrompts::Ask(const QString& title, const QString& text, PromptKind kind,
                                    PromptButtons buttons) {
  QMessageBox box(parent_);
  box.setWindowTitle(LiteralWindowTitle(title));
  box.setText(text);
  // Plain text, so characters such as < in the message are shown as they are and never read as
  // markup.
  box.setTextFormat(Qt::PlainText);
  switch (kind) {
    case PromptKind::None: box.setIcon(QMessageBox::NoIcon); break;
    case PromptKind::Information: box.setIcon(QMessageBox::Information); break;
    case PromptKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    case PromptKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case PromptKind::Error: box.setIcon(QMessageBox::Critical); break;
  }
  switch (buttons) {
    case PromptButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      // Escape clicks Ok, so a one-button box dismissed by key answers Ok.
      box.setEscapeButton(QMessageBox::Ok);
      break;
    case PromptButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Ok);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
    case PromptButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      box.setEscapeButton(QMessageBox::No);
      break;
    case PromptButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Yes);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
  }
  box.exec();
  auto* clicked = box.clickedButton();
  // If no button was recorded, the answer is Cancel; any standard button not listed below also
  // falls to Cancel.
  if (clicked == nullptr) return PromptAnswer::Cancel;
  switch (box.standardButton(clicked)) {
    case QMessageBox::Ok: return PromptAnswer::Ok;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    default: return PromptAnswer::Cancel;
  }
}

} // namespace lexarion
