/*
 * Plans a three-way merge of THEIRS into OURS against an optional base. All three are put into one
 * common form with OURS first, and the aligner hands out each headword. Decide pairs the k-th
 * entry on each side, counts where each change came from, records conflicts, and gathers
 * descriptions to set, positions to remove and entries to insert, all at OURS's positions. Steps
 * turns these into one edit list, wrapped in reorders when a Windows-1250 OURS had to become
 * Unicode. The title and properties follow the same three-way rule through Choose.
 */
#include "merge/merge.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "merge/entry_alignment.h"
#include "model/codepage.h"
#include "model/encoding.h"

namespace lexarion {

std::string MarkedConflict(std::string_view ours, std::string_view theirs) {
  std::string text;
  // The four is room for up to four carriage returns; an empty side adds no line of its own.
  text.reserve(ours.size() + theirs.size() + kOursMarker.size() + kSeparatorMarker.size() + kTheirsMarker.size() + 4);
  text.append(kOursMarker).append("\r");
  if (!ours.empty()) text.append(ours).append("\r");
  text.append(kSeparatorMarker).append("\r");
  if (!theirs.empty()) text.append(theirs).append("\r");
  text.append(kTheirsMarker);
  return text;
}

bool MergePlan::Changed() const {
  const EditList* list = std::get_if<EditList>(&Change.Value);
  // Any edit other than an EditList counts as a change; an EditList counts only when it has steps.
  return list == nullptr || !list->Steps.empty();
}

namespace {

// The edit of OURS, gathered entry by entry and put in the document's terms at the end.
class PlanBuilder {
 public:
  // OURS leads the form, so its encoding and order are kept where the others fit them.
  PlanBuilder(const Dictionary* base, const Dictionary& ours, const Dictionary& theirs)
      : form_({&ours, &theirs, base}), hasBase_(base != nullptr) {}

  MergePlan Build();

 private:
  const Dictionary& Ours() const { return *form_.At(0); }
  const Dictionary& Theirs() const { return *form_.At(1); }
  std::string Utf8(std::string_view text) const {
    return form_.Encoding() == TextEncoding::Unicode ? std::string(text) : Cp1250ToUtf8(text);
  }
  // A text the result takes from THEIRS or the markers: whether Windows-1250 can still hold it.
  void Taken(std::string_view text) {
    // Tracked only while a Windows-1250 OURS sits in a Unicode form; once one text fails, it stays
    // false.
    if (fitsWindows1250_ && form_.FirstConverted()) fitsWindows1250_ = FirstCharacterOutsideCp1250(text).empty();
  }
  void SameOnBoth() {
    // Without a base, what both have alike is no change.
    if (hasBase_) ++plan_.Changes.OnBoth;
  }
  void Conflict(MergeConflict::Kind kind, std::string_view headword, std::size_t occurrence, const std::string_view* ours,
                const std::string_view* theirs) {
    MergeConflict c{kind, Utf8(headword), occurrence, {}, {}};
    if (ours != nullptr) c.Ours = Utf8(*ours);
    if (theirs != nullptr) c.Theirs = Utf8(*theirs);
    plan_.Conflicts.push_back(std::move(c));
  }
  // The three-way rule for a text OURS and THEIRS have both (title, properties): the one the
  // result takes, or none for OURS's.
  template <typename T>
  std::optional<T> Choose(const T& base, const T& ours, const T& theirs, MergeConflict::Kind kind);
  void Decide(const HeadwordGroup& group, std::size_t k);
  Edit Steps();

  CommonForm form_;
  bool hasBase_;
  MergePlan plan_;
  bool fitsWindows1250_ = true;
  std::vector<std::pair<std::uint32_t, std::string>> describe_;
  std::vector<std::uint32_t> remove_;
  std::vector<std::pair<std::size_t, Entry>> insert_;  // place in OURS, entry
  std::optional<std::string> title_;
  std::optional<DictionaryInfo> info_;
};

template <typename T>
std::optional<T> PlanBuilder::Choose(const T& base, const T& ours, const T& theirs, MergeConflict::Kind kind) {
  // Example: base "Fruit", ours "Fruit", theirs "Fruits". OURS equals the base, so THEIRS's title
  // is taken and counted FromTheirs; had both changed it differently, OURS's would stay and a
  // conflict be recorded.
  if (ours == theirs) {
    if (ours != base) SameOnBoth();
    return std::nullopt;
  }
  if (theirs == base) {
    ++plan_.Changes.FromOurs;
    return std::nullopt;
  }
  if (ours == base) {
    ++plan_.Changes.FromTheirs;
    return theirs;
  }
  if constexpr (std::is_same_v<T, std::string>) {
    const std::string_view o = ours, t = theirs;
    Conflict(kind, {}, 0, &o, &t);
  } else {
    // Properties are not text, so their conflict carries no texts.
    Conflict(kind, {}, 0, nullptr, nullptr);
  }
  return std::nullopt;
}

// The k-th entry with the group's headword on each side: what the result holds of it.
void PlanBuilder::Decide(const HeadwordGroup& group, std::size_t k) {
  std::array<std::string_view, 3> texts;
  // Null when this side has fewer than k+1 entries of the headword; with no base, At[2] is empty,
  // so the null dictionary is never read.
  const auto description = [&group, &texts, k](std::size_t list, const Dictionary* dic) -> const std::string_view* {
    if (k >= group.At[list].size()) return nullptr;
    texts[list] = dic->Entries()[group.At[list][k]].Description;
    return &texts[list];
  };
  const std::string_view* ours = description(0, form_.At(0));
  const std::string_view* theirs = description(1, form_.At(1));
  const std::string_view* base = description(2, form_.At(2));
  const std::string_view* result = nullptr;  // none: the entry goes
  std::string marked;
  std::string_view markedText;
  const auto mark = [&](MergeConflict::Kind kind) {
    Conflict(kind, group.Headword, k, ours, theirs);
    marked = MarkedConflict(*ours, *theirs);
    markedText = marked;
    result = &markedText;
  };
  // Example: base "red", ours "green", theirs "blue" gives ChangedOnBoth, and the description
  // becomes the marked text. A removal against a change keeps the changed entry and records a
  // conflict.
  if (ours == nullptr && theirs == nullptr) {
    SameOnBoth();  // removed on both
  } else if (base == nullptr) {
    if (ours != nullptr && theirs != nullptr) {
      if (*ours == *theirs) {
        SameOnBoth();
        result = ours;
      } else {
        mark(MergeConflict::Kind::AddedOnBoth);
      }
    } else if (ours != nullptr) {
      ++plan_.Changes.FromOurs;
      result = ours;
    } else {
      ++plan_.Changes.FromTheirs;
      result = theirs;
    }
  } else if (ours != nullptr && theirs != nullptr) {
    if (*ours == *theirs) {
      if (*ours != *base) SameOnBoth();
      result = ours;
    } else if (*ours == *base) {
      ++plan_.Changes.FromTheirs;
      result = theirs;
    } else if (*theirs == *base) {
      ++plan_.Changes.FromOurs;
      result = ours;
    } else {
      mark(MergeConflict::Kind::ChangedOnBoth);
    }
  } else if (ours != nullptr) {  // THEIRS removed it
    if (*ours == *base) {
      // THEIRS removed an entry OURS left alone: result stays null, so the entry is removed from
      // OURS.
      ++plan_.Changes.FromTheirs;
    } else {
      Conflict(MergeConflict::Kind::RemovedInTheirs, group.Headword, k, ours, nullptr);
      result = ours;
    }
  } else {  // OURS removed it
    if (*theirs == *base) {
      ++plan_.Changes.FromOurs;
    } else {
      Conflict(MergeConflict::Kind::RemovedInOurs, group.Headword, k, nullptr, theirs);
      result = theirs;
    }
  }

  // An entry OURS has is removed or redescribed in place; the pointer check skips comparing texts
  // when OURS's own is kept.
  if (ours != nullptr) {
    const std::uint32_t at = group.At[0][k];
    if (result == nullptr) {
      remove_.push_back(at);
    } else if (result != ours && *result != *ours) {
      Taken(*result);
      describe_.emplace_back(at, *result);
    }
  } else if (result != nullptr) {
    // After OURS's last entry with this headword, or at the end of the headwords level with it.
    const std::size_t place = group.At[0].empty() ? group.StretchEnd[0] : group.At[0].back() + std::size_t{1};
    // Both the headword and the description come into OURS, so both must fit Windows-1250.
    Taken(group.Headword);
    Taken(*result);
    insert_.emplace_back(place, Entry{std::string(group.Headword), std::string(*result)});
  }
}

Edit PlanBuilder::Steps() {
  EditList steps;
  if (!describe_.empty()) {
    // Descriptions come first, while the positions are still OURS's own.
    std::sort(describe_.begin(), describe_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    SetDescriptions edit;
    edit.Positions.reserve(describe_.size());
    edit.Texts.reserve(describe_.size());
    for (auto& [at, text] : describe_) {
      edit.Positions.push_back(at);
      edit.Texts.push_back(std::move(text));
    }
    steps.Steps.push_back({std::move(edit)});
  }
  // Sorted before the insertions, whose place conversion walks it in ascending order.
  std::sort(remove_.begin(), remove_.end());
  if (!remove_.empty()) {
    RemoveEntries edit;
    for (const std::uint32_t at : remove_) AddToRanges(edit.Ranges, at);
    steps.Steps.push_back({std::move(edit)});
  }
  if (!insert_.empty()) {
    // Stable, so entries for the same place keep the order they were decided in.
    std::stable_sort(insert_.begin(), insert_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A place in OURS becomes one in the list after the removals and the insertions before it.
    InsertEntries edit;
    edit.Entries.reserve(insert_.size());
    std::size_t removed = 0;
    for (std::size_t j = 0; j < insert_.size(); ++j) {
      const std::size_t place = insert_[j].first;
      while (removed < remove_.size() && remove_[removed] < place) ++removed;
      // Example: removals at 2 and 5, insertions at places 3 and 6. The first goes to 3-1+0 = 2,
      // the second to 6-2+1 = 5.
      AddToRanges(edit.Ranges, place - removed + j);
      edit.Entries.push_back(std::move(insert_[j].second));
    }
    steps.Steps.push_back({std::move(edit)});
  }
  if (title_) steps.Steps.push_back({SetTitle{std::move(*title_)}});
  if (info_) steps.Steps.push_back({SetInfo{std::move(*info_)}});
  if (form_.FirstConverted()) {
    // OURS was Windows-1250: it stays so when Windows-1250 can hold the result.
    if (fitsWindows1250_ && steps.Steps.empty()) return {std::move(steps)};
    // The positions were taken in the converted copy of OURS, so OURS is first brought into the
    // form's encoding and language. It goes back to Windows-1250 at the end when the result fits.
    steps.Steps.insert(steps.Steps.begin(), Edit{Reorder{TextEncoding::Unicode, form_.Language(), {}}});
    if (fitsWindows1250_) steps.Steps.push_back({Reorder{TextEncoding::Windows1250, {}, {}}});
  }
  return {std::move(steps)};
}

MergePlan PlanBuilder::Build() {
  const Dictionary* base = form_.At(2);
  // Without a base, the properties are compared with those of an empty dictionary.
  static const Dictionary kNothing;
  const Dictionary& start = base != nullptr ? *base : kNothing;
  // Without a base the title is as if both had added it.
  const std::string startTitle = base != nullptr ? base->Title() : std::string();
  title_ = Choose(startTitle, Ours().Title(), Theirs().Title(), MergeConflict::Kind::Title);
  // A title taken from THEIRS must fit Windows-1250 too.
  if (title_) Taken(*title_);
  info_ = Choose(start.Info(), Ours().Info(), Theirs().Info(), MergeConflict::Kind::Properties);

  EntryAligner aligner({&Ours().Entries(), &Theirs().Entries(), base != nullptr ? &base->Entries() : nullptr}, Ours());
  HeadwordGroup group;
  while (aligner.Next(group)) {
    const std::size_t count = std::max({group.At[0].size(), group.At[1].size(), group.At[2].size()});
    for (std::size_t k = 0; k < count; ++k) Decide(group, k);
  }
  // Positions are 32-bit; the result holds at most OURS's entries plus the insertions.
  if (Ours().Entries().size() + insert_.size() >= UINT32_MAX) throw std::length_error("Too many entries to merge.");
  plan_.Change = Steps();
  plan_.Encoding = form_.FirstConverted() && fitsWindows1250_ ? TextEncoding::Windows1250 : form_.Encoding();
  return std::move(plan_);
}

} // namespace

// A null base gives the two-way rule: what both have alike is no change, what one side alone has
// is taken, and differing additions conflict.
MergePlan PlanMerge(const Dictionary* base, const Dictionary& ours, const Dictionary& theirs) {
  return PlanBuilder(base, ours, theirs).Build();
}

} // namespace lexarion
