/*
 * Gives the window tests a Prompts implementation that answers from a queue and records every
 * question, and an object that points the XDG config variables at two temporary folders while it
 * lives. ScriptedPrompts is filled before a test acts and read afterwards. PrivateConfigFolders
 * puts the earlier values back, or unsets them, when destroyed.
 */
#pragma once
// Helpers shared by the window tests: answered prompts and private settings folders.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialogs/prompts.h"

namespace lexarion::testing_support {

// Answers prompts from a queue (Cancel when it runs dry) and records what was asked.
class ScriptedPrompts final : public Prompts {
 public:
  struct Asked {
    QString text;
    PromptKind kind;
    PromptButtons buttons;
  };

  PromptAnswer Ask(const QString&, const QString& text, PromptKind kind, PromptButtons buttons) override {
    asked.push_back({text, kind, buttons});
    // With nothing queued, each further question is answered Cancel, but it is still recorded in
    // asked first.
    if (answers.empty()) return PromptAnswer::Cancel;
    const PromptAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<QString> Texts() const {
    std::vector<QString> texts;
    for (const Asked& a : asked) texts.push_back(a.text);
    return texts;
  }

  std::deque<PromptAnswer> answers;
  std::vector<Asked> asked;
};

// Points XDG_CONFIG_HOME and XDG_CONFIG_DIRS at fresh folders for the life of the object.
class PrivateConfigFolders {
 public:
  // The old values are read in the initializer list before the body overwrites them; home_ and
  // machine_ are declared first, so their folders exist by then.
  PrivateConfigFolders() : oldHome_(Get("XDG_CONFIG_HOME")), oldDirs_(Get("XDG_CONFIG_DIRS")) {
    setenv("XDG_CONFIG_HOME", QFile::encodeName(home_.path()).constData(), 1);
    setenv("XDG_CONFIG_DIRS", QFile::encodeName(machine_.path()).constData(), 1);
  }
  ~PrivateConfigFolders() {
    Restore("XDG_CONFIG_HOME", oldHome_);
    Restore("XDG_CONFIG_DIRS", oldDirs_);
  }
  PrivateConfigFolders(const PrivateConfigFolders&) = delete;
  PrivateConfigFolders& operator=(const PrivateConfigFolders&) = delete;

  // These paths point inside the private folders; nothing here creates the files.
  QString UserHive() const { return home_.path() + "/Orvandel/user.reg"; }
  QString MachineHive() const { return machine_.path() + "/Orvandel/machine.reg"; }

 private:
  static std::optional<std::string> Get(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  // A variable that was unset before is unset again rather than set to an empty string.
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  QTemporaryDir home_;
  QTemporaryDir machine_;
  std::optional<std::string> oldHome_;
  std::optional<std::string> oldDirs_;
};

} // namespace lexarion::testing_support
