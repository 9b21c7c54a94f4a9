#include "exchange/import.h"

#include <optional>

#include "exchange/csv.h"
#include "exchange/tsv.h"
#include "model/lookup.h"

namespace lexarion {
namespace {

constexpr std::size_t kChunkSize = 1 << 20;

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

// Unicode dictionaries: each line in turn looked up and inserted in the dictionary's own order,
// on a copy. Right for every collation, but slow for big imports into big dictionaries.
void MergeOneByOne(Dictionary& dic, TWordList& imported, DuplicatePolicy policy, ImportSummary& counts) {
  Dictionary copy = dic;
  for (TWord& w : imported) {
    const int r = FindWord(copy, w.Word);
    if (r >= 0) {
      Combine(copy.Words[static_cast<std::size_t>(r)].Description, std::move(w.Description), policy, counts);
      continue;
    }
    InsertWord(copy, -r - 1, std::move(w.Word));
    copy.Words[static_cast<std::size_t>(-r - 1)].Description = std::move(w.Description);
    ++counts.Added;
  }
  dic.Words = std::move(copy.Words);
  dic.FirstIndex = copy.FirstIndex;
}

} // namespace

void MergeWords(Dictionary& dic, TWordList imported, DuplicatePolicy policy, ImportSummary& summary) {
  ImportSummary counts;
  if (dic.DicCollation) {
    MergeOneByOne(dic, imported, policy, counts);
  } else {
    FoldRepeats(imported, policy, counts);
    TWordList merged = MergeSorted(dic.Words, imported, policy, counts);
    const TFirstIndex index = BuildFirstIndex(merged);
    dic.Words = std::move(merged);
    dic.FirstIndex = index;
  }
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
  const TextEncoding encoding = DictionaryEncoding(dic);
  const auto refuse = [&](RefusedLine&& refused) {
    if (options.OnRefused) options.OnRefused(refused);
    if (summary.Refused.size() < kListedRefusals) summary.Refused.push_back(std::move(refused));
    ++summary.RefusedCount;
  };
  ReadObserver observer{
      [&](ExchangeEntry&& entry) {
        std::string reason;
        std::optional<std::string> word = ToDictionaryText(entry.Headword, encoding, reason);
        std::optional<std::string> description;
        if (word) description = ToDictionaryText(entry.Description, encoding, reason);
        if (!word || !description) return refuse({entry.Line, std::move(reason)});
        imported.push_back({std::move(*word), std::move(*description)});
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
  MergeWords(dic, std::move(imported), options.Policy, summary);
  return summary;
}

} // namespace lexarion
