#pragma once
// Progress reporting and cancellation shared by import and export.

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace lexarion {

// Called now and then with the work done so far and the whole (bytes or entries); returning
// false cancels the operation.
using Progress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Thrown when a Progress callback cancelled; whatever was being changed is left as it was.
class ExchangeCancelled : public std::runtime_error {
 public:
  ExchangeCancelled() : std::runtime_error("Cancelled.") {}
};

inline void ReportProgress(const Progress& progress, std::uint64_t done, std::uint64_t total) {
  if (progress && !progress(done, total)) throw ExchangeCancelled();
}

} // namespace lexarion
