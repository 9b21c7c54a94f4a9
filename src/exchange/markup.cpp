/*
 * Turns HTML, XDXF or Pango markup into plain text in a single pass. Character references are
 * decoded and tags and comments dropped. The contents of script and style are skipped. br and
 * block elements become LF, and CR or CR LF becomes LF. Anything that does not read as a tag or
 * reference stays as text, and leading and trailing line breaks are trimmed.
 */
#include "exchange/markup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "model/utf8.h"

namespace lexarion {
namespace {

// The change is ASCII only: 'A' + 32 is 'a', and every other byte stays as it is.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

struct Entity {
  std::string_view name;
  char32_t cp;
};
// These are the only names decoded. Any other name, such as "&euro;", leaves the "&" and the name
// as text.
constexpr std::array<Entity, 14> kEntities{{{"amp", '&'},
                                            {"lt", '<'},
                                            {"gt", '>'},
                                            {"quot", '"'},
                                            {"apos", '\''},
                                            {"nbsp", 0xA0},
                                            {"shy", 0xAD},
                                            {"copy", 0xA9},
                                            {"reg", 0xAE},
                                            {"hellip", 0x2026},
                                            {"ndash", 0x2013},
                                            {"mdash", 0x2014},
                                            {"laquo", 0xAB},
                                            {"raquo", 0xBB}}};

// Decodes the reference starting at text[i] == '&'; returns its length, or 0 when it is none
// (the "&" is then kept as it is).
std::size_t Reference(std::string_view text, std::size_t i, std::string& out) {
  const std::size_t semi = text.find(';', i);
  // The ';' must come within 12 bytes of the '&', and "&;" is no reference. In "&amp;" the ';' is
  // 4 bytes after the '&'.
  if (semi == std::string_view::npos || semi - i > 12 || semi == i + 1) return 0;
  const std::string_view body = text.substr(i + 1, semi - i - 1);
  // `body` is never empty here, because the check above refused a ';' right after the '&'.
  if (body[0] == '#') {
    const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    char32_t cp = 0;
    for (const char c : digits) {
      int d = -1;
      if (c >= '0' && c <= '9') d = c - '0';
      if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      if (d < 0) return 0;
      cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(d);
      // The limit is checked after each digit, so a long digit run stops before it can overflow.
      // "&#x110000;" stays as text.
      if (cp > 0x10FFFF) return 0;
    }
    // NUL and surrogate values are not decoded, so "&#xD800;" stays as it is.
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    AppendUtf8(out, cp);
    // The length covers the '&' and the ';'. "&#65;" appends "A" and returns 5.
    return semi - i + 1;
  }
  for (const Entity& e : kEntities) {
    if (e.name == body) {
      AppendUtf8(out, e.cp);
      return semi - i + 1;
    }
  }
  return 0;
}

// Elements whose start or end is a line break.
bool BreaksLine(std::string_view name) {
  // def, ex and co are XDXF's definition, example and comment elements.
  static constexpr std::string_view kBlocks[] = {"p", "div", "li", "tr", "h1", "h2", "h3", "h4", "h5", "h6",
                                                 "ul", "ol", "dl", "dt", "dd", "table", "blockquote", "pre", "hr",
                                                 "def", "ex", "co"};
  return std::find(std::begin(kBlocks), std::end(kBlocks), name) != std::end(kBlocks);
}

} // namespace

std::string MarkupToText(std::string_view markup) {
  std::string out;
  out.reserve(markup.size());
  std::size_t i = 0;
  while (i < markup.size()) {
    const char c = markup[i];
    if (c == '&') {
      if (const std::size_t n = Reference(markup, i, out)) {
        i += n;
        continue;
      }
      out.push_back(c);
      ++i;
      continue;
    }
    if (c != '<') {
      out.push_back(c == '\r' ? '\n' : c);
      // CR LF counts as one break, so "a\r\nb" gives "a\nb".
      i += c == '\r' && i + 1 < markup.size() && markup[i + 1] == '\n' ? 2 : 1;
      continue;
    }
    if (markup.substr(i, 4) == "<!--") {
      const std::size_t end = markup.find("-->", i + 4);
      // An unclosed comment drops the rest of the input.
      i = end == std::string_view::npos ? markup.size() : end + 3;
      continue;
    }
    const std::size_t close = markup.find('>', i + 1);
    if (close == std::string_view::npos) {  // a lone "<" is text
      // The rest of the input is copied unchanged, with its references undecoded.
      out.append(markup.substr(i));
      break;
    }
    std::size_t n = i + 1;
    if (n < close && markup[n] == '/') ++n;
    std::string name;
    // An opening and a closing tag give the same name. Attributes are ignored, so "<P class=x>"
    // and "</P>" both read as "p". The name is cut at 16 characters.
    while (n < close && name.size() < 16 && (std::isalnum(static_cast<unsigned char>(markup[n])) != 0)) {
      name.push_back(AsciiLower(markup[n++]));
    }
    if (name.empty()) {  // "< " or "<>" is text too
      out.push_back('<');
      ++i;
      continue;
    }
    i = close + 1;
    if (name == "script" || name == "style") {
      // A self-closed "<script/>" has no contents to skip.
      if (markup[close - 1] == '/') continue;
      const std::size_t end = [&] {
        // The search is for "</" followed by the same name in any case, so "</SCRIPT>" ends
        // "script". Without such a tag the rest of the input is dropped.
        for (std::size_t at = i; (at = markup.find("</", at)) != std::string_view::npos; at += 2) {
          std::string tag;
          for (std::size_t k = at + 2; k < markup.size() && tag.size() < name.size(); ++k) tag.push_back(AsciiLower(markup[k]));
          if (tag == name) return at;
        }
        return markup.size();
      }();
      const std::size_t endClose = markup.find('>', end);
      i = endClose == std::string_view::npos ? markup.size() : endClose + 1;
      continue;
    }
    // Each br adds a break, so two give an empty line. A block element adds one only when the text
    // does not already end in one, so "<p>a</p><p>b</p>" gives "a\nb" after trimming.
    if (name == "br") {
      out.push_back('\n');
    } else if (BreaksLine(name) && !out.empty() && out.back() != '\n') {
      out.push_back('\n');
    }
  }
  // Text made only of line breaks becomes empty.
  const std::size_t first = out.find_first_not_of('\n');
  if (first == std::string::npos) return {};
  out.erase(0, first);
  out.erase(out.find_last_not_of('\n') + 1);
  return out;
}

} // namespace lexarion
