#pragma once
// Scripted stand-ins for message boxes and file dialogs.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/dialogs/exchange_dialogs.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/dialogs/prompts.h"

namespace lexarion::testing {

struct AskedPrompt {
  QString title;
  QString text;
  PromptKind kind;
  PromptButtons buttons;
};

// Answers with the queued answers in order; with none left, the box is closed (Cancel).
class ScriptedPrompts final : public Prompts {
 public:
  PromptAnswer Ask(const QString& title, const QString& text, PromptKind kind,
                   PromptButtons buttons) override {
    asked.push_back({title, text, kind, buttons});
    if (whileAsked) whileAsked(text);
    if (answers.empty()) return PromptAnswer::Cancel;
    const PromptAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  int Choose(const QString& title, const QString& text, PromptKind kind, const QStringList& buttons) override {
    choices.push_back(buttons);
    if (!picks.empty()) {
      asked.push_back({title, text, kind, PromptButtons::OkCancel});
      if (whileAsked) whileAsked(text);
      const int pick = picks.front();
      picks.pop_front();
      return pick;
    }
    return Prompts::Choose(title, text, kind, buttons);
  }
  QStringList Texts() const {
    QStringList texts;
    for (const auto& prompt : asked) texts << prompt.text;
    return texts;
  }

  std::deque<PromptAnswer> answers;
  std::vector<AskedPrompt> asked;
  std::vector<QStringList> choices;  // the buttons of each question with buttons of its own
  std::deque<int> picks;  // when there are any, such a question takes the next as the button pressed
  std::function<void(const QString& text)> whileAsked;  // runs while a question is open
};

// Each dialog takes the next queued result; nullopt (or none queued) is Cancel.
class ScriptedFileDialogs final : public FileDialogs {
 public:
  std::optional<QString> OpenFile(const QString& initialFileName) override {
    openInitial.push_back(initialFileName);
    if (opens.empty()) return std::nullopt;
    auto result = opens.front();
    opens.pop_front();
    return result;
  }
  std::optional<SaveChoice> SaveFile(const QString& initialFileName, int filterIndex) override {
    saveInitial.push_back(initialFileName);
    saveFilters.push_back(filterIndex);
    if (saves.empty()) return std::nullopt;
    auto result = saves.front();
    saves.pop_front();
    return result;
  }

  std::optional<SaveChoice> ImportFile(const QString& initialFileName) override {
    importInitial.push_back(initialFileName);
    return Next(imports);
  }
  std::optional<SaveChoice> ExportFile(const QString& initialFileName, int filterIndex) override {
    exportInitial.push_back(initialFileName);
    exportFilters.push_back(filterIndex);
    return Next(exports);
  }
  std::optional<QString> PdfFile(const QString& initialFileName) override {
    pdfInitial.push_back(initialFileName);
    return Next(pdfs);
  }

  std::deque<std::optional<QString>> opens;
  std::deque<std::optional<SaveChoice>> saves;
  QStringList openInitial;
  QStringList saveInitial;
  std::vector<int> saveFilters;
  std::deque<std::optional<SaveChoice>> imports;
  std::deque<std::optional<SaveChoice>> exports;
  QStringList importInitial;
  QStringList exportInitial;
  std::vector<int> exportFilters;
  std::deque<std::optional<QString>> pdfs;
  QStringList pdfInitial;

 private:
  template <typename T>
  static std::optional<T> Next(std::deque<std::optional<T>>& queue) {
    if (queue.empty()) return std::nullopt;
    auto result = queue.front();
    queue.pop_front();
    return result;
  }
};

// Answers the import dialog from a queue (none left: Cancel) and counts progress steps,
// cancelling at the step `cancelAt` (1-based; 0 never).
class ScriptedExchangeDialogs final : public ExchangeDialogs {
 public:
  std::optional<DuplicatePolicy> AskPolicy(DuplicatePolicy initial, bool* synonyms) override {
    initials.push_back(initial);
    offeredSynonyms.push_back(synonyms != nullptr);
    if (synonyms != nullptr && synonymAnswer) *synonyms = *synonymAnswer;
    if (policies.empty()) return std::nullopt;
    const auto policy = policies.front();
    policies.pop_front();
    return policy;
  }
  std::unique_ptr<ProgressView> ShowLoadProgress(const QString& label) override { return ShowProgress(label); }
  std::unique_ptr<ProgressView> ShowProgress(const QString& label) override {
    labels << label;
    struct View final : ProgressView {
      explicit View(ScriptedExchangeDialogs& owner) : owner(owner) {}
      bool Step(std::uint64_t, std::uint64_t) override { return ++owner.steps != owner.cancelAt; }
      ScriptedExchangeDialogs& owner;
    };
    return std::make_unique<View>(*this);
  }

  std::deque<std::optional<DuplicatePolicy>> policies;
  std::vector<DuplicatePolicy> initials;
  std::vector<bool> offeredSynonyms;          // whether each import asked about synonyms
  std::optional<bool> synonymAnswer;          // the answer given when asked
  QStringList labels;
  int steps = 0;
  int cancelAt = 0;
};

} // namespace lexarion::testing
