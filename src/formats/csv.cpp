#include "formats/csv.h"

#include <csv.h>

#include <algorithm>
#include <new>
#include <vector>

#include "formats/entry_text.h"
#include "formats/line_splitter.h"

namespace lexarion {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::size_t kMinGrowth = 128;  // the parser's own step

int NeverSpace(unsigned char) { return 0; }  // fields keep their spaces and tabs

std::size_t LineFeeds(std::string_view text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

void AppendField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(field);
    return;
  }
  out.push_back('"');
  for (char c : field) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

} // namespace

struct CsvReader::State {
  explicit State(ReadObserver o) : observer(std::move(o)) { Init(); }
  ~State() { csv_free(&parser); }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  void Init() {
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
    csv_set_space_func(&parser, NeverSpace);
  }

  static void OnField(void* data, std::size_t size, void* self) {
    static_cast<State*>(self)->Field(std::string_view(static_cast<const char*>(data), size));
  }
  static void OnRowEnd(int, void* self) { static_cast<State*>(self)->RowEnd(); }

  void Field(std::string_view field) {
    // A field ends on the current line; its own line breaks lead back to where the row began.
    if (fields == 0) rowLine = line - LineFeeds(field);
    if (fields < 2) row[fields].assign(field);
    ++fields;
  }

  void RowEnd() {
    const std::size_t count = fields;
    fields = 0;
    const bool first = firstRow;
    firstRow = false;
    if (count > 2 && !warnedExtra) {
      warnedExtra = true;
      if (observer.Warning) {
        observer.Warning("columns after the second are ignored (first on line " +
                         std::to_string(rowLine) + ")");
      }
    }
    const auto refuse = [this](const char* reason) {
      if (observer.Refused) observer.Refused({rowLine, reason});
    };
    if (count < 2) return refuse(kNoDescriptionReason);
    if (first && EqualsIgnoringAsciiCase(row[0], "headword") &&
        EqualsIgnoringAsciiCase(row[1], "description")) {
      return;
    }
    if (!IsValidUtf8(row[0]) || !IsValidUtf8(row[1])) return refuse(kInvalidUtf8Reason);
    if (row[0].empty()) return refuse(kEmptyHeadwordReason);
    if (observer.Entry) observer.Entry({std::move(row[0]), std::move(row[1]), rowLine});
    row[0].clear();
    row[1].clear();
  }

  // One physical line (with its LF, if any).
  void ParseLine(std::string_view bytes) {
    ++line;
    if (line == 1 && bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
    // The parser grows its field buffer by a fixed step, copying it each time; a step as large
    // as the buffer (or the line) makes the growth double and a long field linear to read.
    csv_set_blk_size(&parser, std::max({kMinGrowth, parser.entry_size, bytes.size()}));
    if (csv_parse(&parser, bytes.data(), bytes.size(), OnField, OnRowEnd, this) == bytes.size()) return;
    if (csv_error(&parser) == CSV_ENOMEM || csv_error(&parser) == CSV_ETOOBIG) throw std::bad_alloc();
    SyntaxError(false);
  }

  // The row with the error is refused; reading goes on from the next line.
  void SyntaxError(bool atEnd) {
    // Without a finished field, the row began where the field being read began (at the end of
    // the input, a line feed last in that field started no line of its own).
    const std::string_view partial(reinterpret_cast<const char*>(parser.entry_buf), parser.entry_pos);
    const bool lastFeed = atEnd && !partial.empty() && partial.back() == '\n';
    const std::size_t start = line + (lastFeed ? 1 : 0) - std::min(line, LineFeeds(partial));
    if (observer.Refused) observer.Refused({fields > 0 ? rowLine : std::max<std::size_t>(start, 1), kCsvSyntaxReason});
    csv_free(&parser);
    Init();
    fields = 0;
    firstRow = false;
  }

  ReadObserver observer;
  csv_parser parser{};
  std::string pending;  // a line whose end has not arrived yet
  std::string row[2];
  std::size_t fields = 0;
  std::size_t line = 0;
  std::size_t rowLine = 0;
  bool firstRow = true;
  bool warnedExtra = false;
};

CsvReader::CsvReader(ReadObserver observer) : state_(std::make_unique<State>(std::move(observer))) {}
CsvReader::~CsvReader() = default;

void CsvReader::Feed(std::string_view bytes) {
  State& s = *state_;
  SplitLines(s.pending, bytes, true, [&s](std::string_view line) { s.ParseLine(line); });
}

void CsvReader::Finish() {
  State& s = *state_;
  if (!s.pending.empty()) s.ParseLine(s.pending);
  s.pending.clear();
  if (csv_fini(&s.parser, State::OnField, State::OnRowEnd, &s) != 0) s.SyntaxError(true);
}

ReadAll ReadCsv(std::string_view bytes) { return ReadWhole<CsvReader>(bytes); }

void AppendCsvRecord(std::string& out, std::string_view headword, std::string_view description) {
  AppendField(out, headword);
  out.push_back(',');
  AppendField(out, description);
  out += "\r\n";
}

} // namespace lexarion
