/*
 * Runs the tool's show, export and import commands, each taking the arguments after the command
 * name, writing results to out and diagnostics to err, and returning one of the tool's status
 * codes. Each command first splits its arguments with Parse and settles conflicting choices with
 * OneOf and its own checks, and only then touches files. Show loads a dictionary and looks up
 * texts. Export loads a dictionary and writes another format to a file, or through StreamSink to
 * standard output. Import claims OUT's lock, fills a Document from IN while collecting refused
 * lines in a RefusalReport, and saves only when nothing was refused or --skip-bad is given.
 */
#include "exchange_commands.h"

#include <new>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "formats/dictd.h"
#include "formats/entry_text.h"
#include "exchange/export.h"
#include "exchange/import.h"
#include "formats/input_file.h"
#include "files/dictionary_io.h"
#include "model/collation.h"
#include "files/display_text.h"
#include "model/encoding.h"
#include "model/lookup.h"
#include "journal/file_lock.h"
#include "journal_commands.h"
#include "tool.h"
#include "tool_pdf.h"
#include "tool_support.h"

namespace lexarion {
namespace {

// True when `end` is a suffix of `text`. The size check comes first so that substr never starts
// before the text; for example, "a" against ".tsv" is false.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Arguments split into options (with their values) and the rest, "--" ending the options.
struct ParsedArgs {
  // Every argument that is not an option, in order. This includes every argument after "--" and a
  // lone "-", which names standard input or output.
  std::vector<std::string> positional;
  std::vector<std::string> flags;  // every option given, in order
  // Set at the first problem. Parse stops there, so `positional` and `flags` are then incomplete.
  std::optional<std::string> problem;
};

// Walks args once. A `known` option goes to flags, and a `withValue` option takes the next
// argument into `values` as a pair. Any other argument that starts with '-' and is longer than one
// character is refused, and the rest are positional. `values` is written only when `withValue` is
// non-empty. Example: {"--to", "csv", "a.dic", "--", "--x"} gives values {("--to", "csv")} and
// positional {"a.dic", "--x"}.
ParsedArgs Parse(const std::vector<std::string>& args, const std::vector<std::string_view>& known,
                 const std::vector<std::string_view>& withValue,
                 std::vector<std::pair<std::string, std::string>>* values = nullptr) {
  ParsedArgs parsed;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto is = [&a](const std::vector<std::string_view>& list) {
      return std::find(list.begin(), list.end(), a) != list.end();
    };
    if (options && a == "--") {
      options = false;
    } else if (options && is(withValue)) {
      // An option that needs a value but comes last is a problem, rather than taking nothing.
      if (i + 1 == args.size()) {
        parsed.problem = a + " needs a value";
        return parsed;
      }
      values->emplace_back(a, args[++i]);
    } else if (options && is(known)) {
      parsed.flags.push_back(a);
    } else if (options && a.size() > 1 && a[0] == '-') {
      parsed.problem = "unknown option '" + DisplayText(a) + "'";
      return parsed;
    } else {
      parsed.positional.push_back(a);
    }
  }
  return parsed;
}

// The one flag of `choices` given, or nothing; sets `problem` when several are.
std::optional<std::string> OneOf(const ParsedArgs& parsed, const std::vector<std::string_view>& choices,
                                 std::optional<std::string>& problem) {
  std::optional<std::string> chosen;
  for (const std::string& f : parsed.flags) {
    if (std::find(choices.begin(), choices.end(), f) == choices.end()) continue;
    // The same flag given twice is no conflict, but two different ones are. The last conflicting
    // pair names the message, and `chosen` keeps the last flag seen. Example: --tsv --csv --tsv
    // reports "give --csv or --tsv, not both".
    if (chosen && *chosen != f) problem = "give " + *chosen + " or " + f + ", not both";
    chosen = f;
  }
  return chosen;
}

// Lets WriteExport stream into an std::ostream. A failed write throws FileError, which
// ExportCommand reports as kToolFileError.
class StreamSink final : public FileSink {
 public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  void write(const void* data, std::size_t size) override {
    out_.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out_) throw FileError("Cannot write to standard output.");
  }

 private:
  std::ostream& out_;
};

// Refused lines for the terminal: the first hundred, then how many more. Collected and
// written at once, so that a million refusals cost neither a million writes nor the memory.
class RefusalReport {
 public:
  // The input name is made displayable once, since it is repeated on every listed line.
  explicit RefusalReport(const std::string& input) : input_(DisplayText(input)) {}

  void Add(const RefusedLine& r) {
    // After kListed lines only the count grows, so memory stays bounded however many lines are
    // refused.
    if (listed_ == kListed) {
      ++more_;
      return;
    }
    ++listed_;
    // Each listed line is the prefix, then input, line number and reason, as in "in.tsv:12:
    // reason".
    text_.append(kToolPrefix).append(input_).append(":").append(std::to_string(r.Line)).append(": ");
    text_.append(r.Reason).append("\n");
  }

  // Appends the overflow count, writes everything in one insertion and empties the text, so a
  // second call repeats none of it. ImportCommand calls it after ImportFile succeeds and on each
  // caught failure.
  void WriteTo(std::ostream& err) {
    if (more_ > 0) {
      text_.append(kToolPrefix).append(input_).append(": ").append(std::to_string(more_)).append(" more lines refused\n");
    }
    err << text_;
    text_.clear();
    more_ = 0;
  }

 private:
  static constexpr std::size_t kListed = 100;
  std::string input_;
  std::string text_;
  std::size_t listed_ = 0;
  std::size_t more_ = 0;
};

} // namespace

// Loads FILE once and looks up each TEXT in it. The output is headword and description blocks
// separated by a blank line, or, with --json, one array of result objects. Every TEXT is checked
// as UTF-8 before the file is read. A TEXT that is not found does not stop the others, but it
// makes the status kToolFileError.
int ShowCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParsedArgs parsed = Parse(args, {"--json"}, {});
  if (parsed.problem) return UsageError(err, *parsed.problem);
  if (parsed.positional.size() < 2) return UsageError(err, "show takes a FILE and at least one TEXT");
  const std::vector<std::string> texts(parsed.positional.begin() + 1, parsed.positional.end());
  for (const std::string& text : texts) {
    if (!IsValidUtf8(text)) return UsageError(err, "TEXT '" + DisplayText(text) + "' is not valid UTF-8");
  }
  Dictionary dic;
  if (!Load(dic, parsed.positional[0], err)) return kToolFileError;
  const TextEncoding encoding = DictionaryEncoding(dic);
  // --json is the only known option, so any flag at all means JSON.
  const bool json = !parsed.flags.empty();

  int status = kToolSuccess;
  nlohmann::ordered_json results = nlohmann::ordered_json::array();
  bool first = true;
  for (const std::string& text : texts) {
    std::string ignored;
    // A text the dictionary's encoding cannot hold is in none of its entries.
    const std::optional<std::string> key = ToDictionaryText(text, encoding, ignored);
    // A text that cannot be converted gets -1 and takes the same not-found path as a negative
    // FindWord result.
    const int r = key ? FindWord(dic, *key) : -1;
    if (r < 0) {
      err << "not found: " << DisplayText(text) << '\n';
      status = kToolFileError;
      // In JSON a miss still gets an object, with nulls, so the array holds one object per TEXT,
      // in order.
      if (json) results.push_back({{"query", text}, {"found", false}, {"headword", nullptr}, {"description", nullptr}});
      continue;
    }
    const EntryRef w = dic.Entries()[static_cast<std::size_t>(r)];
    // Headword and description are converted from the dictionary's encoding for output.
    const std::string headword = ToExchangeText(w.Word, encoding);
    const std::string description = ToExchangeText(w.Description, encoding);
    if (json) {
      results.push_back({{"query", text}, {"found", true}, {"headword", headword}, {"description", description}});
    } else {
      out << (first ? "" : "\n") << headword << '\n' << description << '\n';
      first = false;
    }
  }
  // The replace handler keeps dump from throwing on bytes that are not valid UTF-8; it writes
  // replacement characters instead.
  if (json) out << results.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  return status;
}

// Chooses the format from a flag, from --to, or else from OUT's extension. PDF goes through
// ExportPdf, standard output through StreamSink, and files through ExportDictionary, whose
// summaries become warnings about entries left out.
int ExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::pair<std::string, std::string>> values;
  const ParsedArgs parsed = Parse(args, {"--tsv", "--csv", "--stardict", "--pdf", "--plain-dict"}, {"--to"}, &values);
  if (parsed.problem) return UsageError(err, *parsed.problem);
  std::optional<std::string> problem;
  // --dictd and --anki have no flag of their own; they come only from --to or from OUT's
  // extension.
  std::optional<std::string> format = OneOf(parsed, {"--tsv", "--csv", "--stardict", "--pdf"}, problem);
  if (problem) return UsageError(err, *problem);
  // --to FORMAT is the flag --FORMAT.
  for (const auto& [option, value] : values) {
    static const std::vector<std::string_view> kFormats = {"tsv", "csv", "stardict", "dictd", "anki", "pdf"};
    if (std::find(kFormats.begin(), kFormats.end(), value) == kFormats.end()) {
      return UsageError(err, "--to takes tsv, csv, stardict, dictd, anki or pdf, not '" + DisplayText(value) + "'");
    }
    // A --to that repeats the flag already given is allowed. For example, --csv --to csv is fine,
    // but --tsv --to csv is refused.
    if (format && *format != "--" + value) return UsageError(err, "give " + *format + " or --to " + value + ", not both");
    format = "--" + value;
  }
  if (parsed.positional.size() != 2) return UsageError(err, "export takes a FILE and an OUT");
  const std::string& file = parsed.positional[0];
  const std::string& target = parsed.positional[1];
  const bool byName = !format;
  static const std::vector<std::pair<std::string_view, std::string_view>> kExtensions = {
      {".tsv", "--tsv"}, {".csv", "--csv"}, {".ifo", "--stardict"}, {".index", "--dictd"}, {".txt", "--anki"}, {".pdf", "--pdf"}};
  for (const auto& [extension, flag] : kExtensions) {
    // Every listed extension is tried even when a format was already given, so a bare ".pdf" name
    // is refused whatever format was asked for.
    if (!EndsWith(target, extension)) continue;
    if (!format) format = std::string(flag);
    // ".tsv" alone, here or in "sub/", is an extension with no name before it.
    const std::size_t slash = target.find_last_of('/');
    // Compares the length after the last slash with the extension's length. "sub/.tsv" has 4
    // characters after the slash, the same as ".tsv", so it is refused; "a.tsv" has 5 and passes.
    if (target.size() - (slash == std::string::npos ? 0 : slash + 1) == extension.size()) {
      err << kToolPrefix << "Cannot save to \"" << DisplayText(target) << "\": the dictionary needs a file name.\n";
      return kToolFileError;
    }
  }
  if (!format) {
    return UsageError(err, "cannot tell the format from '" + DisplayText(target) +
                               "': give --to tsv, csv, stardict, dictd, anki or pdf");
  }
  const bool dictionary = *format == "--stardict" || *format == "--dictd";
  // These three formats are refused on "-", so TSV, CSV and Anki are the only formats that can
  // stream. substr(2) drops the leading dashes, giving for example "a stardict dictionary".
  if (target == "-" && (dictionary || *format == "--pdf")) {
    return UsageError(err, (dictionary ? "a " + format->substr(2) + " dictionary" : std::string("a PDF")) +
                               " cannot go to standard output");
  }
  const bool plainDict = std::find(parsed.flags.begin(), parsed.flags.end(), "--plain-dict") != parsed.flags.end();
  // --plain-dict is a known flag but belongs to no format group, so it is checked here against the
  // chosen format.
  if (plainDict && *format != "--stardict") return UsageError(err, "--plain-dict is for StarDict exports");

  // The output folder is checked before anything is loaded, so a bad OUT fails without reading
  // FILE. A PDF export then does its own loading.
  if (!OutputFolderExists(target, err)) return kToolFileError;
  if (*format == "--pdf") return ExportPdf(file, target, err);
  Dictionary dic;
  if (!Load(dic, file, err)) return kToolFileError;
  // .txt is no format of its own: say which one it gets.
  if (byName && *format == "--anki") {
    err << kToolPrefix << "note: " << DisplayText(target) << " is written as notes for Anki's import (.txt); "
        << "--to tsv writes tab-separated text\n";
  }
  const std::string title = ExportName(dic);
  // "1 entry left out (its headword ...): “a”", "5 entries left out (their headwords ...): “a”, “b”, “c” and 2 more"
  const auto warn = [&err](std::size_t count, const std::vector<std::string>& names, std::string_view entries,
                           std::string_view one, std::string_view many) {
    if (count == 0) return;
    err << kToolPrefix << "warning: " << count << (count == 1 ? " entry" : " entries") << entries << " left out"
        << (count == 1 ? one : many) << ": ";
    // Only the names the summary holds are quoted. When the count is larger than that list, the
    // line ends with "and N more"; for example, a count of 5 with 3 names gives three quoted names
    // and "and 2 more".
    for (std::size_t i = 0; i < names.size(); ++i) err << (i > 0 ? ", " : "") << "\u201C" << DisplayText(names[i]) << "\u201D";
    if (count > names.size()) err << " and " << count - names.size() << " more";
    err << '\n';
  };
  try {
    static const std::vector<std::pair<std::string_view, ExportFormat>> kFormats = {
        {"--tsv", ExportFormat::Tsv}, {"--csv", ExportFormat::Csv}, {"--stardict", ExportFormat::StarDict},
        {"--dictd", ExportFormat::Dictd}, {"--anki", ExportFormat::Anki}};
    // By here the format is one of these five: --pdf returned earlier, and every other choice was
    // checked against the lists above, so the search finds an entry.
    const ExportFormat f = std::find_if(kFormats.begin(), kFormats.end(), [&](const auto& k) { return k.first == *format; })->second;
    if (target == "-") {
      StreamSink sink(out);
      WriteExport(sink, dic, f, title);
      return kToolSuccess;
    }
    const ExportSummary summary = ExportDictionary(dic, f, target, title, {}, {plainDict});
    const StarDictSummary& s = summary.StarDict;
    // A zero count prints nothing, so only the problems the export actually met are reported.
    warn(s.EmptyDescriptions, s.EmptyDescriptionNames, " with an empty description", "", "");
    warn(s.BadHeadwords, s.BadHeadwordNames, "", " (its headword holds the character 0 or passes 255 bytes)",
         " (their headwords hold the character 0 or pass 255 bytes)");
    const DictdSummary& d = summary.Dictd;
    warn(d.BadHeadwords, d.BadHeadwordNames, "", " (its headword holds a line break)",
         " (their headwords hold a line break)");
    warn(d.NoLetters, d.NoLetterNames, "", " (its headword has no letter or digit dictd could look up)",
         " (their headwords have no letter or digit dictd could look up)");
  } catch (const FileError& e) {
    err << kToolPrefix << e.what() << '\n';
    return kToolFileError;
  } catch (const std::bad_alloc&) {
    err << kToolPrefix << "not enough memory to export " << DisplayText(file) << '\n';
    return kToolFileError;
  }
  return kToolSuccess;
}

// Reads IN in the chosen format, either into a new dictionary or, with --into, into EXISTING
// loaded first, then saves the result to OUT. The summary counts go to out; refused lines,
// warnings and errors go to err.
int ImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::pair<std::string, std::string>> values;
  const ParsedArgs parsed =
      Parse(args, {"--tsv", "--csv", "--unicode", "--windows-1250", "--text", "--skip-bad", "--synonyms", "--no-synonyms"},
            {"--into", "--on-duplicate", "--title", "--language", "--from"}, &values);
  if (parsed.problem) return UsageError(err, *parsed.problem);
  std::optional<std::string> problem;
  std::optional<std::string> format = OneOf(parsed, {"--tsv", "--csv"}, problem);
  // All three groups share `problem`, so when several conflict only the last message is shown, but
  // any conflict stops the command.
  const std::optional<std::string> encoding = OneOf(parsed, {"--unicode", "--windows-1250"}, problem);
  // Synonyms are kept by default; --synonyms, which once asked for them, is still taken.
  const std::optional<std::string> synonyms = OneOf(parsed, {"--synonyms", "--no-synonyms"}, problem);
  if (problem) return UsageError(err, *problem);
  if (parsed.positional.size() != 2) return UsageError(err, "import takes an IN and an OUT");
  const auto has = [&parsed](std::string_view flag) {
    return std::find(parsed.flags.begin(), parsed.flags.end(), flag) != parsed.flags.end();
  };
  std::optional<std::string> into, title, language;
  DuplicatePolicy policy = DuplicatePolicy::Keep;
  for (const auto& [option, value] : values) {
    // --from sets the same `format` as the flags, so --tsv --from tsv is allowed and --tsv --from
    // csv is refused. StarDict and dictd come only from --from or from IN's name.
    if (option == "--from") {
      static const std::vector<std::string_view> kFormats = {"tsv", "csv", "stardict", "dictd"};
      if (std::find(kFormats.begin(), kFormats.end(), value) == kFormats.end()) {
        return UsageError(err, "--from takes tsv, csv, stardict or dictd, not '" + DisplayText(value) + "'");
      }
      if (format && *format != "--" + value) return UsageError(err, "give " + *format + " or --from " + value + ", not both");
      format = "--" + value;
    }
    if (option == "--into") into = value;
    if (option == "--title") title = value;
    if (option == "--language") language = value;
    // Each option fills only its own value, and a repeated option keeps the last value given.
    if (option != "--on-duplicate") continue;
    if (value == "keep") {
      policy = DuplicatePolicy::Keep;
    } else if (value == "replace") {
      policy = DuplicatePolicy::Replace;
    } else if (value == "append") {
      policy = DuplicatePolicy::Append;
    } else {
      return UsageError(err, "--on-duplicate takes keep, replace or append, not '" + DisplayText(value) + "'");
    }
  }
  // Options that would change an existing dictionary's encoding or order are refused with --into,
  // and --language is refused with Windows-1250.
  if (into && encoding) return UsageError(err, "--into keeps EXISTING's encoding; give no --unicode or --windows-1250");
  if (language) {
    if (const std::string problem = LanguageProblem(*language); !problem.empty()) return UsageError(err, problem);
    if (into) return UsageError(err, "--into keeps EXISTING's order; give no --language");
    if (encoding == "--windows-1250") return UsageError(err, "--language orders a Unicode dictionary; give no --windows-1250");
  }
  const std::string& in = parsed.positional[0];
  const std::string& target = parsed.positional[1];
  if (!format) {
    // Only when no format was asked for: a non-empty message from ForeignFileMessage stops the
    // import before OUT is claimed.
    if (const std::string foreign = ForeignFileMessage(in); !foreign.empty()) {
      err << kToolPrefix << DisplayText(in) << ": " << foreign << '\n';
      return kToolFileError;
    }
  }
  static const std::vector<std::pair<std::string_view, ImportFormat>> kFlags = {
      {"--tsv", ImportFormat::Tsv}, {"--csv", ImportFormat::Csv}, {"--stardict", ImportFormat::StarDict},
      {"--dictd", ImportFormat::Dictd}};
  // IN's name gives a format first, and an explicit flag or --from overrides it; for example,
  // "words.csv" with --tsv is read as TSV.
  ImportFormat f = ImportFormatOfName(in);
  for (const auto& [flag, value] : kFlags) {
    if (format == flag) f = value;
  }
  const bool dictionary = f == ImportFormat::StarDict || f == ImportFormat::Dictd;
  if (dictionary && in == "-") return UsageError(err, "a dictionary is read from its files, not from standard input");
  // `synonyms` is set only when one of its flags was given, so the default never reaches this
  // check.
  if (synonyms && f != ImportFormat::StarDict) return UsageError(err, *synonyms + " is for StarDict imports");

  // Held from before EXISTING is read until OUT is saved: two imports into one file take turns.
  std::unique_ptr<FileLock> held;
  // The lock on OUT is taken before EXISTING is read, and `held` keeps it until this function
  // returns.
  if (!ClaimTarget(target, err, held)) return kToolFileError;
  Dictionary dic;
  bool warned = false;
  if (into && !Load(dic, *into, err, &warned)) return kToolFileError;
  // The warning flag from Load is passed on with OUT. A true answer from
  // RefuseToOverwriteUnreadInput ends the command before anything is imported.
  if (into && RefuseToOverwriteUnreadInput(*into, warned, target, err)) return kToolFileError;
  // A new dictionary is a Unicode one (the root order) unless Windows-1250 is asked for.
  if (!into && encoding != "--windows-1250") dic = Dictionary({.Order = Collation::For(language.value_or(""))});
  Document doc(std::move(dic));
  std::optional<std::string> titleBytes;
  if (title) {
    std::string reason;
    // The title is converted to the encoding the dictionary will be saved in. When that fails, the
    // reason ToDictionaryText filled in is shown as a usage error.
    titleBytes = ToDictionaryText(*title, DictionaryEncoding(doc.Dic()), reason);
    if (!titleBytes) return UsageError(err, "--title: " + reason);
  }
  ImportSummary summary;
  RefusalReport refusals(in);
  try {
    // Refused lines go one by one to the report. Synonyms are kept unless --no-synonyms was given;
    // an absent choice compares unequal, so it keeps them too.
    ImportOptions options{policy, {}, [&refusals](const RefusedLine& r) { refusals.Add(r); }, {}, synonyms != "--no-synonyms"};
    summary = ImportFile(doc, f, in, options);
  } catch (const FileError& e) {
    // Refusals gathered before the failure are written first, so they appear above the error.
    refusals.WriteTo(err);
    err << kToolPrefix << e.what() << '\n';
    return kToolFileError;
  } catch (const std::bad_alloc&) {
    refusals.WriteTo(err);
    err << kToolPrefix << "not enough memory to import " << DisplayText(in) << '\n';
    return kToolFileError;
  }
  refusals.WriteTo(err);
  for (const std::string& w : summary.Warnings) err << kToolPrefix << "warning: " << w << '\n';
  // Without --skip-bad, any refusal leaves OUT untouched, even though the other lines were
  // imported into `doc`.
  if (summary.RefusedCount > 0 && !has("--skip-bad")) {
    err << kToolPrefix << summary.RefusedCount << " lines refused; nothing written (--skip-bad imports the rest)\n";
    return kToolFileError;
  }
  // --title overrides the dictionary's title. The file is packed unless --text is given, and it
  // keeps the document's encoding.
  const SaveResult saved = doc.Save(target, titleBytes.value_or(doc.Dic().Title()), !has("--text"),
                                    DictionaryEncoding(doc.Dic()));
  if (!saved.saved) {
    err << kToolPrefix << saved.message << '\n';
    return kToolFileError;
  }
  ReportSaveWarnings(saved, doc.Dic(), err);
  out << "added: " << summary.Added << "\nreplaced: " << summary.Replaced << "\nappended: " << summary.Appended
      << "\nleft alone: " << summary.LeftAlone << "\nrefused: " << summary.RefusedCount
      << "\njoined: " << summary.Joined << '\n';
  for (const std::string& note : ImportNotes(summary)) out << note << '\n';
  // The file is saved: a summary that cannot be shown is no failure of the import.
  if (!out.flush()) {
    err << kToolPrefix << "warning: the summary could not be written to standard output; " << DisplayText(target)
        << " was saved\n";
    // Records in the stream's iword slot at OutputFailureWarned() that this failure has already
    // been reported.
    out.iword(OutputFailureWarned()) = 1;
  }
  return kToolSuccess;
}

} // namespace lexarion
