#include "model/text.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "model/text_tables.h"

namespace lexarion {

std::string LowerText(std::string_view text) {
  std::string out(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    out[i] = static_cast<char>(kLowerTable[static_cast<unsigned char>(text[i])]);
  }
  return out;
}

std::string SimplifyText(std::string_view text) {
  std::string out(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    out[i] = static_cast<char>(kSimpleTable[static_cast<unsigned char>(text[i])]);
  }
  return out;
}

unsigned char SimplifiedFirstByte(std::string_view text) {
  return text.empty() ? 0 : kSimpleTable[static_cast<unsigned char>(text.front())];
}

int CompareBytes(std::string_view a, std::string_view b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  const int c = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  if (c != 0) return c < 0 ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int CompareSimple(std::string_view text, std::string_view key) {
  return CompareMapped(kSimpleTable, text, key);
}

// Same output as restarting the search at the front after every replacement, in time
// linear in the text plus the characters the replacements bring in. The part already
// passed never holds an occurrence, so the next leftmost occurrence is the one that ends
// first in the remaining text; a replacement's text is pushed back in front of the
// remaining input so an occurrence it forms with its neighbours is found as well.
std::string ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText) {
  if (oldText.empty() || text.empty()) return std::string(text);
  // Each replacement would be found again without end.
  if (newText.find(oldText) != std::string_view::npos) {
    throw std::invalid_argument("The replacement contains the text it replaces.");
  }
  const std::size_t m = oldText.size();

  // Knuth-Morris-Pratt failure function of oldText.
  std::vector<std::size_t> fail(m + 1, 0);
  for (std::size_t i = 1, k = 0; i < m; ++i) {
    while (k > 0 && oldText[i] != oldText[k]) k = fail[k];
    if (oldText[i] == oldText[k]) ++k;
    fail[i + 1] = k;
  }

  std::string out;                 // output so far; holds no occurrence
  std::vector<std::size_t> state;  // match state after each byte of out
  out.reserve(text.size());
  state.reserve(text.size());
  std::string pending;             // replacement bytes still to be read, last byte first
  std::size_t pos = 0;             // next byte of text once pending is empty

  auto push = [&](char c) {
    std::size_t k = state.empty() ? 0 : state.back();
    if (k == m) k = fail[k];
    while (k > 0 && c != oldText[k]) k = fail[k];
    if (c == oldText[k]) ++k;
    out.push_back(c);
    state.push_back(k);
    if (k == m) {
      out.resize(out.size() - m);
      state.resize(state.size() - m);
      pending.append(newText.rbegin(), newText.rend());
    }
  };

  while (true) {
    if (!pending.empty()) {
      const char c = pending.back();
      pending.pop_back();
      push(c);
    } else if (pos < text.size()) {
      push(text[pos++]);
    } else {
      break;
    }
  }
  return out;
}

} // namespace lexarion
