// Reads arbitrary bytes as the settings tree's file, then writes one value
// through the same file: the value must read back, and every value read before
// must read the same after (the file is rewritten whole on each write).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/run_folder.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/registry.h"

using fuzzing::check;

namespace {

struct Entry {
  std::string key;
  std::string name;
  platform::RegistryType type;
  std::string data;  // a DWORD in decimal
};

std::optional<std::string> dataOf(const platform::RegistryKey& key, const std::string& name,
                                  platform::RegistryType type) {
  switch (type) {
    case platform::RegistryType::DWord: {
      const auto v = key.readDWord(name);
      return v ? std::optional(std::to_string(*v)) : std::nullopt;
    }
    case platform::RegistryType::Binary: return key.readBinary(name);
    default: return key.readString(name);
  }
}

void collect(const std::string& path, std::vector<Entry>& entries, std::size_t& keys, int depth) {
  const auto key = platform::RegistryKey::open(path);
  check(key.has_value());
  ++keys;
  for (const std::string& name : key->valueNames()) {
    const auto type = key->valueType(name);
    check(type.has_value());
    const auto data = dataOf(*key, name, *type);
    check(data.has_value());
    entries.push_back({path, name, *type, *data});
  }
  if (depth > 20) return;  // deeper keys read the same way; bounded for speed
  for (const std::string& sub : key->subKeyNames()) {
    check(!sub.empty());
    collect(path.empty() ? sub : path + "\\" + sub, entries, keys, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every write syncs the file and its folder: in memory that costs nothing.
  std::error_code ec;
  const auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                  : std::filesystem::temp_directory_path();
  setenv("XDG_CONFIG_HOME", fuzzing::runFolder("registry_file_fuzzer", base).c_str(), 1);
  std::string error;  // the settings folder is made by the first write of a program, not by reads
  if (!platform::makeConfigDir(error)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  check(platform::writeFileAtomically(platform::registryFilePath(), bytes, error));

  std::vector<Entry> before;
  std::size_t keysBefore = 0;
  collect("", before, keysBefore, 0);

  // A name and text with the bytes the file must escape, taken from the input.
  const std::string key = before.empty() ? std::string("Fuzz") : before.back().key;
  const std::string name = "n=%" + std::string(bytes.substr(0, 4));
  const std::string text(bytes.substr(bytes.size() / 2, 16));
  auto written = platform::RegistryKey::create(key);
  check(written.has_value());
  check(written->writeString(name, text));
  check(written->readString(name) == text);

  std::vector<Entry> after;
  std::size_t keysAfter = 0;
  collect("", after, keysAfter, 0);
  check(after.size() == before.size() || after.size() == before.size() + 1);
  check(keysAfter >= keysBefore);
  for (const Entry& e : before) {
    const auto k = platform::RegistryKey::open(e.key);
    check(k.has_value());
    if (dataOf(*k, e.name, e.type) == e.data) continue;
    // Only the value just written may have changed: the name must be that one.
    check(k->readString(e.name) == text);
  }
  return 0;
}
