/*
 * Works as the command-line front end of lexarion-tool. RunTool takes every --utf-8 into the
 * shared RunLoadOptions and answers a command's lone --help from CommandUsageText. It then hands
 * the arguments to info, convert, lookup or search here, or to the commands declared in the other
 * headers. The shared helpers here split operands from options, convert TEXT arguments into the
 * dictionary's encoding, check output folders, refuse to overwrite an input that read as empty,
 * and print save warnings. Wrong usage always prints the problem followed by the whole usage text.
 */
#include "tool.h"
#include "exchange_commands.h"
#include "journal_commands.h"
#include "merge_commands.h"
#include "tool_support.h"

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

#include "commands/dictionary_commands.h"
#include "document/document.h"
#include "files/dictionary_io.h"
#include "files/display_text.h"
#include "journal/file_lock.h"
#include "lexarion/version.h"
#include "model/codepage.h"
#include "model/collation.h"
#include "model/dictionary.h"
#include "model/encoding.h"
#include "model/lookup.h"
#include "model/search.h"
#include "model/utf8.h"

namespace lexarion {
namespace {

constexpr std::string_view kPrefix = kToolPrefix;

} // namespace

std::string TerminalText(const Dictionary& dic, std::string_view text) {
  // A Windows-1250 dictionary's text is converted to UTF-8 for the terminal, while a Unicode
  // dictionary's text passes through unchanged.
  return DictionaryEncoding(dic) == TextEncoding::Unicode ? std::string(text) : Cp1250ToUtf8(text);
}

int UsageError(std::ostream& err, std::string_view problem) {
  // Returns the usage status, so callers can return this call directly.
  err << kPrefix << problem << '\n' << ToolUsageText();
  return kToolUsageError;
}

namespace {

// One line of terminal text: line breaks become spaces.
std::string OneLine(std::string text) {
  // Each break character is replaced on its own, so "\r\n" becomes two spaces.
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return text;
}

// A TEXT argument in the dictionary's encoding; a text it cannot hold is told as wrong usage.
std::optional<std::string> TextArgument(const std::string& arg, bool unicode, std::ostream& err) {
  if (unicode) {
    if (IsValidUtf8(arg)) return arg;
    UsageError(err, "TEXT '" + DisplayText(arg) + "' is not valid UTF-8");
    return std::nullopt;
  }
  // When the conversion fails, this receives the character it stopped at.
  char32_t bad = 0;
  std::optional<std::string> text = Utf8ToCp1250(arg, &bad);
  if (text) return text;
  // U+FFFD stands either for bytes that are not UTF-8 or for a literal U+FFFD, so the message
  // names both causes.
  if (bad == U'\uFFFD') {
    UsageError(err, "TEXT '" + DisplayText(arg) + "' is not valid UTF-8 or holds U+FFFD, which Windows-1250 cannot hold");
  } else {
    UsageError(err, "the character '" + CodePointToUtf8(bad) + "' (" + CodePointName(bad) + ") in TEXT '" +
                        DisplayText(arg) + "' cannot be held by Windows-1250");
  }
  return std::nullopt;
}

} // namespace

std::string LanguageProblem(const std::string& language) {
  // An empty result means the tag is acceptable, and callers test for that.
  if (language.empty()) return "--language needs a language tag, such as cs or de";
  if (!IsLanguageTag(language)) return "--language: '" + DisplayText(language) + "' is not a language tag";
  return {};
}

void ReportSaveWarnings(const SaveResult& result, const Dictionary& dic, std::ostream& err) {
  if (result.atReplaced) err << kPrefix << "warning: " << kAtReplacedMessage << '\n';
  if (result.inexactHeadword) {
    const std::string& headword = *result.inexactHeadword;
    const bool unicode = DictionaryEncoding(dic) == TextEncoding::Unicode;
    // For a Windows-1250 dictionary, the stored headword is converted to UTF-8 before it is
    // printed.
    err << "warning: " << InexactDescriptionMessage(unicode ? headword : Cp1250ToUtf8(headword)) << '\n';
  }
  if (result.infoLeftOut) err << kPrefix << "warning: " << InfoLeftOutMessage(dic.Info()) << '\n';
}

// Operands are appended to the vector, which is not cleared first. A null json pointer makes
// --json an unknown option for that command.
bool SplitOperands(const std::vector<std::string>& args, std::vector<std::string>& operands, bool* json,
                   std::ostream& err) {
  bool options = true;
  for (const std::string& arg : args) {
    if (options && arg == "--") {
      options = false;
    } else if (options && json != nullptr && arg == "--json") {
      *json = true;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      UsageError(err, "unknown option '" + DisplayText(arg) + "'");
      return false;
    } else {
      operands.push_back(arg);
    }
  }
  return true;
}

bool OutputFolderExists(const std::string& output, std::ostream& err) {
  const std::size_t slash = output.rfind('/');
  // "-" (standard output) and a bare name in the current folder are not checked.
  if (output == "-" || slash == std::string::npos) return true;
  // "/x" gives the folder "/", and "a/b/c.dic" gives "a/b".
  const std::string folder = slash == 0 ? "/" : output.substr(0, slash);
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  err << kPrefix << "Cannot create file \"" << DisplayText(output) << "\": the folder \"" << DisplayText(folder)
      << "\" does not exist. Nothing was written.\n";
  return false;
}

bool RefuseToOverwriteUnreadInput(const std::string& input, bool warned, const std::string& output,
                                  std::ostream& err) {
  struct stat in {};
  struct stat out {};
  // The same existing file, through links too.
  if (!warned || ::stat(input.c_str(), &in) != 0 || ::stat(output.c_str(), &out) != 0 || in.st_dev != out.st_dev ||
      in.st_ino != out.st_ino) {
    return false;
  }
  err << kPrefix << "not writing over \"" << DisplayText(input)
      << "\": no entries were read from it, so it would lose what it holds\n";
  return true;
}

namespace {

int Info(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Any single argument is FILE. A lone --help never gets here, because RunTool answers it first.
  if (args.size() != 1) return UsageError(err, "info takes exactly one FILE");
  Dictionary dic;
  if (!Load(dic, args[0], err)) return kToolFileError;
  // A packed file can hold line breaks in its title; the output stays three lines.
  const bool unicode = DictionaryEncoding(dic) == TextEncoding::Unicode;
  out << "format: " << (dic.Packed() ? "packed" : "text") << (unicode ? "-unicode" : "") << '\n'
      << "title: " << OneLine(TerminalText(dic, dic.Title())) << '\n'
      << "entries: " << dic.Entries().size() << '\n';
  // An empty collation language is shown as "root".
  if (unicode) out << "language: " << (dic.Order()->Language().empty() ? "root" : dic.Order()->Language()) << '\n';
  // The info, one line each: line breaks and other control characters shown escaped.
  for (const auto& [name, value] : {std::pair{"description", &dic.Info().Description}, std::pair{"author", &dic.Info().Author},
                                    std::pair{"website", &dic.Info().Website}, std::pair{"email", &dic.Info().Email}}) {
    if (!value->empty()) out << name << ": " << EscapedText(*value) << '\n';
  }
  return kToolSuccess;
}

int Convert(const std::vector<std::string>& args, std::ostream& err) {
  std::vector<std::string> files;
  std::optional<bool> packed;
  std::optional<TextEncoding> encoding;
  std::optional<std::string> language;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--language") {
      if (i + 1 == args.size()) return UsageError(err, "--language needs a value");
      // --language may be given more than once, and the last value wins.
      language = args[++i];
    } else if (options && (arg == "--packed" || arg == "--text")) {
      const bool wantPacked = arg == "--packed";
      // Repeating the same flag is allowed; only contradicting flags are refused.
      if (packed && *packed != wantPacked) return UsageError(err, "give --packed or --text, not both");
      packed = wantPacked;
    } else if (options && (arg == "--unicode" || arg == "--windows-1250")) {
      const TextEncoding wanted = arg == "--unicode" ? TextEncoding::Unicode : TextEncoding::Windows1250;
      if (encoding && *encoding != wanted) return UsageError(err, "give --unicode or --windows-1250, not both");
      encoding = wanted;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      return UsageError(err, "unknown option '" + DisplayText(arg) + "'");
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) return UsageError(err, "convert takes an INPUT and an OUTPUT file");
  if (language) {
    if (const std::string problem = LanguageProblem(*language); !problem.empty()) return UsageError(err, problem);
    // With --unicode, or with no encoding flag, --language is accepted.
    if (encoding == TextEncoding::Windows1250) return UsageError(err, "--language orders a Unicode dictionary; give no --windows-1250");
  }

  std::unique_ptr<FileLock> held;
  // Claimed before INPUT is read, so the lock also covers converting a file onto itself.
  if (!ClaimTarget(files[1], err, held)) return kToolFileError;
  Dictionary dic;
  bool warned = false;
  if (!Load(dic, files[0], err, &warned)) return kToolFileError;
  // Stops before writing when INPUT read as empty and OUTPUT is that same file.
  if (RefuseToOverwriteUnreadInput(files[0], warned, files[1], err)) return kToolFileError;
  Document doc(std::move(dic));
  // A new order makes the dictionary a Unicode one when it was not.
  if (language) OrderBy(doc, *language);
  const Dictionary& loaded = doc.Dic();
  // Each unset flag keeps the dictionary's own value after any reordering. For example, converting
  // a Windows-1250 file with --language de and no encoding flag saves it as Unicode.
  const SaveResult result = doc.Save(files[1], loaded.Title(), packed.value_or(loaded.Packed()),
                                     encoding.value_or(DictionaryEncoding(loaded)));
  if (!result.saved) {
    err << kPrefix << result.message << '\n';
    return kToolFileError;
  }
  ReportSaveWarnings(result, doc.Dic(), err);
  return kToolSuccess;
}

int Lookup(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() < 2) return UsageError(err, "lookup takes a FILE and at least one TEXT");
  // Every text is checked before the file is read: a bad text is wrong usage. Which texts are
  // bad depends on the file's encoding, told by its first bytes.
  const bool unicode = FileEncoding(args[0], RunLoadOptions()) == TextEncoding::Unicode;
  std::vector<std::string> keys;
  for (std::size_t i = 1; i < args.size(); ++i) {
    // The first bad TEXT stops the command before the dictionary is loaded.
    std::optional<std::string> key = TextArgument(args[i], unicode, err);
    if (!key) return kToolUsageError;
    keys.push_back(std::move(*key));
  }
  Dictionary dic;
  if (!Load(dic, args[0], err)) return kToolFileError;
  // A file changed between the two reads is looked up in the encoding it was read in.
  if ((DictionaryEncoding(dic) == TextEncoding::Unicode) != unicode) {
    err << kPrefix << DisplayText(args[0]) << ": the file changed while it was read\n";
    return kToolFileError;
  }
  // Prints FindWord's position, or -(insertion position)-1 when the entry is missing; an entry
  // that belongs at position 3 prints -4.
  for (const std::string& key : keys) out << FindWord(dic, key) << '\n';
  return kToolSuccess;
}


int Search(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> operands;
  bool json = false;
  if (!SplitOperands(args, operands, &json, err)) return kToolUsageError;
  if (operands.size() != 2) return UsageError(err, "search takes a FILE and a TEXT");
  const std::optional<std::string> text =
      TextArgument(operands[1], FileEncoding(operands[0], RunLoadOptions()) == TextEncoding::Unicode, err);
  if (!text) return kToolUsageError;
  Dictionary dic;
  if (!Load(dic, operands[0], err)) return kToolFileError;

  // The matcher is built from the dictionary, so case and accents are ignored as its order ignores
  // them.
  const std::unique_ptr<TextMatcher> matcher = MakeMatcher(dic, *text);
  // SearchAll gives the indexes of matching entries, which are used below to reach each entry.
  const std::vector<std::size_t> found = SearchAll(dic.Entries(), *matcher);
  if (!json) {
    // Without --json, only the headword is printed, kept on one line.
    for (std::size_t i : found) out << OneLine(TerminalText(dic, dic.Entries()[i].Word)) << '\n';
    return kToolSuccess;
  }
  nlohmann::json results = nlohmann::json::array();
  for (std::size_t i : found) {
    const EntryRef entry = dic.Entries()[i];
    // The match is run again for each found entry to get the matching description line. With no
    // match, the line is empty.
    const std::optional<EntryMatch> match = MatchEntry(*matcher, entry);
    const std::string_view line = match ? SpanText(entry.Description, match->line) : std::string_view();
    results.push_back({{"headword", TerminalText(dic, entry.Word)}, {"line", TerminalText(dic, line)}});
  }
  // Invalid UTF-8 becomes U+FFFD rather than throwing, and the array is printed on one line.
  out << results.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  return kToolSuccess;
}

} // namespace

std::string ToolUsageText() {
  // CommandUsageText parses this text. Synopsis lines have "lexarion-tool " after "usage: " or
  // seven spaces, and synopsis continuations are indented. Each paragraph starts with its command
  // name and a space, and lines for every command start with a capital letter. A continuation line
  // must start with neither a capital letter nor a command name and a space.
  return "usage: lexarion-tool info FILE\n"
         "       lexarion-tool convert INPUT OUTPUT [--packed | --text] [--unicode | --windows-1250] [--language TAG]\n"
         "       lexarion-tool lookup FILE TEXT...\n"
         "       lexarion-tool search FILE TEXT [--json]\n"
         "       lexarion-tool show FILE TEXT... [--json]\n"
         "       lexarion-tool export FILE OUT [--to tsv|csv|stardict|dictd|anki|pdf | --tsv | --csv | --stardict | --pdf]\n"
         "                     [--plain-dict]\n"
         "       lexarion-tool import IN OUT [--from tsv|csv|stardict|dictd | --tsv | --csv] [--into EXISTING] [--title T]\n"
         "                     [--on-duplicate keep|replace|append] [--unicode | --windows-1250] [--language TAG]\n"
         "                     [--text] [--skip-bad] [--no-synonyms]\n"
         "       lexarion-tool journal FILE [--json]\n"
         "       lexarion-tool recover FILE [OUTPUT]\n"
         "       lexarion-tool merge BASE OURS THEIRS [-o OUT]\n"
         "       lexarion-tool merge OURS THEIRS [-o OUT]\n"
         "       lexarion-tool diff OLD NEW [--json]\n"
         "       lexarion-tool textconv FILE\n"
         "info prints the format, title and number of entries of a dictionary file (and a Unicode one's language).\n"
         "convert writes INPUT to OUTPUT, in INPUT's format and encoding unless flags choose them.\n"
         "lookup prints, for each TEXT, the position of its entry, or -(insertion position)-1.\n"
         "show prints each found entry: its headword, its description, then an empty line.\n"
         "export writes UTF-8 TSV, CSV or Anki notes (OUT may be - for standard output), a StarDict\n"
         "(NAME.ifo, its .dict dictzip-compressed unless --plain-dict) or dictd (NAME.index) dictionary,\n"
         "or a PDF of the entries as printed (no display needed); OUT's extension (.tsv, .csv, .ifo,\n"
         ".index, .txt for Anki notes, .pdf) gives the format unless --to or a short form does.\n"
         "import reads UTF-8 TSV or CSV (IN may be - for standard input), a StarDict dictionary by\n"
         "its .ifo or a dictd one by its .index, into a new dictionary, or merged into EXISTING, and\n"
         "saves it to OUT (packed unless --text); when a line is refused it writes nothing, unless\n"
         "--skip-bad. Each StarDict synonym becomes an entry \u201C\u2192 HEADWORD\u201D unless --no-synonyms.\n"
         "journal lists the unsaved changes a Lexarion that ended without saving left for FILE\n"
         "(FILE may be such a journal itself): its base, when it began, and each change.\n"
         "recover applies those changes to FILE and saves it (or OUTPUT); changes that no longer apply\n"
         "are listed.\n"
         "merge takes the changes OURS and THEIRS made to BASE, entry by entry (without BASE, their\n"
         "union), into OUT (default OURS), in OURS's format and encoding; a description changed on both\n"
         "sides keeps both texts between the lines <<<<<<< ours, ======= and >>>>>>> theirs. It prints\n"
         "the changes, the conflicts and each conflicting headword. Exit status 0 merged, 1 merged with\n"
         "conflicts, 2 an error (nothing written). git's merge driver: lexarion-tool merge %O %A %B.\n"
         "diff prints one line per changed entry in the dictionary's order, + HEADWORD (added),\n"
         "- HEADWORD (removed) or ~ HEADWORD (description changed), after a line title: when the title\n"
         "changed; a file and its conversion to another encoding or format are the same. --json prints\n"
         "one object {\"title\", \"entries\"} instead. Exit status 0 the same, 1 different, 2 an error.\n"
         "textconv prints the title and then one line per entry (headword, tab, description), for git diff.\n"
         "search prints the headwords whose entry holds TEXT (case and accents ignored as the\n"
         "order ignores them); --json prints an array of {\"headword\", \"line\"} instead.\n"
         "Texts are UTF-8; for a Windows-1250 dictionary a character it cannot hold is wrong usage.\n"
         "--utf-8, given to any command, reads a text dictionary FILE without a byte-order mark as UTF-8.\n"
         "       lexarion-tool --version | --help | COMMAND --help\n"
         "Exit status, where not told otherwise: 0 success, 1 a file could not be loaded or saved, 2 wrong usage.\n";
}

namespace {

// Must name every command RunTool dispatches. IsCommand relies on it for per-command --help and
// for finding paragraph starts.
constexpr std::string_view kCommands[] = {"info",    "convert", "lookup", "search", "show", "export",  "import",
                                          "journal", "recover", "merge",  "diff",   "textconv"};

bool IsCommand(std::string_view word) {
  return std::find(std::begin(kCommands), std::end(kCommands), word) != std::end(kCommands);
}

// The command whose paragraph of the usage text `line` begins ("import reads ..."), if any.
std::string_view DescribedCommand(std::string_view line) {
  const std::string_view word = line.substr(0, line.find(' '));
  // A line of one word has no space, so word.size() equals line.size() and it starts no paragraph.
  // "import reads ..." gives "import", and "--utf-8, given ..." gives nothing.
  return word.size() < line.size() && IsCommand(word) ? word : std::string_view();
}

} // namespace

// Taken from the usage text, so that the two never disagree: the command's synopsis lines,
// its paragraph, and the lines that hold for every command (those starting with a capital).
std::string CommandUsageText(std::string_view command) {
  constexpr std::string_view kProgram = "lexarion-tool ";
  std::string synopsis;
  std::string rest;
  bool inSynopsis = false;
  bool inParagraph = false;
  const std::string usage = ToolUsageText();
  for (std::string_view text = usage; !text.empty();) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Both synopsis forms put "lexarion-tool " at offset 7. "git's merge driver: lexarion-tool
    // merge ..." has it further in, so it stays a paragraph line.
    if (const std::size_t at = line.find(kProgram); at != std::string_view::npos && at <= 7) {
      const std::string_view words = line.substr(at + kProgram.size());
      inSynopsis = words.substr(0, words.find(' ')) == command;
      inParagraph = false;
      // The first matching line is prefixed "usage: " and later ones are aligned with seven
      // spaces; merge, for example, has two.
      if (inSynopsis) synopsis += (synopsis.empty() ? "usage: " : "       ") + std::string(line.substr(at)) + '\n';
    } else if (line.starts_with(' ')) {
      if (inSynopsis) synopsis += std::string(line) + '\n';
    } else if (const std::string_view described = DescribedCommand(line); !described.empty()) {
      inSynopsis = false;
      inParagraph = described == command;
      if (inParagraph) rest += std::string(line) + '\n';
    } else if (!line.empty() && line[0] >= 'A' && line[0] <= 'Z') {
      inSynopsis = inParagraph = false;
      rest += std::string(line) + '\n';
    } else if (inParagraph) {
      rest += std::string(line) + '\n';
    }
  }
  // The synopsis comes first, then the paragraph and the general lines in their usage-text order.
  return synopsis + rest;
}

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return UsageError(err, "no command given");
  const std::string& command = args[0];
  // --utf-8 is an option of every command that reads a dictionary: taken out here, before "--".
  std::vector<std::string> rest;
  // Reset on each run, so a --utf-8 from an earlier RunTool call does not carry over.
  RunLoadOptions() = LoadOptions{};
  bool options = true;
  for (auto arg = args.begin() + 1; arg != args.end(); ++arg) {
    // "--" itself is kept for the command, and a --utf-8 after it passes through as an operand.
    if (*arg == "--") options = false;
    if (options && *arg == "--utf-8") {
      RunLoadOptions().Utf8Text = true;
    } else {
      rest.push_back(*arg);
    }
  }
  // Per-command help needs --help or -h as the only remaining argument. "info --help x" goes to
  // info as ordinary arguments.
  if (IsCommand(command) && rest.size() == 1 && (rest[0] == "--help" || rest[0] == "-h")) {
    out << CommandUsageText(command);
    return kToolSuccess;
  }
  if (command == "info") return Info(rest, out, err);
  if (command == "convert") return Convert(rest, err);
  if (command == "lookup") return Lookup(rest, out, err);
  if (command == "show") return ShowCommand(rest, out, err);
  if (command == "export") return ExportCommand(rest, out, err);
  if (command == "import") return ImportCommand(rest, out, err);
  if (command == "search") return Search(rest, out, err);
  if (command == "journal") return JournalCommand(rest, out, err);
  if (command == "recover") return RecoverCommand(rest, out, err);
  if (command == "merge") return MergeCommand(rest, out, err);
  if (command == "diff") return DiffCommand(rest, out, err);
  if (command == "textconv") return TextconvCommand(rest, out, err);
  // Top-level help and --version are accepted only without further arguments.
  if ((command == "--help" || command == "-h") && rest.empty()) {
    out << ToolUsageText();
    return kToolSuccess;
  }
  if (command == "--version" && rest.empty()) {
    out << "lexarion-tool " << kVersion << '\n';
    return kToolSuccess;
  }
  // Any other first word, including a misplaced option, is wrong usage.
  return UsageError(err, "unknown command '" + DisplayText(command) + "'");
}

} // namespace lexarion
