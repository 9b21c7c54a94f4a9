// The hive files on disk: layout, stability, bad files, rights and two writers at once.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "registry/hive_file.h"
#include "temp_folder.h"

namespace lexarion {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so the bytes come back exactly as stored.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  // Creates the parent folders first, so a hive can be planted before the registry has made them.
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class HiveFileTest : public ::testing::Test {
 protected:
  std::string UserPath() const { return dir_.Path("config/Orvandel/user.reg"); }
  std::string MachinePath() const { return dir_.Path("xdg/Orvandel/machine.reg"); }

  TempFolder dir_;
  // Declared after `dir_`, so `dir_` is built before UserPath() is called here.
  HiveFileRegistry hives_{UserPath(), MachinePath()};
};

TEST_F(HiveFileTest, FirstWriteCreatesTheFoldersAndTheFile) {
  Registry reg(hives_);
  ASSERT_TRUE(reg.OpenKey("Software\\Orvandel\\Lexarion", true));
  // 150 is stored as dword:00000096. The single byte \xE8 in the string is written to the file as
  // the two bytes \xC4\x8D.
  reg.WriteInteger("Splitter", 150);
  reg.WriteString("OpenDialogFile", "/home/u/\xE8" "esky.dic");
  EXPECT_EQ(ReadFile(UserPath()),
            "Windows Registry Editor Version 5.00\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Orvandel\\Lexarion]\n"
            "\"Splitter\"=dword:00000096\n"
            "\"OpenDialogFile\"=\"/home/u/\xC4\x8D" "esky.dic\"\n"
            "\n");
  EXPECT_FALSE(fs::exists(MachinePath()));
}

TEST_F(HiveFileTest, ChangesKeepEverythingElseInPlace) {
  const std::string before =
      "Windows Registry Editor Version 5.00\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Other]\n"
      "\"Kept\"=hex(2):41,00,00,00\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Orvandel\\Lexarion]\n"
      "\"Splitter\"=dword:00000096\n"
      "\"Unknown\"=hex(0):01\n"
      "\n";
  WriteFile(UserPath(), before);
  Registry reg(hives_);
  ASSERT_TRUE(reg.OpenKey("Software\\Orvandel\\Lexarion", false));
  reg.WriteInteger("Splitter", 150);  // unchanged: the file is not rewritten
  EXPECT_EQ(ReadFile(UserPath()), before);
  // "SPLITTER" matches "Splitter" regardless of case and is updated in place (200 = 0xc8). "New"
  // is appended at the end of its key, and the new key is appended as its own section.
  reg.WriteInteger("SPLITTER", 200);
  reg.WriteBool("New", true);
  ASSERT_TRUE(reg.OpenKey("\\Software\\Third", true));
  EXPECT_EQ(ReadFile(UserPath()),
            "Windows Registry Editor Version 5.00\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Other]\n"
            "\"Kept\"=hex(2):41,00,00,00\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Orvandel\\Lexarion]\n"
            "\"Splitter\"=dword:000000c8\n"
            "\"Unknown\"=hex(0):01\n"
            "\"New\"=dword:00000001\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Third]\n"
            "\n");
}

TEST_F(HiveFileTest, EveryCodePageByteRoundTripsThroughTheFile) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const RegValue value{RegType::Sz, all};
  ASSERT_TRUE(hives_.OpenForWrite(RegRoot::CurrentUser, "K", true));
  ASSERT_TRUE(hives_.Set(RegRoot::CurrentUser, "K", "s", value));
  // The value name and both values hold bytes outside ASCII. The file stores the name in its UTF-8
  // form and the expandable value as hex(2).
  ASSERT_TRUE(hives_.Set(RegRoot::CurrentUser, "K", "\x8A\xE8", {RegType::ExpandSz, all}));
  EXPECT_EQ(hives_.Query(RegRoot::CurrentUser, "K", "s"), value);
  EXPECT_EQ(hives_.Query(RegRoot::CurrentUser, "K", "\x8A\xE8"), (RegValue{RegType::ExpandSz, all}));
  EXPECT_NE(ReadFile(UserPath()).find("\"\xC5\xA0\xC4\x8D\"=hex(2):"), std::string::npos);
}

TEST_F(HiveFileTest, CharactersOutsideTheCodePageReadAsQuestionMarksAndStayInTheFile) {
  WriteFile(UserPath(),
            "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n"
            "\"s\"=\"a\xE6\x97\xA5" "b\"\n\n");
  EXPECT_EQ(hives_.Query(RegRoot::CurrentUser, "K", "s"), (RegValue{RegType::Sz, "a?b"}));
  // "s" reads as "a?b", yet writing "t" keeps the original bytes of "s" in the file, with "t"
  // directly after them.
  ASSERT_TRUE(hives_.Set(RegRoot::CurrentUser, "K", "t", {RegType::Sz, "x"}));
  EXPECT_NE(ReadFile(UserPath()).find("\"s\"=\"a\xE6\x97\xA5" "b\"\n\"t\"=\"x\""),
            std::string::npos);
}

TEST_F(HiveFileTest, ACorruptHiveReadsAsAbsentAndIsKeptAsideBeforeReplacement) {
  const std::string garbage = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\nbroken\n";
  WriteFile(UserPath(), garbage);
  Registry reg(hives_);
  EXPECT_FALSE(reg.KeyExists("K"));
  EXPECT_FALSE(reg.OpenKey("K", false));
  EXPECT_EQ(ReadFile(UserPath()), garbage);  // reading never touches it

  // The first write moves the broken file aside to exactly one "user.reg.corrupt-" copy, then
  // writes a fresh hive.
  ASSERT_TRUE(reg.OpenKey("K", true));
  reg.WriteString("s", "fresh");
  EXPECT_EQ(reg.ReadString("s"), "fresh");
  std::vector<std::string> aside;
  for (const auto& entry : fs::directory_iterator(fs::path(UserPath()).parent_path())) {
    const std::string name = entry.path().filename();
    if (name.rfind("user.reg.corrupt-", 0) == 0) aside.push_back(entry.path());
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(aside[0]), garbage);
  EXPECT_EQ(ParseHive(ReadFile(UserPath()), RegRoot::CurrentUser).keys.at(0).values.at(0).data,
            "fresh");
}

TEST_F(HiveFileTest, AnOversizedHiveIsNotReadIntoMemory) {
  std::string big = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n";
  // One byte over kMaxHiveBytes: the file is treated as absent. A write replaces it with a small
  // file holding only the new key.
  big.resize(HiveFileRegistry::kMaxHiveBytes + 1, ';');
  WriteFile(UserPath(), big);
  Registry reg(hives_);
  EXPECT_FALSE(reg.KeyExists("K"));
  ASSERT_TRUE(reg.OpenKey("K", true));
  EXPECT_LT(fs::file_size(UserPath()), 100u);
}

// The most memory the process has held so far, in KiB.
long PeakKiB() {
  // On Linux ru_maxrss is a high-water mark in KiB. A difference between two readings therefore
  // counts only growth beyond the earlier peak.
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST_F(HiveFileTest, KeysAreBoundedInDepthAndNumber) {
  // Builds a path of `levels` parts: deep(3) is "a\a\a".
  const auto deep = [](std::size_t levels, const std::string& head = "a") {
    std::string path = head;
    for (std::size_t i = 1; i < levels; ++i) path += "\\a";
    return path;
  };
  const std::string header = "Windows Registry Editor Version 5.00\n\n";
  // 512 levels, as Windows allows, are read and kept; a change may not go deeper.
  WriteFile(UserPath(), header + "[HKEY_CURRENT_USER\\" + deep(512) + "]\n\"s\"=\"deep\"\n");
  {
    Registry reg(hives_);
    ASSERT_TRUE(reg.OpenKey(deep(512), false));
    EXPECT_EQ(reg.ReadString("s"), "deep");
    reg.WriteString("t", "x");
    // Opening or creating at 512 levels is allowed, but creating at 513 is refused. The earlier
    // write at 512 still lands, which the parse after this scope checks.
    EXPECT_FALSE(reg.OpenKey(deep(513), true));
  }
  EXPECT_EQ(ParseHive(ReadFile(UserPath()), RegRoot::CurrentUser).keys.at(0).values.size(), 2u);
  // Past either bound the file cannot be parsed: at the size cap, one key 8 million levels deep,
  // or 16,000 keys of 512 levels each (8 million keys, parents counted), refused at once.
  std::string deepest = header + "[HKEY_CURRENT_USER\\" + deep(8 << 20) + "]\n";
  std::string many = header;
  // Each key line is about 1,050 bytes: the 19-byte root prefix, a short head, 511 × "\a" and
  // "]\n". Checking for 1,100 bytes of room before each key keeps the text under the cap.
  for (int k = 0; many.size() + 1100 < HiveFileRegistry::kMaxHiveBytes; ++k) {
    many += "[HKEY_CURRENT_USER\\" + deep(512, "k" + std::to_string(k)) + "]\n";
  }
  for (const std::string* text : {&deepest, &many}) {
    WriteFile(UserPath(), *text);
    const long before = PeakKiB();
    Registry reg(hives_);
    EXPECT_FALSE(reg.KeyExists("k0"));
    EXPECT_FALSE(reg.KeyExists("a"));
    // The file's text, and what its first 262,144 keys take.
    EXPECT_LT(PeakKiB() - before, 96 << 10);
  }
}

// A hive of 1,000 keys of one long string each, `size` bytes long, written without blank lines.
std::string KeysOfSize(std::size_t size) {
  // 1,000 keys, each with one long string value. `room` sets aside 40 bytes for each key: its line
  // takes about 26 and the value's quotes and name about 7, so the text ends below `size`. `size`
  // must be at least 40,000 for `room` not to wrap.
  constexpr std::size_t kKeys = 1000;
  std::string text = "Windows Registry Editor Version 5.00\n";
  const std::size_t room = size / kKeys - 40;
  char line[64];
  for (std::size_t i = 0; i < kKeys; ++i) {
    // snprintf returns the number of characters it wrote, and this is the count appended.
    text.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "[HKEY_CURRENT_USER\\k%04zu]\n", i)));
    text += "\"v\"=\"" + std::string(room, 'v') + "\"\n";
  }
  // Inserts just before the final quote and newline, bringing the text to exactly `size` bytes.
  text.insert(text.size() - 2, size - text.size(), 'v');  // the last string takes up the rest
  return text;
}

TEST_F(HiveFileTest, NoChangeWritesAHiveLargerThanTheCap) {
  // Near the cap: the usual blank line after each key would take the file past it.
  const std::string near = KeysOfSize(HiveFileRegistry::kMaxHiveBytes - 100);
  ASSERT_EQ(near.size(), HiveFileRegistry::kMaxHiveBytes - 100);
  WriteFile(UserPath(), near);
  Registry reg(hives_);
  ASSERT_TRUE(reg.OpenKey("K", true));
  reg.WriteString("s", "x");
  // 1,000 blank lines would add 1,000 bytes against the 100 left. Staying within the cap shows the
  // hive was rewritten without them.
  ASSERT_LE(fs::file_size(UserPath()), HiveFileRegistry::kMaxHiveBytes);
  const std::string written = ReadFile(UserPath());
  EXPECT_EQ(ParseHive(written, RegRoot::CurrentUser).keys.size(), 1001u);

  // A change that would take even the compact file past the cap is refused and changes nothing.
  std::string error;
  try {
    // An 8 KiB value would take even the compact file past the cap. The write throws, the file
    // stays as it was, and "s" keeps its value.
    reg.WriteBinaryData("big", std::string(8192, 'b').data(), 8192);
  } catch (const ERegistryException& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "Failed to set data for 'big'");
  EXPECT_EQ(ReadFile(UserPath()), written);
  EXPECT_EQ(reg.ReadString("s"), "x");
  EXPECT_FALSE(reg.ValueExists("big"));
}

TEST_F(HiveFileTest, AFileOfAnotherRootCountsAsCorrupt) {
  // A machine hive holding a current-user section is treated as corrupt, so the key reads as
  // absent.
  WriteFile(MachinePath(),
            "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Orvandel]\n");
  Registry reg(hives_);
  reg.SetRootKey(RegRoot::LocalMachine);
  EXPECT_FALSE(reg.KeyExists("\\Software\\Orvandel"));
}

TEST_F(HiveFileTest, AHiveInAFolderThatCannotBeMadeRefusesChanges) {
  // A plain file stands where a folder must be made. Both the create and the direct Set report
  // failure by returning false.
  WriteFile(dir_.Path("blocker"), "a file where a folder should be");
  HiveFileRegistry hives(dir_.Path("blocker/Orvandel/user.reg"), MachinePath());
  Registry reg(hives);
  EXPECT_FALSE(reg.OpenKey("K", true));
  EXPECT_FALSE(hives.Set(RegRoot::CurrentUser, "K", "v", {RegType::Sz, "x"}));
}

TEST_F(HiveFileTest, AHiveTheUserMayOnlyReadIsNotOpenedForWriting) {
  {
    Registry reg(hives_);
    ASSERT_TRUE(reg.OpenKey("K", true));
    reg.WriteString("s", "x");
  }
  // The hive is first written by the test's own user, then opened to others for the unprivileged
  // probe.
  dir_.OpenToAll();
  // What an ordinary user can do with the key.
  auto probe = [this] {
    return Unprivileged([this] {
      HiveFileRegistry hives(UserPath(), MachinePath());
      Registry reg(hives);
      std::string out = reg.KeyExists("K") ? "exists" : "absent";
      out += reg.OpenKey("K", false) ? " opens" : " closed";
      out += reg.OpenKey("K", true) ? " creates" : " refused";
      out += hives.Set(RegRoot::CurrentUser, "K", "s", {RegType::Sz, "y"}) ? " set" : " unset";
      // value_or gives empty data when the value is missing.
      return out + " " + hives.Query(RegRoot::CurrentUser, "K", "s").value_or(RegValue{}).data;
    });
  };
  ASSERT_EQ(::chmod(UserPath().c_str(), 0444), 0);
  // With the file read-only, the key still reads. OpenKey fails with or without create, Set fails,
  // and "x" stays.
  EXPECT_EQ(probe(), "exists closed refused unset x");

  ASSERT_EQ(::chmod(UserPath().c_str(), 0666), 0);
  ASSERT_EQ(::chmod(fs::path(UserPath()).parent_path().c_str(), 0555), 0);  // no renaming
  EXPECT_EQ(probe(), "exists closed refused unset x");

  ASSERT_EQ(::chmod(fs::path(UserPath()).parent_path().c_str(), 0777), 0);
  EXPECT_EQ(probe(), "exists opens creates set y");
}

TEST_F(HiveFileTest, NamesThatCannotStandInALineAreRefused) {
  Registry reg(hives_);
  // A newline in a key name makes OpenKey fail. A carriage return in a value name makes the write
  // throw.
  EXPECT_FALSE(reg.OpenKey("a\nb", true));
  ASSERT_TRUE(reg.OpenKey("K", true));
  EXPECT_THROW(reg.WriteString("a\rb", "x"), ERegistryException);
}

// Writes three values in one update; the error it ends with, or "".
std::string StoreThree(RegistryBackend& hives) {
  Registry reg(hives);
  try {
    // The three writes form one update, and the tests expect a single error that names the first
    // value.
    RegistryUpdate update(reg);
    if (!reg.OpenKey("Software\\Orvandel\\Lexarion", true)) return "not opened";
    reg.WriteBool("SaveSettings", true);
    reg.WriteString("MainWindow", std::string(200, 'm'));
    reg.WriteInteger("Splitter", 150);
    update.Commit();
  } catch (const ERegistryException& e) {
    return e.what();
  }
  return "";
}

TEST_F(HiveFileTest, AnUpdateTheHiveCannotTakeFailsOnceAndLeavesTheFileAsItWas) {
  WriteFile(UserPath(),
            "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Orvandel\\Lexarion]\n"
            "\"SaveSettings\"=dword:00000001\n\n");
  const std::string before = ReadFile(UserPath());
  // Locked by another program for longer than a change waits.
  {
    // Holds an exclusive flock on the ".lock" file beside the hive. A registry with a 20 ms wait
    // then gives up quickly.
    const int held = ::open((UserPath() + ".lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    HiveFileRegistry hives(UserPath(), MachinePath(), std::chrono::milliseconds(20));
    EXPECT_EQ(StoreThree(hives), "Failed to set data for 'SaveSettings'");
    ::close(held);
  }
  EXPECT_EQ(ReadFile(UserPath()), before);
  // A folder where the lock file belongs.
  fs::remove(UserPath() + ".lock");
  // With a folder at the lock path the lock cannot be taken, and the same error results. Once the
  // folder is removed, the update succeeds.
  fs::create_directory(UserPath() + ".lock");
  EXPECT_EQ(StoreThree(hives_), "Failed to set data for 'SaveSettings'");
  EXPECT_EQ(ReadFile(UserPath()), before);
  fs::remove(UserPath() + ".lock");
  EXPECT_EQ(StoreThree(hives_), "");
}

TEST_F(HiveFileTest, AFullFileSystemLeavesTheFileAsItWas) {
  const std::string mount = dir_.Path("small");
  fs::create_directory(mount);
  // Mounting a 64 KiB tmpfs needs root, so without it the test is skipped.
  if (::geteuid() != 0 || ::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "needs root to mount a small file system";
  }
  const std::string user = mount + "/Orvandel/user.reg";
  {
    HiveFileRegistry hives(user, MachinePath());
    ASSERT_EQ(StoreThree(hives), "");
  }
  const std::string before = ReadFile(user);
  WriteFile(mount + "/filler", std::string(64 << 10, 'x'));  // fills what is left
  HiveFileRegistry hives(user, MachinePath());
  Registry reg(hives);
  std::string error;
  try {
    RegistryUpdate update(reg);
    ASSERT_TRUE(reg.OpenKey("Software\\Orvandel\\Lexarion", false));
    reg.WriteBool("SaveSettings", true);  // as stored: not the one to blame
    // A 4,000-byte string no longer fits. The error names MainWindow, the file is unchanged, and
    // the earlier 200-byte value still reads.
    reg.WriteString("MainWindow", std::string(4000, 'n'));
    update.Commit();
  } catch (const ERegistryException& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "Failed to set data for 'MainWindow'");
  EXPECT_EQ(ReadFile(user), before);
  EXPECT_EQ(reg.ReadString("MainWindow"), std::string(200, 'm'));
  ::umount2(mount.c_str(), MNT_DETACH);
}

TEST_F(HiveFileTest, ReadsFollowChangesMadeByOthers) {
  Registry reg(hives_);
  ASSERT_TRUE(reg.OpenKey("K", true));
  reg.WriteString("s", "mine");
  EXPECT_EQ(reg.ReadString("s"), "mine");
  // Another program, and an edit by hand of the same length.
  HiveFileRegistry other(UserPath(), MachinePath());
  // Reads are not answered from what this registry saw earlier: a write by another
  // HiveFileRegistry, and then a hand edit, both show up.
  ASSERT_TRUE(other.Set(RegRoot::CurrentUser, "K", "s", {RegType::Sz, "them"}));
  EXPECT_EQ(reg.ReadString("s"), "them");
  std::string text = ReadFile(UserPath());
  text.replace(text.find("them"), 4, "hand");
  WriteFile(UserPath(), text);
  EXPECT_EQ(reg.ReadString("s"), "hand");
  reg.WriteString("t", "x");  // a change keeps what others wrote
  EXPECT_NE(ReadFile(UserPath()).find("\"s\"=\"hand\""), std::string::npos);
  // Once the file is overwritten with garbage, the key reads as absent.
  WriteFile(UserPath(), "broken");
  EXPECT_FALSE(reg.KeyExists("K"));
}

TEST_F(HiveFileTest, TwoProcessesWritingOneHiveLoseNothing) {
  constexpr int kValuesEach = 30;
  {
    Registry reg(hives_);
    // The key is created first, so the children can open it without create.
    ASSERT_TRUE(reg.OpenKey("Software\\Orvandel", true));
  }
  pid_t children[2];
  for (int child = 0; child < 2; ++child) {
    children[child] = ::fork();
    ASSERT_GE(children[child], 0);
    // In each child, status 0 means success, 2 means the key did not open, and 3 means an
    // exception. _exit skips atexit handlers, so the child never runs the parent's test teardown.
    if (children[child] == 0) {
      int status = 0;
      try {
        HiveFileRegistry hives(UserPath(), MachinePath());
        Registry reg(hives);
        if (!reg.OpenKey("Software\\Orvandel", false)) status = 2;
        for (int i = 0; i < kValuesEach && status == 0; ++i) {
          reg.WriteInteger("p" + std::to_string(child) + "-" + std::to_string(i), i);
        }
      } catch (...) {
        status = 3;
      }
      ::_exit(status);
    }
  }
  for (pid_t pid : children) {
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Each child must exit normally with status 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  Registry reg(hives_);
  ASSERT_TRUE(reg.OpenKey("Software\\Orvandel", false));
  // All 60 values must be present, so neither writer overwrote the other's changes.
  for (int child = 0; child < 2; ++child) {
    for (int i = 0; i < kValuesEach; ++i) {
      EXPECT_EQ(reg.ReadInteger("p" + std::to_string(child) + "-" + std::to_string(i)), i);
    }
  }
}

}  // namespace
}  // namespace lexarion
