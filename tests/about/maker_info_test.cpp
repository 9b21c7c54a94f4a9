// The maker contact block: dates, what the labels show, what the shared key gets, widths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

#include <sys/wait.h>
#include <unistd.h>

#include "about/maker_info.h"
#include "lexarion/version.h"
#include "registry/hive_file.h"
#include "temp_folder.h"

namespace lexarion {
namespace {

// kToday is later than the built-in validation date, 37926.0 (BuiltInValidation). A first start
// therefore shows kToday but stores 37926.0.
const double kToday = DateFromYmd(2026, 12, 17);
const char* const kKey = "Software\\Orvandel";

// Turns a date number into "D" and its whole days, e.g. 37926.25 -> "D37926", so expected label
// texts need no locale.
std::string Format(double date) { return "D" + std::to_string(static_cast<long long>(date)); }

// Encodes the date as a binary value of its 8 IEEE bytes, lowest byte first whatever the host
// order. The tests compare the stored validation against this form.
RegValue Float(double date) {
  std::uint64_t bits;
  std::memcpy(&bits, &date, 8);
  std::string data;
  for (int i = 0; i < 8; ++i) data += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return {RegType::Binary, data};
}

TEST(DateTest, DateTimeNumbers) {
  const struct {
    int y, m, d;
    double date;
  } rows[] = {{2003, 11, 1, 37926.0}, {1899, 12, 30, 0.0},   {1900, 1, 1, 2.0},
              {1970, 1, 1, 25569.0},  {2000, 2, 29, 36585.0}, {1, 1, 1, -693593.0},
              {9999, 12, 31, 2958465.0}};
  // The rows cover day zero, a leap day, and both ends of the range that YmdFromDate accepts.
  for (const auto& row : rows) {
    EXPECT_EQ(DateFromYmd(row.y, row.m, row.d), row.date) << row.y;
    // Six in the evening; before the epoch the time counts away from zero.
    const double evening = row.date + (row.date < 0 ? -0.75 : 0.75);
    // For -693593 the evening is -693593.75, whose whole part is still the day, so adding the time
    // never moves a negative date to the neighbouring day.
    EXPECT_EQ(YmdFromDate(evening), (CivilDate{row.y, row.m, row.d})) << row.y;
  }
  // BuiltInValidation equals the first row's day number.
  EXPECT_EQ(BuiltInValidation(), 37926.0);
  // Before the epoch the whole part is the day and the fraction the time.
  EXPECT_EQ(YmdFromDate(-1.5), (CivilDate{1899, 12, 29}));
  // NaN, infinity, one day past either end of the table's range, and a huge value all give a false
  // result.
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -693594.0, 2958466.0,
                     1e300}) {
    EXPECT_FALSE(YmdFromDate(bad)) << bad;
  }
}

class MakerBoxTest : public ::testing::Test {
 protected:
  // Every box here starts at top 88, is updated by "Lexarion 1.2" and is dated kToday.
  MakerBoxContent Build() { return BuildMakerBox(registry, 88, "Lexarion 1.2", kToday, Format); }
  void Put(const std::string& name, RegValue value) {
    registry.Put(RegRoot::LocalMachine, kKey, name, std::move(value));
  }
  // A key as another program of the maker leaves it.
  void PutKey(double validation, const std::string& prefix) {
    // The five values go in the same order the box writes them; the prefix tells another program's
    // texts apart from the built-in ones.
    Put("homepage", {RegType::Sz, prefix + "www.site"});
    Put("e-mail personal", {RegType::Sz, prefix + "me@site"});
    Put("e-mail work", {RegType::Sz, prefix + "job@site"});
    Put("validation", Float(validation));
    Put("validater", {RegType::Sz, prefix + "Program 3.1"});
  }
  // The texts of the five value labels, from kHomepageLabel to kValidaterLabel, to compare against
  // the expected lists.
  static std::vector<std::string> Values(const MakerBoxContent& box) {
    std::vector<std::string> texts;
    for (int i : {kHomepageLabel, kPersonalEmailLabel, kWorkEmailLabel, kValidationLabel, kValidaterLabel}) {
      texts.push_back(box.labels.at(static_cast<std::size_t>(i)).text);
    }
    return texts;
  }
  std::optional<RegValue> Stored(const std::string& name) const {
    return registry.Get(RegRoot::LocalMachine, kKey, name);
  }

  // A fresh in-memory registry for each test; table tests reassign it for each row so every write
  // log starts empty.
  MemoryRegistry registry;
  const std::vector<std::string> builtIn = {"www.orvandel.example", "home@orvandel.example",
                                            "office@orvandel.example"};
};

TEST_F(MakerBoxTest, TheElevenLabels) {
  const MakerBoxContent box = Build();
  // After the maker name, captions and values alternate in rows 16 apart, with a gap from 80 to
  // 112 before the gray pairs. The last flag is set only on values.
  const std::vector<InfoLabel> expected = {
      {true, 24, "Orvandel", ColorRole::Black, false},
      {false, 48, "homepage:", ColorRole::Black, false},
      {true, 48, "www.orvandel.example", ColorRole::Highlight, true},
      {false, 64, "e-mail (personal):", ColorRole::Black, false},
      {true, 64, "home@orvandel.example", ColorRole::Highlight, true},
      {false, 80, "e-mail (work):", ColorRole::Black, false},
      {true, 80, "office@orvandel.example", ColorRole::Highlight, true},
      {false, 112, "validation:", ColorRole::GrayText, false},
      {true, 112, Format(kToday), ColorRole::GrayText, true},
      {false, 128, "updated by:", ColorRole::GrayText, false},
      {true, 128, "Lexarion 1.2", ColorRole::GrayText, true},
  };
  EXPECT_EQ(box.labels, expected);
  EXPECT_EQ(box.top, 88);
  EXPECT_TRUE(box.placed);
}

TEST_F(MakerBoxTest, FirstStartWritesTheKeyAndTheNextOnlyReadsIt) {
  const MakerBoxContent first = Build();
  // 0.0 means no key existed. The box then shows kToday but stores the built-in date.
  EXPECT_EQ(first.storedValidation, 0.0);
  EXPECT_EQ(Values(first), (std::vector<std::string>{builtIn[0], builtIn[1], builtIn[2],
                                                     Format(kToday), "Lexarion 1.2"}));
  EXPECT_EQ(registry.WriteLog(),
            (std::vector<std::string>{"Software\\Orvandel\\homepage",
                                      "Software\\Orvandel\\e-mail personal",
                                      "Software\\Orvandel\\e-mail work",
                                      "Software\\Orvandel\\validation",
                                      "Software\\Orvandel\\validater"}));
  EXPECT_EQ(Stored("homepage"), (RegValue{RegType::Sz, builtIn[0]}));
  EXPECT_EQ(Stored("e-mail work"), (RegValue{RegType::Sz, builtIn[2]}));
  EXPECT_EQ(Stored("validation"), Float(37926.0));
  EXPECT_EQ(Stored("validater"), (RegValue{RegType::Sz, "Lexarion 1.2"}));

  const MakerBoxContent next = Build();
  EXPECT_EQ(next.storedValidation, 37926.0);
  EXPECT_EQ(Values(next), (std::vector<std::string>{builtIn[0], builtIn[1], builtIn[2],
                                                    Format(37926.0), "Lexarion 1.2"}));
  // Still five writes in total, so the second build wrote nothing.
  EXPECT_EQ(registry.WriteLog().size(), 5u);
}

TEST_F(MakerBoxTest, TheStoredDateDecidesWhatIsShownAndWritten) {
  // A newer stored date shows the stored texts; an equal one or a newer one leaves the key
  // untouched; only an older one is overwritten. The validation and validater labels always show
  // what was stored, even when it is then overwritten.
  const struct {
    const char* what;
    double stored;
    bool showsStoredTexts;
    bool overwrites;
  } rows[] = {
      {"equal", 37926.0, false, false},
      {"newer", 37926.25, true, false},
      {"older", 37925.99, false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    registry = MemoryRegistry();
    PutKey(row.stored, "other.");
    const MakerBoxContent box = Build();
    EXPECT_TRUE(box.placed);
    EXPECT_EQ(box.storedValidation, row.stored);
    const std::vector<std::string> texts =
        row.showsStoredTexts
            ? std::vector<std::string>{"other.www.site", "other.me@site", "other.job@site"}
            : builtIn;
    EXPECT_EQ(Values(box), (std::vector<std::string>{texts[0], texts[1], texts[2],
                                                     Format(row.stored), "other.Program 3.1"}));
    EXPECT_EQ(registry.WriteLog().size(), row.overwrites ? 5u : 0u);
    EXPECT_EQ(Stored("homepage"),
              (RegValue{RegType::Sz, row.overwrites ? builtIn[0] : "other.www.site"}));
    EXPECT_EQ(Stored("validation"), Float(row.overwrites ? 37926.0 : row.stored));
    EXPECT_EQ(Stored("validater"),
              (RegValue{RegType::Sz, row.overwrites ? "Lexarion 1.2" : "other.Program 3.1"}));
  }
}

TEST_F(MakerBoxTest, ARegistryErrorEndsTheBuildingUnplaced) {
  // Validation must be exactly 8 binary bytes; the two wrong lengths give different messages.
  // Every failure leaves the box unplaced and the write log empty.
  const struct {
    const char* what;
    std::function<void()> arrange;
    std::string error;
    std::size_t writes;
  } rows[] = {
      {"validation too long", [&] { PutKey(40000, ""); Put("validation", {RegType::Binary, std::string(9, 'x')}); },
       "Failed to get data for 'validation'", 0},
      {"validation too short", [&] { PutKey(40000, ""); Put("validation", {RegType::Binary, std::string(7, 'x')}); },
       "Invalid data type for 'validation'", 0},
      {"homepage of another type", [&] { PutKey(40000, ""); Put("homepage", {RegType::Dword, "abcd"}); },
       "Invalid data type for 'homepage'", 0},
      {"validater of another type", [&] { PutKey(30000, ""); Put("validater", {RegType::Binary, ""}); },
       "Invalid data type for 'validater'", 0},
      {"refused write, nothing stored", [&] { PutKey(30000, ""); registry.RefuseWritesOf("validation"); },
       "Failed to set data for 'validation'", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    registry = MemoryRegistry();
    row.arrange();
    const MakerBoxContent box = Build();
    EXPECT_FALSE(box.placed);
    EXPECT_EQ(box.error, row.error);
    EXPECT_EQ(registry.WriteLog().size(), row.writes);
  }
}

TEST_F(MakerBoxTest, AKeyWithoutValidationIsCompletedAndKeepsItsValues) {
  // The log lists only the names that were absent; a present homepage is neither shown nor
  // overwritten.
  const struct {
    const char* what;
    std::function<void()> arrange;
    std::vector<std::string> written;
  } rows[] = {
      {"empty key", [&] { registry.AddKey(RegRoot::LocalMachine, kKey); },
       {"homepage", "e-mail personal", "e-mail work", "validation", "validater"}},
      {"homepage only", [&] { Put("homepage", {RegType::Sz, "other.site"}); },
       {"e-mail personal", "e-mail work", "validation", "validater"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    registry = MemoryRegistry();
    row.arrange();
    const MakerBoxContent box = Build();
    EXPECT_TRUE(box.placed) << box.error;
    EXPECT_EQ(box.storedValidation, 0.0);
    EXPECT_EQ(Values(box), (std::vector<std::string>{builtIn[0], builtIn[1], builtIn[2],
                                                     Format(kToday), "Lexarion 1.2"}));
    std::vector<std::string> written;
    // Strips the key path and its backslash from each log entry, leaving bare value names.
    for (const auto& entry : registry.WriteLog()) written.push_back(entry.substr(std::strlen(kKey) + 1));
    EXPECT_EQ(written, row.written);
    EXPECT_EQ(Stored("validation"), Float(37926.0));
  }
  // Checked after the loop, so it sees the last row's registry, where homepage was the only value
  // present.
  EXPECT_EQ(Stored("homepage"), (RegValue{RegType::Sz, "other.site"}));
}

TEST_F(MakerBoxTest, AKeyThatOnlyReadsCountsAsAbsentAndNothingIsWritten) {
  PutKey(40000, "other.");
  // With the machine root read-only, even the newer key (40000) is ignored. The box shows the
  // built-in texts and today's date, as on a first start.
  registry.SetReadOnly(RegRoot::LocalMachine, true);
  const MakerBoxContent box = Build();
  EXPECT_TRUE(box.placed);
  EXPECT_EQ(box.storedValidation, 0.0);
  EXPECT_EQ(Values(box), (std::vector<std::string>{builtIn[0], builtIn[1], builtIn[2],
                                                   Format(kToday), "Lexarion 1.2"}));
  EXPECT_TRUE(registry.WriteLog().empty());
}

TEST_F(MakerBoxTest, AbsentStringsShowNothing) {
  // A key holding only validation counts as present, so the missing strings show as empty labels
  // rather than the built-in texts.
  Put("validation", Float(40000));
  const MakerBoxContent box = Build();
  EXPECT_TRUE(box.placed);
  EXPECT_EQ(Values(box), (std::vector<std::string>{"", "", "", Format(40000), ""}));
}

TEST(MakerBoxOnHiveFilesTest, TheMachineHiveIsWrittenOnceAndReadAfter) {
  TempFolder dir;
  // Only the machine hive is read back below, though both file paths are given.
  HiveFileRegistry hives(dir.Path("c/Orvandel/user.reg"), dir.Path("x/Orvandel/machine.reg"));
  EXPECT_TRUE(BuildMakerBox(hives, 88, "Lexarion 1.2", kToday, Format).placed);
  const Hive hive = ParseHive(
      [&] {
        std::FILE* f = std::fopen(dir.Path("x/Orvandel/machine.reg").c_str(), "rb");
        std::string text;
        // Reads the file byte by byte; a missing file yields an empty text, which the assertions
        // below then reject.
        for (int c; f && (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
        if (f) std::fclose(f);
        return text;
      }(),
      RegRoot::LocalMachine);
  ASSERT_EQ(hive.keys.size(), 1u);
  EXPECT_EQ(hive.keys[0].path, "Software\\Orvandel");
  ASSERT_EQ(hive.keys[0].values.size(), 5u);
  // Index 3 because the values keep the order in which the box wrote them.
  EXPECT_EQ(hive.keys[0].values[3], (HiveValue{"validation", RegType::Binary, Float(37926.0).data}));
  const MakerBoxContent again = BuildMakerBox(hives, 88, "Lexarion 1.2", kToday, Format);
  EXPECT_EQ(again.storedValidation, 37926.0);
  EXPECT_EQ(again.labels[kValidaterLabel].text, "Lexarion 1.2");
}

TEST(MakerBoxOnHiveFilesTest, StartsTogetherOnOneHiveAllSucceed) {
  constexpr int kRounds = 10;
  constexpr int kProcesses = 4;
  // Each round runs four processes that build the box on one fresh hive at once. Every process
  // must succeed, and the hive must end up holding the built-in date.
  for (int round = 0; round < kRounds; ++round) {
    TempFolder dir;
    const std::string machine = dir.Path("x/Orvandel/machine.reg");
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int child = 0; child < kProcesses; ++child) {
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        ::close(go[1]);
        char start;
        (void)!::read(go[0], &start, 1);  // all begin when the pipe closes
        HiveFileRegistry hives(dir.Path("c/Orvandel/user.reg"), machine);
        const MakerBoxContent box = BuildMakerBox(hives, 88, "Lexarion 1.2", kToday, Format);
        ::_exit(box.placed && box.error.empty() ? 0 : 1);
      }
      children.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    for (pid_t pid : children) {
      int status = -1;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    HiveFileRegistry hives(dir.Path("c/Orvandel/user.reg"), machine);
    const MakerBoxContent after = BuildMakerBox(hives, 88, "Lexarion 1.2", kToday, Format);
    EXPECT_TRUE(after.placed);
    EXPECT_EQ(after.storedValidation, 37926.0);
  }
}

TEST(MakerBoxLayoutTest, WidthsFollowTheWidestValue) {
  // The result stays 256 up to a width of 136 and then grows one for one (137 gives 257); int max
  // passes through without overflow.
  EXPECT_EQ(FitInfoLabel(256, 112, 100), 256);
  EXPECT_EQ(FitInfoLabel(256, 112, 136), 256);
  EXPECT_EQ(FitInfoLabel(256, 112, 137), 257);
  EXPECT_EQ(FitInfoLabel(256, 112, std::numeric_limits<int>::max()), std::numeric_limits<int>::max());

  MemoryRegistry registry;
  const MakerBoxContent box = BuildMakerBox(registry, 88, "Lexarion 1.2", kToday, Format);
  const struct {
    const char* what;
    std::vector<int> widths;  // per label
    int clientWidth;
    int boxWidth;
    int newClientWidth;
  } rows[] = {
      {"designed", {60, 88, 110, 88, 120, 88, 130, 88, 60, 88, 70}, 283, 256, 304},
      {"long e-mail", {60, 88, 110, 88, 300, 88, 130, 88, 60, 88, 70}, 283, 420, 468},
      {"long validater", {60, 88, 110, 88, 120, 88, 130, 88, 60, 88, 137}, 283, 257, 305},
      {"long maker name", {900, 88, 110, 88, 120, 88, 130, 88, 60, 88, 70}, 283, 256, 304},
      {"wide window", {60, 88, 110, 88, 120, 88, 130, 88, 60, 88, 70}, 400, 352, 400},
      {"exactly fitting window", {60, 88, 110, 88, 120, 88, 130, 88, 60, 88, 70}, 304, 256, 304},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const MakerBoxLayout layout = LayoutMakerBox(box, row.widths, row.clientWidth);
    EXPECT_EQ(layout.boxWidth, row.boxWidth);
    EXPECT_EQ(layout.clientWidth, row.newClientWidth);
    EXPECT_EQ(layout.clientWidth - layout.boxWidth, 48);
    EXPECT_EQ(layout.boxLeft, 24);
    EXPECT_EQ(layout.boxTop, 88);
    EXPECT_EQ(layout.boxHeight, 156);
    EXPECT_EQ(layout.heightGrowth, 172);
  }
}

TEST(MakerInfoTest, TheAboutBoxNamesTheReleaseThatVersionPrints) {
  // "Lexarion 1.2" for every 1.2.x.
  EXPECT_EQ("Lexarion " + std::string(kVersion.substr(0, kVersion.rfind('.'))), kValidater);
}

}  // namespace
}  // namespace lexarion
