#pragma once
// The language of the windows: chosen from the environment as gettext does, and the program's
// and Qt's own translations installed for it.

#include <QTranslator>

#include <memory>
#include <string>
#include <vector>

namespace lexarion {

// The languages the program is translated into, besides its English source texts.
inline constexpr const char* kTranslatedLanguages[] = {"cs", "sk", "pl", "hu", "de"};

// The variables that name the user's language; an empty value counts as unset.
struct LanguageEnvironment {
  std::string language;    // LANGUAGE: preferences separated by colons, e.g. "sk:cs"
  std::string lcAll;       // LC_ALL
  std::string lcMessages;  // LC_MESSAGES
  std::string lang;        // LANG
};

LanguageEnvironment ReadLanguageEnvironment();

// The translated language the windows speak ("cs", "de", ...), or "" for English. The locale is
// the first of LC_ALL, LC_MESSAGES and LANG that is set; under the C or POSIX locale (or none)
// the program speaks English and LANGUAGE is ignored. Otherwise the first entry of LANGUAGE
// that is English or translated decides (none of them: English), and without LANGUAGE the
// locale's language does. Only the language part counts: "cs_CZ.UTF-8@euro" is "cs".
std::string UiLanguage(const LanguageEnvironment& environment);

// The program's translation (built into it) and Qt's (qtbase_LANG.qm of Qt's translations
// folder) for `language`, installed into the application while this lives. A translation that
// cannot be found is left out: its texts stay English.
class Translations {
 public:
  explicit Translations(const std::string& language);
  ~Translations();
  Translations(const Translations&) = delete;
  Translations& operator=(const Translations&) = delete;

  bool ProgramLoaded() const { return programLoaded_; }
  bool QtLoaded() const { return qtLoaded_; }

 private:
  std::vector<std::unique_ptr<QTranslator>> installed_;
  bool programLoaded_ = false;
  bool qtLoaded_ = false;
};

} // namespace lexarion
