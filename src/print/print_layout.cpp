/*
 * Places each entry's measured lines into columns and pages by moving one cursor of page, column
 * and height used. Place first moves the cursor to where the whole entry can go, then lays the
 * lines in runs, one per column. PlanColumns passes every entry through a single flow in list
 * order, so each placement depends on all the ones before it.
 */
#include "print/print_layout.h"

#include <algorithm>
#include <numeric>

namespace lexarion {

ColumnFlow::ColumnFlow(ColumnGeometry geometry) : geometry_(geometry) {
  // With zero columns the equality test in NextColumn would never start a new page, so there is at
  // least one column; a negative gap is raised to 0.
  geometry_.columns = std::max(geometry_.columns, 1);
  geometry_.gap = std::max(geometry_.gap, 0.0);
}

void ColumnFlow::NextColumn() {
  y_ = 0;
  if (++column_ == geometry_.columns) NextPage();
}

void ColumnFlow::NextPage() {
  ++page_;
  column_ = 0;
  y_ = 0;
}

std::vector<PlacedPiece> ColumnFlow::Place(const std::vector<double>& lineHeights) {
  std::vector<PlacedPiece> pieces;
  if (lineHeights.empty()) return pieces;
  const double total = std::accumulate(lineHeights.begin(), lineHeights.end(), 0.0);
  // An entry at the top of a column gets no gap above it. Example: height 100, y_ 60, gap 5 and
  // lines totalling 30 make 95, which fits, so the entry goes at 65.
  const double gap = ColumnEmpty() ? 0 : geometry_.gap;
  if (y_ + gap + total <= geometry_.height) {
    pieces.push_back({page_, column_, y_ + gap, 0, lineHeights.size()});
    y_ += gap + total;
    return pieces;
  }
  if (total <= geometry_.height) {
    // Whole in the next column.
    NextColumn();
  } else if (total <= geometry_.height * geometry_.columns) {
    // Cut between columns, but kept on one page.
    if (!PageEmpty()) NextPage();
  } else if (!ColumnEmpty()) {
    NextColumn();
  }
  for (std::size_t line = 0; line < lineHeights.size();) {
    // At least one line a column, however tall, so that every entry ends.
    std::size_t end = line;
    double used = y_ == 0 ? 0 : y_ + geometry_.gap;
    const double start = used;
    // The end == line test takes one line even when it is taller than the column, so each pass
    // moves on and the loop ends.
    while (end < lineHeights.size() && (end == line || used + lineHeights[end] <= geometry_.height)) {
      used += lineHeights[end];
      ++end;
    }
    pieces.push_back({page_, column_, start, line, end - line});
    y_ = used;
    line = end;
    if (line < lineHeights.size()) NextColumn();
  }
  return pieces;
}

std::vector<std::vector<PlacedPiece>> PlanColumns(const std::vector<std::vector<double>>& entries,
                                                  ColumnGeometry geometry) {
  ColumnFlow flow(geometry);
  std::vector<std::vector<PlacedPiece>> placed;
  placed.reserve(entries.size());
  for (const auto& lines : entries) placed.push_back(flow.Place(lines));
  return placed;
}

} // namespace lexarion
