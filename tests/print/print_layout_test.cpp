#include "print/print_layout.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace lexarion
