#include "document/document.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "model/codepage.h"
#include "model/collation.h"
#include "model/encoding.h"
#include "model/lookup.h"
#include "model/text.h"

namespace lexarion {
namespace {

[[noreturn]] void Unfit(const char* what) { throw std::invalid_argument(what); }

// Ranges ascending, apart and non-empty, ending within `size`; returns their entry count.
std::size_t CheckRanges(const std::vector<EntryRange>& ranges, std::size_t size) {
  std::size_t total = 0;
  std::size_t next = 0;
  for (const EntryRange& r : ranges) {
    if (r.Count == 0 || r.First < next || r.First > size || r.Count > size - r.First) Unfit("Entry ranges do not fit.");
    next = r.First + r.Count;
    total += r.Count;
  }
  return total;
}

// Index and key samples of `dic`'s entries, made aside so that a failure changes nothing.
struct Index {
  TFirstIndex first;
  KeySamples samples;
};

Index MakeIndex(const Dictionary& dic) {
  if (dic.DicCollation) return {BuildFirstIndex(dic.Words, *dic.DicCollation), BuildKeySamples(dic.Words, *dic.DicCollation)};
  return {BuildFirstIndex(dic.Words), KeySamples()};
}

// Moves the entries of `ranges` out of `words` (their places before), closing the gaps. Never
// allocates beyond `out`, which is reserved first.
TWordList CompactOut(TWordList& words, const std::vector<EntryRange>& ranges, std::size_t total) {
  TWordList out;
  out.reserve(total);
  std::size_t to = ranges.front().First;
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    const EntryRange& r = ranges[k];
    for (std::size_t i = r.First; i < r.First + r.Count; ++i) out.push_back(std::move(words[i]));
    const std::size_t keepEnd = k + 1 < ranges.size() ? ranges[k + 1].First : words.size();
    for (std::size_t i = r.First + r.Count; i < keepEnd; ++i) words[to++] = std::move(words[i]);
  }
  words.resize(to);
  return out;
}

// Opens the places of `ranges` (after the edit) and moves `entries` into them. Needs room for
// the new size; after CompactOut the vector has it.
void ExpandInto(TWordList& words, const std::vector<EntryRange>& ranges, TWordList& entries) {
  const std::size_t old = words.size();
  words.resize(old + entries.size());
  std::size_t src = old;            // the old entries not yet moved end here
  std::size_t shift = entries.size();
  std::size_t taken = entries.size();
  for (std::size_t k = ranges.size(); k-- > 0;) {
    const EntryRange& r = ranges[k];
    const std::size_t firstAfter = r.First + r.Count - shift;  // old position of the first entry behind the block
    std::move_backward(words.begin() + static_cast<std::ptrdiff_t>(firstAfter),
                       words.begin() + static_cast<std::ptrdiff_t>(src),
                       words.begin() + static_cast<std::ptrdiff_t>(src + shift));
    src = firstAfter;
    shift -= r.Count;
    taken -= r.Count;
    for (std::size_t i = 0; i < r.Count; ++i) words[r.First + i] = std::move(entries[taken + i]);
  }
  entries.clear();
}

std::size_t TextBytes(const Edit& edit);

std::size_t TextBytes(const TWordList& words) {
  std::size_t n = 0;
  for (const TWord& w : words) n += sizeof(TWord) + w.Word.size() + w.Description.size();
  return n;
}

std::size_t TextBytes(const Edit& edit) {
  return std::visit(
      [](const auto& e) -> std::size_t {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, InsertEntries>) {
          return TextBytes(e.Entries) + e.Ranges.size() * sizeof(EntryRange);
        } else if constexpr (std::is_same_v<T, RemoveEntries>) {
          return e.Ranges.size() * sizeof(EntryRange);
        } else if constexpr (std::is_same_v<T, SetDescriptions>) {
          std::size_t n = e.Positions.size() * sizeof(std::size_t);
          for (const std::string& t : e.Texts) n += sizeof(std::string) + t.size();
          return n;
        } else if constexpr (std::is_same_v<T, SetTitle>) {
          return e.Title.size();
        } else if constexpr (std::is_same_v<T, Reorder>) {
          return e.From.size() * sizeof(std::uint32_t) + e.Language.size();
        } else if constexpr (std::is_same_v<T, SetInfo>) {
          return e.Info.Description.size() + e.Info.Author.size() + e.Info.Website.size() + e.Info.Email.size();
        } else {
          std::size_t n = 0;
          for (const Edit& step : e.Steps) n += TextBytes(step);
          return n;
        }
      },
      edit.Value);
}

} // namespace

std::optional<std::size_t> PositionAfterInsertion(std::size_t position, const std::vector<EntryRange>& ranges) {
  for (const EntryRange& r : ranges) {
    if (r.First > position) break;
    position += r.Count;
  }
  return position;
}

std::optional<std::size_t> PositionAfterRemoval(std::size_t position, const std::vector<EntryRange>& ranges) {
  std::size_t before = 0;
  for (const EntryRange& r : ranges) {
    if (position < r.First) break;
    if (position < r.First + r.Count) return std::nullopt;
    before += r.Count;
  }
  return position - before;
}

std::optional<std::size_t> TouchedEntry(const Edit& edit, std::size_t entries) {
  return std::visit(
      [entries](const auto& e) -> std::optional<std::size_t> {
        using T = std::decay_t<decltype(e)>;
        std::optional<std::size_t> at;
        if constexpr (std::is_same_v<T, InsertEntries> || std::is_same_v<T, RemoveEntries>) {
          if (!e.Ranges.empty()) at = e.Ranges.front().First;
        } else if constexpr (std::is_same_v<T, SetDescriptions>) {
          if (!e.Positions.empty()) at = e.Positions.front();
        } else if constexpr (std::is_same_v<T, EditList>) {
          // The first step's places are those of the list as the list finds it.
          for (auto it = e.Steps.begin(); it != e.Steps.end() && !at; ++it) at = TouchedEntry(*it, entries);
          return at;
        }
        // After a removal the entry that took the first place, or the last one.
        if (at && *at >= entries) at = entries > 0 ? std::optional<std::size_t>(entries - 1) : std::nullopt;
        return at;
      },
      edit.Value);
}

Document::Document(Dictionary dic) : dic_(std::move(dic)) {
  dic_.Modified = false;
  saved_ = 0;
}

void Document::Tell(const DocumentChange& change, bool before) {
  for (DocumentListener* listener : std::vector<DocumentListener*>(listeners_)) {
    if (before) {
      listener->BeforeChange(change);
    } else {
      listener->AfterChange(change);
    }
  }
}

void Document::AddListener(DocumentListener* listener) { listeners_.push_back(listener); }

void Document::RemoveListener(DocumentListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void Document::Reset(Dictionary dic) {
  const DocumentChange change{DocumentChange::Kind::Reset, {}};
  Tell(change, true);
  dic_ = std::move(dic);
  steps_.clear();
  done_ = 0;
  bytes_ = 0;
  saved_ = 0;
  const bool wasModified = dic_.Modified;
  dic_.Modified = false;
  Tell(change, false);
  if (wasModified) Tell({DocumentChange::Kind::Modified, {}}, false);
  Tell({DocumentChange::Kind::History, {}}, false);
}

Edit Document::Insert(InsertEntries& edit) {
  const std::size_t total = CheckRanges(edit.Ranges, dic_.Words.size() + edit.Entries.size());
  if (total != edit.Entries.size()) Unfit("Entry ranges do not fit.");
  for (const TWord& w : edit.Entries) {
    if (w.Word.empty()) throw EmptyHeadwordError();
  }
  const DocumentChange change{DocumentChange::Kind::Inserted, edit.Ranges};
  Tell(change, true);
  RemoveEntries inverse{edit.Ranges};
  if (total == 1) {
    // One entry (a word added): its index upkeep costs no walk of the list.
    const auto position = static_cast<int>(edit.Ranges.front().First);
    InsertWord(dic_, position, std::move(edit.Entries.front().Word));
    TWord& added = dic_.Words[static_cast<std::size_t>(position)];
    added.Description = std::move(edit.Entries.front().Description);
    // InsertWord's upkeep leaves a new letter's run unmarked and, in Windows-1250, the runs of
    // the high bytes where they were; the document keeps the index exact.
    const unsigned char lead =
        dic_.DicCollation ? dic_.DicCollation->SortKeyLead(added.Word) : SimplifiedFirstByte(added.Word);
    if (lead != 0 && dic_.FirstIndex[lead] < 0) dic_.FirstIndex[lead] = position;
    if (!dic_.DicCollation) {
      for (int b = std::max(lead + 1, 0x7B); b < 256; ++b) dic_.FirstIndex[b] += dic_.FirstIndex[b] >= 0 ? 1 : 0;
    }
  } else {
    // Into an empty list (an import into a new dictionary) the entries' own list is taken
    // whole rather than copied, which would hold two lists of them at once.
    const bool whole = dic_.Words.empty();
    if (whole) {
      dic_.Words.swap(edit.Entries);
    } else {
      dic_.Words.reserve(dic_.Words.size() + total);
      ExpandInto(dic_.Words, edit.Ranges, edit.Entries);
    }
    try {
      Index index = MakeIndex(dic_);
      dic_.FirstIndex = index.first;
      dic_.Samples = std::move(index.samples);
    } catch (...) {
      if (whole) {
        dic_.Words.swap(edit.Entries);
      } else {
        CompactOut(dic_.Words, edit.Ranges, total);
      }
      throw;
    }
  }
  Tell(change, false);
  return {std::move(inverse)};
}

Edit Document::Remove(RemoveEntries& edit) {
  const std::size_t total = CheckRanges(edit.Ranges, dic_.Words.size());
  if (total == 0) return {InsertEntries{}};
  const DocumentChange change{DocumentChange::Kind::Removed, edit.Ranges};
  Tell(change, true);
  InsertEntries inverse{edit.Ranges, {}};
  if (total == 1) {
    inverse.Entries.push_back(RemoveWord(dic_, edit.Ranges.front().First));
  } else {
    inverse.Entries = CompactOut(dic_.Words, edit.Ranges, total);
    try {
      Index index = MakeIndex(dic_);
      dic_.FirstIndex = index.first;
      dic_.Samples = std::move(index.samples);
    } catch (...) {
      ExpandInto(dic_.Words, edit.Ranges, inverse.Entries);  // into the room the compaction left
      throw;
    }
  }
  Tell(change, false);
  return {std::move(inverse)};
}

Edit Document::Describe(SetDescriptions& edit) {
  if (edit.Positions.size() != edit.Texts.size()) Unfit("Descriptions do not fit.");
  std::vector<EntryRange> ranges;
  ranges.reserve(edit.Positions.size());
  for (std::size_t i = 0; i < edit.Positions.size(); ++i) {
    if (edit.Positions[i] >= dic_.Words.size() || (i > 0 && edit.Positions[i] <= edit.Positions[i - 1])) {
      Unfit("Descriptions do not fit.");
    }
    ranges.push_back({edit.Positions[i], 1});
  }
  const DocumentChange change{DocumentChange::Kind::Described, std::move(ranges)};
  Tell(change, true);
  for (std::size_t i = 0; i < edit.Positions.size(); ++i) {
    std::swap(dic_.Words[edit.Positions[i]].Description, edit.Texts[i]);
  }
  Tell(change, false);
  return {std::move(edit)};  // now holding the descriptions before
}

Edit Document::Retitle(SetTitle& edit) {
  const DocumentChange change{DocumentChange::Kind::Title, {}};
  Tell(change, true);
  std::swap(dic_.DicTitle, edit.Title);
  Tell(change, false);
  return {std::move(edit)};
}

Edit Document::SetInfoTo(SetInfo& edit) {
  const DocumentChange change{DocumentChange::Kind::Info, {}};
  Tell(change, true);
  std::swap(dic_.DicInfo, edit.Info);
  Tell(change, false);
  return {std::move(edit)};
}

Edit Document::Order(Reorder& edit) {
  Reorder inverse{DictionaryEncoding(dic_), DictionaryLanguage(dic_), {}};
  const DocumentChange change{DocumentChange::Kind::Reordered, {}};
  Tell(change, true);
  try {
    inverse.From = ChangeOrder(dic_, edit.Encoding, edit.Language, std::move(edit.From));
  } catch (...) {
    Tell(change, false);  // nothing moved, but the views were told to expect it
    throw;
  }
  Tell(change, false);
  return {std::move(inverse)};
}

Edit Document::ApplyList(EditList& edit) {
  EditList inverse;
  inverse.Steps.reserve(edit.Steps.size());
  try {
    for (Edit& step : edit.Steps) inverse.Steps.push_back(ApplyEdit(step));
  } catch (...) {
    // What was applied goes back, last first: the list is all or nothing.
    for (auto it = inverse.Steps.rbegin(); it != inverse.Steps.rend(); ++it) ApplyEdit(*it);
    throw;
  }
  std::reverse(inverse.Steps.begin(), inverse.Steps.end());
  return {std::move(inverse)};
}

Edit Document::ApplyEdit(Edit& edit) {
  return std::visit(
      [this](auto& e) -> Edit {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, InsertEntries>) {
          return Insert(e);
        } else if constexpr (std::is_same_v<T, RemoveEntries>) {
          return Remove(e);
        } else if constexpr (std::is_same_v<T, SetDescriptions>) {
          return Describe(e);
        } else if constexpr (std::is_same_v<T, SetTitle>) {
          return Retitle(e);
        } else if constexpr (std::is_same_v<T, Reorder>) {
          return Order(e);
        } else if constexpr (std::is_same_v<T, SetInfo>) {
          return SetInfoTo(e);
        } else {
          return ApplyList(e);
        }
      },
      edit.Value);
}

void Document::UpdateModified() {
  const bool modified = !saved_ || *saved_ != done_;
  if (modified != dic_.Modified) {
    dic_.Modified = modified;
    Tell({DocumentChange::Kind::Modified, {}}, false);
  }
  Tell({DocumentChange::Kind::History, {}}, false);
}

void Document::DropUndone() {
  while (steps_.size() > done_) {
    bytes_ -= steps_.back().bytes;
    steps_.pop_back();
  }
  // The saved state may have gone with them.
  if (saved_ && *saved_ > done_) saved_.reset();
}

void Document::Push(Edit undo, StepName name, bool open) {
  DropUndone();
  Step step{std::move(undo), std::move(name), 0, open};
  step.bytes = TextBytes(step.edit) + step.name.Headword.size();
  bytes_ += step.bytes;
  steps_.push_back(std::move(step));
  ++done_;
  Trim();
}

void Document::Trim() {
  while (steps_.size() > 1 && (steps_.size() > limits_.MaxSteps || bytes_ > limits_.MaxBytes)) {
    bytes_ -= steps_.front().bytes;
    steps_.pop_front();
    --done_;
    if (saved_) saved_ = *saved_ == 0 ? std::nullopt : std::optional<std::size_t>(*saved_ - 1);
  }
}

void Document::SetLimits(HistoryLimits limits) {
  limits_ = limits;
  Trim();
}

void Document::CloseStep() {
  if (done_ > 0) steps_[done_ - 1].open = false;
}

void Document::Apply(Edit edit, StepName name, bool joinLast) {
  CloseStep();
  Edit undo = ApplyEdit(edit);
  if (joinLast && done_ > 0 && done_ == steps_.size()) {
    Step& last = steps_.back();
    EditList both;
    both.Steps.push_back(std::move(undo));  // undone first: the later edit
    both.Steps.push_back(std::move(last.edit));
    last.edit = {std::move(both)};
    last.name = std::move(name);
    bytes_ -= last.bytes;
    last.bytes = TextBytes(last.edit) + last.name.Headword.size();
    bytes_ += last.bytes;
    Trim();
  } else {
    Push(std::move(undo), std::move(name), false);
  }
  UpdateModified();
}

void Document::Forget() {
  if (!CanUndo()) return;
  Undo();
  DropUndone();
  Tell({DocumentChange::Kind::History, {}}, false);
}

Dictionary Document::Release() {
  Dictionary dic = std::move(dic_);
  dic_ = Dictionary();
  steps_.clear();
  done_ = 0;
  bytes_ = 0;
  saved_ = 0;
  return dic;
}

void Document::SetDescription(std::size_t position, std::string text) {
  if (position >= dic_.Words.size()) Unfit("No entry at this position.");
  if (dic_.Words[position].Description == text) return;
  const Step* top = done_ > 0 && done_ == steps_.size() ? &steps_[done_ - 1] : nullptr;
  const auto* described = top != nullptr ? std::get_if<SetDescriptions>(&top->edit.Value) : nullptr;
  // Typing on in the same entry joins its step, whose undo keeps the text before the first
  // keystroke; unless that step is the saved state.
  if (top != nullptr && top->open && described != nullptr && described->Positions == std::vector<std::size_t>{position} &&
      (!saved_ || *saved_ != done_)) {
    SetDescriptions edit{{position}, {std::move(text)}};
    Describe(edit);
    UpdateModified();
    return;
  }
  CloseStep();
  SetDescriptions edit{{position}, {std::move(text)}};
  Edit undo = Describe(edit);
  const std::string& word = dic_.Words[position].Word;
  Push(std::move(undo), {StepName::Kind::Description, dic_.DicCollation ? word : Cp1250ToUtf8(word), 1}, true);
  UpdateModified();
}

std::optional<std::size_t> Document::Undo() {
  if (!CanUndo()) return std::nullopt;
  Step& step = steps_[done_ - 1];
  step.open = false;
  step.edit = ApplyEdit(step.edit);
  --done_;
  bytes_ -= step.bytes;
  step.bytes = TextBytes(step.edit) + step.name.Headword.size();
  bytes_ += step.bytes;
  UpdateModified();
  return TouchedEntry(step.edit, dic_.Words.size());
}

std::optional<std::size_t> Document::Redo() {
  if (!CanRedo()) return std::nullopt;
  Step& step = steps_[done_];
  step.edit = ApplyEdit(step.edit);
  ++done_;
  bytes_ -= step.bytes;
  step.bytes = TextBytes(step.edit) + step.name.Headword.size();
  bytes_ += step.bytes;
  UpdateModified();
  return TouchedEntry(step.edit, dic_.Words.size());
}

SaveResult Document::Save(const std::string& fileName, const std::string& title, bool packed, TextEncoding encoding) {
  const TextEncoding before = DictionaryEncoding(dic_);
  std::string titleBytes = title;  // in the dictionary's encoding, as is the one given
  // The conversion joins the history only once the file is written: a failed save leaves the
  // redo steps and the saved state as they were.
  std::optional<Edit> undoConversion;
  if (encoding != before) {
    std::string refusal = encoding == TextEncoding::Windows1250 ? Windows1250Refusal(dic_) : std::string();
    std::optional<std::string> converted =
        encoding == TextEncoding::Unicode ? std::optional<std::string>(Cp1250ToUtf8(title)) : Utf8ToCp1250(title);
    if (refusal.empty() && !converted) refusal = "Windows-1250 cannot hold every character of the title.";
    if (!refusal.empty()) {
      SaveResult refused;
      refused.message = std::move(refusal);
      return refused;
    }
    titleBytes = std::move(*converted);
    CloseStep();
    Edit conversion{Reorder{encoding, {}, {}}};
    undoConversion = ApplyEdit(conversion);
  }
  const bool wasModified = dic_.Modified;
  SaveResult result;
  try {
    result = SaveDictionary(dic_, fileName, titleBytes, packed);
  } catch (...) {
    if (undoConversion) ApplyEdit(*undoConversion);
    dic_.Modified = wasModified;
    throw;
  }
  if (!result.saved) {
    if (undoConversion) ApplyEdit(*undoConversion);
    dic_.Modified = wasModified;
    return result;
  }
  if (undoConversion) {
    const StepName::Kind kind =
        encoding == TextEncoding::Unicode ? StepName::Kind::ConvertToUnicode : StepName::Kind::ConvertToWindows1250;
    Push(std::move(*undoConversion), {kind, {}, 0}, false);
  }
  saved_ = done_;
  dic_.Modified = wasModified;
  UpdateModified();
  Tell({DocumentChange::Kind::Title, {}}, false);
  return result;
}

void Document::MarkSaved() {
  saved_ = done_;
  UpdateModified();
}

} // namespace lexarion
