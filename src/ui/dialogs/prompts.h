#pragma once
// Questions and reports go through this interface so that tests can answer them without
// a nested event loop. The program's implementation shows a QMessageBox.

#include <QString>
#include <QStringList>

class QWidget;

namespace lexarion {

enum class PromptKind { None, Information, Confirmation, Warning, Error };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
// Closing a box without pressing a button answers Cancel.
enum class PromptAnswer { Ok, Cancel, Yes, No };

class Prompts {
 public:
  virtual ~Prompts() = default;
  virtual PromptAnswer Ask(const QString& title, const QString& text, PromptKind kind,
                           PromptButtons buttons) = 0;
  // A question with buttons of its own (two or three, the last one Cancel): the index of the
  // button pressed; closing the box is Cancel. By default asked as Ask would with Yes, No and
  // Cancel (three) or OK and Cancel (two), in that order.
  virtual int Choose(const QString& title, const QString& text, PromptKind kind, const QStringList& buttons);
};

class MessageBoxPrompts final : public Prompts {
 public:
  explicit MessageBoxPrompts(QWidget* parent) : parent_(parent) {}
  PromptAnswer Ask(const QString& title, const QString& text, PromptKind kind,
                   PromptButtons buttons) override;
  int Choose(const QString& title, const QString& text, PromptKind kind, const QStringList& buttons) override;

 private:
  QWidget* parent_;
};

} // namespace lexarion
