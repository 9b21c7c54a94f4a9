/*
 * Reads and writes registry hives kept as text in the format of the Windows registry editor, one
 * file for each root. Parser turns the UTF-8 text into an IndexedHive, which finds keys through a
 * tree of ASCII-folded path parts and finds values by folded name; FormatHive and AppendValue turn
 * a Hive back into text. HiveFileRegistry keeps a Snapshot of each root's last parse and parses
 * again only when the file's size or hash has changed. Apply checks a whole change first, then,
 * under a lock file, applies it to the snapshot and replaces the file.
 */
#include "registry/hive_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <functional>
#include <thread>
#include <unordered_map>

#include "files/atomic_file.h"
#include "files/file_descriptor.h"
#include "model/codepage.h"
#include "registry/names.h"

namespace lexarion {
namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// ---- UTF-8 and UTF-16 ----

// Decodes strict UTF-8 (no overlong forms, no surrogates); false on anything malformed.
bool DecodeUtf8(std::string_view text, std::u32string* out) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    char32_t cp;
    std::size_t len;
    // The lead byte sets the sequence length and its payload bits: 0xC0 and 0xC1 are refused
    // because they could only start overlong two-byte forms, and leads above 0xF4 because they
    // would pass U+10FFFF.
    if (b0 < 0x80) {
      cp = b0;
      len = 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
      cp = b0 & 0x1F;
      len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      cp = b0 & 0x0F;
      len = 3;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      cp = b0 & 0x07;
      len = 4;
    } else {
      return false;
    }
    if (i + len > text.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    // Example: E0 80 80 decodes to 0, which is below 0x800 and so an overlong three-byte form; ED
    // A0 80 decodes to 0xD800, a surrogate. Both are refused.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    // With a null `out` only validity is checked, as Parser and Apply use it.
    if (out) out->push_back(cp);
    i += len;
  }
  return true;
}

std::string EncodeUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t cp : text) out += CodePointToUtf8(cp);
  return out;
}

// UTF-16LE bytes of valid UTF-8 text, with a terminating zero unit.
std::string Utf16Terminated(std::string_view utf8) {
  std::u32string cps;
  DecodeUtf8(utf8, &cps);
  std::string out;
  auto unit = [&out](char32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>((u >> 8) & 0xFF);
  };
  for (char32_t cp : cps) {
    if (cp >= 0x10000) {
      // Example: U+1F600 minus 0x10000 is 0xF600; its top ten bits 0x3D give 0xD83D and its low
      // ten bits 0x200 give 0xDE00.
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      unit(cp);
    }
  }
  // The hex(1) and hex(2) forms store this terminating unit, and FromUtf16 drops it again on
  // reading.
  unit(0);
  return out;
}

// UTF-8 text of UTF-16LE bytes, one terminating zero unit dropped; nothing when malformed.
std::optional<std::string> FromUtf16(std::string_view bytes) {
  // Units are little-endian byte pairs, so an odd byte count cannot be text.
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::vector<char32_t> units;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    units.push_back(static_cast<unsigned char>(bytes[i]) |
                    (static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8));
  }
  // Only one trailing zero unit is dropped; any further zeros stay in the text, which then needs
  // the hex form again when written.
  if (!units.empty() && units.back() == 0) units.pop_back();
  std::u32string cps;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    // A high surrogate must be followed by a low one. Example: D83D DE00 gives 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600.
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) {
        return std::nullopt;
      }
      cps.push_back(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      // A low surrogate without a high one before it is malformed.
      return std::nullopt;
    } else {
      cps.push_back(u);
    }
  }
  return EncodeUtf8(cps);
}

// Windows-1250 text of valid UTF-8; characters the code page lacks become "?", as the
// 8-bit registry functions of Windows give them.
std::string ToCp1250Lossy(std::string_view utf8) {
  std::u32string cps;
  DecodeUtf8(utf8, &cps);
  std::string out;
  out.reserve(cps.size());
  for (char32_t cp : cps) {
    // A character outside the code page gets no byte, and each such code point becomes one '?'.
    const auto byte = UnicodeToCp1250(cp);
    out += byte ? static_cast<char>(*byte) : '?';
  }
  return out;
}

// ---- writing ----

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  while (!text.empty()) {
    // Only backslash and double quote are escaped, each with a backslash; QuotedText in the parser
    // undoes exactly these two.
    const std::size_t special = std::min(text.find_first_of("\\\""), text.size());
    out.append(text.substr(0, special));
    if (special == text.size()) break;
    out += '\\';
    out += text[special];
    text.remove_prefix(special + 1);
  }
  out += '"';
}

bool NeedsHexText(std::string_view text) {
  // The explicit length 3 keeps the NUL in the set, since a plain literal would end at it. Text
  // holding NUL, CR or LF cannot be kept in the line-based quoted form.
  return text.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos;
}

// "hex...:" and the bytes, wrapped as Windows' editor wraps them (lines of about 80 columns).
void AppendHex(std::string& out, std::size_t column, std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
    column += 2;
    if (i + 1 < bytes.size()) {
      out += ',';
      ++column;
      // `column` counts the characters already on the line, the name and the prefix included, and
      // a wrap comes only after a comma. Example: at column 73 a pair brings it to 75 and the
      // comma to 76, so the line breaks, and the next line starts indented two spaces, as HexBytes
      // requires.
      if (column > 75) {
        out += "\\\n  ";
        column = 2;
      }
    }
  }
}

void AppendValue(std::string& out, const HiveValue& value) {
  // The hex wrap is measured from the start of this value's line, so the name's length counts
  // toward the width.
  const std::size_t lineStart = out.size();
  // An empty name is the key's default value and is written as @; the parser reads @ as an empty
  // name and refuses a quoted empty one.
  if (value.name.empty()) {
    out += '@';
  } else {
    AppendQuoted(out, value.name);
  }
  out += '=';
  auto hex = [&](std::string_view prefix, std::string_view bytes) {
    out += prefix;
    AppendHex(out, out.size() - lineStart, bytes);
  };
  switch (value.type) {
    case RegType::Sz:
      // Plain text stays quoted unless it holds a NUL or a line break; such text is written as
      // UTF-16 in hex(1).
      if (NeedsHexText(value.data)) {
        hex("hex(1):", Utf16Terminated(value.data));
      } else {
        AppendQuoted(out, value.data);
      }
      break;
    case RegType::ExpandSz:
      // Expandable text is always written as UTF-16 hex(2), never quoted.
      hex("hex(2):", Utf16Terminated(value.data));
      break;
    case RegType::Dword:
      // Four bytes are printed most significant first, so bytes 78 56 34 12 print as
      // dword:12345678; data of any other length keeps its raw bytes as hex(4).
      if (value.data.size() == 4) {
        static constexpr char kDigits[] = "0123456789abcdef";
        out += "dword:";
        for (int i = 3; i >= 0; --i) {
          const auto b = static_cast<unsigned char>(value.data[static_cast<std::size_t>(i)]);
          out += kDigits[b >> 4];
          out += kDigits[b & 0xF];
        }
      } else {
        hex("hex(4):", value.data);
      }
      break;
    case RegType::Binary:
      hex("hex:", value.data);
      break;
    case RegType::None:
      hex("hex(0):", value.data);
      break;
  }
  out += '\n';
}

// ---- the parsed form ----

// A hive whose keys and values are found by their folded names.
class IndexedHive {
 public:
  const Hive& hive() const { return hive_; }
  // Keys present, the parents of keys included.
  std::size_t KeyCount() const { return keyOf_.size() - 1; }
  // Moves the hive out and leaves the indexes behind, so it can be called only on an rvalue.
  Hive Release() && { return std::move(hive_); }

  // Whether the key, or a key below it, exists.
  bool KeyPresent(std::string_view path) const { return Node(path).has_value(); }

  const HiveValue* FindValue(std::string_view path, std::string_view name) const {
    const auto node = Node(path);
    // A node that exists only as a parent of stored keys has no key of its own and so holds no
    // values.
    if (!node || keyOf_[*node] == kNoKey) return nullptr;
    const std::size_t key = keyOf_[*node];
    const auto position = ValuePosition(key, name);
    return position ? &hive_.keys[key].values[*position] : nullptr;
  }

  // The key's position; an absent key is added at the end and `added` set.
  std::size_t EnsureKey(std::string path, bool* added = nullptr) {
    // A key makes its parents present.
    std::size_t node = kRootNode;
    // Each part not yet seen gets a new node with kNoKey, so parents become present without
    // becoming keys. A node's id is its position in keyOf_, which grows with each new node.
    ForEachPart(path, [&](std::string_view part) {
      const auto [it, inserted] = nodes_.try_emplace({node, FoldAscii(part)}, keyOf_.size());
      if (inserted) keyOf_.push_back(kNoKey);
      node = it->second;
      return true;
    });
    // The last node gets a key only if it had none; a key stored earlier under a path cased
    // differently keeps its first spelling.
    const bool inserted = keyOf_[node] == kNoKey;
    if (added) *added = inserted;
    if (inserted) {
      keyOf_[node] = hive_.keys.size();
      hive_.keys.push_back({std::move(path), {}});
      // names_ grows in step with hive_.keys, so one key position indexes both.
      names_.emplace_back();
    }
    return keyOf_[node];
  }

  // Puts the value into the key, in place of one of the same name (whose name stays). False
  // when nothing changed: the same value was there, or one was there and `keepExisting`.
  bool SetValue(std::size_t key, HiveValue value, bool keepExisting) {
    auto& values = hive_.keys[key].values;
    const auto position = ValuePosition(key, value.name);
    if (!position) {
      auto& names = names_[key];
      // The index starts once a key reaches kIndexedFrom values; it is filled with the values
      // already there and then kept up with each addition. Example: with 15 values, adding the
      // 16th builds the index with positions 0 to 15.
      if (names || values.size() + 1 == kIndexedFrom) {
        if (!names) names = std::make_unique<NameIndex>();
        for (std::size_t i = names->size(); i < values.size(); ++i) names->emplace(FoldAscii(values[i].name), i);
        names->emplace(FoldAscii(value.name), values.size());
      }
      values.push_back(std::move(value));
      return true;
    }
    HiveValue& existing = values[*position];
    if (keepExisting || (existing.type == value.type && existing.data == value.data)) return false;
    existing.type = value.type;
    existing.data = std::move(value.data);
    return true;
  }

 private:
  // Keys of a few values are searched in order; an index pays from this many on.
  static constexpr std::size_t kIndexedFrom = 16;
  using NameIndex = std::unordered_map<std::string, std::size_t>;  // folded name

  // Keys are nodes of a tree of folded path components, so that a deep path costs its length
  // once rather than once for each of its parents.
  struct Child {
    std::size_t parent;
    std::string name;
    friend bool operator==(const Child&, const Child&) = default;
  };
  struct ChildHash {
    std::size_t operator()(const Child& child) const {
      // The hash of the folded name is mixed with the parent id times a fixed constant, so equal
      // names under different parents hash apart.
      return std::hash<std::string>{}(child.name) ^ (child.parent * 0x9E3779B97F4A7C15ull);
    }
  };
  static constexpr std::size_t kRootNode = 0;
  // kRootNode is the node of the empty path, and keyOf_ starts with its entry.
  static constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);

  // Calls `visit` with each component of "a\b\c" until it returns false.
  template <typename Visit>
  static void ForEachPart(std::string_view path, Visit visit) {
    while (!path.empty()) {
      // Example: "a\b" visits a, then b; a trailing backslash ends the loop without an empty part,
      // while two backslashes in a row do visit an empty part.
      const std::size_t slash = std::min(path.find('\\'), path.size());
      if (!visit(path.substr(0, slash))) return;
      path.remove_prefix(std::min(slash + 1, path.size()));
    }
  }

  // The node of the path, if present.
  std::optional<std::size_t> Node(std::string_view path) const {
    std::optional<std::size_t> node = kRootNode;
    ForEachPart(path, [&](std::string_view part) {
      // A missing part ends the walk and leaves nullopt.
      const auto child = nodes_.find({*node, FoldAscii(part)});
      node = child == nodes_.end() ? std::nullopt : std::optional(child->second);
      return node.has_value();
    });
    return node;
  }

  std::optional<std::size_t> ValuePosition(std::size_t key, std::string_view name) const {
    const auto& values = hive_.keys[key].values;
    const auto& names = names_[key];
    // Below kIndexedFrom values the names are compared in order with EqualFolded; from then on the
    // index is searched with the folded name.
    if (!names) {
      for (std::size_t i = 0; i < values.size(); ++i) {
        if (EqualFolded(values[i].name, name)) return i;
      }
      return std::nullopt;
    }
    const auto it = names->find(FoldAscii(name));
    if (it == names->end()) return std::nullopt;
    return it->second;
  }

  Hive hive_;
  std::unordered_map<Child, std::size_t, ChildHash> nodes_;  // each node below the root
  std::vector<std::size_t> keyOf_{kNoKey};                    // by node: its key's position
  std::vector<std::unique_ptr<NameIndex>> names_;            // by key, from kIndexedFrom values
};

// ---- parsing ----

class Parser {
 public:
  Parser(std::string_view text, RegRoot root) : root_(root) {
    // A leading kBom is skipped; the rest must be strict UTF-8, so every later step may rely on
    // that.
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    if (!DecodeUtf8(text, nullptr)) throw HiveFormatError("The file is not UTF-8 text.");
    // Only a view is kept, so the text must outlive the Parser; ParseHive and Load both parse
    // while their text is alive.
    text_ = text;
  }

  IndexedHive Parse() {
    const auto header = NextLine();
    // The header must be exactly the first line, once trailing spaces, tabs and CR are trimmed.
    if (!header || *header != kHeader) Fail(0, "the first line is not the header");
    std::optional<std::size_t> key;
    while (const auto next = NextLine()) {
      const std::string_view line = *next;
      const std::size_t first = line.find_first_not_of(" \t");
      // Blank lines and lines whose first non-blank character is ';' are skipped. Every other line
      // is judged by its very first character, so an indented key or value line is refused.
      if (first == std::string_view::npos || line[first] == ';') continue;
      if (line.front() == '[') {
        // Later values belong to this key until the next key line; a repeated key line returns the
        // same key, so the values of both sections merge.
        key = Section(line);
      } else if (line.front() == '"' || line.front() == '@') {
        if (!key) Fail(line_, "a value stands outside any key");
        Value(*key, line);
      } else {
        Fail(line_, "unexpected text");
      }
    }
    return std::move(hive_);
  }

 private:
  // The next line without its end, and line_ its index; nothing after the last line.
  std::optional<std::string_view> NextLine() {
    if (next_ >= text_.size()) return std::nullopt;
    const std::size_t end = std::min(text_.find('\n', next_), text_.size());
    // Trailing CR, spaces and tabs are trimmed, so CRLF files read the same as LF ones.
    const std::string_view line = TrimEnd(text_.substr(next_, end - next_));
    next_ = end + 1;
    // line_ is the zero-based index of the line just returned; Fail adds one for its message.
    line_ = read_++;
    return line;
  }

  static std::string_view TrimEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
      line.remove_suffix(1);
    }
    return line;
  }

  [[noreturn]] static void Fail(std::size_t line, const char* why) {
    throw HiveFormatError("Line " + std::to_string(line + 1) + ": " + why + ".");
  }

  std::size_t Section(std::string_view line) {
    if (line.size() < 2 || line.back() != ']') Fail(line_, "a key line does not end with ]");
    std::string_view name = line.substr(1, line.size() - 2);
    const std::string_view rootName = RootName(root_);
    // The root name is matched without regard to case and then removed; a key line naming only the
    // root becomes the empty path.
    if (!EqualFolded(name.substr(0, rootName.size()), rootName)) {
      Fail(line_, "a key lies under another root");
    }
    name.remove_prefix(rootName.size());
    std::string path;
    if (!name.empty()) {
      if (name.front() != '\\') Fail(line_, "a key lies under another root");
      // Before any part is taken apart.
      if (static_cast<std::size_t>(std::count(name.begin(), name.end(), '\\')) > HiveFileRegistry::kMaxKeyDepth) {
        Fail(line_, "a key lies deeper than 512 levels");
      }
      // A failed split is reported as an empty part; the parts it gives are joined again with
      // single backslashes.
      const auto parts = SplitKeyPath(name.substr(1));
      if (!parts) Fail(line_, "a key name has an empty part");
      for (const auto& part : *parts) {
        if (!path.empty()) path += '\\';
        path += part;
      }
    }
    // EnsureKey may add parent nodes as well, and these all count toward kMaxKeys.
    const std::size_t key = hive_.EnsureKey(std::move(path));
    if (hive_.KeyCount() > HiveFileRegistry::kMaxKeys) Fail(line_, "the file holds too many keys");
    return key;
  }

  // Reads a quoted string starting at line[pos] == '"'; pos ends after the closing quote.
  std::string QuotedText(std::string_view line, std::size_t& pos) {
    std::string out;
    for (++pos; pos < line.size();) {
      const std::size_t special = std::min(line.find_first_of("\\\"", pos), line.size());
      out.append(line.substr(pos, special - pos));
      pos = special;
      if (pos == line.size()) break;
      if (line[pos] == '"') {
        ++pos;
        return out;
      }
      if (pos + 1 >= line.size() || (line[pos + 1] != '\\' && line[pos + 1] != '"')) {
        Fail(line_, "a string holds an unknown escape");
      }
      out += line[pos + 1];
      pos += 2;
    }
    // Reached when the line ends before a closing quote, since a string cannot span lines.
    Fail(line_, "a string is not closed");
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Comma-separated byte pairs from line[pos] on, following "\" continuation lines.
  std::string HexBytes(std::string_view line, std::size_t pos) {
    std::string out;
    while (pos < line.size()) {
      if (pos + 2 > line.size()) Fail(line_, "a byte needs two hex digits");
      const int hi = HexDigit(line[pos]);
      const int lo = HexDigit(line[pos + 1]);
      if (hi < 0 || lo < 0) Fail(line_, "a byte needs two hex digits");
      out += static_cast<char>(hi * 16 + lo);
      pos += 2;
      // A list may end after any byte; an empty list, as in "hex:", gives no bytes.
      if (pos == line.size()) break;
      if (line[pos] != ',') Fail(line_, "bytes must be separated by commas");
      ++pos;
      if (pos == line.size()) Fail(line_, "a byte list ends with a comma");
      // A lone backslash after a comma continues the list on the next line, which must be indented
      // with spaces or tabs as AppendHex writes it; from then on line_ names that line in any
      // error.
      if (line.substr(pos) == "\\") {
        const auto next = NextLine();
        if (!next) Fail(line_, "a continued line has no continuation");
        line = *next;
        pos = line.find_first_not_of(" \t");
        if (pos == std::string_view::npos || pos == 0) Fail(line_, "a continuation line is not indented");
      }
    }
    return out;
  }

  void Value(std::size_t key, std::string_view line) {
    std::size_t pos = 0;
    HiveValue value;
    if (line.front() == '@') {
      pos = 1;
    } else {
      value.name = QuotedText(line, pos);
      // A quoted empty name is refused because the default value is written only as @.
      if (value.name.empty()) Fail(line_, "a value name is empty");
    }
    if (pos >= line.size() || line[pos] != '=') Fail(line_, "a value name is not followed by =");
    const std::string_view data = line.substr(pos + 1);
    auto starts = [&](std::string_view prefix) { return data.substr(0, prefix.size()) == prefix; };
    // data starts just after '=', and each form is told by its prefix, so no spaces may stand
    // around '='.
    if (starts("\"")) {
      std::size_t p = pos + 1;
      value.type = RegType::Sz;
      value.data = QuotedText(line, p);
      if (p != line.size()) Fail(line_, "text follows a string");
    } else if (starts("dword:")) {
      const std::string_view digits = data.substr(6);
      if (digits.size() != 8) Fail(line_, "a dword needs eight hex digits");
      std::uint32_t v = 0;
      for (char c : digits) {
        const int d = HexDigit(c);
        if (d < 0) Fail(line_, "a dword needs eight hex digits");
        // Digits are read most significant first and stored as four little-endian bytes, the order
        // AppendValue prints back. Example: dword:00000102 stores 02 01 00 00.
        v = v * 16 + static_cast<std::uint32_t>(d);
      }
      value.type = RegType::Dword;
      for (int i = 0; i < 4; ++i) value.data += static_cast<char>((v >> (8 * i)) & 0xFF);
    } else {
      // hex(1) and hex(2) hold UTF-16 text and are turned into UTF-8, so a string value reads the
      // same from either of its forms; the other forms keep raw bytes, hex(4) of any length
      // included.
      static constexpr std::pair<std::string_view, RegType> kForms[] = {
          {"hex:", RegType::Binary},   {"hex(0):", RegType::None}, {"hex(1):", RegType::Sz},
          {"hex(2):", RegType::ExpandSz}, {"hex(4):", RegType::Dword}};
      bool known = false;
      for (const auto& [prefix, type] : kForms) {
        if (!starts(prefix)) continue;
        known = true;
        value.type = type;
        value.data = HexBytes(line, pos + 1 + prefix.size());
        if (type == RegType::Sz || type == RegType::ExpandSz) {
          auto text = FromUtf16(value.data);
          if (!text) Fail(line_, "a string is not UTF-16 text");
          value.data = std::move(*text);
        }
        break;
      }
      if (!known) Fail(line_, "unknown value data");
    }
    // With keepExisting false, a later line for the same name in the same key replaces the earlier
    // line's type and data.
    hive_.SetValue(key, std::move(value), false);
  }

  RegRoot root_;
  std::string_view text_;
  std::size_t next_ = 0;  // where the next line starts
  std::size_t read_ = 0;  // lines read so far
  std::size_t line_ = 0;
  IndexedHive hive_;
};

// ---- the files ----

enum class HiveState { Missing, Ok, Corrupt, Unreadable };

// The file's text, or why there is none: Ok with the text, Corrupt when it is too large.
HiveState ReadHiveText(const std::string& path, std::string& text) {
  text.clear();
  // O_NONBLOCK stops open from waiting on a FIFO at the path; the fstat check then refuses
  // anything that is not a regular file.
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return errno == ENOENT ? HiveState::Missing : HiveState::Unreadable;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return HiveState::Unreadable;
  // The reservation is capped, so a large st_size cannot force a large allocation.
  text.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), HiveFileRegistry::kMaxHiveBytes) + 1);
  char buffer[1 << 16];
  while (true) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return HiveState::Unreadable;
    }
    // End of file gives Ok even when the file is empty; Parser then refuses the empty text because
    // it has no header.
    if (n == 0) return HiveState::Ok;
    // Reading stops as soon as the text would pass kMaxHiveBytes, so an oversized file is reported
    // Corrupt without being read in full.
    if (text.size() + static_cast<std::size_t>(n) > HiveFileRegistry::kMaxHiveBytes) {
      text.clear();
      return HiveState::Corrupt;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

std::string FolderOf(const std::string& path) {
  // Example: "/a/b" gives "/a", "/a" gives "/", and "a" gives ".".
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// True when the file (if present) and its folder may be written by this user.
bool Writable(const std::string& path) {
  // A missing file passes this check, since it will be created in its folder.
  if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT) return false;
  return ::access(FolderOf(path).c_str(), W_OK) == 0;
}

// True when the folder may be written, or made in the nearest folder above it that exists.
bool FolderCanBeWritten(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) {
    return S_ISDIR(st.st_mode) && ::access(folder.c_str(), W_OK) == 0;
  }
  // Recursion climbs through missing folders; "/" and "." end it because FolderOf maps each of
  // them to itself.
  if (errno != ENOENT || folder == "/" || folder == ".") return false;
  return FolderCanBeWritten(FolderOf(folder));
}

bool MakeFolders(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  // Parents are made first, from the top down. Mode 0700 limits new folders to this user, and
  // EEXIST accepts a folder made in the meantime by another process.
  if (folder != "/" && folder != "." && !MakeFolders(FolderOf(folder))) return false;
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Holds an exclusive lock on "<hive>.lock" for the life of the object.
class HiveLock {
 public:
  HiveLock(const std::string& hivePath, std::chrono::milliseconds timeout)
      : fd_(::open((hivePath + ".lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_.get() < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Polls the non-blocking flock every 5 ms; any error other than EWOULDBLOCK or EINTR, or
    // passing the deadline, leaves locked() false.
    while (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
      if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > deadline) {
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    locked_ = true;
  }
  bool locked() const { return locked_; }

 private:
  FileDescriptor fd_;
  bool locked_ = false;
};

// Renames an unusable hive to "<hive>.corrupt-<UTC time>[-n]" beside it.
bool SetAside(const std::string& path) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = path + ".corrupt-" + stamp;
  // Names already taken by a file or a link are skipped by adding -1, -2 and so on; after 1000
  // tries it gives up.
  for (int n = 0; n < 1000; ++n) {
    const std::string name = n == 0 ? base : base + "-" + std::to_string(n);
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0) continue;
    return ::rename(path.c_str(), name.c_str()) == 0;
  }
  return false;
}

// Key paths and value names are always written quoted or in brackets, so a name holding NUL, CR or
// LF could not be read back.
bool SafeName(std::string_view name) { return !NeedsHexText(name); }

// Whether a change may make the key "a\b\c": one the next start would refuse it may not.
bool StorableKey(std::string_view path) {
  // Section refuses more than kMaxKeyDepth backslashes, counting the one after the root name, so a
  // path needs fewer than kMaxKeyDepth to read back. Example: a path with kMaxKeyDepth - 1
  // backslashes has kMaxKeyDepth on its written line.
  return SafeName(path) &&
         (path.empty() || static_cast<std::size_t>(std::count(path.begin(), path.end(), '\\')) < HiveFileRegistry::kMaxKeyDepth);
}

// Used only together with the text's size, to tell whether the file still holds the text last
// parsed.
std::size_t HashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

}  // namespace

std::string_view RootName(RegRoot root) {
  return root == RegRoot::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

std::string FormatHive(const Hive& hive, RegRoot root, HiveLayout layout) {
  // Spaced puts a blank line after the header and after each key; Compact leaves them out, which
  // Apply uses near the size cap.
  const std::string_view gap = layout == HiveLayout::Spaced ? "\n" : "";
  std::string out;
  out.reserve(1 << 16);
  out += kHeader;
  out += '\n';
  out += gap;
  // Only stored keys are written, in the order they were added; parents present only through
  // deeper keys get no line of their own, and the parser makes them again from the paths.
  for (const auto& key : hive.keys) {
    out += '[';
    out += RootName(root);
    if (!key.path.empty()) out += '\\' + key.path;
    out += "]\n";
    for (const auto& value : key.values) AppendValue(out, value);
    out += gap;
  }
  return out;
}

Hive ParseHive(std::string_view text, RegRoot root) {
  // Malformed text throws HiveFormatError from the Parser.
  return Parser(text, root).Parse().Release();
}

// The parse of the text a file held when last read, known by the text's size and hash, so
// that a read finds out without parsing whether it still holds.
struct HiveFileRegistry::Snapshot {
  HiveState state = HiveState::Missing;
  bool known = false;  // `size` and `hash` tell the text that `state` and `hive` come from
  std::size_t size = 0;
  std::size_t hash = 0;
  IndexedHive hive;

  // Drops the parse and the text it matched, so the next Load parses again whatever the file then
  // holds.
  void Forget(HiveState now) {
    state = now;
    known = false;
    hive = IndexedHive();
  }
};

// snapshots_[0] belongs to the current user's root and [1] to the machine's, the way Load picks
// them.
HiveFileRegistry::HiveFileRegistry(std::string userHivePath, std::string machineHivePath,
                                   std::chrono::milliseconds lockTimeout)
    : userPath_(std::move(userHivePath)),
      machinePath_(std::move(machineHivePath)),
      lockTimeout_(lockTimeout),
      snapshots_{std::make_unique<Snapshot>(), std::make_unique<Snapshot>()} {}

HiveFileRegistry::~HiveFileRegistry() = default;

const std::string& HiveFileRegistry::PathOf(RegRoot root) const {
  return root == RegRoot::CurrentUser ? userPath_ : machinePath_;
}

HiveFileRegistry::Snapshot& HiveFileRegistry::Load(RegRoot root) {
  Snapshot& snapshot = *snapshots_[root == RegRoot::CurrentUser ? 0 : 1];
  std::string text;
  // The file is read in full on every call; only the parse is skipped when the size and hash match
  // the text parsed last.
  const HiveState state = ReadHiveText(PathOf(root), text);
  // A missing, unreadable or oversized file clears the previous parse, so no stale values are
  // served.
  if (state != HiveState::Ok) {
    snapshot.Forget(state);
    return snapshot;
  }
  const std::size_t hash = HashOf(text);
  if (snapshot.known && snapshot.size == text.size() && snapshot.hash == hash) return snapshot;
  try {
    snapshot.hive = Parser(text, root).Parse();
    snapshot.state = HiveState::Ok;
  } catch (const HiveFormatError&) {
    snapshot.hive = IndexedHive();
    snapshot.state = HiveState::Corrupt;
  }
  snapshot.known = true;
  snapshot.size = text.size();
  snapshot.hash = hash;
  return snapshot;
}

bool HiveFileRegistry::KeyReadable(RegRoot root, const std::string& key) {
  const Snapshot& loaded = Load(root);
  // Keys arrive in Windows-1250 and are looked up as UTF-8.
  return loaded.state == HiveState::Ok && loaded.hive.KeyPresent(Cp1250ToUtf8(key));
}

bool HiveFileRegistry::OpenForWrite(RegRoot root, const std::string& key, bool create) {
  // An existing key can be written when the file and its folder can; otherwise, with `create`, the
  // key is made by applying a change holding only that key, and nullopt from Apply means success.
  if (KeyReadable(root, key)) return Writable(PathOf(root));
  if (!create) return false;
  return !Apply(root, RegChange{{key}, {}});
}

bool HiveFileRegistry::CanCreate(RegRoot root, const std::string& key) {
  const std::string& path = PathOf(root);
  if (!SafeName(Cp1250ToUtf8(key))) return false;
  // Checks only and creates nothing: a missing file passes, and the nearest folder that exists
  // must be writable.
  if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT) return false;
  return FolderCanBeWritten(FolderOf(path));
}

std::optional<RegValue> HiveFileRegistry::Read(RegRoot root, const std::string& key,
                                               const std::string& name, TextForm form) {
  const Snapshot& loaded = Load(root);
  if (loaded.state != HiveState::Ok) return std::nullopt;
  const HiveValue* value = loaded.hive.FindValue(Cp1250ToUtf8(key), Cp1250ToUtf8(name));
  if (!value) return std::nullopt;
  // Text is stored as UTF-8; the CodePage form converts it to Windows-1250, with '?' for any
  // character the code page lacks.
  if ((value->type == RegType::Sz || value->type == RegType::ExpandSz) && form == TextForm::CodePage) {
    return RegValue{value->type, ToCp1250Lossy(value->data)};
  }
  return RegValue{value->type, value->data};
}

std::optional<std::size_t> HiveFileRegistry::Apply(RegRoot root, const RegChange& change) {
  // Everything is checked before anything is changed.
  const auto& writes = change.writes;
  std::vector<std::string> keys;
  for (const auto& key : change.createKeys) {
    keys.push_back(Cp1250ToUtf8(key));
    // A key that cannot be stored is blamed on no write in particular, which writes.size() marks.
    if (!StorableKey(keys.back())) return writes.size();
  }
  std::vector<std::string> paths;
  std::vector<HiveValue> values;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    const RegWrite& write = writes[i];
    HiveValue stored{Cp1250ToUtf8(write.name), write.value.type, write.value.data};
    if (write.value.type == RegType::Sz || write.value.type == RegType::ExpandSz) {
      // CodePage text is converted to UTF-8; text given as UTF-8 must already be valid, or that
      // write is blamed.
      if (write.form == TextForm::CodePage) {
        stored.data = Cp1250ToUtf8(write.value.data);
      } else if (!DecodeUtf8(stored.data, nullptr)) {
        return i;
      }
    }
    paths.push_back(Cp1250ToUtf8(write.key));
    if (!StorableKey(paths.back()) || !SafeName(stored.name)) return i;
    values.push_back(std::move(stored));
  }

  // The write to blame when the change cannot be stored: the first that alters the hive.
  std::optional<std::size_t> blamed;
  const std::string& file = PathOf(root);
  // Before any write has altered the hive, blame falls on write 0.
  auto failed = [&] { return blamed.value_or(0); };
  // The folders are made before locking, because the lock file lives beside the hive.
  if (!MakeFolders(FolderOf(file)) || !Writable(file)) return failed();
  const HiveLock lock(file, lockTimeout_);
  if (!lock.locked()) return failed();
  // Loading under the lock makes the parse match the file this change will replace; a Corrupt file
  // is not refused here because it is set aside below.
  Snapshot& snapshot = Load(root);
  if (snapshot.state == HiveState::Unreadable) return failed();

  IndexedHive& hive = snapshot.hive;
  bool changed = false;
  for (auto& key : keys) {
    // A node present only as a parent counts as present, so no key of its own is added for it.
    if (hive.KeyPresent(key)) continue;
    hive.EnsureKey(std::move(key));
    changed = true;
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    bool added = false;
    const std::size_t key = hive.EnsureKey(std::move(paths[i]), &added);
    // A write counts as a change when its value changed or its key was new, and the first such
    // write is blamed for any later failure.
    if (hive.SetValue(key, std::move(values[i]), writes[i].keepExisting) || added) {
      if (!blamed) blamed = i;
      changed = true;
    }
  }
  // A change made by created keys alone blames no write, which writes.size() marks.
  if (changed && !blamed) blamed = writes.size();
  if (hive.KeyCount() > kMaxKeys) {
    // The parsed copy has already been changed, so it is forgotten and the next Load parses the
    // file as it stands.
    snapshot.Forget(HiveState::Missing);
    return failed();
  }
  // With nothing changed and the file Ok, nothing is written; a Missing or Corrupt file is written
  // even without a change, which creates it or replaces the corrupt one.
  if (!changed && snapshot.state == HiveState::Ok) return std::nullopt;

  // From here on the parsed copy is ahead of the file until the file is replaced. A file the
  // next start would refuse as too large is not written: near the cap the blank lines between
  // keys are left out, and a change that still goes past it is refused.
  std::string text = FormatHive(hive.hive(), root);
  if (text.size() > kMaxHiveBytes) text = FormatHive(hive.hive(), root, HiveLayout::Compact);
  if (text.size() > kMaxHiveBytes) {
    snapshot.Forget(HiveState::Missing);
    return failed();
  }
  // A corrupt file is renamed aside before it is replaced, so its contents stay on disk; if the
  // rename fails, nothing is written.
  if (snapshot.state == HiveState::Corrupt && !SetAside(file)) {
    snapshot.Forget(HiveState::Corrupt);
    return failed();
  }
  try {
    WriteFileAtomically(file, [&text](FileSink& sink) { sink.write(text.data(), text.size()); });
  } catch (const FileError&) {
    // The parse is now ahead of the file, so it is forgotten.
    snapshot.Forget(HiveState::Missing);
    return failed();
  }
  // The snapshot now matches the text just written, so the next Load skips parsing while the file
  // is unchanged.
  snapshot.state = HiveState::Ok;
  snapshot.known = true;
  snapshot.size = text.size();
  snapshot.hash = HashOf(text);
  return std::nullopt;
}

}  // namespace lexarion
