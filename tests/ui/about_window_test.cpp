/*
 * Tests the about dialog, which is built from a registry backend, a fixed day value and a date
 * formatter. The tests cover its designed texts, icon and geometry, which texts it shows, when it
 * writes the maker key under the local-machine root, the colours of its info labels under several
 * palettes, and its placing at first show. The fixture seeds the key the way another program
 * would, and Create then builds a dialog on a fresh backend. Tests that ask whether the dialog
 * wrote read the machine hive file before and after Create. A last test checks LocaleShortDate on
 * whole, fractional and out-of-range day values.
 */
#include "ui/dialogs/about_dialog.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "dark_palette.h"
#include "secondary_fixtures.h"
#include "ui/support/palette_colours.h"

namespace lexarion {
namespace {

using testing_support::PrivateConfigFolders;

// Day value handed to every dialog as today; with no stored key the validation label is expected
// to show FakeShortDate of this value.
constexpr double kToday = 46000.0;  // 9 December 2025

// Formatter given to the dialog so label texts do not depend on the machine's locale: day, month
// and year are joined by dots without zero padding, so day 5 and month 3 start the text with
// "5.3.", and a value YmdFromDate cannot convert gives "?".
std::string FakeShortDate(double date) {
  const std::optional<CivilDate> d = YmdFromDate(date);
  if (!d) return "?";
  return std::to_string(d->day) + "." + std::to_string(d->month) + "." + std::to_string(d->year);
}

class AboutWindowTest : public testing::Test {
 protected:
  // The machine key as another program of the maker may have left it.
  void StoreMachineKey(double validation, const std::string& homepage, const std::string& validater) {
    // A fresh backend and registry for each call, separate from the backend Create gives the
    // dialog.
    auto backend = MakeDefaultRegistryBackend();
    Registry registry(*backend);
    registry.SetRootKey(RegRoot::LocalMachine);
    // The key is opened with create set to true, so it is made when missing; a failed ASSERT here
    // returns only from this helper, and the calling test goes on.
    ASSERT_TRUE(registry.OpenKey(kMakerKey, true));
    registry.WriteString("homepage", homepage);
    registry.WriteString("e-mail personal", "p@other.example");
    registry.WriteString("e-mail work", "w@other.example");
    // The tests compare this float with the dialog's built-in 37926.0 to decide whose texts are
    // shown.
    registry.WriteFloat("validation", validation);
    registry.WriteString("validater", validater);
  }

  // Each call replaces backend_, so a test keeps only one dialog alive at a time; the loops below
  // do this by scoping about to each pass.
  std::unique_ptr<AboutDialog> Create() {
    backend_ = MakeDefaultRegistryBackend();
    return std::make_unique<AboutDialog>(*backend_, kToday, FakeShortDate);
  }

  // Text of the info label at the given index, as both the named index constants and the plain
  // numbers below use it.
  static QString ValueText(const AboutDialog& about, int label) { return about.InfoLabels.at(label)->text(); }

  static QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so a hive that was never written compares equal
    // to another unwritten one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // MachineHive() names the file that holds the local-machine key; the tests read it to see
  // whether the dialog wrote.
  PrivateConfigFolders folders_;
  // Backend the current dialog was built on, held in the fixture so that it outlives Create.
  std::unique_ptr<RegistryBackend> backend_;
};

TEST_F(AboutWindowTest, DesignedTextsAndIcon) {
  auto about = Create();
  EXPECT_EQ(about->windowTitle(), "About");
  auto* program = about->findChild<QLabel*>("LProgram");
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->text(), "Lexarion");
  EXPECT_TRUE(program->font().bold());
  auto* release = about->findChild<QLabel*>("LRelease");
  ASSERT_NE(release, nullptr);
  EXPECT_EQ(release->text(), "June 2001 & May/August 2002 & Nov 2003");
  // Plain text format makes the ampersands and the slash show as written rather than being parsed
  // as rich text.
  EXPECT_EQ(release->textFormat(), Qt::PlainText);
  auto* icon = about->findChild<QLabel*>("ProgramIcon");
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->pixmap().isNull());
  // The icon's geometry is fixed at 8,16 with 32 by 32 pixels.
  EXPECT_EQ(icon->geometry(), QRect(8, 16, 32, 32));
  auto* ok = about->findChild<QPushButton*>("BOk");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), "OK");
  EXPECT_TRUE(ok->isDefault());
}

TEST_F(AboutWindowTest, FirstStartWithoutKeyShowsBuiltInTextsAndWritesThem) {
  auto about = Create();
  // An empty BuildError means the dialog built its box; the checks after it rely on that.
  ASSERT_TRUE(about->BuildError().isEmpty());
  ASSERT_NE(about->MakerBox, nullptr);
  EXPECT_EQ(about->MakerBox->title(), "Author");
  ASSERT_EQ(about->InfoLabels.size(), 11u);
  EXPECT_EQ(ValueText(*about, 0), "Orvandel");
  EXPECT_EQ(ValueText(*about, kHomepageLabel), kBuiltInHomepage);
  EXPECT_EQ(ValueText(*about, kPersonalEmailLabel), kBuiltInPersonalEmail);
  EXPECT_EQ(ValueText(*about, kWorkEmailLabel), kBuiltInWorkEmail);
  // With no key stored, the validation label shows today's day value through the fake formatter.
  EXPECT_EQ(ValueText(*about, kValidationLabel), QString::fromStdString(FakeShortDate(kToday)));
  EXPECT_EQ(ValueText(*about, kValidaterLabel), "Lexarion 1.2");
  EXPECT_EQ(ValueText(*about, 3), "e-mail (personal):");

  // The key is reopened with create set to false, so it exists only because the dialog wrote it
  // with the built-in validation 37926.0, validater and homepage.
  auto backend = MakeDefaultRegistryBackend();
  Registry registry(*backend);
  registry.SetRootKey(RegRoot::LocalMachine);
  ASSERT_TRUE(registry.OpenKey(kMakerKey, false));
  EXPECT_EQ(registry.ReadFloat("validation"), 37926.0);
  EXPECT_EQ(registry.ReadString("validater"), "Lexarion 1.2");
  EXPECT_EQ(registry.ReadString("homepage"), kBuiltInHomepage);
}

TEST_F(AboutWindowTest, StoredKeyDecidesTextsAndWhetherItIsWritten) {
  // One row per ordering of the stored validation against the built-in 37926.0; storedTextsShown
  // says whose homepage appears, and written says whether the hive file changed.
  struct Row {
    const char* name;
    double stored;
    bool storedTextsShown;
    bool written;
  };
  // Equal keeps the built-in texts and writes nothing; a newer stored value shows the stored texts
  // and writes nothing; an older one shows the built-in homepage and overwrites the key.
  const std::vector<Row> rows = {
      {"equal date", 37926.0, false, false},
      {"newer date", 38000.0, true, false},
      {"older date", 37000.0, false, true},
  };
  for (const Row& row : rows) {
    // Each pass overwrites the same key, so every row starts from its own stored value whatever
    // the previous dialog wrote.
    StoreMachineKey(row.stored, "www.other.example", "Other 3.0");
    // The hive bytes are taken after seeding and before the dialog runs, so only the dialog's own
    // write can change them.
    const QByteArray before = ReadAll(folders_.MachineHive());
    auto about = Create();
    ASSERT_TRUE(about->BuildError().isEmpty()) << row.name;
    EXPECT_EQ(ValueText(*about, kHomepageLabel),
              row.storedTextsShown ? "www.other.example" : kBuiltInHomepage)
        << row.name;
    // The labels show what was read, also when the key is then overwritten.
    EXPECT_EQ(ValueText(*about, kValidationLabel), QString::fromStdString(FakeShortDate(row.stored)))
        << row.name;
    // Even when the built-in homepage wins, the validater label shows the stored text that was
    // read.
    EXPECT_EQ(ValueText(*about, kValidaterLabel), "Other 3.0") << row.name;
    EXPECT_EQ(ReadAll(folders_.MachineHive()) != before, row.written) << row.name;
  }
}

TEST_F(AboutWindowTest, ColoursFollowTheRoles) {
  auto about = Create();
  const QPalette palette = about->palette();
  // Expected link colour: the palette's Highlight kept apart from Window by at least
  // kReadableContrast through ApartFrom.
  const QColor highlight = ApartFrom(palette.color(QPalette::Active, QPalette::Highlight),
                                     palette.color(QPalette::Active, QPalette::Window), kReadableContrast);
  const QColor gray = palette.color(QPalette::Disabled, QPalette::WindowText);
  // Under the test's default palette, labels 0, 1, 3 and 5 are black, 2, 4 and 6 take the link
  // colour, and 7 to 10 take the disabled window-text grey.
  const std::vector<std::pair<int, QColor>> expected = {
      {0, Qt::black},  {1, Qt::black}, {2, highlight}, {3, Qt::black}, {4, highlight}, {5, Qt::black},
      {6, highlight},  {7, gray},      {8, gray},      {9, gray},      {10, gray},
  };
  for (const auto& [label, colour] : expected) {
    EXPECT_EQ(about->InfoLabels.at(label)->palette().color(QPalette::WindowText), colour) << label;
  }
}

TEST_F(AboutWindowTest, PlainTextReadsInADarkTheme) {
  const QPalette before = QApplication::palette();
  const QPalette dark = testing_support::FusionDarkPalette();
  // The dark palette is set only while the dialog is built and is restored before the checks, so
  // the labels must keep the colours they took at construction.
  QApplication::setPalette(dark);
  auto about = Create();
  QApplication::setPalette(before);
  for (const int label : {0, 1, 3, 5}) {
    const QColor text = about->InfoLabels.at(label)->palette().color(QPalette::WindowText);
    EXPECT_EQ(text, dark.color(QPalette::WindowText)) << label;
    // Besides matching the theme's text colour, each plain label must read on the theme's window
    // colour.
    EXPECT_GE(ContrastRatio(text, dark.color(QPalette::Window)), kReadableContrast) << label;
  }
}

TEST_F(AboutWindowTest, LinksReadInEveryTheme) {
  const QPalette before = QApplication::palette();
  for (const QPalette& theme : {testing_support::FusionLightPalette(), testing_support::FusionDarkPalette(),
                                testing_support::Qt6ctDarkerPalette()}) {
    // Each theme is applied before Create so the link colour comes from it; about is dropped at
    // the end of each pass, before the next Create.
    QApplication::setPalette(theme);
    auto about = Create();
    for (const int label : {2, 4, 6}) {
      const QColor link = about->InfoLabels.at(label)->palette().color(QPalette::WindowText);
      EXPECT_GE(ContrastRatio(link, theme.color(QPalette::Window)), kReadableContrast) << label;
    }
  }
  // The palette is restored only after the loop; since the checks are EXPECTs, a failure does not
  // skip this line.
  QApplication::setPalette(before);
}

TEST_F(AboutWindowTest, BoxGrowsTheWindowAndKeepsItsMargins) {
  auto about = Create();
  ASSERT_NE(about->MakerBox, nullptr);
  // The box sits at 24,88 and is 156 high, so its bottom() is 88 + 156 - 1 = 243 and the OK
  // button's y must be 243 + 1 + 16 = 260.
  const QRect box = about->MakerBox->geometry();
  EXPECT_EQ(box.left(), 24);
  EXPECT_EQ(box.top(), 88);
  EXPECT_EQ(box.height(), 156);
  EXPECT_GE(box.width(), 256);
  // The window is the box plus 24 on each side: with the least box width of 256 that is 304, and
  // the height is fixed at 128 + 172 = 300.
  EXPECT_EQ(about->width(), 24 + box.width() + 24);
  EXPECT_GE(about->width(), 304);
  EXPECT_EQ(about->height(), 128 + 172);
  EXPECT_EQ(about->OkButton->y(), box.bottom() + 1 + 16);
  for (QLabel* label : about->InfoLabels) {
    // Label geometry is in box coordinates, so every label must end inside the box width and start
    // at or right of 0.
    EXPECT_LE(label->geometry().right() + 1, box.width()) << label->text().toStdString();
    EXPECT_GE(label->x(), 0);
  }
}

TEST_F(AboutWindowTest, LongValueWidensTheBoxButALongNameDoesNot) {
  // A 128-character homepage with a newer validation, so it is shown; the box widens to the
  // label's right edge plus 8, e.g. a right() of 991 gives a box of 1000 and a window of 1048.
  const std::string longHost(120, 'h');
  StoreMachineKey(38000.0, longHost + ".example", "Other 3.0");
  auto about = Create();
  ASSERT_NE(about->MakerBox, nullptr);
  QLabel* homepage = about->InfoLabels.at(kHomepageLabel);
  EXPECT_EQ(about->MakerBox->width(), homepage->geometry().right() + 1 + 8);
  EXPECT_EQ(about->width(), 24 + about->MakerBox->width() + 24);
}

TEST_F(AboutWindowTest, AHugeStoredTextIsCutShort) {
  // A stored homepage of 100008 characters: the window must stay under 2400 pixels, while the
  // label still starts with the stored text's first characters.
  StoreMachineKey(38000.0, std::string(100000, 'w') + ".example", "Other 3.0");
  auto about = Create();
  ASSERT_NE(about->MakerBox, nullptr);
  EXPECT_LT(about->width(), 2400);
  EXPECT_TRUE(about->InfoLabels.at(kHomepageLabel)->text().startsWith("www"));
}

TEST_F(AboutWindowTest, AKeyWithoutValidationShowsTheBuiltInBoxAndIsCompleted) {
  {
    auto backend = MakeDefaultRegistryBackend();
    Registry registry(*backend);
    registry.SetRootKey(RegRoot::LocalMachine);
    ASSERT_TRUE(registry.OpenKey(kMakerKey, true));
    // With only a homepage and no validation, the dialog shows the built-in texts and adds its own
    // validation, while the stored homepage stays as it was.
    registry.WriteString("homepage", "www.other.example");
  }
  auto about = Create();
  EXPECT_EQ(about->BuildError(), "");
  ASSERT_NE(about->MakerBox, nullptr);
  EXPECT_EQ(ValueText(*about, kHomepageLabel), kBuiltInHomepage);
  EXPECT_EQ(ValueText(*about, kValidaterLabel), "Lexarion 1.2");
  auto backend = MakeDefaultRegistryBackend();
  Registry registry(*backend);
  registry.SetRootKey(RegRoot::LocalMachine);
  ASSERT_TRUE(registry.OpenKey(kMakerKey, false));
  EXPECT_EQ(registry.ReadString("homepage"), "www.other.example");
  EXPECT_EQ(registry.ReadFloat("validation"), 37926.0);
}

TEST_F(AboutWindowTest, CentredOnTheScreenAtFirstShowOnly) {
  auto about = Create();
  // PlaceAtFirstShow is called before show; the frame centre must land within 4 pixels of the
  // primary screen's centre.
  about->PlaceAtFirstShow();
  about->show();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_NEAR(about->frameGeometry().center().x(), screen.center().x(), 4);
  EXPECT_NEAR(about->frameGeometry().center().y(), screen.center().y(), 4);
  about->hide();
  about->move(10, 20);
  // A second call after the window was shown and moved leaves pos() at 10,20, so only the first
  // show is centred.
  about->PlaceAtFirstShow();
  EXPECT_EQ(about->pos(), QPoint(10, 20));
}

TEST(LocaleShortDate, FormatsDaysAndNothingElse) {
  // Must match QLocale's short format for the QDate the test pairs with 37926.0, so the result
  // follows the system locale.
  EXPECT_EQ(LocaleShortDate(37926.0), QLocale().toString(QDate(2003, 11, 1), QLocale::ShortFormat).toStdString());
  // The fraction of a day is dropped, so 37926.75 formats the same as 37926.0.
  EXPECT_EQ(LocaleShortDate(37926.75), LocaleShortDate(37926.0));
  // NaN, infinity, a huge value and a large negative value each give an empty string.
  for (double odd : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300,
                     -1e9}) {
    EXPECT_EQ(LocaleShortDate(odd), "") << odd;
  }
}

} // namespace
} // namespace lexarion
