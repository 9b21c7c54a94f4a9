// The journal reader on any bytes: it never reads past its input or its memory bound, gives
// only edits that can be, reads back what it would write (either version's items), and its
// edits replay into a dictionary that keeps its order and index.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "document/document.h"
#include "files/load_bound.h"
#include "journal/journal_format.h"
#include "journal/recovery.h"
#include "model/collation.h"
#include "model/lookup.h"
#include "model/utf8.h"
#include "support/document_driver.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

void Check(bool condition, const char* what) {
  if (!condition) Fail(what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lexarion;
  const JournalContents c = ParseJournal(std::vector<char>(data, data + size));
  Check(c.UnreadBytes <= size, "unread bytes within the input");
  Check(size + c.Edits.capacity() * sizeof(JournalEdit) <= LoadMemoryBound(size), "memory within the load's bound");
  if (c.Problem != JournalProblem::None) {
    Check(c.Edits.empty(), "a journal that cannot be read gives no edits");
    Check(!UnreadMessage(c).empty(), "and says so");
    return 0;
  }
  Check(UnreadMessage(c).empty() == !c.Incomplete(), "unread parts are told");
  std::string items;
  for (const JournalEdit& e : c.Edits) {
    const bool unicode = e.Encoding == TextEncoding::Unicode;
    switch (e.kind) {
      case JournalEdit::Kind::Order:
        AppendOrderItem(items, e.Encoding, e.Headword);
        continue;
      case JournalEdit::Kind::Title:
        AppendTitleItem(items, e.Headword);
        break;
      case JournalEdit::Kind::Info:
        AppendInfoItem(items, ParseInfoItem(e.Text).value());
        break;
      default:
        Check(!e.Headword.empty(), "headwords are never empty");
        Check(e.OldHash.has_value() == (e.Position && e.kind != JournalEdit::Kind::Add),
              "a placed removal or description has its old text's hash, nothing else has one");
        if (!e.Position) {
          AppendHeadwordItem(items, e.kind, e.Headword, e.Text);
        } else if (e.kind == JournalEdit::Kind::Add) {
          AppendAddItem(items, *e.Position, e.Twins, e.Headword, e.Text);
        } else if (e.kind == JournalEdit::Kind::Remove) {
          AppendRemoveItem(items, *e.Position, *e.OldHash, e.Headword);
        } else {
          AppendDescribeItem(items, *e.Position, *e.OldHash, e.Headword, e.Text);
        }
    }
    Check(!unicode || (IsValidUtf8(e.Headword) && IsValidUtf8(e.Text)), "Unicode texts are UTF-8");
  }
  // Written again as one record, the edits read back the same.
  const std::string again = EncodeHeader(c.Header) + (c.Edits.empty() ? std::string() : EncodeRecord(items, static_cast<std::uint32_t>(c.Edits.size())));
  const JournalContents back = ParseJournal(std::vector<char>(again.begin(), again.end()));
  Check(!back.Incomplete() && back.Edits.size() == c.Edits.size(), "what it reads it writes back");
  for (std::size_t i = 0; i < c.Edits.size(); ++i) {
    Check(back.Edits[i].kind == c.Edits[i].kind && back.Edits[i].Headword == c.Edits[i].Headword &&
              back.Edits[i].Text == c.Edits[i].Text && back.Edits[i].Encoding == c.Edits[i].Encoding &&
              back.Edits[i].Position == c.Edits[i].Position && back.Edits[i].OldHash == c.Edits[i].OldHash &&
              back.Edits[i].Twins == c.Edits[i].Twins,
          "the same edits");
  }
  // Replayed on a small dictionary of the header's encoding: a sound dictionary, one step.
  Document doc(Dictionary({.Entries = {{"a", "x"}, {"b", ""}, {"ch", "y"}},
                           .Order = c.Header.Encoding == TextEncoding::Unicode ? Collation::For(c.Header.Language)
                                                                                  : nullptr}));
  const ReplayResult result = ReplayJournal(doc, c);
  Check(result.Applied + result.NotApplied.size() == c.Edits.size(), "every edit applied or listed");
  Check(doc.Steps() <= 1, "one step at most");
  try {
    testing::CheckIndex(doc.Dic(), {"a", "b", "c"}, true);  // an addition beside its twin may repeat a headword
  } catch (const testing::DriverFailure& failure) {
    Fail(failure.what());
  }
  return 0;
}
