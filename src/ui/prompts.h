#pragma once
// Questions and reports go through this interface so that tests can answer them without
// a nested event loop. The program's implementation shows a QMessageBox.

#include <QString>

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
};

class MessageBoxPrompts final : public Prompts {
 public:
  explicit MessageBoxPrompts(QWidget* parent) : parent_(parent) {}
  PromptAnswer Ask(const QString& title, const QString& text, PromptKind kind,
                   PromptButtons buttons) override;

 private:
  QWidget* parent_;
};

} // namespace lexarion
