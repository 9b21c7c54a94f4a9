/*
 * Picks the language of the windows from the locale variables and installs the program's and Qt's
 * translations for it. ReadLanguageEnvironment captures LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
 * UiLanguage reduces them to one entry of kTranslatedLanguages, or to "" for English. A
 * Translations object then loads both translation files for that code and, when destroyed, removes
 * whichever of them it installed.
 */
#include "ui/support/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace lexarion {
namespace {

// An unset variable yields "", the same as one set to empty, which LanguageEnvironment treats as
// unset.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : std::string();
}

// "cs_CZ.UTF-8@euro" -> "cs"
std::string LanguagePart(std::string_view locale) { return std::string(locale.substr(0, locale.find_first_of("_.@"))); }

// Qt's own Slovak translation lacks the standard buttons of message boxes and button boxes;
// the program's translations carry them, so that those read alike in every language it speaks.
[[maybe_unused]] constexpr const char* kStandardButtons[] = {
    QT_TRANSLATE_NOOP("QPlatformTheme", "&Yes"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&No"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel"),
};

// Exact comparison, so "cs" matches but "CS" or "cs_CZ" do not; callers pass the part that
// LanguagePart already cut.
bool Translated(const std::string& language) {
  return std::any_of(std::begin(kTranslatedLanguages), std::end(kTranslatedLanguages),
                     [&language](const char* known) { return language == known; });
}

} // namespace

// The braces fill LanguageEnvironment's fields in declaration order, so this order must match the
// struct's order.
LanguageEnvironment ReadLanguageEnvironment() {
  return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

std::string UiLanguage(const LanguageEnvironment& environment) {
  // Stays empty when none of the three is set, so LanguagePart yields "" and the function answers
  // English.
  std::string_view locale;
  for (const std::string* value : {&environment.lcAll, &environment.lcMessages, &environment.lang}) {
    if (!value->empty()) {
      locale = *value;
      break;
    }
  }
  const std::string localeLanguage = LanguagePart(locale);
  // For example, LANG=C.UTF-8 cuts to "C" here, so LANGUAGE=de is never looked at.
  if (localeLanguage.empty() || localeLanguage == "C" || localeLanguage == "POSIX") return {};
  if (!environment.language.empty()) {
    std::string_view list = environment.language;
    // For "sk_SK:de", the first round cuts "sk_SK" to "sk", which is translated and returned. For
    // "fr:en:de", "fr" is skipped and "en" ends the search with English before "de" is reached.
    while (!list.empty()) {
      const std::size_t colon = list.find(':');
      const std::string language = LanguagePart(list.substr(0, colon));
      if (language == "en") return {};
      if (Translated(language)) return language;
      // For the last entry find returns npos. substr(npos + 1) would wrap to substr(0) and loop
      // forever, so the list is emptied instead.
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    // A set LANGUAGE with no usable entry, such as "fr:it", falls back to English, not to the
    // locale's language.
    return {};
  }
  return Translated(localeLanguage) ? localeLanguage : std::string();
}

// An empty code means English: nothing is loaded and both flags stay false.
Translations::Translations(const std::string& language) {
  if (language.empty()) return;
  const QString name = QString::fromStdString(language);
  const auto install = [this](const QString& file, const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    // A translator that fails to load or install is destroyed by its unique_ptr here, so
    // installed_ holds only translators that the destructor must remove.
    if (!translator->load(file, folder) || !QCoreApplication::installTranslator(translator.get())) return false;
    installed_.push_back(std::move(translator));
    return true;
  };
  programLoaded_ = install(QStringLiteral("lexarion_") + name, QStringLiteral(":/lexarion/translations"));
  // Loaded on its own: a missing Qt file leaves qtLoaded_ false without undoing the program's
  // translation.
  qtLoaded_ = install(QStringLiteral("qtbase_") + name, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

Translations::~Translations() {
  // Only successfully installed translators are removed. The vector then frees them after the
  // body, once none of them is still installed.
  for (const auto& translator : installed_) QCoreApplication::removeTranslator(translator.get());
}

} // namespace lexarion
