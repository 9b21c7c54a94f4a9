/*
 * Implements the Registry accessor over any RegistryBackend, the in-memory backend used by tests,
 * and where the hive files live. Registry turns key arguments into normalised paths, keeps one
 * open key, and encodes typed values as little-endian bytes. Outside an update, each write goes
 * straight to the backend's Apply. Between BeginUpdate and CommitUpdate, writes and deferred key
 * creations collect in `pending_` and reach Apply once. MemoryRegistry keeps its keys in a map by
 * ASCII-folded path. The hive paths are read from XDG environment variables at each call, and
 * MakeDefaultRegistryBackend hands them to a HiveFileRegistry.
 */
#include "registry/registry.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

#include "registry/hive_file.h"
#include "registry/names.h"

namespace lexarion {
namespace {

[[noreturn]] void Raise(const char* what, const std::string& name) {
  throw ERegistryException(std::string(what) + " for '" + name + "'");
}
[[noreturn]] void GetFailed(const std::string& name) { Raise("Failed to get data", name); }
[[noreturn]] void InvalidType(const std::string& name) { Raise("Invalid data type", name); }

// Lowest byte first: LittleEndian(0x01020304, 4) gives the bytes 04 03 02 01. Only 4 and 8 are
// passed here.
std::string LittleEndian(std::uint64_t bits, std::size_t bytes) {
  std::string out(bytes, '\0');
  for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return out;
}

// Takes at most the first 8 bytes, lowest first, so shorter data fill only the low bits: the bytes
// 10 00 give 16.
std::uint64_t FromLittleEndian(const std::string& data) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < data.size() && i < 8; ++i) {
    bits |= std::uint64_t{static_cast<unsigned char>(data[i])} << (8 * i);
  }
  return bits;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// Falls back from $HOME to the password database entry of the real user, then to "/".
std::string HomeFolder() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

}  // namespace

RegValue DwordValue(std::uint32_t value) { return {RegType::Dword, LittleEndian(value, 4)}; }

// ---- Registry ----

Registry::Registry(RegistryBackend& backend) : backend_(backend) {}

Registry::~Registry() { CloseKey(); }

void Registry::SetRootKey(RegRoot root) {
  CloseKey();
  root_ = root;
}

// With "A\B" open, "C\" gives "A\B\C", "\X" gives "X", and "" or "\" give the open path or the
// root "". Only one leading and one trailing "\" are stripped, so "\\A" or "A\\B" has an empty
// component and yields nothing.
std::optional<std::string> Registry::Resolve(const std::string& key) const {
  std::string_view rest = key;
  std::string path;
  if (!rest.empty() && rest.front() == '\\') {
    rest.remove_prefix(1);
  } else if (open_) {
    path = current_;
  }
  if (!rest.empty() && rest.back() == '\\') rest.remove_suffix(1);
  if (rest.empty()) return path;
  const auto parts = SplitKeyPath(rest);
  if (!parts) return std::nullopt;
  for (const auto& part : *parts) {
    if (!path.empty()) path += '\\';
    path += part;
  }
  return path;
}

// During an update, a missing key that may be created is only checked with CanCreate and queued,
// so it is created in the same Apply as its values. Otherwise OpenForWrite may create it, but only
// outside an update.
bool Registry::OpenKey(const std::string& key, bool canCreate) {
  const auto path = Resolve(key);
  if (!path) return false;
  if (pending_ && canCreate && !backend_.KeyReadable(root_, *path)) {
    // The key is made by the change, together with its values.
    if (!backend_.CanCreate(root_, *path)) return false;
    pending_->change.createKeys.push_back(*path);
  } else if (!backend_.OpenForWrite(root_, *path, canCreate && !pending_)) {
    return false;
  }
  // Closing only after success keeps the previous key open when opening fails.
  CloseKey();
  open_ = true;
  current_ = *path;
  return true;
}

bool Registry::KeyExists(const std::string& key) {
  const auto path = Resolve(key);
  return path && backend_.KeyReadable(root_, *path);
}

void Registry::CloseKey() {
  open_ = false;
  current_.clear();
}

std::optional<RegValue> Registry::Query(const std::string& name, TextForm form) {
  if (!open_) return std::nullopt;
  return backend_.Read(root_, current_, name, form);
}

// A root switched by SetRootKey during an update would mix roots in one change, so the write is
// refused.
void Registry::Put(const std::string& name, RegValue value, TextForm form) {
  // A change belongs to one root.
  if (!open_ || (pending_ && pending_->root != root_)) Raise("Failed to set data", name);
  RegWrite write{current_, name, std::move(value), form, false};
  if (pending_) {
    write.keepExisting = pending_->keepExisting;
    pending_->change.writes.push_back(std::move(write));
    return;
  }
  // Any returned position means the backend refused the single write.
  if (backend_.Apply(root_, RegChange{{}, {std::move(write)}})) Raise("Failed to set data", name);
}

void Registry::BeginUpdate(bool keepExisting) { pending_ = Pending{root_, keepExisting, {}}; }

// The pending state is moved out and reset before Apply, so the update has ended even when Raise
// throws. An empty change never reaches the backend.
void Registry::CommitUpdate() {
  if (!pending_) return;
  const Pending pending = std::move(*pending_);
  pending_.reset();
  if (pending.change.createKeys.empty() && pending.change.writes.empty()) return;
  if (const auto blamed = backend_.Apply(pending.root, pending.change)) {
    const auto& writes = pending.change.writes;
    // A blamed position equal to writes.size() means only a key creation failed, so no value is
    // named.
    Raise("Failed to set data", *blamed < writes.size() ? writes[*blamed].name : std::string());
  }
}

void Registry::CancelUpdate() { pending_.reset(); }

bool Registry::ReadBool(const std::string& name) { return ReadInteger(name) != 0; }

// The size check comes first, so 5 bytes of any type raise "Failed to get data". The cast keeps
// the bits: FF FF FF FF reads as -1.
std::int32_t Registry::ReadInteger(const std::string& name) {
  const auto value = Query(name);
  if (!value || value->data.size() > 4) GetFailed(name);
  if (value->type != RegType::Dword) InvalidType(name);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(FromLittleEndian(value->data)));
}

std::string Registry::ReadString(const std::string& name, TextForm form) {
  const auto value = Query(name, form);
  if (!value) return {};
  if (value->type != RegType::Sz && value->type != RegType::ExpandSz) InvalidType(name);
  // When there is no zero byte, find gives npos and the whole text is returned.
  return value->data.substr(0, value->data.find('\0'));
}

std::size_t Registry::ReadBinaryData(const std::string& name, void* buffer, std::size_t size) {
  const auto value = Query(name);
  if (!value) return 0;
  if (value->type != RegType::Binary && value->type != RegType::None) InvalidType(name);
  if (value->data.size() > size) InvalidType(name);
  // Skipping memcpy for empty data lets a null buffer pass with size 0.
  if (!value->data.empty()) std::memcpy(buffer, value->data.data(), value->data.size());
  return value->data.size();
}

double Registry::ReadFloat(const std::string& name) {
  const auto value = Query(name);
  if (!value || value->data.size() > 8) GetFailed(name);
  // Together with the check above, this requires exactly 8 bytes.
  if (value->type != RegType::Binary || value->data.size() < 8) InvalidType(name);
  return std::bit_cast<double>(FromLittleEndian(value->data));
}

void Registry::WriteBool(const std::string& name, bool value) {
  WriteInteger(name, value ? 1 : 0);
}

void Registry::WriteInteger(const std::string& name, std::int32_t value) {
  Put(name, DwordValue(static_cast<std::uint32_t>(value)));
}

void Registry::WriteString(const std::string& name, const std::string& value, TextForm form) {
  Put(name, {RegType::Sz, value}, form);
}

void Registry::WriteExpandString(const std::string& name, const std::string& value) {
  Put(name, {RegType::ExpandSz, value});
}

void Registry::WriteBinaryData(const std::string& name, const void* buffer, std::size_t size) {
  const char* bytes = static_cast<const char*>(buffer);
  // With size 0 the pointer is never read, so it may be null.
  Put(name, {RegType::Binary, size ? std::string(bytes, size) : std::string()});
}

void Registry::WriteFloat(const std::string& name, double value) {
  Put(name, {RegType::Binary, LittleEndian(std::bit_cast<std::uint64_t>(value), 8)});
}

// ---- MemoryRegistry ----

MemoryRegistry::Key* MemoryRegistry::Find(RegRoot root, const std::string& key) {
  // Lookups fold the path like every stored key, so "Software\X" finds "software\x".
  const auto it = keys_.find({root, FoldAscii(key)});
  return it == keys_.end() ? nullptr : &it->second;
}

const MemoryRegistry::Key* MemoryRegistry::Find(RegRoot root, const std::string& key) const {
  const auto it = keys_.find({root, FoldAscii(key)});
  return it == keys_.end() ? nullptr : &it->second;
}

// Inserts the key and each ancestor: "A\B\C" adds "a\b\c", "a\b", "a" and the root "". Entries
// already present keep their values.
void MemoryRegistry::AddKey(RegRoot root, const std::string& key) {
  std::string folded = FoldAscii(key);
  keys_[{root, folded}];
  for (auto slash = folded.rfind('\\'); slash != std::string::npos; slash = folded.rfind('\\')) {
    folded.resize(slash);
    keys_[{root, folded}];
  }
  keys_[{root, std::string()}];
}

bool MemoryRegistry::HasKey(RegRoot root, const std::string& key) const {
  // The root "" counts as present even before any key is added.
  return key.empty() || Find(root, key) != nullptr;
}

bool MemoryRegistry::KeyReadable(RegRoot root, const std::string& key) { return HasKey(root, key); }

bool MemoryRegistry::OpenForWrite(RegRoot root, const std::string& key, bool create) {
  if (readOnly_.count(root)) return false;
  if (HasKey(root, key)) return true;
  if (!create) return false;
  AddKey(root, key);
  return true;
}

std::optional<RegValue> MemoryRegistry::Get(RegRoot root, const std::string& key,
                                            const std::string& name) const {
  const Key* k = Find(root, key);
  if (!k) return std::nullopt;
  for (const auto& [valueName, value] : k->values) {
    if (EqualFolded(valueName, name)) return value;
  }
  return std::nullopt;
}

bool MemoryRegistry::CanCreate(RegRoot root, const std::string&) { return !readOnly_.count(root); }

std::optional<RegValue> MemoryRegistry::Read(RegRoot root, const std::string& key,
                                             const std::string& name, TextForm) {
  return Get(root, key, name);
}

void MemoryRegistry::Put(RegRoot root, const std::string& key, const std::string& name,
                         RegValue value) {
  AddKey(root, key);
  // Never null, because AddKey has just inserted the key.
  Key& k = *Find(root, key);
  // A name matching an existing one without regard to case replaces its data but keeps its stored
  // spelling and position.
  for (auto& [valueName, stored] : k.values) {
    if (EqualFolded(valueName, name)) {
      stored = std::move(value);
      return;
    }
  }
  k.values.emplace_back(name, std::move(value));
}

// Every write is checked before anything is stored, so a refusal leaves the store untouched.
// Otherwise the first refused write is blamed. A read-only root with no writes returns
// writes.size(), blaming a key creation.
std::optional<std::size_t> MemoryRegistry::Apply(RegRoot root, const RegChange& change) {
  const auto& writes = change.writes;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    if (readOnly_.count(root) || refused_.count(FoldAscii(writes[i].name))) return i;
  }
  if (readOnly_.count(root)) return writes.size();
  for (const auto& key : change.createKeys) AddKey(root, key);
  for (const auto& write : writes) {
    // Values kept under keepExisting are neither written nor logged.
    if (write.keepExisting && Get(root, write.key, write.name)) continue;
    Put(root, write.key, write.name, write.value);
    writeLog_.push_back(write.key + "\\" + write.name);
  }
  return std::nullopt;
}

void MemoryRegistry::SetReadOnly(RegRoot root, bool readOnly) {
  if (readOnly) {
    readOnly_.insert(root);
  } else {
    readOnly_.erase(root);
  }
}

void MemoryRegistry::RefuseWritesOf(const std::string& name) { refused_.insert(FoldAscii(name)); }

std::vector<std::string> MemoryRegistry::ValueNames(RegRoot root, const std::string& key) const {
  std::vector<std::string> names;
  if (const Key* k = Find(root, key)) {
    for (const auto& entry : k->values) names.push_back(entry.first);
  }
  return names;
}

// ---- hive locations ----

std::string UserHivePath() {
  std::string base = Environment("XDG_CONFIG_HOME");
  // Relative entries are invalid by the platform's rules and are ignored.
  if (base.empty() || base.front() != '/') base = HomeFolder() + "/.config";
  // The result sits below the chosen configuration folder whether or not the folder exists.
  return base + "/Orvandel/user.reg";
}

std::string MachineHivePath() {
  const std::string dirs = Environment("XDG_CONFIG_DIRS");
  std::string base;
  std::size_t start = 0;
  // Using `<=` lets an empty variable or a trailing ":" still give one last, empty entry, which is
  // skipped. For "rel:/opt/cfg/:/etc", the first absolute entry "/opt/cfg/" wins.
  while (start <= dirs.size()) {
    // When no ":" follows, find gives npos and min clamps the end to the string's length.
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string entry = dirs.substr(start, end - start);
    if (!entry.empty() && entry.front() == '/') {
      base = entry;
      break;
    }
    start = end + 1;
  }
  if (base.empty()) base = "/etc/xdg";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // Trailing slashes are dropped and "/" becomes "", so the path never holds "//": "/opt/cfg/"
  // gives "/opt/cfg/Orvandel/machine.reg".
  return (base == "/" ? std::string() : base) + "/Orvandel/machine.reg";
}

std::unique_ptr<RegistryBackend> MakeDefaultRegistryBackend() {
  // Both paths are fixed when the backend is made; later changes to the environment do not move
  // it.
  return std::make_unique<HiveFileRegistry>(UserHivePath(), MachineHivePath());
}

}  // namespace lexarion
