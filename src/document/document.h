#pragma once
// The document: the one owner of the dictionary and the one door through which it changes.
// Every change is an edit value; applying it keeps the entries and their index in step at
// once, gives back the edit that undoes it, and tells the listeners what changed. The history
// of those pairs is Undo and Redo; Modified is whether the state differs from the saved one.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "files/dictionary_io.h"
#include "files/file_identity.h"
#include "model/dictionary.h"

namespace lexarion {

// Blocks of entries that take these places in the list (ranges ascending, in the list as it
// is after the edit); Entries holds them block after block.
struct InsertEntries {
  std::vector<EntryRange> Ranges;
  EntryList Entries;
};

// The entries at these places go (ranges ascending and apart, in the list before the edit).
struct RemoveEntries {
  std::vector<EntryRange> Ranges;
};

// The entries at these positions (ascending) take these descriptions.
struct SetDescriptions {
  std::vector<std::size_t> Positions;
  std::vector<std::string> Texts;
};

struct SetTitle {
  std::string Title;
};

// The dictionary's description, author, website and e-mail.
struct SetInfo {
  DictionaryInfo Info;
};

// The dictionary's encoding and order (Language for Unicode): entries sorted in it when From is
// empty, otherwise position i takes the entry now at From[i]. Converts the texts when the
// encoding changes.
struct Reorder {
  TextEncoding Encoding = TextEncoding::Windows1250;
  std::string Language;
  std::vector<std::uint32_t> From;
};

struct Edit;
// Edits applied one after the other, as one.
struct EditList {
  std::vector<Edit> Steps;
};

struct Edit {
  std::variant<InsertEntries, RemoveEntries, SetDescriptions, SetTitle, Reorder, SetInfo, EditList> Value;
};

// What a step of the history did, for the Undo and Redo items.
struct StepName {
  enum class Kind { Add, Delete, Description, Title, Import, Language, ConvertToUnicode, ConvertToWindows1250, Recovered, Properties, Merge };
  Kind kind = Kind::Add;
  std::string Headword;   // Add, Description: the entry's headword, UTF-8
  std::size_t Count = 0;  // Delete: words; Import: entries added or changed; Recovered: edits; Merge: changes
};

// What changed, told before and after the change.
struct DocumentChange {
  enum class Kind {
    Inserted,   // Ranges: the new entries' places after the change
    Removed,    // Ranges: the entries' places before the change
    Described,  // Ranges: entries whose descriptions changed
    Reordered,  // every entry may have moved; encoding or order changed
    Loaded,     // a new dictionary (load, New); File: the file as read, none for New
    Saved,      // the dictionary is what its file holds (told after only); File: as written
    Title,      // title, file name or format
    Modified,   // Modified changed (told after only)
    History,    // what Undo and Redo would do changed (told after only, once per command)
    Info,       // description, author, website or e-mail
  };
  Kind kind = Kind::Loaded;
  std::vector<EntryRange> Ranges;
  std::optional<FileIdentity> File;
};

class DocumentListener {
 public:
  virtual ~DocumentListener() = default;
  // Before the dictionary changes (views that must be told before, as Qt models are).
  virtual void BeforeChange(const DocumentChange&) {}
  virtual void AfterChange(const DocumentChange& change) = 0;
};

// The history keeps at most this many steps and this much of their text; the oldest go first.
struct HistoryLimits {
  std::size_t MaxSteps = 10000;
  std::size_t MaxBytes = std::size_t{256} << 20;
};

class Document {
 public:
  explicit Document(Dictionary dic = {});
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  const Dictionary& Dic() const { return dic_; }
  bool Modified() const { return modified_; }

  // A new dictionary (a load, New): the history starts over and this is the saved state.
  // `file` is the file as it was read (LoadResult::file), none for New.
  void Reset(Dictionary dic, std::optional<FileIdentity> file = std::nullopt);
  // Applies `edit` as one step of the history, or with `joinLast` as part of the last step
  // (which takes the new name). Any exception leaves everything as it was.
  void Apply(Edit edit, StepName name, bool joinLast = false);
  // Undoes the last step and forgets it (a command that failed halfway).
  void Forget();
  // Gives the dictionary away; the document is left empty, its history gone.
  Dictionary Release();
  // The description of one entry, as typed: edits of one entry in a row are one step, until
  // CloseStep or any other edit.
  void SetDescription(std::size_t position, std::string text);
  // The next edit starts a step of its own (another entry is shown).
  void CloseStep();

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < steps_.size(); }
  const StepName* UndoName() const { return CanUndo() ? &steps_[done_ - 1].name : nullptr; }
  const StepName* RedoName() const { return CanRedo() ? &steps_[done_].name : nullptr; }
  // Each returns the position of the entry the step touched first, when it is still there.
  std::optional<std::size_t> Undo();
  std::optional<std::size_t> Redo();
  std::size_t Steps() const { return steps_.size(); }
  std::size_t DoneSteps() const { return done_; }

  // Writes the dictionary with `title` (in its encoding) to fileName, in `encoding`: another
  // encoding writes a converted copy, refused with the message of Windows1250Refusal when
  // Windows-1250 cannot hold it. Once the file is written, the conversion and a new title
  // become steps of the history, the file and format are recorded and this is the saved state
  // (told as Saved). A failed save changes nothing.
  SaveResult Save(const std::string& fileName, const std::string& title, bool packed, TextEncoding encoding);
  // The dictionary is what its file holds (after a save that did not go through Save), the
  // file being `file` when known.
  void MarkSaved(std::optional<FileIdentity> file = std::nullopt);

  void SetLimits(HistoryLimits limits);
  void AddListener(DocumentListener* listener);
  void RemoveListener(DocumentListener* listener);

 private:
  // A step holds the edit that undoes it while it is done, the one that redoes it once undone.
  struct Step {
    Edit edit;
    StepName name;
    std::size_t bytes = 0;
    bool open = false;  // a description step that later typing in the same entry joins
  };

  Edit ApplyEdit(Edit& edit);
  Edit Insert(InsertEntries& edit);
  Edit Remove(RemoveEntries& edit);
  Edit Describe(SetDescriptions& edit);
  Edit Retitle(SetTitle& edit);
  Edit Order(Reorder& edit);
  Edit SetInfoTo(SetInfo& edit);
  Edit ApplyList(EditList& edit);
  void Push(Edit undo, StepName name, bool open);
  void DropUndone();
  void Trim();
  void UpdateModified();  // and tells of the history
  void Tell(const DocumentChange& change, bool before);

  Dictionary dic_;
  bool modified_ = false;
  std::deque<Step> steps_;
  std::size_t done_ = 0;              // steps applied; the rest can be redone
  std::optional<std::size_t> saved_;  // done_ of the saved state; none when it is gone
  std::size_t bytes_ = 0;
  HistoryLimits limits_;
  std::vector<DocumentListener*> listeners_;
};

// Where the entry at `position` stands after entries went in at `ranges` (places after).
std::optional<std::size_t> PositionAfterInsertion(std::size_t position, const std::vector<EntryRange>& ranges);
// Where it stands after the entries of `ranges` (places before) went; none when it went too.
std::optional<std::size_t> PositionAfterRemoval(std::size_t position, const std::vector<EntryRange>& ranges);

// Appends `position` (past the last range) to `ranges`, joining the last range it follows.
void AddToRanges(std::vector<EntryRange>& ranges, std::size_t position);

// The entry an edit touches first, if any (for showing it after an undo or redo).
std::optional<std::size_t> TouchedEntry(const Edit& edit, std::size_t entries);

} // namespace lexarion
