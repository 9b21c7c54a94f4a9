// Colours in light and dark palettes, and what the accessibility interface tells a screen
// reader of each control.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "dark_palette.h"
#include "ui/support/accessible_status.h"
#include "ui/dialogs/delete_words_dialog.h"
#include "ui/main/main_window.h"
#include "ui/support/palette_colours.h"
#include "ui/main/search_panel.h"
#include "ui/main/status_panels.h"
#include "ui/models/word_combo_box.h"
#include "ui/support/document_signals.h"
#include "ui_fakes.h"
#include "window_state.h"
#include "window_items.h"

namespace lexarion {

using lexarion::testing_support::Item;
namespace {

// One contrast case: two colours and the ratio expected between them, checked to within 0.01.
struct ContrastRow {
  const char* name;
  QColor a, b;
  double ratio;
};

class ContrastTest : public ::testing::TestWithParam<ContrastRow> {};

// Both argument orders must give the same ratio, so the result must not depend on which colour is
// the text.
TEST_P(ContrastTest, MatchesTheWcagFigures) {
  const ContrastRow& row = GetParam();
  EXPECT_NEAR(ContrastRatio(row.a, row.b), row.ratio, 0.01);
  EXPECT_NEAR(ContrastRatio(row.b, row.a), row.ratio, 0.01);
}

// The rows span the whole scale, from 1 for equal colours to 21 for black on white; the last
// lambda names each case after its row, e.g. Pairs/ContrastTest.MatchesTheWcagFigures/RedOnBlack.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ContrastTest,
    ::testing::Values(ContrastRow{"BlackOnWhite", Qt::black, Qt::white, 21.0},
                      ContrastRow{"SameColour", QColor(90, 140, 30), QColor(90, 140, 30), 1.0},
                      // The palest grey that still reads on white, and the next one that does not.
                      ContrastRow{"Grey767676OnWhite", QColor(0x76, 0x76, 0x76), Qt::white, 4.54},
                      ContrastRow{"Grey777777OnWhite", QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
                      ContrastRow{"RedOnBlack", Qt::red, Qt::black, 5.25}),
    [](const ::testing::TestParamInfo<ContrastRow>& info) { return std::string(info.param.name); });

struct PaletteRow {
  const char* name;
  QPalette palette;
};

std::vector<PaletteRow> Palettes() {
  // Starts from the dark Fusion palette and replaces three roles with greys of 60, 70 and 80, all
  // close to each other and to that palette's Base of 42.
  QPalette unreadable = testing_support::FusionDarkPalette();
  // A theme whose own selection colours do not read: the match still must.
  unreadable.setColor(QPalette::Highlight, QColor(60, 60, 60));
  unreadable.setColor(QPalette::HighlightedText, QColor(70, 70, 70));
  unreadable.setColor(QPalette::Text, QColor(80, 80, 80));
  return {{"FusionLight", testing_support::FusionLightPalette()},
          {"FusionDark", testing_support::FusionDarkPalette()},
          {"Qt6ctDarker", testing_support::Qt6ctDarkerPalette()},
          {"UnreadableTheme", unreadable}};
}

class MatchColoursTest : public ::testing::TestWithParam<PaletteRow> {};

// The match background must differ from the list's Base so a marked match is visible, and its text
// must read on it.
TEST_P(MatchColoursTest, ReadableAndSetOffFromTheList) {
  const QPalette& palette = GetParam().palette;
  const TextColours match = MatchColours(palette);
  EXPECT_GE(ContrastRatio(match.text, match.background), kReadableContrast);
  EXPECT_NE(match.background, palette.color(QPalette::Active, QPalette::Base));
}

TEST_P(MatchColoursTest, TheSelectionAndTheCurrentRowStandOutAndRead) {
  const QPalette& palette = GetParam().palette;
  // Both helpers return a text and background pair; each background must stand apart from Base by
  // kSelectionContrast and carry readable text.
  for (const TextColours& row : {SelectionColours(palette), CurrentRowColours(palette)}) {
    EXPECT_GE(ContrastRatio(row.text, row.background), kReadableContrast);
    EXPECT_GE(ContrastRatio(row.background, palette.color(QPalette::Active, QPalette::Base)), kSelectionContrast);
  }
}

INSTANTIATE_TEST_SUITE_P(Themes, MatchColoursTest, ::testing::ValuesIn(Palettes()),
                         [](const ::testing::TestParamInfo<PaletteRow>& info) { return std::string(info.param.name); });

// Where the palette's own Text already reads, MatchColours keeps it; this is checked for the two
// Fusion palettes only.
TEST(MatchColoursTest, LightAndDarkFusionKeepTheirTextColour) {
  for (const QPalette& palette : {testing_support::FusionLightPalette(), testing_support::FusionDarkPalette()}) {
    EXPECT_EQ(MatchColours(palette).text, palette.color(QPalette::Active, QPalette::Text));
  }
}

// Pixels of `colour` in what `widget` paints.
int PixelsOf(QWidget* widget, const QColor& colour) {
  // grab() renders the widget into a pixmap; the count compares rgb() values exactly, so shaded or
  // anti-aliased pixels are not counted.
  const QImage image = widget->grab().toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
  }
  return count;
}

TEST(SearchPaintingTest, TheMarkedMatchTakesThePalettesColours) {
  Document doc(Dictionary({.Entries = {{"black", "a colour"}, {"blackbird", "a bird"}}}));
  DocumentSignals source(doc, nullptr);
  // One panel is reused across palettes, and each pass resets its palette and reopens the search.
  SearchPanel panel(source);
  panel.resize(400, 200);
  for (const PaletteRow& row : Palettes()) {
    panel.Results()->setPalette(row.palette);
    panel.Open();
    // Of the two entries only blackbird contains "bird" in its word or description, so one row is
    // expected.
    panel.Edit()->setText(QStringLiteral("bird"));
    // Selection and current index are cleared so the row is painted with the match colours alone,
    // not the selection's.
    panel.Results()->clearSelection();
    panel.Results()->setCurrentIndex({});
    ASSERT_EQ(panel.Model()->rowCount(), 1) << row.name;
    // More than 20 pixels of the match background; the next check requires no pixel of the fixed
    // QColor(255, 226, 120), which is not taken from the palette.
    EXPECT_GT(PixelsOf(panel.Results()->viewport(), MatchColours(row.palette).background), 20) << row.name;
    EXPECT_EQ(PixelsOf(panel.Results()->viewport(), QColor(255, 226, 120)), 0) << row.name;
  }
}

// The word list's selected row and the row of the shown entry, whose keyboard stays in the edit
// field above the list, stand out from it in every theme.
TEST(WordListPaintingTest, TheSelectedAndTheShownRowStandOut) {
  for (const PaletteRow& row : Palettes()) {
    // A new window per palette, shown and processed before the dictionary is given, in the same
    // order AccessibilityTest's SetUp uses.
    MainWindow window;
    window.setPalette(row.palette);
    window.show();
    QApplication::processEvents();
    Dictionary dic({.Entries = {{"cat", ""}, {"dog", ""}, {"hen", ""}}});
    testing::GiveDictionary(window, std::move(dic));
    window.FillWordList();
    window.ComboBox()->SelectItem(1);  // picked: selected
    window.ComboBox()->MarkItem(0);    // typed: the shown entry, not selected
    QAbstractItemView* list = window.ComboBox()->List();
    const QImage image = list->viewport()->grab().toImage();
    // Samples the pixel two to the left of a cell's right edge at its vertical centre, where the
    // row's fill is painted.
    const auto painted = [&](int row) {
      const QRect cell = list->visualRect(list->model()->index(row, 0));
      return image.pixelColor(cell.right() - 2, cell.center().y());
    };
    const QColor base = row.palette.color(QPalette::Active, QPalette::Base);
    // The style may shade a fill by a step: the colour, give or take that.
    EXPECT_LT(ContrastRatio(painted(1), SelectionColours(row.palette).background), 1.05) << row.name;
    // Both the selected row and the marked shown entry must differ from Base by
    // kSelectionContrast.
    EXPECT_GE(ContrastRatio(painted(1), base), kSelectionContrast) << row.name;
    EXPECT_GE(ContrastRatio(painted(0), base), kSelectionContrast) << row.name;
  }
}

class AccessibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<MainWindow>();
    // prompts is declared before window, so it is destroyed after the window that points to it.
    window->SetPrompts(&prompts);
    // Shown first: the first show starts with a new dictionary.
    window->show();
    QApplication::processEvents();
    Dictionary dic({.Entries = {{"cat", "a cat"}, {"dog", "a dog"}}});
    testing::GiveDictionary(*window, std::move(dic));
    window->FillWordList();
  }

  static QString Text(QWidget* widget, QAccessible::Text which) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    // A widget with no interface yields a fixed marker text, so a failure shows up in the
    // comparison instead of a null dereference.
    return face ? face->text(which) : QStringLiteral("(no interface)");
  }

  testing::ScriptedPrompts prompts;
  std::unique_ptr<MainWindow> window;
};

TEST_F(AccessibilityTest, EveryControlHasANameAndADescription) {
  // Showing entry 0 makes the headword label read "cat"; MFind is triggered before the find field
  // and the results are queried.
  window->EntryView()->ShowWord(0);
  Item(*window, "MFind")->trigger();
  // A delete dialog on the window's document, built with an empty second argument, so that its
  // filter, list and button can be queried.
  DeleteWordsDialog deleteWindow(*window->DocSignals(), {}, window.get());
  struct Control {
    const char* what;
    QWidget* widget;
    QString name;  // empty: any name
    QAccessible::Role role;
  };
  const std::vector<Control> controls = {
      {"edit field", window->ComboBox()->Edit(), QStringLiteral("Word"), QAccessible::EditableText},
      {"word list", window->ComboBox()->List(), QStringLiteral("Words"), QAccessible::Table},
      {"shown word", window->EntryView()->HeadwordLabel(), QStringLiteral("cat"), QAccessible::StaticText},
      {"editor", window->EntryView()->DescriptionEditor(), QStringLiteral("Description"), QAccessible::EditableText},
      {"status bar", window->StatusBar(), QString(), QAccessible::StatusBar},
      {"find field", window->Search()->Edit(), QStringLiteral("Find"), QAccessible::EditableText},
      {"found entries", window->Search()->Results(), QStringLiteral("Found entries"), QAccessible::Table},
      {"delete filter", deleteWindow.Filter, QStringLiteral("Filter"), QAccessible::EditableText},
      {"delete list", deleteWindow.ListView, QStringLiteral("Words to delete"), QAccessible::List},
      {"delete button", deleteWindow.DeleteButton, QStringLiteral("Delete"), QAccessible::Button},
  };
  for (const Control& control : controls) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control.widget);
    ASSERT_NE(face, nullptr) << control.what;
    EXPECT_EQ(face->role(), control.role) << control.what;
    // An empty expected name accepts any non-empty name; the status bar uses this because its name
    // follows its text.
    if (control.name.isEmpty()) {
      EXPECT_FALSE(face->text(QAccessible::Name).isEmpty()) << control.what;
    } else {
      EXPECT_EQ(face->text(QAccessible::Name), control.name) << control.what;
    }
    // Every control also needs a non-empty description.
    EXPECT_FALSE(face->text(QAccessible::Description).isEmpty()) << control.what;
  }
}

TEST_F(AccessibilityTest, TheNotFoundNoteIsAnnouncedAsTheStatusBarsName) {
  struct Announced {
    QAccessible::Event type;
    QObject* object;
    QString name;
  };
  std::vector<Announced> announced;
  // Records each status event along with the widget's name as it reads at that moment.
  SetStatusListener([&announced](const QAccessibleEvent& event) {
    announced.push_back({event.type(), event.object(), Text(static_cast<QWidget*>(event.object()), QAccessible::Name)});
  });
  // Typing "cow", which is not in the dictionary, and then showing the pending word produces the
  // not-found note.
  window->SetRefresh(Item(*window, "M00"));
  window->ComboBox()->SetText(QStringLiteral("cow"));
  window->EntryView()->TypedTextChanged();
  window->EntryView()->ShowPendingWord();
  // A hint is shown, not announced.
  window->SetStatusText(0, QStringLiteral("a hint"));
  // The listener is cleared before the checks so that no later event writes into the local vector
  // the lambda refers to.
  SetStatusListener({});

  // Exactly one event is expected: the not-found note, sent as NameChanged on the status bar and
  // naming the typed word; the later hint changes the name without any event.
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0].type, QAccessible::NameChanged);
  EXPECT_EQ(announced[0].object, window->StatusBar());
  EXPECT_FALSE(announced[0].name.isEmpty());
  EXPECT_NE(announced[0].name.indexOf(QStringLiteral("cow")), -1) << announced[0].name.toStdString();
  EXPECT_EQ(Text(window->StatusBar(), QAccessible::Name), QStringLiteral("a hint"));
}

} // namespace
} // namespace lexarion
