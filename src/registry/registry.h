#pragma once
// A small registry accessor in the manner of the Windows one: a root, one open key at a time,
// typed reads and writes of named values. The storage sits behind `RegistryBackend`, so the
// same accessor runs on .reg hive files (Linux), in memory (tests) or on a real registry.
//
// Key paths, value names and string data are Windows-1250 bytes. A key path that starts with
// "\" is taken from the root; any other is taken from the open key, or from the root when no
// key is open. Key and value names match without regard to ASCII letter case.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lexarion {

// The two roots the program uses: HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE.
enum class RegRoot { CurrentUser, LocalMachine };

// Value types kept by the registry, with their Windows numbers.
enum class RegType : std::uint32_t {
  None = 0,      // REG_NONE
  Sz = 1,        // REG_SZ
  ExpandSz = 2,  // REG_EXPAND_SZ
  Binary = 3,    // REG_BINARY
  Dword = 4,     // REG_DWORD (little-endian)
};

// A stored value: its type and its bytes (for REG_SZ and REG_EXPAND_SZ the Windows-1250 text
// without a terminating zero; for REG_DWORD normally four little-endian bytes).
struct RegValue {
  RegType type = RegType::None;
  std::string data;
  friend bool operator==(const RegValue&, const RegValue&) = default;
};

// A REG_DWORD value of four little-endian bytes.
RegValue DwordValue(std::uint32_t value);

// A registry error; what() is "Failed to get data for '<name>'", "Invalid data type for
// '<name>'" or "Failed to set data for '<name>'".
class ERegistryException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How the text of a string value crosses the interface: Windows-1250 bytes, or UTF-8 for texts
// that must keep every character (file names).
enum class TextForm { CodePage, Utf8 };

// One value written by a change: `key` is a normalised path below the root.
struct RegWrite {
  std::string key;
  std::string name;
  RegValue value;
  TextForm form = TextForm::CodePage;
  bool keepExisting = false;  // a value already present stays as it is
};

// A change of one root, stored as a whole or not at all: the keys to create (normalised
// paths), then the writes in order.
struct RegChange {
  std::vector<std::string> createKeys;
  std::vector<RegWrite> writes;
};

// Where values are kept. `key` is a normalised path below the root: components joined by a
// single "\", no leading or trailing "\", "" for the root itself. Never throws for a refused
// or failed operation; it reports it by its result.
class RegistryBackend {
 public:
  virtual ~RegistryBackend() = default;
  // True when the key exists and may be opened for reading.
  virtual bool KeyReadable(RegRoot root, const std::string& key) = 0;
  // True when the key may be opened for reading and writing; with `create`, an absent key is
  // created first (and false returned when that fails).
  virtual bool OpenForWrite(RegRoot root, const std::string& key, bool create) = 0;
  // True when a change could create the absent key; creates nothing.
  virtual bool CanCreate(RegRoot root, const std::string& key) = 0;
  // The value, or nothing when it or its key is absent or cannot be read.
  virtual std::optional<RegValue> Read(RegRoot root, const std::string& key,
                                       const std::string& name, TextForm form) = 0;
  // Stores the change as a whole. Nothing when it is stored; otherwise the position in
  // `change.writes` of the write to blame (the one refused, or the first that would have
  // altered the store), or writes.size() when only a key creation would have.
  virtual std::optional<std::size_t> Apply(RegRoot root, const RegChange& change) = 0;

  // One value with its text in Windows-1250.
  std::optional<RegValue> Query(RegRoot root, const std::string& key, const std::string& name) {
    return Read(root, key, name, TextForm::CodePage);
  }
  bool Set(RegRoot root, const std::string& key, const std::string& name, const RegValue& value) {
    return !Apply(root, RegChange{{}, {RegWrite{key, name, value}}});
  }
};

// The accessor. A new one works on HKEY_CURRENT_USER with no key open; destroying it closes
// the open key. Reads and writes need an open key: without one a read finds nothing and a
// write is refused.
class Registry {
 public:
  explicit Registry(RegistryBackend& backend);
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  RegRoot RootKey() const { return root_; }
  // Selects the root; closes the open key.
  void SetRootKey(RegRoot root);

  // Opens the key for reading and writing, creating it when `canCreate` and absent. Returns
  // false when that fails (the previous key stays open); never throws.
  bool OpenKey(const std::string& key, bool canCreate);
  // True when the key can be opened for reading.
  bool KeyExists(const std::string& key);
  void CloseKey();
  bool HasOpenKey() const { return open_; }
  // The normalised path of the open key ("" when none or the root).
  const std::string& CurrentPath() const { return current_; }

  // True when the open key holds the value.
  bool ValueExists(const std::string& name) { return Query(name).has_value(); }
  // ReadInteger, then non-zero is true.
  bool ReadBool(const std::string& name);
  // The REG_DWORD value. "Failed to get data" when absent or longer than 4 bytes,
  // "Invalid data type" when of another type. Shorter data fill the low bytes.
  std::int32_t ReadInteger(const std::string& name);
  // The string value up to its first zero byte; "" without error when absent; "Invalid data
  // type" when neither REG_SZ nor REG_EXPAND_SZ.
  std::string ReadString(const std::string& name, TextForm form = TextForm::CodePage);
  // Copies the value into `buffer` and returns its length; 0 with the buffer untouched when
  // absent; "Invalid data type" when neither REG_BINARY nor REG_NONE, or longer than `size`.
  std::size_t ReadBinaryData(const std::string& name, void* buffer, std::size_t size);
  // An 8-byte REG_BINARY value as a little-endian IEEE double. "Failed to get data" when
  // absent or longer than 8 bytes; "Invalid data type" when shorter or not REG_BINARY.
  double ReadFloat(const std::string& name);

  // Each write raises "Failed to set data" when refused.
  void WriteBool(const std::string& name, bool value);  // REG_DWORD 1 or 0
  void WriteInteger(const std::string& name, std::int32_t value);
  void WriteString(const std::string& name, const std::string& value,
                   TextForm form = TextForm::CodePage);  // REG_SZ
  void WriteExpandString(const std::string& name, const std::string& value);
  void WriteBinaryData(const std::string& name, const void* buffer, std::size_t size);
  void WriteFloat(const std::string& name, double value);  // 8-byte REG_BINARY

  // Between BeginUpdate and CommitUpdate, writes and the creation of keys opened with
  // `canCreate` are collected into one change of the root selected at BeginUpdate, stored at
  // once by CommitUpdate (one lock, one file write). Reads meanwhile see the store as it was.
  // With `keepExisting`, values already present when the change is stored stay as they are.
  void BeginUpdate(bool keepExisting = false);
  // Stores the collected change and ends the update. When the store refuses it, nothing of it
  // is stored and "Failed to set data for '<name>'" is raised, naming the write to blame.
  void CommitUpdate();
  // Drops what was collected and ends the update.
  void CancelUpdate();
  bool Updating() const { return pending_.has_value(); }

 private:
  struct Pending {
    RegRoot root;
    bool keepExisting;
    RegChange change;
  };

  std::optional<RegValue> Query(const std::string& name, TextForm form = TextForm::CodePage);
  void Put(const std::string& name, RegValue value, TextForm form = TextForm::CodePage);
  // The normalised path `key` names, or nothing when it is malformed.
  std::optional<std::string> Resolve(const std::string& key) const;

  RegistryBackend& backend_;
  RegRoot root_ = RegRoot::CurrentUser;
  bool open_ = false;
  std::string current_;
  std::optional<Pending> pending_;
};

// An update of the registry for the life of the object: begun at construction, dropped at
// destruction unless committed.
class RegistryUpdate {
 public:
  explicit RegistryUpdate(Registry& registry, bool keepExisting = false) : registry_(registry) {
    registry_.BeginUpdate(keepExisting);
  }
  ~RegistryUpdate() {
    if (registry_.Updating()) registry_.CancelUpdate();
  }
  RegistryUpdate(const RegistryUpdate&) = delete;
  RegistryUpdate& operator=(const RegistryUpdate&) = delete;
  void Commit() { registry_.CommitUpdate(); }

 private:
  Registry& registry_;
};

// Registry kept in memory, for tests. Keys exist once created (their parents with them).
// String data is kept as given, whatever its text form.
class MemoryRegistry final : public RegistryBackend {
 public:
  bool KeyReadable(RegRoot root, const std::string& key) override;
  bool OpenForWrite(RegRoot root, const std::string& key, bool create) override;
  bool CanCreate(RegRoot root, const std::string& key) override;
  std::optional<RegValue> Read(RegRoot root, const std::string& key, const std::string& name,
                               TextForm form) override;
  std::optional<std::size_t> Apply(RegRoot root, const RegChange& change) override;

  // Test controls: a read-only root opens nothing for writing and refuses every change;
  // a refused value name makes every write of that name fail.
  void SetReadOnly(RegRoot root, bool readOnly);
  void RefuseWritesOf(const std::string& name);
  // Direct access for tests, bypassing the controls above.
  void Put(RegRoot root, const std::string& key, const std::string& name, RegValue value);
  void AddKey(RegRoot root, const std::string& key);
  bool HasKey(RegRoot root, const std::string& key) const;
  std::optional<RegValue> Get(RegRoot root, const std::string& key,
                              const std::string& name) const;
  // Value names of a key in the order they were first written.
  std::vector<std::string> ValueNames(RegRoot root, const std::string& key) const;
  // Every value a stored change wrote, in order, as "key\name".
  const std::vector<std::string>& WriteLog() const { return writeLog_; }

 private:
  struct Key {
    std::vector<std::pair<std::string, RegValue>> values;  // in first-written order
  };
  Key* Find(RegRoot root, const std::string& key);
  const Key* Find(RegRoot root, const std::string& key) const;

  std::map<std::pair<RegRoot, std::string>, Key> keys_;  // by ASCII-folded path
  std::set<RegRoot> readOnly_;
  std::set<std::string> refused_;                        // ASCII-folded value names
  std::vector<std::string> writeLog_;
};

// Where the hive files live: HKEY_CURRENT_USER in $XDG_CONFIG_HOME/Orvandel/user.reg (default
// ~/.config), HKEY_LOCAL_MACHINE in <first folder of $XDG_CONFIG_DIRS>/Orvandel/machine.reg
// (default /etc/xdg). Read from the environment at each call.
std::string UserHivePath();
std::string MachineHivePath();

// The registry over the two hive files above.
std::unique_ptr<RegistryBackend> MakeDefaultRegistryBackend();

}  // namespace lexarion
