#include "print/print_layout.h"

#include <QFont>
#include <QGuiApplication>
#include <QTextLayout>

#include <utility>

#include <gtest/gtest.h>

#include "print/dictionary_printer.h"

namespace lexarion {
namespace {

using Lines = std::vector<double>;
using Pieces = std::vector<PlacedPiece>;

struct FlowRow {
  const char* name;
  std::vector<Lines> entries;
  std::vector<Pieces> expected;
  std::size_t pages;
};

// Columns 100 high, two a page, 2 between entries.
constexpr ColumnGeometry kGeometry{100, 2, 2};

class ColumnFlowTest : public ::testing::TestWithParam<FlowRow> {};

TEST_P(ColumnFlowTest, PlacesEntries) {
  const FlowRow& row = GetParam();
  ColumnFlow flow(kGeometry);
  for (std::size_t i = 0; i < row.entries.size(); ++i) {
    EXPECT_EQ(flow.Place(row.entries[i]), row.expected[i]) << "entry " << i;
  }
  EXPECT_EQ(flow.Pages(), row.pages);
}

// {page, column, y, first line, line count}
INSTANTIATE_TEST_SUITE_P(
    Table, ColumnFlowTest,
    ::testing::Values(
        FlowRow{"OneBelowTheOther", {{10, 10}, {30}}, {{{0, 0, 0, 0, 2}}, {{0, 0, 22, 0, 1}}}, 1},
        FlowRow{"FillingTheColumnExactly", {{49}, {49}}, {{{0, 0, 0, 0, 1}}, {{0, 0, 51, 0, 1}}}, 1},
        FlowRow{"WholeIntoTheNextColumn", {{60}, {20, 30}}, {{{0, 0, 0, 0, 1}}, {{0, 1, 0, 0, 2}}}, 1},
        FlowRow{"NextPageAfterTheLastColumn",
                {{60}, {60}, {60}},
                {{{0, 0, 0, 0, 1}}, {{0, 1, 0, 0, 1}}, {{1, 0, 0, 0, 1}}},
                2},
        // Taller than a column, shorter than a page: cut between the columns of a fresh page.
        FlowRow{"CutOnlyWithinAPage",
                {{30}, {40, 40, 40}},
                {{{0, 0, 0, 0, 1}}, {{1, 0, 0, 0, 2}, {1, 1, 0, 2, 1}}},
                2},
        FlowRow{"CutOnAnEmptyPageStaysThere", {{40, 40, 40}}, {{{0, 0, 0, 0, 2}, {0, 1, 0, 2, 1}}}, 1},
        // Taller than a page: from a fresh column on, over as many pages as it takes.
        FlowRow{"LongerThanAPage",
                {{30}, {60, 60, 60, 60, 60}, {10}},
                {{{0, 0, 0, 0, 1}},
                 {{0, 1, 0, 0, 1}, {1, 0, 0, 1, 1}, {1, 1, 0, 2, 1}, {2, 0, 0, 3, 1}, {2, 1, 0, 4, 1}},
                 {{2, 1, 62, 0, 1}}},
                3},
        FlowRow{"LineTallerThanAColumn", {{150}, {10}}, {{{0, 0, 0, 0, 1}}, {{0, 1, 0, 0, 1}}}, 1},
        FlowRow{"EntryWithoutLines", {{}, {10}}, {{}, {{0, 0, 0, 0, 1}}}, 1},
        FlowRow{"NothingPlaced", {}, {}, 1}),
    [](const ::testing::TestParamInfo<FlowRow>& info) { return std::string(info.param.name); });

TEST(PlanColumnsTest, GivesEachEntryItsPieces) {
  const auto placed = PlanColumns({{60}, {60}, {60}}, kGeometry);
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[2], (Pieces{{1, 0, 0, 0, 1}}));
}

// Where each line of `text` starts and how long it is, from one layout of the whole paragraph.
std::vector<std::pair<qsizetype, qsizetype>> WholeLayoutLines(const QString& text, const QFont& font, double width) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) line.setLineWidth(width);
  layout.endLayout();
  std::vector<std::pair<qsizetype, qsizetype>> lines;
  for (int i = 0; i < layout.lineCount(); ++i) lines.emplace_back(layout.lineAt(i).textStart(), layout.lineAt(i).textLength());
  return lines;
}

// A paragraph laid out in windows breaks where one layout of all of it breaks: long runs without
// a space, words, a run ending at a window's edge, a character of two UTF-16 units across it.
TEST(ParagraphLinesTest, BreaksAsOneLayoutOfTheWholeParagraph) {
  const QFont font = QGuiApplication::font();
  const QString run = QString(13000, QLatin1Char('x'));
  QString words;
  while (words.size() < 9000) words += QStringLiteral("word ") + QString(words.size() % 37, QLatin1Char('w')) + QLatin1Char(' ');
  QString surrogates;
  // Four units, so that Qt's own items of 4,096 units in the whole layout never split one.
  while (surrogates.size() < 10000) surrogates += QString::fromUtf8("ab\xF0\x9D\x90\x80");
  const QString texts[] = {run, words + run + words, QString(4095, QLatin1Char('y')) + QLatin1Char(' ') + run, surrogates,
                           QString(), QStringLiteral("short")};
  for (const double width : {200.0, 37.5}) {
    for (const QString& text : texts) {
      const ParagraphLines lines(text, font, width, nullptr);
      std::vector<std::pair<qsizetype, qsizetype>> got;
      for (std::size_t i = 0; i < lines.Count(); ++i) got.emplace_back(lines.Start(i), lines.Line(i).textLength());
      EXPECT_EQ(got, WholeLayoutLines(text, font, width)) << text.size() << " characters, " << width;
    }
  }
}

} // namespace
} // namespace lexarion
