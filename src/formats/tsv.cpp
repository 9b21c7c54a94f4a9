/*
 * Reads and writes tab-separated entries. TsvReader::Feed cuts incoming pieces into lines, keeping
 * an unfinished line in pending_ and a trailing CR in skipLf_, and passes each whole line to Line.
 * Line drops a first-line BOM and leading Anki header or comment lines. It then counts
 * dictd-index-shaped lines, refuses bad lines and reports each entry with both fields unescaped.
 * Finish delivers a last line that had no line end. AppendTsvLine does the reverse escaping for
 * writers.
 */
#include "formats/tsv.h"

#include <algorithm>

#include "formats/entry_text.h"

namespace lexarion {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// A backslash followed by n, t, \, 0 or # becomes that one character, and both are consumed. Any
// other backslash, including one at the very end, is kept. So `a\tb\x` gives a, tab, b, backslash,
// x.
std::string Unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (c != '\\' || i + 1 == field.size()) {
      out.push_back(c);
      continue;
    }
    switch (field[i + 1]) {
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case '\\': out.push_back('\\'); break;
      case '0': out.push_back('\0'); break;
      case '#': out.push_back('#'); break;  // a first headword that is no comment
      default:  // not an escape: kept as written
        // Continuing here skips the ++i, so the character after the backslash is read on its own
        // in the next pass.
        out.push_back(c);
        continue;
    }
    ++i;
  }
  return out;
}

// "#" is not escaped here; WriteTextExport adds the backslash for a first TSV headword itself.
void AppendEscaped(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      case '\r':
        // A CR LF pair and a lone CR both become a single \n, so line breaks read back as LF.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += "\\n";
        break;
      case '\n': out += "\\n"; break;
      default: out.push_back(c);
    }
  }
}

} // namespace

void TsvReader::Feed(std::string_view bytes) {
  // Lines end with LF, CR LF or a lone CR; a CR at the end of one piece may be followed by
  // the LF of its line end in the next.
  if (skipLf_ && !bytes.empty()) {
    // The flag is cleared by the first non-empty piece whether or not it starts with LF. Empty
    // pieces leave it set.
    skipLf_ = false;
    if (bytes.front() == '\n') bytes.remove_prefix(1);
  }
  while (!bytes.empty()) {
    const std::size_t end = bytes.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      pending_.append(bytes);
      return;
    }
    if (pending_.empty()) {
      // With nothing pending, the line is passed as a view into `bytes`, with no copy.
      Line(bytes.substr(0, end));
    } else {
      pending_.append(bytes.substr(0, end));
      Line(pending_);
      pending_.clear();
    }
    const bool cr = bytes[end] == '\r';
    bytes.remove_prefix(end + 1);
    // A CR at the very end of a piece cannot yet show whether an LF follows. So the pieces "a\r"
    // and "\nb" give the line "a" and a pending "b", with no empty line between them.
    if (cr && bytes.empty()) skipLf_ = true;
    if (cr && !bytes.empty() && bytes.front() == '\n') bytes.remove_prefix(1);
  }
}

// This is true only when at least one non-empty line came after the top and every such line,
// refused or not, had the dictd shape.
bool TsvReader::LooksLikeDictdIndex() const { return dictdLines_ > 0 && dictdLines_ == entryLines_; }

void TsvReader::Finish() {
  // A pending line is always non-empty, so input ending in a line break reports no extra empty
  // line.
  if (!pending_.empty()) Line(pending_);
  pending_.clear();
}

namespace {

// Only letters, digits, '+' and '/' are accepted, with no '=' padding. An empty field is not a
// number.
bool IsBase64Number(std::string_view field) {
  return !field.empty() && std::all_of(field.begin(), field.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
  });
}

// The header lines Anki's text files may start with.
bool IsAnkiHeader(std::string_view line) {
  static constexpr std::string_view kHeaders[] = {"#separator:",      "#html:",          "#tags:",
                                                  "#columns:",        "#notetype:",      "#deck:",
                                                  "#notetype column:", "#deck column:",  "#tags column:",
                                                  "#guid column:",    "#if matches:"};
  return std::any_of(std::begin(kHeaders), std::end(kHeaders), [line](std::string_view h) { return line.starts_with(h); });
}

} // namespace

void TsvReader::Line(std::string_view line) {
  ++line_;
  // Only the first line may carry the BOM; on any later line those bytes stay in the text.
  if (line_ == 1 && line.substr(0, kBom.size()) == kBom) line.remove_prefix(kBom.size());
  // atTop_ stays true across header and comment lines only. Any other line clears it, even an
  // empty one, which is then refused for lacking a tab.
  if (atTop_ && !line.empty() && line.front() == '#') {
    // Anki's header lines go; any other "#" line with a tab is an entry like the rest, and one
    // without is a comment that the warning names.
    if (IsAnkiHeader(line)) return;
    if (line.find('\t') == std::string_view::npos) {
      if (observer_.Warning) {
        observer_.Warning("line " + std::to_string(line_) + " was taken for a comment: " +
                          std::string(IsValidUtf8(line) ? line.substr(0, 80) : "(not valid UTF-8)"));
      }
      return;
    }
  }
  atTop_ = false;

  const auto refuse = [this](const char* reason) {
    if (observer_.Refused) observer_.Refused({line_, reason});
  };
  // Both counts are taken before the validity checks, so refused lines still decide
  // LooksLikeDictdIndex. A dictd line has exactly three fields, the last two base-64 numbers.
  if (!line.empty()) ++entryLines_;
  const std::size_t tab = line.find('\t');
  if (tab != std::string_view::npos) {
    const std::size_t second = line.find('\t', tab + 1);
    if (second != std::string_view::npos && line.find('\t', second + 1) == std::string_view::npos &&
        IsBase64Number(line.substr(tab + 1, second - tab - 1)) && IsBase64Number(line.substr(second + 1))) {
      ++dictdLines_;
    }
  }
  // Checks run in this order, so a line that fails several is refused for the first failure only.
  if (!IsValidUtf8(line)) return refuse(kInvalidUtf8Reason);
  if (tab == std::string_view::npos) return refuse(kNoTabReason);
  if (tab == 0) return refuse(kEmptyHeadwordReason);
  std::string_view description = line.substr(tab + 1);
  // Fields after the second are dropped. The warning is given once per reader and names the first
  // such line.
  const std::size_t extra = description.find('\t');
  if (extra != std::string_view::npos) {
    description = description.substr(0, extra);
    if (!warnedExtra_ && observer_.Warning) {
      observer_.Warning("fields after the second are ignored (first on line " +
                        std::to_string(line_) + ")");
    }
    warnedExtra_ = true;
  }
  // The line number counts every line fed, including comments and Anki headers, starting at 1.
  if (observer_.Entry) observer_.Entry({Unescape(line.substr(0, tab)), Unescape(description), line_});
}

ReadAll ReadTsv(std::string_view bytes) { return ReadWhole<TsvReader>(bytes); }

void AppendTsvLine(std::string& out, std::string_view headword, std::string_view description) {
  AppendEscaped(out, headword);
  out.push_back('\t');
  AppendEscaped(out, description);
  out.push_back('\n');
}

} // namespace lexarion
