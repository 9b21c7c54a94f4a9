/*
 * Holds the dictionary and applies edit values to it through DictionaryEditor. Each apply returns
 * the inverse edit, and the history stores those inverses in steps_, with done_ counting the steps
 * applied and the rest waiting to be redone. Listeners are told before and after each change
 * through Tell. Apply, SetDescription and Save push steps; Undo and Redo swap a step's edit for
 * its inverse; Trim drops the oldest steps beyond the limits. saved_ records the done_ of the
 * saved state, and UpdateModified compares the two. The free functions map entry positions across
 * insertions and removals.
 */
#include "document/document.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "model/codepage.h"
#include "model/collation.h"
#include "model/dictionary_editor.h"
#include "model/encoding.h"
#include "model/lookup.h"
#include "model/text.h"

namespace lexarion {
namespace {

// Malformed edits are rejected here before any listener is told, so the dictionary and the history
// are left as they were.
[[noreturn]] void Unfit(const char* what) { throw std::invalid_argument(what); }

// Ranges ascending, apart and non-empty, ending within `size`; returns their entry count.
std::size_t CheckRanges(const std::vector<EntryRange>& ranges, std::size_t size) {
  std::size_t total = 0;
  std::size_t next = 0;
  for (const EntryRange& r : ranges) {
    // An adjacent range is accepted, since First may equal `next`. `size - r.First` cannot wrap,
    // because First > size is tested first. For example, with size 10, {2,3} and {5,1} give 4,
    // while {2,3} and {4,1} throw.
    if (r.Count == 0 || r.First < next || r.First > size || r.Count > size - r.First) Unfit("Entry ranges do not fit.");
    next = r.First + r.Count;
    total += r.Count;
  }
  return total;
}

std::size_t TextBytes(const Edit& edit);

std::size_t TextBytes(const EntryList& words) {
  std::size_t n = 0;
  // An estimate of memory for the history limit, not an exact measure: a fixed sizeof(Entry) per
  // entry plus its texts.
  for (const EntryRef w : words) n += sizeof(Entry) + w.Word.size() + w.Description.size();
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
          // A list costs the sum of its steps, counted recursively.
          for (const Edit& step : e.Steps) n += TextBytes(step);
          return n;
        }
      },
      edit.Value);
}

} // namespace

// Each range at or before the already shifted position pushes it down by that range's count. For
// example, position 5 with {2,3} and {10,1} becomes 8, then stops at 10 > 8. The result always has
// a value.
std::optional<std::size_t> PositionAfterInsertion(std::size_t position, const std::vector<EntryRange>& ranges) {
  for (const EntryRange& r : ranges) {
    if (r.First > position) break;
    position += r.Count;
  }
  return position;
}

void AddToRanges(std::vector<EntryRange>& ranges, std::size_t position) {
  // The caller must pass positions in ascending order past the last range, or the ranges stop
  // being ascending and apart.
  if (!ranges.empty() && ranges.back().First + ranges.back().Count == position) {
    ++ranges.back().Count;
  } else {
    ranges.push_back({position, 1});
  }
}

// Ranges before the position reduce it, and a range containing it yields none. For example,
// position 7 with {2,3} and {6,1} falls inside {6,1}, so it gives none. Position 8 with the same
// ranges gives 4.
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
        // A removal's place may now be past the end, and the clamp below handles that.
        if constexpr (std::is_same_v<T, InsertEntries> || std::is_same_v<T, RemoveEntries>) {
          if (!e.Ranges.empty()) at = e.Ranges.front().First;
        } else if constexpr (std::is_same_v<T, SetDescriptions>) {
          if (!e.Positions.empty()) at = e.Positions.front();
        } else if constexpr (std::is_same_v<T, EditList>) {
          // The first step's places are those of the list as the list finds it.
          for (auto it = e.Steps.begin(); it != e.Steps.end() && !at; ++it) at = TouchedEntry(*it, entries);
          // A list's result skips the clamp; each step was already clamped by its own call.
          return at;
        }
        // After a removal the entry that took the first place, or the last one.
        if (at && *at >= entries) at = entries > 0 ? std::optional<std::size_t>(entries - 1) : std::nullopt;
        return at;
      },
      edit.Value);
}

// The state at construction counts as saved, so Modified starts false.
Document::Document(Dictionary dic) : dic_(std::move(dic)) { saved_ = 0; }

void Document::Tell(const DocumentChange& change, bool before) {
  // Iterating over a copy lets a listener add or remove listeners while being told.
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

void Document::Reset(Dictionary dic, std::optional<FileIdentity> file) {
  // Loaded is told before and after, then History, because the whole history has changed.
  const DocumentChange change{DocumentChange::Kind::Loaded, {}, std::move(file)};
  Tell(change, true);
  dic_ = std::move(dic);
  steps_.clear();
  done_ = 0;
  bytes_ = 0;
  saved_ = 0;
  modified_ = false;
  Tell(change, false);
  Tell({DocumentChange::Kind::History, {}, {}}, false);
}

Edit Document::Insert(InsertEntries& edit) {
  // Insertion ranges are places after the edit, so they are checked against the size after it.
  // They must cover exactly the entries given.
  const std::size_t total = CheckRanges(edit.Ranges, dic_.Entries().size() + edit.Entries.size());
  if (total != edit.Entries.size()) Unfit("Entry ranges do not fit.");
  for (const EntryRef w : edit.Entries) {
    if (w.Word.empty()) throw EmptyHeadwordError();
  }
  const DocumentChange change{DocumentChange::Kind::Inserted, edit.Ranges, {}};
  Tell(change, true);
  // The places an insertion fills are the places a removal of those same entries takes, so the
  // same ranges form the inverse.
  RemoveEntries inverse{edit.Ranges};
  DictionaryEditor editor(dic_);
  try {
    if (total == 1) {
      editor.InsertOne(edit.Ranges.front().First, std::move(edit.Entries.front()));
      edit.Entries.clear();
    } else {
      editor.InsertRanges(edit.Ranges, edit.Entries);
    }
  } catch (...) {
    Tell(change, false);  // nothing came, but the views were told to expect it
    throw;
  }
  Tell(change, false);
  return {std::move(inverse)};
}

Edit Document::Remove(RemoveEntries& edit) {
  const std::size_t total = CheckRanges(edit.Ranges, dic_.Entries().size());
  // Empty ranges change nothing and tell no listener; the inverse is an empty insertion.
  if (total == 0) return {InsertEntries{}};
  const DocumentChange change{DocumentChange::Kind::Removed, edit.Ranges, {}};
  Tell(change, true);
  InsertEntries inverse{edit.Ranges, {}};
  DictionaryEditor editor(dic_);
  try {
    if (total == 1) {
      inverse.Entries.push_back(editor.RemoveOne(edit.Ranges.front().First));
    } else {
      inverse.Entries = editor.RemoveRanges(edit.Ranges);
    }
  } catch (...) {
    Tell(change, false);  // nothing went, but the views were told to expect it
    throw;
  }
  Tell(change, false);
  return {std::move(inverse)};
}

Edit Document::Describe(SetDescriptions& edit) {
  if (edit.Positions.size() != edit.Texts.size()) Unfit("Descriptions do not fit.");
  std::vector<EntryRange> ranges;
  ranges.reserve(edit.Positions.size());
  for (std::size_t i = 0; i < edit.Positions.size(); ++i) {
    if (edit.Positions[i] >= dic_.Entries().size() || (i > 0 && edit.Positions[i] <= edit.Positions[i - 1])) {
      Unfit("Descriptions do not fit.");
    }
    ranges.push_back({edit.Positions[i], 1});
  }
  const DocumentChange change{DocumentChange::Kind::Described, std::move(ranges), {}};
  Tell(change, true);
  DictionaryEditor editor(dic_);
  // SwapDescription exchanges the texts, so afterwards the edit holds the old descriptions and is
  // its own inverse.
  for (std::size_t i = 0; i < edit.Positions.size(); ++i) editor.SwapDescription(edit.Positions[i], edit.Texts[i]);
  Tell(change, false);
  return {std::move(edit)};  // now holding the descriptions before
}

Edit Document::Retitle(SetTitle& edit) {
  const DocumentChange change{DocumentChange::Kind::Title, {}, {}};
  Tell(change, true);
  DictionaryEditor(dic_).SwapTitle(edit.Title);
  Tell(change, false);
  return {std::move(edit)};
}

Edit Document::SetInfoTo(SetInfo& edit) {
  const DocumentChange change{DocumentChange::Kind::Info, {}, {}};
  Tell(change, true);
  DictionaryEditor(dic_).SwapInfo(edit.Info);
  Tell(change, false);
  return {std::move(edit)};
}

Edit Document::Order(Reorder& edit) {
  // The current encoding and language are captured before the change; ChangeOrder supplies the
  // permutation back.
  Reorder inverse{DictionaryEncoding(dic_), DictionaryLanguage(dic_), {}};
  const DocumentChange change{DocumentChange::Kind::Reordered, {}, {}};
  Tell(change, true);
  try {
    inverse.From = DictionaryEditor(dic_).ChangeOrder(edit.Encoding, edit.Language, std::move(edit.From));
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
    // If the rollback below itself throws, the dictionary may be left partly changed.
    for (Edit& step : edit.Steps) inverse.Steps.push_back(ApplyEdit(step));
  } catch (...) {
    // What was applied goes back, last first: the list is all or nothing.
    for (auto it = inverse.Steps.rbegin(); it != inverse.Steps.rend(); ++it) ApplyEdit(*it);
    throw;
  }
  // The undo must undo the later steps first, so the inverses are reversed.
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
  // With no saved state left (saved_ is none), the document always counts as modified.
  const bool modified = !saved_ || *saved_ != done_;
  if (modified != modified_) {
    modified_ = modified;
    Tell({DocumentChange::Kind::Modified, {}, {}}, false);
  }
  Tell({DocumentChange::Kind::History, {}, {}}, false);
}

void Document::DropUndone() {
  // Steps past done_ are redo steps that a new step replaces. If the saved state was among them,
  // it can no longer be reached.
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
  // At least one step is kept even when it alone exceeds a limit. Dropping the front shifts done_
  // and saved_ down by one, and a saved state at 0 goes entirely. For example, with MaxSteps 3, a
  // fourth push drops the oldest step.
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
  // Closing the applied step stops SetDescription from joining more typing into it.
  if (done_ > 0) steps_[done_ - 1].open = false;
}

void Document::Apply(Edit edit, StepName name, bool joinLast) {
  CloseStep();
  // The edit is applied before anything is recorded, so if it throws, the history is untouched.
  Edit undo = ApplyEdit(edit);
  // Joining only happens when no redo steps exist. The joined undo runs the later edit's inverse
  // first.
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
  // The undone step is dropped afterwards, so it cannot be redone.
  Undo();
  DropUndone();
  Tell({DocumentChange::Kind::History, {}, {}}, false);
}

Dictionary Document::Release() {
  Dictionary dic = std::move(dic_);
  dic_ = Dictionary();
  modified_ = false;
  steps_.clear();
  done_ = 0;
  bytes_ = 0;
  // The empty document counts as saved.
  saved_ = 0;
  return dic;
}

void Document::SetDescription(std::size_t position, std::string text) {
  if (position >= dic_.Entries().size()) Unfit("No entry at this position.");
  // Setting the text an entry already has makes no step.
  if (dic_.Entries()[position].Description == text) return;
  const Step* top = done_ > 0 && done_ == steps_.size() ? &steps_[done_ - 1] : nullptr;
  const auto* described = top != nullptr ? std::get_if<SetDescriptions>(&top->edit.Value) : nullptr;
  // Typing on in the same entry joins its step, whose undo keeps the text before the first
  // keystroke; unless that step is the saved state.
  if (top != nullptr && top->open && described != nullptr && described->Positions == std::vector<std::size_t>{position} &&
      (!saved_ || *saved_ != done_)) {
    SetDescriptions edit{{position}, {std::move(text)}};
    // The result is dropped: the step's undo still holds the text from before the first keystroke.
    Describe(edit);
    UpdateModified();
    return;
  }
  CloseStep();
  SetDescriptions edit{{position}, {std::move(text)}};
  Edit undo = Describe(edit);
  const std::string_view word = dic_.Entries()[position].Word;
  // The step name's headword is UTF-8, so the entry's bytes go through Cp1250ToUtf8 unless
  // dic_.Order() holds. The step is left open so that further typing can join it.
  Push(std::move(undo), {StepName::Kind::Description, dic_.Order() ? std::string(word) : Cp1250ToUtf8(word), 1}, true);
  UpdateModified();
}

std::optional<std::size_t> Document::Undo() {
  if (!CanUndo()) return std::nullopt;
  Step& step = steps_[done_ - 1];
  step.open = false;
  // The step now holds the redo edit. Its size is recounted because inverses differ, for example a
  // removal's undo carries entries while its redo carries only ranges.
  step.edit = ApplyEdit(step.edit);
  --done_;
  bytes_ -= step.bytes;
  step.bytes = TextBytes(step.edit) + step.name.Headword.size();
  bytes_ += step.bytes;
  UpdateModified();
  return TouchedEntry(step.edit, dic_.Entries().size());
}

std::optional<std::size_t> Document::Redo() {
  if (!CanRedo()) return std::nullopt;
  Step& step = steps_[done_];
  // Mirrors Undo: the step takes back its undo edit and its size is recounted.
  step.edit = ApplyEdit(step.edit);
  ++done_;
  bytes_ -= step.bytes;
  step.bytes = TextBytes(step.edit) + step.name.Headword.size();
  bytes_ += step.bytes;
  UpdateModified();
  return TouchedEntry(step.edit, dic_.Entries().size());
}

SaveResult Document::Save(const std::string& fileName, const std::string& title, bool packed, TextEncoding encoding) {
  const TextEncoding before = DictionaryEncoding(dic_);
  std::string titleBytes = title;  // in the dictionary's encoding, as is the one given
  // Into the other encoding a converted copy is written; it becomes the dictionary, and the
  // conversion a step of the history, only once the file is written.
  std::optional<Dictionary> converted;
  std::vector<std::uint32_t> back;
  if (encoding != before) {
    // The title comes in the current encoding and is converted into the target one. Either a
    // refusal from the dictionary or an unconvertible title stops the save before anything is
    // written.
    std::string refusal = encoding == TextEncoding::Windows1250 ? Windows1250Refusal(dic_) : std::string();
    std::optional<std::string> convertedTitle =
        encoding == TextEncoding::Unicode ? std::optional<std::string>(Cp1250ToUtf8(title)) : Utf8ToCp1250(title);
    if (refusal.empty() && !convertedTitle) refusal = "Windows-1250 cannot hold every character of the title.";
    if (!refusal.empty()) {
      SaveResult refused;
      refused.message = std::move(refusal);
      return refused;
    }
    titleBytes = std::move(*convertedTitle);
    // `back` receives the permutation, so the undo Reorder restores the old encoding and order.
    converted = ReorderedCopy(dic_, encoding, {}, {}, &back);
  }
  SaveResult result = SaveDictionary(converted ? *converted : dic_, fileName, titleBytes, packed);
  // A failed write returns before the document or its history is touched.
  if (!result.saved) return result;
  CloseStep();
  if (converted) {
    Reorder undo{before, DictionaryLanguage(dic_), std::move(back)};
    const DocumentChange change{DocumentChange::Kind::Reordered, {}, {}};
    Tell(change, true);
    dic_ = std::move(*converted);
    Tell(change, false);
    const StepName::Kind kind =
        encoding == TextEncoding::Unicode ? StepName::Kind::ConvertToUnicode : StepName::Kind::ConvertToWindows1250;
    Push({std::move(undo)}, {kind, {}, 0}, false);
  }
  // The title is compared after any conversion, so a plain re-encoding does not count as a new
  // title.
  if (titleBytes != dic_.Title()) {
    SetTitle retitle{std::move(titleBytes)};
    Edit undo = Retitle(retitle);
    Push(std::move(undo), {StepName::Kind::Title, {}, 0}, false);
  }
  DictionaryEditor(dic_).RecordFile(fileName, packed);
  // saved_ is set after the conversion and title steps are pushed, so the saved state includes
  // them.
  saved_ = done_;
  UpdateModified();
  Tell({DocumentChange::Kind::Title, {}, {}}, false);
  Tell({DocumentChange::Kind::Saved, {}, result.file}, false);
  return result;
}

void Document::MarkSaved(std::optional<FileIdentity> file) {
  saved_ = done_;
  UpdateModified();
  Tell({DocumentChange::Kind::Saved, {}, std::move(file)}, false);
}

} // namespace lexarion
