#pragma once
// What a dictionary file holds: its title and its entries in file order.

#include <string>

#include "model/dictionary.h"

namespace lexarion {

struct FileContent {
  std::string Title;
  TWordList Words;
};

} // namespace lexarion
