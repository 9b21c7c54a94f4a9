#pragma once
// Putting a window's dictionary into a state for a test: always through its document, as the
// program itself does.

#include <utility>

#include "document/document.h"
#include "model/lookup.h"
#include "ui/main/main_window.h"

namespace lexarion::testing {

// Marks the dictionary modified, as any edit does.
inline void MarkModified(MainWindow& window) {
  window.Doc().Apply({SetTitle{window.Dic().DicTitle}}, {StepName::Kind::Title, {}, 0});
}

// Gives the window `dic` (sorted and indexed here) as a load does, modified when asked.
inline void GiveDictionary(MainWindow& window, Dictionary dic, bool modified = false) {
  SortDictionary(dic);
  window.Doc().Reset(std::move(dic));
  if (modified) MarkModified(window);
}

// Changes what a test needs of the window's dictionary; its modified state stays as it was.
template <typename Change>
void ChangeDictionary(MainWindow& window, Change&& change) {
  Dictionary dic = window.Dic();
  const bool modified = dic.Modified;
  change(dic);
  GiveDictionary(window, std::move(dic), modified);
}

} // namespace lexarion::testing
