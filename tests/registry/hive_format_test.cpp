// The .reg text of a hive: what is written, what is read back, what is refused.
#include <gtest/gtest.h>

#include <sstream>

#include "registry/hive_file.h"

namespace lexarion {
namespace {

// Builds a byte string from integers. Each value is cast to char, so 0xFF becomes the single byte
// FF, and each integer gives exactly one byte.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

// The hive that every written form is checked against. The first key uses each RegType, including
// the cases that fall back to a hex form; the second key checks the blank line that separates key
// blocks.
Hive EveryType() {
  Hive hive;
  // Key paths are relative to the root. FormatHive adds the HKEY_ prefix from the RegRoot it is
  // given, and ParseHive strips it.
  hive.keys.push_back({"Software\\Orvandel\\Lexarion",
                       {{"SaveSettings", RegType::Dword, Bytes({1, 0, 0, 0})},
                        {"Version", RegType::Dword, Bytes({0, 0, 1, 1})},
                        {"MainWindow", RegType::Binary, Bytes({10, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
                        {"OpenDialogFile", RegType::Sz, "C:\\dict\\\"en\".dic"},
                        {"Path", RegType::ExpandSz, "%HOME%"},
                        {"Nothing", RegType::None, Bytes({0xAB})},
                        {"", RegType::Sz, "default"},
                        {"Short", RegType::Dword, Bytes({7, 1})},
                        {"Empty", RegType::Binary, ""}}});
  hive.keys.push_back({"Software\\Other", {{"Multi", RegType::Sz, "a\r\nb"}}});
  return hive;
}

// Expected text for EveryType under CurrentUser. Version's bytes 00 00 01 01 are little-endian, so
// they print as dword:01010000. Short has two bytes, not four, so it leaves the dword form for
// hex(4). ExpandSz "%HOME%" becomes UTF-16LE: six two-byte units plus a two-byte terminator, 14
// bytes. The Sz holding CR LF cannot stay on one quoted line, so it takes hex(1). The empty name
// prints as @.
const char* const kEveryTypeText =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Orvandel\\Lexarion]\n"
    "\"SaveSettings\"=dword:00000001\n"
    "\"Version\"=dword:01010000\n"
    "\"MainWindow\"=hex:0a,00,00,00,ff,ff,ff,ff\n"
    "\"OpenDialogFile\"=\"C:\\\\dict\\\\\\\"en\\\".dic\"\n"
    "\"Path\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,00,00\n"
    "\"Nothing\"=hex(0):ab\n"
    "@=\"default\"\n"
    "\"Short\"=hex(4):07,01\n"
    "\"Empty\"=hex:\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Other]\n"
    "\"Multi\"=hex(1):61,00,0d,00,0a,00,62,00,00,00\n"
    "\n";

TEST(HiveFormatTest, WritesEveryTypeInTheExportLayout) {
  // Checks both directions: the exact text written, and that parsing it back gives an equal Hive.
  // The hex fallbacks must therefore decode to the same type and the same bytes.
  EXPECT_EQ(FormatHive(EveryType(), RegRoot::CurrentUser), kEveryTypeText);
  EXPECT_EQ(ParseHive(kEveryTypeText, RegRoot::CurrentUser), EveryType());
}

TEST(HiveFormatTest, StringsWithOddCharactersRoundTrip) {
  // Strings chosen to stress escaping and reading. They cover backslash and quote, a trailing
  // backslash, NUL, CR and LF, UTF-8 sequences of several lengths, edge spaces that a reader might
  // trim, and text a reader might take for a comment.
  const std::string texts[] = {
      "",
      "\\",
      "\"",
      "end\\",
      "\\\"\\\\\"",
      "\xC4\x8D\xC5\xA1\xC5\xBE",      // Central European letters
      "\xC2\x81\xC2\x98",              // the C1 controls of the unassigned code-page bytes
      std::string("nul\0in", 6),
      "cr\rlf\n",
      "tab\there",
      "\xF0\x9D\x84\x9E\n",            // outside the basic plane, in the hex(1) form
      "  spaces  ",
      "; not a comment",
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    Hive hive;
    // Each text is stored both as Sz and as ExpandSz, since the two types may take different
    // written forms.
    hive.keys.push_back({"K", {{"s", RegType::Sz, text}, {"e", RegType::ExpandSz, text}}});
    // As a name too, where the text can stand in one line.
    if (text.find_first_of(std::string("\0\r\n", 3)) == std::string::npos && !text.empty()) {
      hive.keys[0].values.push_back({text, RegType::Dword, Bytes({1, 2, 3, 4})});
    }
    // LocalMachine here checks that the root prefix follows the argument, both when writing and
    // when reading.
    const std::string written = FormatHive(hive, RegRoot::LocalMachine);
    EXPECT_EQ(ParseHive(written, RegRoot::LocalMachine), hive) << written;
  }
}

TEST(HiveFormatTest, LongBinaryWrapsLikeTheEditorAndRoundTrips) {
  std::string bytes;
  // 300 bytes counting 0 to 255 and then 0 to 43 again. Every byte value appears, and the hex text
  // is far longer than one line.
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i);
  Hive hive;
  hive.keys.push_back({"K", {{"a rather long value name", RegType::Binary, bytes}}});
  const std::string text = FormatHive(hive, RegRoot::CurrentUser);
  std::istringstream lines(text);
  int continued = 0;
  // Every line, continued or not, must fit in 80 characters, and a trailing backslash marks a line
  // that the value continues after. More than five such lines shows the wrapping happens
  // throughout, not just once.
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 80u) << line;
    if (!line.empty() && line.back() == '\\') ++continued;
  }
  EXPECT_GT(continued, 5);
  EXPECT_EQ(ParseHive(text, RegRoot::CurrentUser), hive);
}

TEST(HiveFormatTest, AcceptsLineEndsCommentsBlankLinesAndMergesRepeats) {
  // Text the reader must accept: a UTF-8 byte order mark before the header, CRLF line ends,
  // comments (one of them indented), blank and space-only lines, a hex value continued on an
  // indented line, and a second block for the same key spelled in another letter case.
  const std::string text =
      "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
      "; written by hand\r\n"
      "\r\n"
      "   \r\n"
      "[HKEY_CURRENT_USER\\A]\r\n"
      "\"x\"=dword:0000000A\r\n"
      "  ; indented comment\r\n"
      "\"b\"=hex:01,\\\r\n"
      "    02\r\n"
      "[hkey_current_user\\a]\r\n"
      "\"X\"=dword:0000000b\r\n"
      "\"y\"=\"t\"\r\n";
  // The repeated key merges into one. "X"=dword:0000000b replaces "x" because names match
  // regardless of case, so x ends as 11 rather than 10 and keeps its first spelling and place. y
  // comes after b.
  Hive expected;
  expected.keys.push_back({"A",
                           {{"x", RegType::Dword, Bytes({11, 0, 0, 0})},
                            {"b", RegType::Binary, Bytes({1, 2})},
                            {"y", RegType::Sz, "t"}}});
  EXPECT_EQ(ParseHive(text, RegRoot::CurrentUser), expected);
  // The root itself may hold values.
  EXPECT_EQ(ParseHive("Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE]\n@=\"r\"\n",
                      RegRoot::LocalMachine)
                .keys.at(0),
            (HiveKey{"", {{"", RegType::Sz, "r"}}}));
}

TEST(HiveFormatTest, RefusesAnythingElse) {
  const std::string header = "Windows Registry Editor Version 5.00\n";
  const std::string key = header + "[HKEY_CURRENT_USER\\K]\n";
  struct Row {
    const char* what;
    std::string text;
  };
  // Each row breaks one rule, and the whole text is refused. Only the 5.00 header may be the first
  // line. Keys must lie under the root passed in and match its name whole. The delete forms are
  // not accepted. A dword needs exactly eight hex digits. Bytes need two digits each, joined by
  // commas. A continuation must be indented and must be followed by a line. hex(7) is refused.
  // UTF-16 data needs an even length and no lone surrogate. Quoted text must be well-formed UTF-8.
  const Row rows[] = {
      {"empty file", ""},
      {"other header", "REGEDIT4\n[HKEY_CURRENT_USER\\K]\n"},
      {"header after a comment", "; c\n" + header},
      {"value outside a key", header + "\"a\"=dword:00000001\n"},
      {"other root", header + "[HKEY_LOCAL_MACHINE\\K]\n"},
      {"root prefix only", header + "[HKEY_CURRENT_USERS\\K]\n"},
      {"deleting a key", header + "[-HKEY_CURRENT_USER\\K]\n"},
      {"empty key part", header + "[HKEY_CURRENT_USER\\a\\\\b]\n"},
      {"unclosed key line", header + "[HKEY_CURRENT_USER\\K\n"},
      {"deleting a value", key + "\"a\"=-\n"},
      {"unknown escape", key + "\"a\"=\"x\\n\"\n"},
      {"unclosed string", key + "\"a\"=\"x\n"},
      {"text after a string", key + "\"a\"=\"x\" y\n"},
      {"empty quoted name", key + "\"\"=\"x\"\n"},
      {"spaces around =", key + "\"a\" = \"x\"\n"},
      {"short dword", key + "\"a\"=dword:0000001\n"},
      {"bad dword digit", key + "\"a\"=dword:0000000g\n"},
      {"one-digit byte", key + "\"a\"=hex:1,02\n"},
      {"trailing comma", key + "\"a\"=hex:01,\n"},
      {"bytes without commas", key + "\"a\"=hex:01 02\n"},
      {"continuation at the end", key + "\"a\"=hex:01,\\\n"},
      {"unindented continuation", key + "\"a\"=hex:01,\\\n02\n"},
      {"multi-string type", key + "\"a\"=hex(7):00,00\n"},
      {"odd UTF-16 length", key + "\"a\"=hex(2):41\n"},
      {"lone surrogate", key + "\"a\"=hex(1):00,d8,41,00\n"},
      {"indented value", key + " \"a\"=dword:00000001\n"},
      {"stray text", key + "a=1\n"},
      {"not UTF-8", key + "\"a\"=\"\xE8\"\n"},
      {"overlong UTF-8", key + "\"a\"=\"\xC0\xAF\"\n"},
  };
  for (const Row& row : rows) {
    // The row fails if HiveFormatError is not thrown, including when some other exception type is
    // thrown instead.
    EXPECT_THROW(ParseHive(row.text, RegRoot::CurrentUser), HiveFormatError) << row.what;
  }
}

}  // namespace
}  // namespace lexarion
