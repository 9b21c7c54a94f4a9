#pragma once
// Merging dictionaries changed in two places. A three-way merge knows the dictionary both began
// from (the base): a change made on one side only is taken (an entry added, removed or given
// another description, the title or the properties changed); the same change made on both is
// taken once. Without a base the merge is the union of the two.
//
// Conflicts keep OURS's side where nothing else can be done:
// - the same entry's description changed differently on both sides, or the same headword added
//   on both with different descriptions: the entry holds both texts between marker lines
//   (MarkedConflict);
// - an entry removed on one side and changed on the other: it stays, with the changed text;
// - the title (or the properties) changed differently on both sides: OURS's stays.
//
// The result is an edit of OURS's dictionary, so that a window applies it as one step of its
// document (and undoes it as one); the tool applies it to OURS loaded into a document and saves.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "model/dictionary.h"

namespace lexarion {

inline constexpr std::string_view kOursMarker = "<<<<<<< ours";
inline constexpr std::string_view kSeparatorMarker = "=======";
inline constexpr std::string_view kTheirsMarker = ">>>>>>> theirs";

// The description of an entry in conflict: the marker lines with each side's text between them,
// lines separated by CR. An empty text takes no line.
std::string MarkedConflict(std::string_view ours, std::string_view theirs);

struct MergeConflict {
  enum class Kind {
    ChangedOnBoth,    // descriptions changed differently: both kept, marked
    AddedOnBoth,      // the headword added on both sides with different descriptions: marked
    RemovedInOurs,    // removed in OURS, changed in THEIRS: kept with THEIRS's text
    RemovedInTheirs,  // removed in THEIRS, changed in OURS: kept with OURS's text
    Title,            // changed differently on both sides: OURS's kept
    Properties,       // the same for the description, author, website and e-mail
  };
  Kind kind = Kind::ChangedOnBoth;
  // The entry: its headword and which of the entries with that headword it is (0 for the
  // first). Empty for the title and the properties.
  std::string Headword;
  std::size_t Occurrence = 0;
  // Each side's description (or title); none for a side that removed the entry. So a window
  // can offer to keep OURS's, THEIRS's or both. Properties: none.
  std::optional<std::string> Ours;
  std::optional<std::string> Theirs;
  // Texts here are UTF-8, whatever the dictionaries' encodings.
};

// Changes taken into the result, each counted once: made on one side only, or the same on both.
struct MergeTally {
  std::size_t FromOurs = 0;
  std::size_t FromTheirs = 0;
  std::size_t OnBoth = 0;
  std::size_t Total() const { return FromOurs + FromTheirs + OnBoth; }
};

struct MergePlan {
  // Turns OURS, exactly as given to PlanMerge, into the result: an EditList of at most, in this
  // order, a conversion to Unicode (Reorder), new descriptions, removals, insertions, the title,
  // the properties and a conversion back to Windows-1250. Empty when OURS is the result.
  Edit Change{EditList{}};
  // The result's encoding: OURS's, or Unicode when a side is Unicode and Windows-1250 cannot
  // hold the result.
  TextEncoding Encoding = TextEncoding::Windows1250;
  MergeTally Changes;
  std::vector<MergeConflict> Conflicts;  // in the order of the result's entries, title first

  bool Changed() const;
};

// The merge of OURS and THEIRS; three-way from `base`, a union when it is null. The three may
// differ in encoding and order: they are compared in OURS's (see CommonForm). Throws
// std::length_error when the result would pass the entries a dictionary can hold, and
// std::bad_alloc.
MergePlan PlanMerge(const Dictionary* base, const Dictionary& ours, const Dictionary& theirs);

} // namespace lexarion
