// The windows in other languages: the choice of language, the translation files against the
// sources, and windows built under a Czech, Slovak or German locale.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "journal/file_lock.h"
#include "journal/recovery.h"
#include "ui/dialogs/conflicts_dialog.h"
#include "ui/dialogs/exchange_dialogs.h"
#include "ui/main/file_session.h"
#include "ui/main/main_window.h"
#include "ui/dialogs/prompts.h"
#include "ui/support/qt_text.h"
#include "ui/support/translations.h"
#include "window_items.h"

namespace lexarion {

using lexarion::testing_support::Item;
namespace {

// ---- The choice of language

struct LanguageRow {
  const char* name;
  LanguageEnvironment environment;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
  const char* expected;
};

// Names each parameterised case by its row instead of a byte dump.
void PrintTo(const LanguageRow& row, std::ostream* out) { *out << row.name; }

class UiLanguageTest : public ::testing::TestWithParam<LanguageRow> {};

TEST_P(UiLanguageTest, FollowsTheEnvironmentAsGettextDoes) {
  EXPECT_EQ(UiLanguage(GetParam().environment), GetParam().expected);
}

// C, C.UTF-8 and POSIX keep English (empty result). LC_ALL beats LC_MESSAGES, which beats LANG.
// LANGUAGE is read only under a set, non-C locale; its first translated entry wins, empty entries
// are skipped, and an English entry or a list with no translated entry gives English instead of
// falling back to the locale. Region and modifier are dropped: de_CH gives "de", sk_SK.UTF-8@euro
// gives "sk".
const LanguageRow kLanguageRows[] = {
    {"NothingSet", {}, ""},
    {"CLocale", {"", "", "", "C"}, ""},
    {"CUtf8Locale", {"", "", "", "C.UTF-8"}, ""},
    {"PosixLocale", {"", "POSIX", "", "cs_CZ.UTF-8"}, ""},
    {"Lang", {"", "", "", "cs_CZ.UTF-8"}, "cs"},
    {"LangWithModifier", {"", "", "", "sk_SK.UTF-8@euro"}, "sk"},
    {"LcMessagesBeforeLang", {"", "", "de_DE.UTF-8", "cs_CZ.UTF-8"}, "de"},
    {"LcAllBeforeTheOthers", {"", "pl_PL.UTF-8", "de_DE.UTF-8", "cs_CZ.UTF-8"}, "pl"},
    {"LcAllCKeepsEnglish", {"", "C", "", "cs_CZ.UTF-8"}, ""},
    {"LanguageBeforeTheLocale", {"hu", "", "", "de_DE.UTF-8"}, "hu"},
    {"LanguageListFirstTranslated", {"fr:sk_SK:cs", "", "", "hu_HU.UTF-8"}, "sk"},
    {"LanguageListEmptyEntries", {"::de_AT:", "", "", "cs_CZ.UTF-8"}, "de"},
    {"LanguageEnglishFirst", {"en_GB:cs", "", "", "cs_CZ.UTF-8"}, ""},
    {"LanguageNoneTranslated", {"fr:es", "", "", "cs_CZ.UTF-8"}, ""},
    {"LanguageIgnoredUnderC", {"cs", "", "", "C"}, ""},
    {"LanguageIgnoredWithoutLocale", {"cs", "", "", ""}, ""},
    {"UntranslatedLocale", {"", "", "", "fr_FR.UTF-8"}, ""},
    {"EnglishLocale", {"", "", "", "en_US.UTF-8"}, ""},
    {"RegionOfATranslatedLanguage", {"", "", "", "de_CH.UTF-8"}, "de"},
};

// Each row's name becomes its test name, so names must stay unique identifiers.
INSTANTIATE_TEST_SUITE_P(Rows, UiLanguageTest, ::testing::ValuesIn(kLanguageRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The translation files

struct TsMessage {
  QString context;
  QString source;
  QString type;  // "unfinished", "vanished", "obsolete" or empty
  QStringList translations;  // one, or one per plural form
};

// Walks start elements in document order: a name element sets the current context, each message
// opens an entry under it, and its source, translation and numerusform elements fill that last
// entry. numerus carries from the message to its translation, so plural texts are read from the
// numerusform children instead.
std::vector<TsMessage> ReadTs(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  QXmlStreamReader xml(&file);
  std::vector<TsMessage> messages;
  QString context;
  bool numerus = false;
  while (!xml.atEnd()) {
    // Only start elements matter; end elements and text between them are skipped.
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto name = xml.name();
    if (name == u"name") {
      context = xml.readElementText();
    } else if (name == u"message") {
      messages.push_back({context, {}, {}, {}});
      numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
    } else if (name == u"source") {
      messages.back().source = xml.readElementText();
    } else if (name == u"translation") {
      messages.back().type = xml.attributes().value(QLatin1String("type")).toString();
      // Plural forms stand in numerusform elements; otherwise the text is the translation's.
      if (!numerus) messages.back().translations << xml.readElementText();
    } else if (name == u"numerusform") {
      messages.back().translations << xml.readElementText();
    }
  }
  // A malformed file is reported with its path and the reader's message, but what was read is
  // still returned.
  EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
  return messages;
}

// Example: folder "/x" and language "cs" give "/x/lexarion_cs.ts".
QString TsPath(const QString& folder, const char* language) {
  return folder + QStringLiteral("/lexarion_%1.ts").arg(QLatin1String(language));
}

QString Describe(const TsMessage& message) { return message.context + QStringLiteral(": ") + message.source; }

// Numbered placeholders form a set, so "%2 of %1" matches "%1 of %2" while a lost or extra number
// does not; a repeated %1 counts once.
QSet<QString> Placeholders(const QString& text) {
  QSet<QString> found;
  static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
  for (const auto& match : placeholder.globalMatch(text)) found << match.captured();
  return found;
}

// The letter after a single "&", lower-cased; none for "&&" or "& ".
std::optional<QChar> AccessKey(const QString& text) {
  // Stops one short of the end, since a final "&" has no letter after it. Example "&&&File": at 0
  // the pair "&&" moves i to 2, that "&" is followed by "F", so the key is 'f'.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    if (!text[i + 1].isSpace()) return text[i + 1].toLower();
  }
  return std::nullopt;
}

class TranslationFileTest : public ::testing::TestWithParam<const char*> {};

// Each message must carry no unfinished, vanished or obsolete mark and at least one translation.
// Every form must be non-empty, hold the source's placeholder set, and have an access key exactly
// when the source does; the letter itself may differ.
TEST_P(TranslationFileTest, EveryMessageIsTranslatedWithItsPlaceholdersAndAccessKey) {
  const std::vector<TsMessage> messages =
      ReadTs(TsPath(QStringLiteral(LEXARION_SOURCE_DIR "/translations"), GetParam()));
  ASSERT_FALSE(messages.empty());
  for (const TsMessage& message : messages) {
    SCOPED_TRACE(Describe(message).toStdString());
    EXPECT_TRUE(message.type.isEmpty()) << message.type.toStdString();
    ASSERT_FALSE(message.translations.isEmpty());
    for (const QString& translation : message.translations) {
      EXPECT_FALSE(translation.isEmpty());
      EXPECT_EQ(Placeholders(translation), Placeholders(message.source)) << translation.toStdString();
      EXPECT_EQ(AccessKey(translation).has_value(), AccessKey(message.source).has_value()) << translation.toStdString();
    }
  }
}

// lupdate over the sources finds every text of the windows in the files, and nothing there
// that the sources no longer hold.
TEST_P(TranslationFileTest, LupdateFindsNothingNewAndNothingGone) {
  // lupdate rewrites the file it is given, so it runs on a copy in a temporary folder and the file
  // in the source tree is untouched.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString original = TsPath(QStringLiteral(LEXARION_SOURCE_DIR "/translations"), GetParam());
  const QString copy = TsPath(folder.path(), GetParam());
  ASSERT_TRUE(QFile::copy(original, copy));
  // The copy is made owner-writable so lupdate can rewrite it even when the source file is
  // read-only.
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
  QProcess lupdate;
  // -locations none keeps source locations out of the updated file, so only added or vanished
  // texts mark a change.
  lupdate.start(QStringLiteral(LEXARION_LUPDATE),
                {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-I"),
                 QStringLiteral(LEXARION_SOURCE_DIR "/src"), QStringLiteral(LEXARION_SOURCE_DIR "/src/ui"),
                 QStringLiteral("-ts"), copy});
  // Waits up to two minutes; a run that hangs or exits non-zero stops the test, printing lupdate's
  // error output.
  ASSERT_TRUE(lupdate.waitForFinished(120000));
  ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

  QStringList changed;
  const std::vector<TsMessage> updated = ReadTs(copy);
  // lupdate marks texts it newly finds as unfinished and those gone from the sources as vanished
  // or obsolete, so any non-empty type is a change; the size check also catches messages dropped
  // without a mark.
  for (const TsMessage& message : updated) {
    if (!message.type.isEmpty()) changed << message.type + QStringLiteral(" ") + Describe(message);
  }
  EXPECT_TRUE(changed.isEmpty()) << changed.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(updated.size(), ReadTs(original).size());
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslationFileTest, ::testing::ValuesIn(kTranslatedLanguages),
                         [](const auto& info) { return std::string(info.param); });

// ---- Windows in a language

// Sets the locale variables for one test and puts them back afterwards.
class LocaleScope {
 public:
  // All four variables are saved and unset, then only LANG is set, so the language comes from LANG
  // alone; nullptr leaves all four unset.
  explicit LocaleScope(const char* lang) {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
      unsetenv(name);
    }
    if (lang != nullptr) setenv("LANG", lang, 1);
  }
  // Variables that were unset before are unset again rather than set empty.
  ~LocaleScope() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::map<std::string, std::optional<std::string>> saved_;
};

// Runs `check` on the message box that opens next, then presses its button `press`.
void OnNextMessageBox(QMessageBox::StandardButton press, std::function<void(QMessageBox*)> check) {
  // A zero-delay timer fires only once an event loop runs, here the loop of the modal box the next
  // call opens, so that box is the active modal widget. check also gets a null pointer so it can
  // fail when no box opened; a box without the wanted button is rejected so the blocking call
  // still returns.
  QTimer::singleShot(0, [press, check = std::move(check)] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    check(box);
    if (box == nullptr) return;
    if (QAbstractButton* button = box->button(press)) {
      button->click();
    } else {
      box->reject();
    }
  });
}

// Sorted so the check ignores how the style lays out the buttons; QString compares code units, so
// "&Nie" sorts before "Án&o".
QStringList ButtonTexts(const QList<QAbstractButton*>& buttons) {
  QStringList texts;
  for (const QAbstractButton* button : buttons) texts << button->text();
  texts.sort();
  return texts;
}

QStringList MenuTitles(const QMenuBar& bar) {
  QStringList titles;
  for (const QAction* action : bar.actions()) titles << action->text();
  return titles;
}

// Expected texts for one locale: menu bar titles in order, the word count of a new window, the
// exit question and the start of the character-set question, each with its buttons in sorted
// order.
struct WindowRow {
  const char* name;
  const char* lang;
  QStringList menuTitles;
  QString wordCount;
  QString exitQuestion;
  QStringList okCancel;
  QString unicodeQuestionStart;
  QStringList yesNo;
};

void PrintTo(const WindowRow& row, std::ostream* out) { *out << row.name; }

class TranslatedWindowTest : public ::testing::TestWithParam<WindowRow> {};

TEST_P(TranslatedWindowTest, MenusMessagesAndQtButtonsSpeakTheLanguage) {
  const WindowRow& row = GetParam();
  // The locale is set before Translations is built so UiLanguage reads it; both live to the test's
  // end, and MainWindow is built after them so its texts are created translated.
  const LocaleScope locale(row.lang);
  const Translations translations(UiLanguage(ReadLanguageEnvironment()));
  EXPECT_TRUE(translations.ProgramLoaded());
  EXPECT_TRUE(translations.QtLoaded());

  MainWindow window;
  EXPECT_EQ(MenuTitles(*window.menuBar()), row.menuTitles);
  window.show();
  QApplication::processEvents();
  // Status text 1 holds the word count, read after the window is shown and its events processed.
  EXPECT_EQ(window.StatusText(1), row.wordCount);

  // A question of the program, in a real message box with Qt's buttons.
  Item(window, "MExitPrompt")->setChecked(true);
  bool seen = false;
  // Cancel on the exit question must leave the window open. seen proves the box appeared, since a
  // failed ASSERT inside the lambda only returns from the lambda.
  OnNextMessageBox(QMessageBox::Cancel, [&](QMessageBox* box) {
    ASSERT_NE(box, nullptr);
    seen = true;
    EXPECT_EQ(box->text(), row.exitQuestion);
    EXPECT_EQ(ButtonTexts(box->buttons()), row.okCancel);
  });
  // trigger blocks in the box's event loop until the timer presses Cancel.
  Item(window, "MExit")->trigger();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(window.isVisible());

  seen = false;
  OnNextMessageBox(QMessageBox::No, [&](QMessageBox* box) {
    ASSERT_NE(box, nullptr);
    seen = true;
    EXPECT_TRUE(box->text().startsWith(row.unicodeQuestionStart)) << box->text().toStdString();
    EXPECT_EQ(ButtonTexts(box->buttons()), row.yesNo);
  });
  // MessageBoxPrompts opens a real QMessageBox, so Yes and No come from Qt's loaded translation;
  // the No pressed by the timer must come back as PromptAnswer::No.
  MessageBoxPrompts prompts(&window);
  EXPECT_EQ(prompts.Ask(window.ApplicationTitle(), UnicodeQuestion(QStringLiteral("\u02C8")), PromptKind::Confirmation,
                        PromptButtons::YesNo),
            PromptAnswer::No);
  EXPECT_TRUE(seen);
}

const WindowRow kWindowRows[] = {
    {"Czech",
     "cs_CZ.UTF-8",
     {"&Slovník", "Úp&ravy", "&Možnosti", "&Nápověda"},
     "počet slov: 0",
     "Ukončit program?",
     {"OK", "Zrušit"},
     "Tento slovník ve Windows-1250 nemůže obsahovat",
     {"&Ano", "&Ne"}},
    {"Slovak",
     "sk_SK.UTF-8",
     {"&Slovník", "Úp&ravy", "&Možnosti", "&Pomocník"},
     "počet slov: 0",
     "Ukončiť program?",
     {"OK", "Zrušiť"},
     "Tento slovník vo Windows-1250 nemôže obsahovať",
     {"&Nie", "Án&o"}},
    {"German",
     "de_DE.UTF-8",
     {"&Wörterbuch", "&Bearbeiten", "&Optionen", "&Hilfe"},
     "Wörter: 0",
     "Programm beenden?",
     {"Abbrechen", "OK"},
     "Dieses Windows-1250-Wörterbuch kann",
     {"&Ja", "&Nein"}},
};

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedWindowTest, ::testing::ValuesIn(kWindowRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The journal's and the lock's messages, which the core writes in English for the tool, are
// built again by the window: the same English, and the user's language where there is one.
TEST(JournalMessagesTest, SpeakTheLanguageAndKeepTheCoresEnglish) {
  // Contents cover one and three edits, a torn tail with unread bytes and edits, and a damaged
  // journal; the owners are another window with a process id and host, and the tool with a process
  // id only.
  JournalContents one, three, torn, unreadable;
  one.Edits.resize(1);
  three.Edits.resize(3);
  torn.UnreadBytes = 10;
  torn.UnreadEdits = 2;
  unreadable.Problem = JournalProblem::Damaged;
  LockOwner window{{4711, "desk", ""}, std::string(kWindowProgram)};
  LockOwner tool{{42, "", ""}, std::string(kToolProgram)};
  // These run before this test loads any translation, so the window's texts must equal the core's
  // English messages converted by MessageToQt, for every base match and edit count.
  for (const BaseMatch base : {BaseMatch::Same, BaseMatch::Changed, BaseMatch::Untitled}) {
    for (const JournalContents* contents : {&one, &three}) {
      EXPECT_EQ(RecoveryQuestionText(QStringLiteral("fruit.dic"), *contents, base),
                MessageToQt(RecoveryQuestion("fruit.dic", *contents, base)));
    }
  }
  for (const JournalContents* contents : {&one, &torn, &unreadable}) {
    EXPECT_EQ(UnreadText(*contents), MessageToQt(UnreadMessage(*contents)));
  }
  for (const LockOwner* owner : {&window, &tool}) {
    EXPECT_EQ(HeldByText(QStringLiteral("fruit.dic"), *owner), MessageToQt(HeldByMessage("fruit.dic", *owner)));
  }

  // With Czech loaded the same builders give Czech text; an empty file name still yields the count
  // of three, and the lock message names the process id and host from window.
  const LocaleScope locale("cs_CZ.UTF-8");
  const Translations translations(UiLanguage(ReadLanguageEnvironment()));
  EXPECT_TRUE(RecoveryQuestionText(QStringLiteral("fruit.dic"), three, BaseMatch::Same)
                  .startsWith(QStringLiteral(u"Byly nalezeny neulo\u017Een\u00E9 zm\u011Bny slovn\u00EDku \u201Efruit.dic\u201C")));
  EXPECT_TRUE(RecoveryQuestionText(QString(), three, BaseMatch::Same).contains(QStringLiteral(u"(3 zm\u011Bny)")));
  EXPECT_EQ(UnreadText(torn), QStringLiteral(u"2 zm\u011Bny nebylo mo\u017En\u00E9 p\u0159e\u010D\u00EDst a byly odlo\u017Eeny stranou."));
  EXPECT_EQ(HeldByText(QStringLiteral("fruit.dic"), window),
            QStringLiteral(u"Soubor \u201Efruit.dic\u201C je otev\u0159en v jin\u00E9m okn\u011B programu Lexarion (proces 4711 na po\u010D\u00EDta\u010Di desk)."));
}

// ---- Access keys

// The texts of a menu's items, its submenus' titles among them. The language menu and the
// recent files are lists of names, whose shared first letters are pressed in turn.
void CollectMenus(const QMenu& menu, std::map<QString, QStringList>& groups) {
  // Keyed by title, so a submenu's title is checked in its parent's group while its items form a
  // group of their own.
  QStringList& texts = groups[menu.title()];
  for (const QAction* action : menu.actions()) {
    if (action->isSeparator()) continue;
    texts << action->text();
    const QMenu* submenu = action->menu();
    if (submenu != nullptr && submenu->objectName() != QStringLiteral("MLanguage") &&
        submenu->objectName() != QStringLiteral("MRecent")) {
      CollectMenus(*submenu, groups);
    }
  }
}

class AccessKeyTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AccessKeyTest, NoMenuOrDialogHasTwoEqualAccessKeys) {
  // All locale variables are cleared so only the language passed to Translations decides the
  // texts; "" keeps English.
  const LocaleScope locale(nullptr);
  const Translations translations(GetParam());
  MainWindow window;
  std::map<QString, QStringList> groups;
  groups[QStringLiteral("menu bar")] = MenuTitles(*window.menuBar());
  for (const QAction* action : window.menuBar()->actions()) CollectMenus(*action->menu(), groups);
  CollectMenus(*Item<QMenu>(window, "ListMenu"), groups);
  ImportDialog import;
  for (const QAbstractButton* button : import.findChildren<QAbstractButton*>()) {
    groups[QStringLiteral("import dialog")] << button->text();
  }
  // The dialogs are built and never shown; only their buttons' texts are collected.
  ConflictsDialog conflicts(window.Doc(), nullptr);
  for (const QAbstractButton* button : conflicts.findChildren<QAbstractButton*>()) {
    groups[QStringLiteral("conflicts window")] << button->text();
  }
  // At least nine groups keeps the check from passing because menus went uncollected.
  EXPECT_GE(groups.size(), 9u);

  for (const auto& [group, texts] : groups) {
    std::map<QChar, QString> taken;
    for (const QString& text : texts) {
      const std::optional<QChar> key = AccessKey(text);
      if (!key) continue;
      // emplace keeps the first text for a key, so on a clash at points to the earlier holder and
      // both texts are reported.
      const auto [at, added] = taken.emplace(*key, text);
      EXPECT_TRUE(added) << group.toStdString() << ": \"" << text.toStdString() << "\" and \""
                         << at->second.toStdString() << "\"";
    }
  }
}

// The empty language is named English because a test name cannot be empty.
INSTANTIATE_TEST_SUITE_P(Languages, AccessKeyTest, ::testing::Values("", "cs", "sk", "pl", "hu", "de"),
                         [](const auto& info) {
                           return info.param[0] == '\0' ? std::string("English") : std::string(info.param);
                         });

} // namespace
} // namespace lexarion
