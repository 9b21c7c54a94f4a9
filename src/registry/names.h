#pragma once
// Key paths and value names: matching without regard to ASCII letter case, and splitting.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexarion {

inline char FoldAsciiChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

inline std::string FoldAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = FoldAsciiChar(c);
  return out;
}

inline bool EqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAsciiChar(a[i]) != FoldAsciiChar(b[i])) return false;
  }
  return true;
}

// The components of "a\b\c"; nothing when one is empty.
inline std::optional<std::vector<std::string_view>> SplitKeyPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find('\\', start);
    const std::string_view part =
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty()) return std::nullopt;
    parts.push_back(part);
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace lexarion
