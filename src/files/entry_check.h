#pragma once
// The checks a Unicode load makes of its entries, run on a second thread while the reader
// decodes the next ones: every text UTF-8, the entries in the order of their collation, and the
// key samples lookups use. Most files a load meets were written by a save, so most loads then
// need neither a sort nor a second pass over their entries.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <thread>

#include "model/dictionary.h"

namespace lexarion {

class Collation;

struct EntryCheckResult {
  std::optional<std::size_t> firstInvalid;  // the first entry whose texts are not UTF-8
  bool inOrder = true;                      // each entry orders at or after the one before
  KeySamples samples;                       // of the entries as read; complete when inOrder
};

// The order a Unicode file's entries are checked in: its language's collation; null for a
// language the load refuses anyway (not UTF-8, not a language tag).
std::shared_ptr<const Collation> CheckOrder(std::string_view language);

class UnicodeEntryCheck {
 public:
  explicit UnicodeEntryCheck(std::shared_ptr<const Collation> order);
  ~UnicodeEntryCheck();
  UnicodeEntryCheck(const UnicodeEntryCheck&) = delete;
  UnicodeEntryCheck& operator=(const UnicodeEntryCheck&) = delete;

  // The next entries in file order. They must stay in place, unchanged, until Finish returns.
  // The first call starts the checking thread.
  void Add(std::span<const EntryList::Slot> entries);
  // Waits for the checks of everything added, then checks `last` on this thread (a small file's
  // entries need no thread at all); rethrows what the checks raised (exhausted memory).
  EntryCheckResult Finish(std::span<const EntryList::Slot> last = {});

 private:
  void Run();
  void CheckOrKeepFailure(std::span<const EntryList::Slot> entries);
  void Check(std::span<const EntryList::Slot> entries);

  std::shared_ptr<const Collation> order_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::span<const EntryList::Slot>> queue_;
  bool closed_ = false;
  std::exception_ptr failure_;
  // The checking thread's own state (Add's, when there is no such thread).
  EntryCheckResult result_;
  std::optional<std::string_view> last_;
  std::size_t checked_ = 0;
  bool threadTried_ = false;
  std::thread worker_;
};

} // namespace lexarion
