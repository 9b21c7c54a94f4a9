// The accessor's rules, run on both stores: in memory and on hive files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "registry/hive_file.h"
#include "registry/registry.h"
#include "temp_folder.h"

namespace lexarion {
namespace {

using Maker = std::function<std::unique_ptr<RegistryBackend>(const TempFolder&)>;

// One store that every AccessorTest runs on. Its name becomes the test's suffix.
struct BackendKind {
  const char* name;
  Maker make;
};

const BackendKind kBackends[] = {
    {"Memory", [](const TempFolder&) { return std::make_unique<MemoryRegistry>(); }},
    {"HiveFile",
     [](const TempFolder& dir) {
       // The hive paths lie in subfolders of a freshly made temporary folder, so neither folder
       // exists yet when the backend is built.
       return std::make_unique<HiveFileRegistry>(dir.Path("user/user.reg"),
                                                 dir.Path("machine/machine.reg"));
     }},
};

class AccessorTest : public ::testing::TestWithParam<BackendKind> {
 protected:
  // Members initialize in declaration order: dir_ first, then backend_ made from it, then reg_
  // bound to *backend_. Destruction runs the other way, so the backend is gone before the folder
  // is deleted.
  AccessorTest() : backend_(GetParam().make(dir_)), reg_(*backend_) {}

  // Opens a fresh key and stores `value` under "v" without going through the typed writers.
  void Store(const RegValue& value) {
    // The leading backslash opens from the root, so every Store call lands on the same key,
    // whatever key was open. The value goes in through backend_->Set, so any type and byte length
    // can be stored, including ones the typed writers never make. The ASSERT ends only Store, not
    // the calling test.
    ASSERT_TRUE(reg_.OpenKey("\\Software\\Test", true));
    ASSERT_TRUE(backend_->Set(RegRoot::CurrentUser, "Software\\Test", "v", value));
  }

  // Returns the message of an ERegistryException thrown by the action, or "no error" if nothing
  // was thrown. Any other exception propagates and fails the test.
  static std::string Message(const std::function<void()>& action) {
    try {
      action();
    } catch (const ERegistryException& e) {
      return e.what();
    }
    return "no error";
  }

  TempFolder dir_;
  std::unique_ptr<RegistryBackend> backend_;
  Registry reg_;
};

// The two messages the readers throw. Which one a case gets shows whether the size check or the
// type check refused it.
const std::string kGetFailed = "Failed to get data for 'v'";
const std::string kInvalid = "Invalid data type for 'v'";

TEST_P(AccessorTest, ReadIntegerRules) {
  struct Row {
    const char* what;
    RegValue value;
    std::string expected;  // the number as text, or the message
  };
  // Dword bytes are little-endian and read as signed: 0a 00 00 80 is 0x8000000A, which is
  // -2147483638. The two bytes 07 01 fill the low end and give 0x0107, which is 263. The binary
  // rows show that size is judged first: four binary bytes pass the size check and fail on type,
  // while twenty fail on size.
  const Row rows[] = {
      {"dword", {RegType::Dword, std::string("\x0a\x00\x00\x80", 4)}, "-2147483638"},
      {"short dword fills the low bytes", {RegType::Dword, std::string("\x07\x01", 2)}, "263"},
      {"longer than four bytes", {RegType::Dword, std::string(5, '\1')}, kGetFailed},
      {"binary of four bytes", {RegType::Binary, std::string(4, '\1')}, kInvalid},
      {"long binary", {RegType::Binary, std::string(20, '\1')}, kGetFailed},
      {"string", {RegType::Sz, "12"}, kInvalid},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Store(row.value);
    std::string got;
    const std::string message = Message([&] { got = std::to_string(reg_.ReadInteger("v")); });
    // Compares one string either way, so a number arriving where a message was expected also
    // fails.
    EXPECT_EQ(message == "no error" ? got : message, row.expected);
  }
  // An absent value throws for integers and booleans, unlike ReadString, which returns empty.
  EXPECT_EQ(Message([&] { reg_.ReadInteger("absent"); }), "Failed to get data for 'absent'");
  EXPECT_EQ(Message([&] { reg_.ReadBool("absent"); }), "Failed to get data for 'absent'");
}

TEST_P(AccessorTest, ReadStringRules) {
  Store({RegType::Sz, "abc"});
  EXPECT_EQ(reg_.ReadString("v"), "abc");
  Store({RegType::ExpandSz, "%HOME%\\x"});
  EXPECT_EQ(reg_.ReadString("v"), "%HOME%\\x");
  // Reading stops at the first NUL inside the stored bytes.
  Store({RegType::Sz, std::string("ab\0cd", 5)});
  EXPECT_EQ(reg_.ReadString("v"), "ab");
  EXPECT_EQ(reg_.ReadString("absent"), "");
  Store({RegType::Dword, std::string(4, '\0')});
  EXPECT_EQ(Message([&] { reg_.ReadString("v"); }), kInvalid);
  Store({RegType::Binary, "x"});
  EXPECT_EQ(Message([&] { reg_.ReadString("v"); }), kInvalid);
}

TEST_P(AccessorTest, ReadBinaryDataRules) {
  char buffer[4] = {'-', '-', '-', '-'};
  // With no key open, the call returns 0 and leaves the buffer alone instead of throwing.
  EXPECT_EQ(reg_.ReadBinaryData("v", buffer, 4), 0u);  // no key open
  Store({RegType::Binary, "ab"});
  // Returns the number of bytes stored. Bytes past that count in the buffer keep their old
  // contents.
  EXPECT_EQ(reg_.ReadBinaryData("v", buffer, 4), 2u);
  EXPECT_EQ(std::string(buffer, 4), "ab--");
  // RegType::None is read as binary data too.
  Store({RegType::None, "wxyz"});
  EXPECT_EQ(reg_.ReadBinaryData("v", buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "wxyz");
  EXPECT_EQ(reg_.ReadBinaryData("absent", buffer, 4), 0u);
  EXPECT_EQ(std::string(buffer, 4), "wxyz");
  // Five bytes for a four-byte buffer gives the type message here, not the get-failure message
  // that the integer and float readers give for a bad size.
  Store({RegType::Binary, "12345"});
  EXPECT_EQ(Message([&] { reg_.ReadBinaryData("v", buffer, 4); }), kInvalid);
  Store({RegType::Dword, "1234"});
  EXPECT_EQ(Message([&] { reg_.ReadBinaryData("v", buffer, 4); }), kInvalid);
  // Neither refusal wrote into the buffer.
  EXPECT_EQ(std::string(buffer, 4), "wxyz");
}

TEST_P(AccessorTest, ReadFloatRules) {
  // No key is open yet, so this relative path opens from the root and reaches the same key that
  // Store uses.
  reg_.OpenKey("Software\\Test", true);
  reg_.WriteFloat("v", 37926.0);
  // 1 November 2003 as Windows stores it.
  EXPECT_EQ(backend_->Query(RegRoot::CurrentUser, "Software\\Test", "v"),
            (RegValue{RegType::Binary, std::string("\0\0\0\0\xC0\x84\xE2\x40", 8)}));
  reg_.WriteFloat("v", -0.25);
  EXPECT_EQ(reg_.ReadFloat("v"), -0.25);
  Store({RegType::Binary, std::string("\0\0\0\0\xC0\x84\xE2\x40", 8)});
  EXPECT_EQ(reg_.ReadFloat("v"), 37926.0);
  EXPECT_EQ(Message([&] { reg_.ReadFloat("absent"); }), "Failed to get data for 'absent'");
  // Nine bytes is too long and gives the get-failure message. Seven bytes is too short and gives
  // the type message. Eight bytes of type None is refused on type.
  Store({RegType::Binary, std::string(9, '\0')});
  EXPECT_EQ(Message([&] { reg_.ReadFloat("v"); }), kGetFailed);
  Store({RegType::Binary, std::string(7, '\0')});
  EXPECT_EQ(Message([&] { reg_.ReadFloat("v"); }), kInvalid);
  Store({RegType::None, std::string(8, '\0')});
  EXPECT_EQ(Message([&] { reg_.ReadFloat("v"); }), kInvalid);
}

// Each writer's type and byte layout, checked through the backend rather than through the readers.
TEST_P(AccessorTest, WritersStoreTheirTypes) {
  ASSERT_TRUE(reg_.OpenKey("Software\\Test", true));
  reg_.WriteBool("b", true);
  reg_.WriteInteger("i", -2);
  // Bytes that are not valid UTF-8 are stored unchanged; the writer converts nothing.
  reg_.WriteString("s", "\x8A\xE1");
  reg_.WriteExpandString("e", "%x%");
  reg_.WriteBinaryData("bin", "\x01\x02", 2);
  // A null pointer with length zero stores an empty Binary value.
  reg_.WriteBinaryData("empty", nullptr, 0);
  auto q = [&](const char* name) { return backend_->Query(RegRoot::CurrentUser, "Software\\Test", name); };
  EXPECT_EQ(q("b"), (RegValue{RegType::Dword, std::string("\1\0\0\0", 4)}));
  // -2 as a 32-bit two's-complement value, stored little-endian.
  EXPECT_EQ(q("i"), (RegValue{RegType::Dword, "\xFE\xFF\xFF\xFF"}));
  EXPECT_EQ(q("s"), (RegValue{RegType::Sz, "\x8A\xE1"}));
  EXPECT_EQ(q("e"), (RegValue{RegType::ExpandSz, "%x%"}));
  EXPECT_EQ(q("bin"), (RegValue{RegType::Binary, "\x01\x02"}));
  EXPECT_EQ(q("empty"), (RegValue{RegType::Binary, ""}));
  EXPECT_TRUE(reg_.ReadBool("b"));
  EXPECT_EQ(reg_.ReadInteger("i"), -2);
  // Names match without regard to letter case.
  EXPECT_EQ(reg_.ReadString("S"), "\x8A\xE1");
}

TEST_P(AccessorTest, KeysOpenRelativeToTheOpenKeyOrFromTheRoot) {
  // A new accessor starts at CurrentUser with no key open.
  EXPECT_EQ(reg_.RootKey(), RegRoot::CurrentUser);
  EXPECT_FALSE(reg_.KeyExists("Software\\Orvandel"));
  EXPECT_FALSE(reg_.OpenKey("Software\\Orvandel", false));
  EXPECT_FALSE(reg_.HasOpenKey());
  ASSERT_TRUE(reg_.OpenKey("Software\\Orvandel", true));
  EXPECT_TRUE(reg_.KeyExists("\\Software\\Orvandel"));
  EXPECT_TRUE(reg_.KeyExists("\\software\\ORVANDEL"));
  // Creating a nested key creates each missing level on the way down.
  EXPECT_TRUE(reg_.KeyExists("\\Software"));  // a parent exists with its child
  // Without a leading backslash, the path is taken relative to the open key.
  ASSERT_TRUE(reg_.OpenKey("Lexarion", true));
  // CurrentPath is kept without a leading backslash.
  EXPECT_EQ(reg_.CurrentPath(), "Software\\Orvandel\\Lexarion");
  ASSERT_TRUE(reg_.OpenKey("\\Software\\Orvandel", false));
  EXPECT_EQ(reg_.CurrentPath(), "Software\\Orvandel");
  EXPECT_FALSE(reg_.OpenKey("a\\\\b", true));  // empty component
  EXPECT_EQ(reg_.CurrentPath(), "Software\\Orvandel");  // a failed open keeps the key
  reg_.CloseKey();
  // After CloseKey, a relative path starts at the root again.
  EXPECT_TRUE(reg_.OpenKey("Software\\Orvandel\\Lexarion", false));
  // Each root is separate.
  reg_.SetRootKey(RegRoot::LocalMachine);
  // Changing the root closes the open key.
  EXPECT_FALSE(reg_.HasOpenKey());
  EXPECT_FALSE(reg_.KeyExists("\\Software\\Orvandel"));
}

TEST_P(AccessorTest, NothingOpenMeansNothingReadAndWritesRefused) {
  // With nothing open, ReadString returns empty while ReadInteger throws. Writers throw the
  // set-failure message.
  EXPECT_EQ(reg_.ReadString("x"), "");
  EXPECT_EQ(Message([&] { reg_.ReadInteger("x"); }), "Failed to get data for 'x'");
  EXPECT_EQ(Message([&] { reg_.WriteInteger("x", 1); }), "Failed to set data for 'x'");
  EXPECT_EQ(Message([&] { reg_.WriteFloat("x", 1); }), "Failed to set data for 'x'");
}

// Names each instance after its store, as in Stores/AccessorTest.X/Memory.
INSTANTIATE_TEST_SUITE_P(Stores, AccessorTest, ::testing::ValuesIn(kBackends),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryRegistryTest, RefusedWritesAndReadOnlyRoots) {
  MemoryRegistry memory;
  Registry reg(memory);
  ASSERT_TRUE(reg.OpenKey("K", true));
  // Only writes of the value named "bad" are refused; other names on the same key still succeed.
  memory.RefuseWritesOf("bad");
  EXPECT_THROW(reg.WriteString("bad", "x"), ERegistryException);
  reg.WriteString("good", "x");
  memory.SetReadOnly(RegRoot::CurrentUser, true);
  // A read-only root still answers KeyExists, but OpenKey refuses it. The key opened earlier stays
  // open, so the next write reaches the backend and is refused there.
  EXPECT_TRUE(reg.KeyExists("\\K"));
  EXPECT_FALSE(reg.OpenKey("\\K", false));
  EXPECT_THROW(reg.WriteString("good", "y"), ERegistryException);
  // The log records only writes that succeeded, each as the key path and the value name.
  EXPECT_EQ(memory.WriteLog(), std::vector<std::string>{"K\\good"});
}

TEST(HivePathTest, FollowsTheConfigFolders) {
  struct Row {
    const char* home;
    const char* configHome;  // nullptr: unset
    const char* configDirs;
    const char* user;
    const char* machine;
  };
  // The rows trace the rules. When XDG_CONFIG_HOME is unset, empty or relative, the user hive
  // falls back to HOME/.config. The machine hive uses the first absolute entry of XDG_CONFIG_DIRS
  // without doubling a trailing slash, and uses /etc/xdg when no entry qualifies.
  const Row rows[] = {
      {"/h", nullptr, nullptr, "/h/.config/Orvandel/user.reg", "/etc/xdg/Orvandel/machine.reg"},
      {"/h", "/c", "/m1:/m2", "/c/Orvandel/user.reg", "/m1/Orvandel/machine.reg"},
      {"/h", "", "", "/h/.config/Orvandel/user.reg", "/etc/xdg/Orvandel/machine.reg"},
      {"/h", "relative", "rel:/m2/", "/h/.config/Orvandel/user.reg", "/m2/Orvandel/machine.reg"},
  };
  // HOME is put back after the rows. The XDG variables are only unset afterwards, not restored.
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.user);
    ::setenv("HOME", row.home, 1);
    if (row.configHome) {
      ::setenv("XDG_CONFIG_HOME", row.configHome, 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    if (row.configDirs) {
      ::setenv("XDG_CONFIG_DIRS", row.configDirs, 1);
    } else {
      ::unsetenv("XDG_CONFIG_DIRS");
    }
    EXPECT_EQ(UserHivePath(), row.user);
    EXPECT_EQ(MachineHivePath(), row.machine);
  }
  ::setenv("HOME", savedHome.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("XDG_CONFIG_DIRS");
}

}  // namespace
}  // namespace lexarion
