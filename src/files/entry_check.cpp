/*
 * Checks a Unicode load's entries for valid UTF-8, collation order and key samples, on one worker
 * thread fed a queue of spans, or on the caller's thread when no thread can be started. Add queues
 * spans, Run takes them in order, and Finish closes the queue, joins the worker and checks the
 * last span itself, so result_, last_ and checked_ are touched by one thread at a time. The first
 * exception the checks raise is kept and rethrown by Finish.
 */
#include "files/entry_check.h"

#include <system_error>
#include <utility>

#include "model/collation.h"
#include "model/lookup.h"
#include "model/utf8.h"

namespace lexarion {

std::shared_ptr<const Collation> CheckOrder(std::string_view language) {
  if (!IsValidUtf8(language) || !IsLanguageTag(language)) return nullptr;
  return Collation::For(language);
}

UnicodeEntryCheck::UnicodeEntryCheck(std::shared_ptr<const Collation> order) : order_(std::move(order)) {}

UnicodeEntryCheck::~UnicodeEntryCheck() {
  {
    // Without Finish the load failed: what is left unchecked no longer matters.
    const std::lock_guard lock(mutex_);
    // The queue is cleared first, so Run finds it empty and closed and returns at once instead of
    // checking the rest.
    queue_.clear();
    closed_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

void UnicodeEntryCheck::Add(std::span<const EntryList::Slot> entries) {
  if (entries.empty()) return;
  // The thread is tried once; if it could not start, every later Add checks its piece inline.
  if (!threadTried_) {
    threadTried_ = true;
    try {
      worker_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // No thread to be had: Add checks each piece as it comes.
    }
  }
  if (!worker_.joinable()) {
    CheckOrKeepFailure(entries);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    // Only the span is queued, pointing into the caller's entries.
    queue_.push_back(entries);
  }
  wake_.notify_one();
}

EntryCheckResult UnicodeEntryCheck::Finish(std::span<const EntryList::Slot> last) {
  {
    const std::lock_guard lock(mutex_);
    closed_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
  if (!last.empty()) CheckOrKeepFailure(last);
  if (failure_) std::rethrow_exception(failure_);
  result_.samples.Entries = checked_;
  return std::move(result_);
}

void UnicodeEntryCheck::Run() {
  while (true) {
    std::span<const EntryList::Slot> entries;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return closed_ || !queue_.empty(); });
      // Returns only when the queue is closed and empty, so Finish's join waits for every queued
      // span.
      if (queue_.empty()) return;
      entries = queue_.front();
      queue_.pop_front();
    }
    CheckOrKeepFailure(entries);
  }
}

void UnicodeEntryCheck::CheckOrKeepFailure(std::span<const EntryList::Slot> entries) {
  try {
    // After the first failure later pieces are skipped, so checked_ stops where the failure
    // happened.
    if (!failure_) Check(entries);
  } catch (...) {
    failure_ = std::current_exception();
  }
}

void UnicodeEntryCheck::Check(std::span<const EntryList::Slot> entries) {
  KeySamples& samples = result_.samples;
  for (const EntryList::Slot& slot : entries) {
    const EntryRef entry = slot.Ref();
    // checked_ counts across all pieces, so firstInvalid is an index in file order.
    if (!result_.firstInvalid && (!IsValidUtf8(entry.Word) || !IsValidUtf8(entry.Description))) {
      result_.firstInvalid = checked_;
    }
    // Order and samples mean something only for valid text in order.
    if (!result_.firstInvalid && result_.inOrder) {
      // Equal words keep the order; only a word that orders before the one before clears inOrder,
      // and sampling stops with it.
      if (last_ && CompareWordOrder(*last_, entry.Word, *order_) > 0) result_.inOrder = false;
      AddKeySample(samples, checked_, entry.Word, *order_);
    }
    // Points into the entry's text, which stays in place until Finish returns.
    last_ = entry.Word;
    ++checked_;
  }
}

} // namespace lexarion
