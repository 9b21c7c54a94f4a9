#include "formats/markup.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>

namespace lexarion {
namespace {

// Elements whose start or end is a line break.
bool BreaksLine(std::string_view name) {
  static constexpr std::string_view kBlocks[] = {"p", "div", "li", "tr", "h1", "h2", "h3", "h4", "h5", "h6",
                                                 "ul", "ol", "dl", "dt", "dd", "table", "blockquote", "pre", "hr",
                                                 "def", "ex", "co"};
  return std::find(std::begin(kBlocks), std::end(kBlocks), name) != std::end(kBlocks);
}

std::string_view Name(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

void BreakLine(std::string& out) {
  if (!out.empty() && out.back() != '\n') out.push_back('\n');
}

// Text as the dictionary keeps it: CR LF and CR are line breaks.
void AppendText(std::string& out, const xmlChar* text) {
  if (text == nullptr) return;
  const std::string_view s = reinterpret_cast<const char*>(text);
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\r') {
      out.push_back(s[i]);
    } else if (i + 1 == s.size() || s[i + 1] != '\n') {
      out.push_back('\n');
    }
  }
}

// A numeric reference to no character (0, a surrogate, past U+10FFFF) is text as written;
// the parser would drop it. Returns the input with the "&" of each such reference escaped, or
// nothing when it holds none.
std::optional<std::string> EscapeBadReferences(std::string_view markup) {
  std::optional<std::string> escaped;
  std::size_t copied = 0;
  for (std::size_t at = markup.find("&#"); at != std::string_view::npos; at = markup.find("&#", at + 2)) {
    std::size_t i = at + 2;
    const bool hex = i < markup.size() && (markup[i] == 'x' || markup[i] == 'X');
    i += hex;
    std::uint32_t value = 0;
    std::size_t digits = 0;
    for (; i < markup.size() && digits < 10; ++i, ++digits) {
      const char c = markup[i];
      const int d = c >= '0' && c <= '9' ? c - '0'
                    : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                  : -1;
      if (d < 0) break;
      value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + static_cast<std::uint32_t>(d), 0x110000);
    }
    if (digits == 0 || (value != 0 && value < 0x110000 && (value < 0xD800 || value > 0xDFFF))) continue;
    if (!escaped) escaped.emplace().reserve(markup.size() + 16);
    escaped->append(markup.substr(copied, at - copied)).append("&amp;");
    copied = at + 1;
  }
  if (escaped) escaped->append(markup.substr(copied));
  return escaped;
}

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

} // namespace

std::string MarkupToText(std::string_view markup) {
  std::string out;
  const std::optional<std::string> escaped = EscapeBadReferences(markup);
  if (escaped) markup = *escaped;
  if (markup.empty() || markup.size() > INT_MAX) return out;
  // libxml2's HTML parser: every entity HTML names, numeric references, and whatever broken
  // markup it meets recovered from, in one pass; nothing is fetched.
  const std::unique_ptr<xmlDoc, DocFree> doc(
      htmlReadMemory(markup.data(), static_cast<int>(markup.size()), nullptr, "UTF-8",
                     HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                         HTML_PARSE_COMPACT));
  if (!doc) return out;
  out.reserve(markup.size());
  // Walked without recursion: nesting as deep as the input allows costs no stack.
  const xmlNode* node = doc->children;
  while (node != nullptr) {
    bool descend = false;
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      AppendText(out, node->content);
    } else if (node->type == XML_ELEMENT_NODE) {
      const std::string_view name = Name(node);
      if (name == "br") {
        out.push_back('\n');
      } else if (name != "script" && name != "style") {
        if (BreaksLine(name)) BreakLine(out);
        descend = node->children != nullptr;
      }
    }
    if (descend) {
      node = node->children;
      continue;
    }
    // Up until there is a next sibling, ending the blocks left on the way.
    while (node != nullptr && node->next == nullptr) {
      node = node->parent;
      if (node == nullptr || node->type != XML_ELEMENT_NODE) {
        node = nullptr;
        break;
      }
      if (BreaksLine(Name(node))) BreakLine(out);
    }
    if (node != nullptr) node = node->next;
  }
  const std::size_t first = out.find_first_not_of('\n');
  if (first == std::string::npos) return {};
  out.erase(0, first);
  out.erase(out.find_last_not_of('\n') + 1);
  return out;
}

} // namespace lexarion
