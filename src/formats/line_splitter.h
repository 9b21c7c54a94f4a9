#pragma once
// Cutting input that arrives in pieces into physical lines (ended by LF).

#include <string>
#include <string_view>

namespace lexarion {

// Calls onLine for each line completed by `bytes` (with its LF when withLf), keeping an
// unfinished line in `pending` for the next call.
template <typename OnLine>
void SplitLines(std::string& pending, std::string_view bytes, bool withLf, OnLine&& onLine) {
  while (!bytes.empty()) {
    const std::size_t lf = bytes.find('\n');
    if (lf == std::string_view::npos) {
      pending.append(bytes);
      return;
    }
    const std::size_t take = withLf ? lf + 1 : lf;
    if (pending.empty()) {
      onLine(bytes.substr(0, take));
    } else {
      pending.append(bytes.substr(0, take));
      onLine(std::string_view(pending));
      pending.clear();
    }
    bytes.remove_prefix(lf + 1);
  }
}

} // namespace lexarion
