#include "exchange/import.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "exchange/csv.h"
#include "exchange/tsv.h"
#include "model/codepage.h"
#include "model/collation.h"
#include "model/encoding.h"
#include "model/lookup.h"

namespace lexarion {
namespace {

constexpr std::size_t kChunkSize = 1 << 20;

// Valid UTF-8 with the dictionary's line breaks; most texts have no LF and are kept as they are.
std::string AsUnicodeText(std::string&& utf8) {
  if (utf8.find('\n') == std::string::npos) return std::move(utf8);
  return NormalizeLineBreaks(utf8, '\r');
}

// `earlier` takes in the description of a later line for the same headword, by the policy.
void Combine(std::string& earlier, std::string&& later, DuplicatePolicy policy, ImportSummary& summary) {
  switch (policy) {
    case DuplicatePolicy::Keep:
      ++summary.LeftAlone;
      return;
    case DuplicatePolicy::Replace:
      earlier = std::move(later);
      ++summary.Replaced;
      return;
    case DuplicatePolicy::Append:
      // An empty side adds no empty line.
      if (earlier.empty()) {
        earlier = std::move(later);
      } else if (!later.empty()) {
        earlier.push_back('\r');
        earlier += later;
      }
      ++summary.Appended;
      return;
  }
}

// Sorts the imported words and folds each run of the same headword into its first entry.
void FoldRepeats(TWordList& words, DuplicatePolicy policy, ImportSummary& summary) {
  SortWords(words);  // stable: a run keeps the input order
  std::size_t kept = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (kept > 0 && SameHeadword(words[kept - 1].Word, words[i].Word)) {
      Combine(words[kept - 1].Description, std::move(words[i].Description), policy, summary);
    } else {
      if (kept != i) words[kept] = std::move(words[i]);
      ++kept;
    }
  }
  words.resize(kept);
}

} // namespace

namespace {

// Both lists in the word list's order; `imported` with each headword once. Returns the merged
// list, leaving `existing` untouched until nothing can fail any more.
TWordList MergeSorted(TWordList& existing, TWordList& imported, DuplicatePolicy policy, ImportSummary& counts) {
  if (existing.empty()) {  // a new dictionary: everything is added, in place
    counts.Added = imported.size();
    return std::move(imported);
  }
  // First pass, dictionary untouched: which existing entry (FindWord's match, the first of
  // a run) each imported word meets; a match takes the existing headword and the outcome.
  std::vector<std::optional<bool>> outcome(imported.size());  // match: whether it replaces
  std::size_t i = 0;
  for (std::size_t j = 0; j < imported.size(); ++j) {
    while (i < existing.size() && CompareWordOrder(existing[i].Word, imported[j].Word) < 0) ++i;
    if (i < existing.size() && CompareWordOrder(existing[i].Word, imported[j].Word) == 0) {
      std::string description = existing[i].Description;
      Combine(description, std::move(imported[j].Description), policy, counts);
      imported[j] = {existing[i].Word, std::move(description)};
      outcome[j] = policy != DuplicatePolicy::Keep;
      ++i;
    } else {
      ++counts.Added;
    }
  }

  // Second pass: only moves into reserved room, which cannot fail halfway.
  TWordList merged;
  merged.reserve(existing.size() + counts.Added);
  i = 0;
  std::size_t j = 0;
  while (i < existing.size() || j < imported.size()) {
    if (j < imported.size() && !outcome[j] &&
        (i == existing.size() || CompareWordOrder(imported[j].Word, existing[i].Word) < 0)) {
      merged.push_back(std::move(imported[j++]));
    } else if (j < imported.size() && outcome[j] && CompareWordOrder(existing[i].Word, imported[j].Word) == 0) {
      merged.push_back(*outcome[j] ? std::move(imported[j]) : std::move(existing[i]));
      ++i;
      ++j;
    } else {
      merged.push_back(std::move(existing[i++]));
    }
  }
  return merged;
}

constexpr std::uint32_t kNone = UINT32_MAX;

// One entry of the merged list: an existing entry as it is, a new imported one, or an existing
// headword with the description that the imported entry now holds.
struct MergeStep {
  std::uint32_t existing = kNone;
  std::uint32_t imported = kNone;
};

// A headword of a run of equal collation, with the forms FindWord compares.
struct RunSlot {
  std::string lower;
  std::string folded;
  MergeStep step;
};

// FindWord within one run of equal collation: the entry at the lower bound by lower-case form
// when it matches, otherwise the nearest matching one before it, then after it.
std::optional<std::size_t> FindInRun(const std::vector<RunSlot>& run, std::size_t lo, const std::string& folded) {
  if (lo < run.size() && run[lo].folded == folded) return lo;
  for (std::size_t i = lo; i > 0; --i) {
    if (run[i - 1].folded == folded) return i - 1;
  }
  for (std::size_t i = lo + 1; i < run.size(); ++i) {
    if (run[i].folded == folded) return i;
  }
  return std::nullopt;
}

// The imported lines `first`..`last` (equal collation, input order) met with the existing run
// `begin`..`end` line by line as FindWord and InsertWord would; appends the run's steps.
void MergeRun(const TWordList& existing, std::size_t begin, std::size_t end, TWordList& imported,
              std::size_t first, std::size_t last, DuplicatePolicy policy, ImportSummary& counts,
              std::vector<MergeStep>& steps) {
  std::vector<RunSlot> run;
  run.reserve(end - begin + last - first);
  for (std::size_t i = begin; i < end; ++i) {
    run.push_back({Utf8Lower(existing[i].Word), Utf8Fold(existing[i].Word), {static_cast<std::uint32_t>(i), kNone}});
  }
  for (std::size_t k = first; k < last; ++k) {
    std::string lower = Utf8Lower(imported[k].Word);
    const auto at = std::lower_bound(run.begin(), run.end(), lower,
                                     [](const RunSlot& slot, const std::string& text) { return slot.lower < text; });
    const std::size_t lo = static_cast<std::size_t>(at - run.begin());
    std::string folded = Utf8Fold(imported[k].Word);
    const std::optional<std::size_t> match = FindInRun(run, lo, folded);
    if (!match) {
      run.insert(run.begin() + static_cast<std::ptrdiff_t>(lo),
                 RunSlot{std::move(lower), std::move(folded), {kNone, static_cast<std::uint32_t>(k)}});
      ++counts.Added;
      continue;
    }
    MergeStep& step = run[*match].step;
    if (step.imported != kNone) {
      Combine(imported[step.imported].Description, std::move(imported[k].Description), policy, counts);
    } else if (policy == DuplicatePolicy::Keep) {
      ++counts.LeftAlone;
    } else {
      // The existing entry stays untouched; its new description waits in the imported line.
      std::string description = existing[step.existing].Description;
      Combine(description, std::move(imported[k].Description), policy, counts);
      imported[k].Description = std::move(description);
      step.imported = static_cast<std::uint32_t>(k);
    }
  }
  for (const RunSlot& slot : run) steps.push_back(slot.step);
}

// Unicode dictionaries: the input sorted by the collation and merged in one pass; only runs of
// equal collation are met line by line, so the result is what FindWord and InsertWord give.
TWordList MergeByCollation(TWordList& existing, TWordList& imported, const Collation& order,
                           DuplicatePolicy policy, ImportSummary& counts) {
  if (existing.size() + imported.size() >= kNone) throw std::length_error("Too many entries to import.");
  const std::vector<bool> sameAsBefore = SortByCollation(imported, order);
  // First pass, dictionary untouched: the merged order as steps.
  std::vector<MergeStep> steps;
  steps.reserve(existing.size() + imported.size());
  std::size_t i = 0;
  for (std::size_t first = 0; first < imported.size();) {
    std::size_t last = first + 1;
    while (last < imported.size() && sameAsBefore[last]) ++last;
    const std::string& head = imported[first].Word;
    while (i < existing.size() && order.Compare(existing[i].Word, head) < 0) {
      steps.push_back({static_cast<std::uint32_t>(i++), kNone});
    }
    const std::size_t begin = i;
    while (i < existing.size() && order.Compare(existing[i].Word, head) == 0) ++i;
    if (begin == i && last - first == 1) {
      steps.push_back({kNone, static_cast<std::uint32_t>(first)});
      ++counts.Added;
    } else {
      MergeRun(existing, begin, i, imported, first, last, policy, counts, steps);
    }
    first = last;
  }
  for (; i < existing.size(); ++i) steps.push_back({static_cast<std::uint32_t>(i), kNone});

  // Second pass: only moves into reserved room, which cannot fail halfway.
  TWordList merged;
  merged.reserve(steps.size());
  for (const MergeStep& step : steps) {
    if (step.existing == kNone) {
      merged.push_back(std::move(imported[step.imported]));
      continue;
    }
    merged.push_back(std::move(existing[step.existing]));
    if (step.imported != kNone) merged.back().Description = std::move(imported[step.imported].Description);
  }
  return merged;
}

} // namespace

void MergeWords(Dictionary& dic, TWordList imported, DuplicatePolicy policy, ImportSummary& summary) {
  ImportSummary counts;
  TWordList merged;
  if (dic.DicCollation) {
    merged = MergeByCollation(dic.Words, imported, *dic.DicCollation, policy, counts);
  } else {
    FoldRepeats(imported, policy, counts);
    merged = MergeSorted(dic.Words, imported, policy, counts);
  }
  const TFirstIndex index = dic.DicCollation ? BuildFirstIndex(merged, *dic.DicCollation) : BuildFirstIndex(merged);
  KeySamples samples = dic.DicCollation ? BuildKeySamples(merged, *dic.DicCollation) : KeySamples();
  dic.Words = std::move(merged);
  dic.FirstIndex = index;
  dic.Samples = std::move(samples);
  if (counts.Changed()) dic.Modified = true;
  summary.Added += counts.Added;
  summary.Replaced += counts.Replaced;
  summary.Appended += counts.Appended;
  summary.LeftAlone += counts.LeftAlone;
}

ImportSummary ImportEntries(Dictionary& dic, ImportFormat format, ByteSource& source,
                            std::uint64_t size, const ImportOptions& options) {
  ImportSummary summary;
  TWordList imported;
  TextEncoding encoding = DictionaryEncoding(dic);
  bool offered = false;
  const auto refuse = [&](RefusedLine&& refused) {
    if (options.OnRefused) options.OnRefused(refused);
    if (summary.Refused.size() < kListedRefusals) summary.Refused.push_back(std::move(refused));
    ++summary.RefusedCount;
  };
  // After a yes the lines read so far go back to UTF-8, and the rest stay in it.
  const auto offerUnicode = [&](const ExchangeEntry& entry) {
    if (offered || encoding != TextEncoding::Windows1250 || !options.OfferUnicode) return false;
    offered = true;
    std::string character = FirstCharacterOutsideCp1250(entry.Headword);
    if (character.empty()) character = FirstCharacterOutsideCp1250(entry.Description);
    if (!options.OfferUnicode(character)) return false;
    for (TWord& w : imported) {
      w.Word = Cp1250ToUtf8(w.Word);
      w.Description = Cp1250ToUtf8(w.Description);
    }
    encoding = TextEncoding::Unicode;
    summary.ConvertedToUnicode = true;
    return true;
  };
  const auto convert = [&](ExchangeEntry& entry, std::string& reason) -> std::optional<TWord> {
    // The readers hand over valid UTF-8 only: Unicode takes it as it is, line breaks aside.
    if (encoding == TextEncoding::Unicode) {
      return TWord{AsUnicodeText(std::move(entry.Headword)), AsUnicodeText(std::move(entry.Description))};
    }
    std::optional<std::string> word = ToDictionaryText(entry.Headword, encoding, reason);
    std::optional<std::string> description;
    if (word) description = ToDictionaryText(entry.Description, encoding, reason);
    if (!word || !description) return std::nullopt;
    return TWord{std::move(*word), std::move(*description)};
  };
  ReadObserver observer{
      [&](ExchangeEntry&& entry) {
        std::string reason;
        std::optional<TWord> word = convert(entry, reason);
        if (!word && offerUnicode(entry)) word = convert(entry, reason);
        if (!word) return refuse({entry.Line, std::move(reason)});
        imported.push_back(std::move(*word));
      },
      refuse,
      [&summary](std::string&& warning) { summary.Warnings.push_back(std::move(warning)); }};

  std::optional<TsvReader> tsv;
  std::optional<CsvReader> csv;
  if (format == ImportFormat::Tsv) {
    tsv.emplace(observer);
  } else {
    csv.emplace(observer);
  }
  // A small input of known size needs no big buffer (one byte more sees its end).
  std::string chunk(size > 0 && size < kChunkSize ? size + 1 : kChunkSize, '\0');
  std::uint64_t done = 0;
  while (true) {
    ReportProgress(options.OnProgress, done, size);
    const std::size_t n = source.read(chunk.data(), chunk.size());
    if (n == 0) break;
    done += n;
    const std::string_view bytes(chunk.data(), n);
    tsv ? tsv->Feed(bytes) : csv->Feed(bytes);
  }
  tsv ? tsv->Finish() : csv->Finish();
  std::string().swap(chunk);
  if (!summary.ConvertedToUnicode) {
    MergeWords(dic, std::move(imported), options.Policy, summary);
    return summary;
  }
  // Converted on a copy, so that a failing merge leaves the dictionary as it was.
  Dictionary converted = dic;
  ConvertToUnicode(converted);
  MergeWords(converted, std::move(imported), options.Policy, summary);
  converted.Modified = true;
  dic = std::move(converted);
  return summary;
}

} // namespace lexarion
