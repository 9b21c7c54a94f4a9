#pragma once
// The registry kept in text files in the layout of Windows .reg exports, one file per root:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Orvandel\Lexarion]
//   "SaveSettings"=dword:00000001
//   "MainWindow"=hex:0a,00,00,00,...
//   "OpenDialogFile"="C:\\dict\\en.dic"
//
// Files are UTF-8. Every change is a read-modify-write under an inter-process lock and
// replaces the file atomically; keys and values the change does not touch keep their order
// and content. A file that cannot be parsed, is larger than kMaxHiveBytes or holds more or
// deeper keys than kMaxKeys and kMaxKeyDepth allow, reads as absent
// and is kept aside under a new name before a change replaces it. Parsing takes time and memory
// in proportion to the file's size, however deep its keys. Strings reach the program
// as Windows-1250 text, where characters the code page lacks read as "?" and stay as they are
// in the file, or as UTF-8 when asked for in that form. Changes are serialised by flock on
// "<hive>.lock" beside the file, which stays in place.
//
// A file is parsed when its content differs from the one last seen: reads compare the
// content's hash instead of parsing again, and a change edits the parsed copy it holds.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "registry/registry.h"

namespace lexarion {

// One value as the file holds it: name in UTF-8 ("" for the default value "@"); for REG_SZ
// and REG_EXPAND_SZ the text in UTF-8, for the other types the raw bytes.
struct HiveValue {
  std::string name;
  RegType type = RegType::None;
  std::string data;
  friend bool operator==(const HiveValue&, const HiveValue&) = default;
};

// One section: the key's path below the root in UTF-8, and its values in file order.
struct HiveKey {
  std::string path;
  std::vector<HiveValue> values;
  friend bool operator==(const HiveKey&, const HiveKey&) = default;
};

struct Hive {
  std::vector<HiveKey> keys;
  friend bool operator==(const Hive&, const Hive&) = default;
};

// A file that is not a hive of the expected root; what() names the line.
class HiveFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE".
std::string_view RootName(RegRoot root);

// Spaced: a blank line after the header and after each key, as Windows exports them;
// Compact: none.
enum class HiveLayout { Spaced, Compact };

// The text of a hive whose sections all lie under `root`.
std::string FormatHive(const Hive& hive, RegRoot root, HiveLayout layout = HiveLayout::Spaced);

// Parses what FormatHive writes, also with CR LF line ends, a UTF-8 byte-order mark, blank
// lines and lines starting with ";". Throws HiveFormatError on anything else, on a section of
// another root and on text that is not UTF-8. Later duplicates of a section merge into the
// first, and a later value replaces an earlier one of the same name.
Hive ParseHive(std::string_view text, RegRoot root);

// The registry on two hive files.
class HiveFileRegistry final : public RegistryBackend {
 public:
  // How long a change waits for another program's lock before it is refused.
  static constexpr std::chrono::milliseconds kLockTimeout{2000};
  // Larger files count as corrupt (read as absent, kept aside before a change replaces
  // them), so that memory stays bounded. No change writes a larger one: it is refused.
  static constexpr std::size_t kMaxHiveBytes = 16u << 20;
  // As in Windows' registry, a key lies at most 512 levels deep; and a file holds at most this
  // many keys, their parents counted. A file past either is one that cannot be parsed, and no
  // change makes one: a start's work is bounded whatever the file's keys.
  static constexpr std::size_t kMaxKeyDepth = 512;
  static constexpr std::size_t kMaxKeys = std::size_t{1} << 18;

  HiveFileRegistry(std::string userHivePath, std::string machineHivePath,
                   std::chrono::milliseconds lockTimeout = kLockTimeout);
  ~HiveFileRegistry() override;
  HiveFileRegistry(const HiveFileRegistry&) = delete;
  HiveFileRegistry& operator=(const HiveFileRegistry&) = delete;

  bool KeyReadable(RegRoot root, const std::string& key) override;
  bool OpenForWrite(RegRoot root, const std::string& key, bool create) override;
  bool CanCreate(RegRoot root, const std::string& key) override;
  std::optional<RegValue> Read(RegRoot root, const std::string& key, const std::string& name,
                               TextForm form) override;
  std::optional<std::size_t> Apply(RegRoot root, const RegChange& change) override;

  const std::string& PathOf(RegRoot root) const;

 private:
  struct Snapshot;  // a file's content as last seen, parsed
  Snapshot& Load(RegRoot root);

  std::string userPath_;
  std::string machinePath_;
  std::chrono::milliseconds lockTimeout_;
  std::unique_ptr<Snapshot> snapshots_[2];
};

}  // namespace lexarion
