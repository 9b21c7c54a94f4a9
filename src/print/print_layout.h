#pragma once
// Where printed entries go: one after another down the columns of a page, then on the next
// page. An entry moves on whole to where it fits; only one longer than a column is cut
// between its lines, and one longer than a whole page is the only kind that crosses a page.
// Plain arithmetic over measured line heights, so the painting decides nothing.

#include <cstddef>
#include <vector>

namespace lexarion {

// The printable body of every page: `columns` columns, each `height` high; `gap` between
// two entries of a column.
struct ColumnGeometry {
  double height = 0;
  int columns = 2;
  double gap = 0;
};

// A run of an entry's lines placed at `y` (from the column's top) in one column of one page.
struct PlacedPiece {
  std::size_t page = 0;
  int column = 0;
  double y = 0;
  std::size_t firstLine = 0;
  std::size_t lineCount = 0;
  friend bool operator==(const PlacedPiece&, const PlacedPiece&) = default;
};

class ColumnFlow {
 public:
  explicit ColumnFlow(ColumnGeometry geometry);

  // Places the next entry, given the heights of its lines in order; its pieces in order
  // (none for an entry without lines).
  std::vector<PlacedPiece> Place(const std::vector<double>& lineHeights);
  // Pages begun so far; an empty flow has one, blank.
  std::size_t Pages() const { return page_ + 1; }

 private:
  bool ColumnEmpty() const { return y_ == 0; }
  bool PageEmpty() const { return column_ == 0 && ColumnEmpty(); }
  void NextColumn();
  void NextPage();

  ColumnGeometry geometry_;
  std::size_t page_ = 0;
  int column_ = 0;
  double y_ = 0;  // where the next line may go; 0 while the column is empty
};

// Every entry placed in turn; the pieces of entry i are result[i].
std::vector<std::vector<PlacedPiece>> PlanColumns(const std::vector<std::vector<double>>& entries,
                                                  ColumnGeometry geometry);

} // namespace lexarion
