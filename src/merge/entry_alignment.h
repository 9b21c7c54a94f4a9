#pragma once
// Dictionaries side by side: brought into one encoding and order, then walked together, one
// headword at a time. An entry is known by its exact headword; entries that repeat a headword
// are matched in order (the first with the first).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/dictionary.h"

namespace lexarion {

inline constexpr std::size_t kAlignedLists = 3;

// Up to three dictionaries in one encoding and order. The first one's encoding and order are
// kept when the others can be brought into them without a loss; otherwise all become Unicode,
// in the order of the first Unicode one among the others.
class CommonForm {
 public:
  // `dics[0]` must be given; the others may be null.
  explicit CommonForm(std::array<const Dictionary*, kAlignedLists> dics);
  CommonForm(const CommonForm&) = delete;
  CommonForm& operator=(const CommonForm&) = delete;

  // Each dictionary in the common form: the one given, or a converted copy. Null stays null.
  const Dictionary* At(std::size_t i) const { return dics_[i]; }
  TextEncoding Encoding() const { return encoding_; }
  // The language of a Unicode common form ("" for the root order).
  const std::string& Language() const { return language_; }
  // Whether the first dictionary had to become Unicode (it was Windows-1250).
  bool FirstConverted() const { return converted_[0].has_value(); }

 private:
  std::array<const Dictionary*, kAlignedLists> dics_{};
  std::array<std::optional<Dictionary>, kAlignedLists> converted_;
  TextEncoding encoding_ = TextEncoding::Windows1250;
  std::string language_;
};

// The entries of one headword in each list: their positions, ascending.
struct HeadwordGroup {
  std::string_view Headword;
  std::array<std::span<const std::uint32_t>, kAlignedLists> At;
  // Where the stretch of entries level in the order with this headword ends in each list (the
  // place a new entry of it may take).
  std::array<std::size_t, kAlignedLists> StretchEnd{};
};

// Walks lists sorted in one order (that of `orderOf`) together. Headwords come in the order;
// headwords level with each other (letter case, in Windows-1250 also accents) come as the first
// list has them, then those only the second has, then the third.
class EntryAligner {
 public:
  EntryAligner(std::array<const EntryList*, kAlignedLists> lists, const Dictionary& orderOf);
  // The next headword; false once every list is through.
  bool Next(HeadwordGroup& group);

 private:
  int Compare(std::string_view a, std::string_view b) const;
  void TakeStretch();

  std::array<const EntryList*, kAlignedLists> lists_{};
  std::shared_ptr<const Collation> order_;
  std::array<std::size_t, kAlignedLists> next_{};  // the first entry of each list not yet taken
  std::array<std::size_t, kAlignedLists> end_{};   // the end of the stretch taken

  // The stretch taken, as groups not yet handed out.
  struct Item {
    std::string_view word;
    std::uint32_t list;
    std::uint32_t position;
  };
  std::vector<Item> items_;
  struct Group {
    std::size_t first;  // into items_
    std::size_t count;
  };
  std::vector<Group> groups_;
  std::size_t handed_ = 0;
  std::array<std::vector<std::uint32_t>, kAlignedLists> positions_;
};

} // namespace lexarion
