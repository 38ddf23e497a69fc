#pragma once
// A per-user tree of keys with typed values, in place of the Windows registry.
// Paths look like "Software\Quorvel\lpbulk"; key and value names compare without
// regard to case and a trailing backslash is ignored. The whole tree lives in one
// file of the suite's configuration folder (mode 0600); every write re-reads the
// file under a lock and replaces it atomically, so two programs may write at once.
// Lines of the file that this reader does not take are written back unchanged.
// Nothing is cached: each read sees the file as it is now.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RegistryType { String, ExpandString, DWord, Binary };

// One value for RegistryKey::writeValues: `text` holds a String's or ExpandString's
// text or a Binary's bytes, `dword` a DWord's number.
struct RegistryValue {
  std::string name;
  RegistryType type = RegistryType::String;
  std::string text;
  std::uint32_t dword = 0;
};

class RegistryKey {
 public:
  // Opens an existing key; nullopt when it does not exist.
  static std::optional<RegistryKey> open(std::string_view path);
  // Opens the key, creating it and its parents when missing; nullopt when it could
  // not be stored, with the reason in `error` when asked for.
  static std::optional<RegistryKey> create(std::string_view path);
  static std::optional<RegistryKey> create(std::string_view path, std::string& error);

  const std::string& path() const { return path_; }

  // Reading a value of another type fails like a missing value.
  std::optional<std::string> readString(std::string_view name) const;  // String or ExpandString
  std::optional<std::uint32_t> readDWord(std::string_view name) const;
  std::optional<std::string> readBinary(std::string_view name) const;
  std::optional<RegistryType> valueType(std::string_view name) const;

  // Writes answer false when the value could not be stored; errorText() says why.
  bool writeString(std::string_view name, std::string_view value, RegistryType type = RegistryType::String);
  bool writeDWord(std::string_view name, std::uint32_t value);
  bool writeBinary(std::string_view name, std::string_view bytes);
  // Stores all the values in one update of the file, or none of them; a name given
  // twice keeps the later value.
  bool writeValues(const std::vector<RegistryValue>& values);
  bool deleteValue(std::string_view name);

  std::vector<std::string> valueNames() const;
  std::vector<std::string> subKeyNames() const;

  // Why the last write failed, naming the file ("" after a success).
  const std::string& errorText() const { return error_; }

 private:
  explicit RegistryKey(std::string path) : path_(std::move(path)) {}
  std::string path_;  // normalised: no trailing backslash, original letter case
  std::string error_;
};

// Removes a key with all its values and subkeys; false when it could not be stored.
bool deleteRegistryKey(std::string_view path);

// The file that holds the tree.
std::filesystem::path registryFilePath();

}  // namespace platform
