#pragma once
// The word grid of a reverse lookup (MSFlexGrid7 on the entry screens): numbered words with an
// empty numbered row under them and an empty last row, paged 15 rows a step by hiding the rows
// above the page.
#include <string>
#include <vector>

#include "screen/grid.h"

namespace screen {

class LookupPages {
 public:
  // Fills the grid from the words and starts on the first page. True when the list is long
  // enough (16 rows or more) for the paging arrows to show.
  bool fill(Grid& grid, const std::vector<std::string>& words);
  // The next page; past the last one, the whole list again.
  void next(Grid& grid);
  // Back to the whole list.
  void top(Grid& grid);

  int topRow() const { return top_; }
  int page() const { return page_; }

 private:
  int top_ = 0;
  int page_ = 0;
};

}  // namespace screen
