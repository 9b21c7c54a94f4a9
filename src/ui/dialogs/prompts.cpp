/*
 * Turns the prompt interface into message boxes. Ask shows standard buttons and maps the one
 * clicked to a PromptAnswer. Choose shows the caller's own button texts and returns the clicked
 * button's index, with the last button in the reject role. The base Choose, for implementations
 * that only answer Ask, asks a three-button question as Yes/No/Cancel and any other as OK/Cancel.
 * Closing a box without pressing a button counts as Cancel, or as the last button.
 */
#include "ui/dialogs/prompts.h"

#include <QMessageBox>
#include <QPushButton>

#include <vector>

#include "ui/support/qt_text.h"

namespace lexarion {

int Prompts::Choose(const QString& title, const QString& text, PromptKind kind, const QStringList& buttons) {
  // The last button is Cancel, so with three buttons this is 2.
  const int cancel = static_cast<int>(buttons.size()) - 1;
  if (buttons.size() == 3) {
    // With the buttons Save, Discard and Cancel, Yes gives 0, No gives 1, and anything else,
    // including a closed box, gives 2.
    switch (Ask(title, text, kind, PromptButtons::YesNoCancel)) {
      case PromptAnswer::Yes: return 0;
      case PromptAnswer::No: return 1;
      default: return cancel;
    }
  }
  // Any count other than three is asked as OK/Cancel: OK gives 0 and anything else gives the last
  // index.
  return Ask(title, text, kind, PromptButtons::OkCancel) == PromptAnswer::Ok ? 0 : cancel;
}

namespace {

QMessageBox::Icon IconOf(PromptKind kind) {
  switch (kind) {
    case PromptKind::None: return QMessageBox::NoIcon;
    case PromptKind::Information: return QMessageBox::Information;
    case PromptKind::Confirmation: return QMessageBox::Question;
    case PromptKind::Warning: return QMessageBox::Warning;
    case PromptKind::Error: return QMessageBox::Critical;
  }
  // Reached only for a value outside the enum's named members.
  return QMessageBox::NoIcon;
}

} // namespace

int MessageBoxPrompts::Choose(const QString& title, const QString& text, PromptKind kind, const QStringList& buttons) {
  QMessageBox box(parent_);
  box.setWindowTitle(LiteralWindowTitle(title));
  box.setText(text);
  // Plain text keeps a file name containing "<" or "&" from being read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setIcon(IconOf(kind));
  std::vector<QAbstractButton*> added;
  for (qsizetype i = 0; i < buttons.size(); ++i) {
    const bool last = i + 1 == buttons.size();
    // Only the last button takes the reject role; all the others accept.
    added.push_back(box.addButton(buttons[i], last ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
  }
  if (!added.empty()) {
    // The first button answers Enter and the last answers Escape.
    box.setDefaultButton(static_cast<QPushButton*>(added.front()));
    box.setEscapeButton(added.back());
  }
  box.exec();
  for (std::size_t i = 0; i < added.size(); ++i) {
    if (box.clickedButton() == added[i]) return static_cast<int>(i);
  }
  // No button was clicked (the box was closed), so the answer is the last button. With three
  // buttons that is 2.
  return static_cast<int>(buttons.size()) - 1;
}

PromptAnswer MessageBoxPrompts::Ask(const QString& title, const QString& text, PromptKind kind,
                                    PromptButtons buttons) {
  QMessageBox box(parent_);
  box.setWindowTitle(LiteralWindowTitle(title));
  box.setText(text);
  box.setTextFormat(Qt::PlainText);
  box.setIcon(IconOf(kind));
  switch (buttons) {
    case PromptButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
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
  // A box closed without pressing a button has no clicked button.
  if (clicked == nullptr) return PromptAnswer::Cancel;
  // standardButton maps the clicked button back to its kind; Cancel and any other kind answer
  // Cancel.
  switch (box.standardButton(clicked)) {
    case QMessageBox::Ok: return PromptAnswer::Ok;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    default: return PromptAnswer::Cancel;
  }
}

} // namespace lexarion
