/*
 * Provides the merge, diff and textconv commands. Each parses its own arguments and loads its
 * dictionaries through LoadSide or Load. Merge first claims the target with ClaimTarget, plans the
 * merge, applies it to a Document built from OURS and saves it. Diff compares two dictionaries and
 * prints the differences as text or JSON. Textconv prints one dictionary as escaped lines. When a
 * write to standard output fails, OutputFailureWarned marks the stream, so main does not report
 * the failure a second time.
 */
#include "merge_commands.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "commands/merge_command.h"
#include "document/document.h"
#include "files/dictionary_io.h"
#include "files/display_text.h"
#include "journal/file_lock.h"
#include "journal_commands.h"
#include "merge/difference.h"
#include "merge/merge.h"
#include "tool.h"
#include "tool_support.h"

namespace lexarion {
namespace {

// Loads one side of a merge or diff. A load that gave no entries from a file holding more than
// its title is refused: taken as it is, every entry would seem removed.
bool LoadSide(Dictionary& dic, const std::string& file, std::ostream& err) {
  bool warned = false;
  if (!Load(dic, file, err, &warned)) return false;
  // Load returned true but flagged that no entries came from a file holding more, so the refusal
  // happens here, with its own message.
  if (warned) err << kToolPrefix << "no entries were read from \"" << DisplayText(file) << "\"; nothing was done\n";
  return !warned;
}

// Loads the files one after the other (on threads side by side they took longer), their
// messages in order. False when one failed.
bool LoadSides(const std::vector<std::pair<std::string, Dictionary*>>& sides, std::ostream& err) {
  // all_of stops at the first failure, so later files are neither loaded nor reported on.
  return std::all_of(sides.begin(), sides.end(), [&err](const auto& side) { return LoadSide(*side.second, side.first, err); });
}

// The differences on standard output: when they cannot be written, that is the outcome.
int Reported(std::ostream& out, std::ostream& err, int status) {
  if (out.flush()) return status;
  err << kToolPrefix << "cannot write to standard output\n";
  // The mark tells main the failure was already reported, so main prints nothing more.
  out.iword(OutputFailureWarned()) = 1;
  return kToolTrouble;
}

// Wraps the escaped text in the curly quotation marks U+201C and U+201D.
std::string Quoted(std::string_view utf8) { return "\u201C" + EscapedText(utf8) + "\u201D"; }

const char* ConflictText(MergeConflict::Kind kind) {
  switch (kind) {
    case MergeConflict::Kind::ChangedOnBoth:
      return "changed differently on both sides";
    case MergeConflict::Kind::AddedOnBoth:
      return "added on both sides with different descriptions";
    case MergeConflict::Kind::RemovedInOurs:
      return "removed in ours, changed in theirs: kept as changed";
    case MergeConflict::Kind::RemovedInTheirs:
      return "removed in theirs, changed in ours: kept as changed";
    case MergeConflict::Kind::Title:
    case MergeConflict::Kind::Properties:
      return "changed differently on both sides: ours kept";
  }
  // Reached only for a value outside the listed kinds, since each of those returns above.
  return "";
}

void WriteSummary(const MergePlan& plan, std::ostream& out) {
  const MergeTally& c = plan.Changes;
  out << "changes: " << c.Total() << " (" << c.FromOurs << " from ours, " << c.FromTheirs << " from theirs, " << c.OnBoth
      << " made on both sides)\nconflicts: " << plan.Conflicts.size() << '\n';
  for (const MergeConflict& conflict : plan.Conflicts) {
    out << "conflict: ";
    if (conflict.kind == MergeConflict::Kind::Title) {
      out << "title";
    } else if (conflict.kind == MergeConflict::Kind::Properties) {
      out << "properties";
    } else {
      out << Quoted(conflict.Headword);
      // Occurrence counts from zero. The first entry with a headword gets no number, and
      // Occurrence 1 prints as "#2".
      if (conflict.Occurrence > 0) out << " #" << conflict.Occurrence + 1;
    }
    out << " (" << ConflictText(conflict.kind) << ")\n";
  }
}

} // namespace

int MergeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> files;
  std::optional<std::string> output;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // After "--", every argument is a file, even one that starts with '-'.
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "-o") {
      if (i + 1 == args.size()) return UsageError(err, "-o needs a file");
      if (output) return UsageError(err, "give -o once");
      output = args[++i];
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      return UsageError(err, "unknown option '" + DisplayText(arg) + "'");
    } else {
      files.push_back(arg);
    }
  }
  // With three files the first is BASE. So "merge B O T" gives ours O and theirs T, and "merge O
  // T" gives the same without a base.
  if (files.size() != 2 && files.size() != 3) return UsageError(err, "merge takes OURS and THEIRS, with BASE before them");
  const bool threeWay = files.size() == 3;
  const std::string& oursFile = files[threeWay ? 1 : 0];
  const std::string& theirsFile = files[threeWay ? 2 : 1];
  // Without -o the merged result is written over OURS.
  const std::string target = output.value_or(oursFile);

  std::unique_ptr<FileLock> held;
  // The claim comes before any load, so it covers the whole span from reading OURS to saving the
  // target. It is kept in held until the function returns, on every path.
  if (!ClaimTarget(target, err, held)) return kToolTrouble;
  Dictionary base, ours, theirs;
  MergePlan plan;
  try {
    std::vector<std::pair<std::string, Dictionary*>> sides{{oursFile, &ours}, {theirsFile, &theirs}};
    // BASE goes in front so its messages come first, in command-line order.
    if (threeWay) sides.insert(sides.begin(), {files[0], &base});
    if (!LoadSides(sides, err)) return kToolTrouble;
    plan = PlanMerge(threeWay ? &base : nullptr, ours, theirs);
    base = theirs = Dictionary();  // the plan holds what it takes from them
    // Read before OURS is moved into the Document. The save then keeps OURS's packed or text
    // format, and its encoding comes from the same dictionary.
    const bool packed = ours.Packed();
    Document doc(std::move(ours));
    ApplyMerge(doc, plan);
    const SaveResult saved = doc.Save(target, doc.Dic().Title(), packed, DictionaryEncoding(doc.Dic()));
    // A failed save ends with status 2 and the saver's own message, and no summary is printed.
    if (!saved.saved) {
      err << kToolPrefix << saved.message << '\n';
      return kToolTrouble;
    }
    ReportSaveWarnings(saved, doc.Dic(), err);
  } catch (const std::bad_alloc&) {
    err << kToolPrefix << "not enough memory to merge; nothing was written\n";
    return kToolTrouble;
  } catch (const std::exception& e) {
    err << kToolPrefix << e.what() << " Nothing was written.\n";
    return kToolTrouble;
  }
  // Printed only after the target was saved.
  WriteSummary(plan, out);
  // OUT is written: a summary that cannot be shown does not change what the merge did.
  if (!out.flush()) {
    err << kToolPrefix << "warning: the summary could not be written to standard output; " << DisplayText(target)
        << " was written\n";
    out.iword(OutputFailureWarned()) = 1;
  }
  // Conflicts still leave a written target, but they give status 1 so that git sees the merge as
  // unresolved.
  return plan.Conflicts.empty() ? kToolSuccess : kToolFound;
}

int DiffCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> files;
  bool json = false;
  // --json is the only option diff accepts. SplitOperands has already reported any other option.
  if (!SplitOperands(args, files, &json, err)) return kToolUsageError;
  if (files.size() != 2) return UsageError(err, "diff takes an OLD and a NEW file");
  Dictionary before, after;
  DictionaryDifference difference;
  try {
    if (!LoadSides({{files[0], &before}, {files[1], &after}}, err)) return kToolTrouble;
    difference = CompareDictionaries(before, after);
  } catch (const std::bad_alloc&) {
    err << kToolPrefix << "not enough memory to compare the two\n";
    return kToolTrouble;
  } catch (const std::exception& e) {
    err << kToolPrefix << e.what() << '\n';
    return kToolTrouble;
  }
  // Both arrays are indexed by the kind's numeric value, so values 0, 1 and 2 must stay added,
  // removed and changed, in that order.
  static constexpr const char* kSigns[] = {"+ ", "- ", "~ "};
  static constexpr const char* kNames[] = {"added", "removed", "changed"};
  if (json) {
    // An absent old or new text becomes JSON null.
    const auto text = [](const std::optional<std::string>& t) { return t ? nlohmann::ordered_json(*t) : nlohmann::ordered_json(); };
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const EntryDifference& d : difference.Entries) {
      entries.push_back({{"change", kNames[static_cast<int>(d.kind)]}, {"headword", d.Headword}, {"old", text(d.Old)}, {"new", text(d.New)}});
    }
    // The title is null unless OldTitle is set, and NewTitle is read whenever OldTitle is.
    const nlohmann::ordered_json title =
        difference.OldTitle ? nlohmann::ordered_json{{"old", *difference.OldTitle}, {"new", *difference.NewTitle}} : nlohmann::ordered_json();
    const nlohmann::ordered_json result{{"title", title}, {"entries", std::move(entries)}};
    // Indent -1 keeps the output on one line. The replace handler turns invalid UTF-8 into U+FFFD
    // instead of throwing.
    out << result.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  } else {
    if (difference.OldTitle) out << "title: " << Quoted(*difference.OldTitle) << " \u2192 " << Quoted(*difference.NewTitle) << '\n';
    for (const EntryDifference& d : difference.Entries) out << kSigns[static_cast<int>(d.kind)] << EscapedText(d.Headword) << '\n';
  }
  // Gives 0 when the dictionaries match, 1 when they differ, or 2 if the output could not be
  // written.
  return Reported(out, err, difference.Empty() ? kToolSuccess : kToolFound);
}

int TextconvCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> files;
  if (!SplitOperands(args, files, nullptr, err)) return kToolUsageError;
  if (files.size() != 1) return UsageError(err, "textconv takes exactly one FILE");
  Dictionary dic;
  // A file that cannot be loaded gives the tool's file-error status, not the diff-style 2.
  if (!Load(dic, files[0], err)) return kToolFileError;
  // Line breaks and other control characters escaped: one line each, nothing for the terminal to act on.
  std::string text = "title: " + EscapedText(TerminalText(dic, dic.Title())) + '\n';
  for (const EntryRef entry : dic.Entries()) {
    text.append(EscapedText(TerminalText(dic, entry.Word))).append("\t");
    text.append(EscapedText(TerminalText(dic, entry.Description))).append("\n");
    // The buffer is written out each time it reaches 65536 bytes, so a large dictionary is never
    // held whole as text.
    if (text.size() >= (std::size_t{1} << 16)) {
      out << text;
      text.clear();
    }
  }
  out << text;
  // A failed write here is left for main to detect and report.
  return kToolSuccess;
}

} // namespace lexarion
