#pragma once
// Putting a window's dictionary into a state for a test: always through its document, as the
// program itself does.

#include <type_traits>
#include <utility>

#include "document/document.h"
#include "model/lookup.h"
#include "support/dictionary_builder.h"
#include "ui/main/main_window.h"

namespace lexarion::testing {

// Marks the dictionary modified, as any edit does.
inline void MarkModified(MainWindow& window) {
  window.Doc().Apply({SetTitle{window.Dic().Title()}}, {StepName::Kind::Title, {}, 0});
}

// Gives the window `dic` as a load does, modified when asked.
inline void GiveDictionary(MainWindow& window, Dictionary dic, bool modified = false) {
  window.Doc().Reset(std::move(dic));
  if (modified) MarkModified(window);
}

// Changes what a test needs of the window's dictionary, given whole or taken apart (and put
// together again sorted and indexed); its modified state stays as it was.
template <typename Change>
void ChangeDictionary(MainWindow& window, Change&& change) {
  Dictionary dic = window.Dic();
  const bool modified = window.Doc().Modified();
  if constexpr (std::is_invocable_v<Change, Dictionary&>) {
    change(dic);
  } else {
    ChangeParts(dic, change);
  }
  GiveDictionary(window, std::move(dic), modified);
}

} // namespace lexarion::testing
