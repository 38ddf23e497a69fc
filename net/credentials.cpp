/*
 * Reads, scrambles and stores the network login. The record is decoded with a key from the
 * settings or the built-in one, converted from Windows-1252 to UTF-8 once, and cached per process
 * under a mutex. Saving writes a new record atomically and then replaces the cache;
 * forgetLoadedLogin drops the cache so the next currentLogin reads the file again.
 */
#include "net/credentials.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text_codec.h"

namespace net {
namespace {

// Any fixed values do; these are the suite's own, the same in every program.
constexpr ScrambleKey kBuiltInKey{
    {0x5A, 0x13, 0xC7, 0x8E, 0x21, 0xF4, 0x6B, 0x39, 0xD2, 0x07, 0x9C, 0x44, 0xE1, 0x7D, 0x28,
     0xB6, 0x0F, 0x93, 0x5E, 0xCA, 0x31, 0x86, 0xFD, 0x4A, 0x17, 0xA9, 0x62, 0xDB, 0x0C, 0x75},
    0xA5};

std::mutex g_loginMutex;
std::optional<PlainLogin> g_login;

// Inverts scramble byte by byte, modulo 256: with table entry 0x10 and mask 0x20, a stored 0x71
// becomes 0x51 after the mask, then 0x41 after the subtraction.
std::string unscrambled(const CredentialsRecord& record, std::size_t at, const ScrambleKey& key) {
  const std::size_t length = std::min<std::size_t>(record[at], kMaxLoginLength);
  std::string text(length, '\0');
  for (std::size_t i = 0; i < length; ++i)
    text[i] = static_cast<char>(static_cast<std::uint8_t>((record[at + 1 + i] ^ key.mask) - key.table[i]));
  return text;
}

// Bytes past the length are left as they were, which is zero in a fresh record.
void scramble(std::string_view text, CredentialsRecord& record, std::size_t at, const ScrambleKey& key) {
  const std::size_t length = std::min(text.size(), kMaxLoginLength);
  record[at] = static_cast<std::uint8_t>(length);
  for (std::size_t i = 0; i < length; ++i)
    record[at + 1 + i] = static_cast<std::uint8_t>((static_cast<std::uint8_t>(text[i]) + key.table[i]) ^ key.mask);
}

}  // namespace

ScrambleKey builtInScrambleKey() { return kBuiltInKey; }

ScrambleKey scrambleKey() {
  const auto settings = platform::RegistryKey::open(kLoginSettingsKey);
  if (!settings) return kBuiltInKey;
  const auto bytes = settings->readBinary(kScrambleKeyValue);
  // Anything but exactly 30 table entries plus the mask falls back to the built-in key, so a short
  // or long value never reaches the copy.
  if (!bytes || bytes->size() != kMaxLoginLength + 1) return kBuiltInKey;
  ScrambleKey key;
  std::copy_n(bytes->begin(), kMaxLoginLength, key.table.begin());
  key.mask = static_cast<std::uint8_t>((*bytes)[kMaxLoginLength]);
  return key;
}

CredentialsRecord scrambleCredentials(const PlainLogin& login, const ScrambleKey& key) {
  CredentialsRecord record{};
  scramble(login.user, record, 0, key);
  // The password's length byte follows the user's 31 bytes.
  scramble(login.password, record, kMaxLoginLength + 1, key);
  return record;
}

PlainLogin unscrambleCredentials(const CredentialsRecord& record, const ScrambleKey& key) {
  return {unscrambled(record, 0, key), unscrambled(record, kMaxLoginLength + 1, key)};
}

std::filesystem::path credentialsFilePath() {
  const auto file = platform::configDir() / kCredentialsFileName;
  return platform::findFileIgnoringCase(file).value_or(file);
}

CredentialsRecord readCredentialsFile(const std::filesystem::path& file) {
  CredentialsRecord record{};
  platform::File in;
  // A missing or short file reads as zeros: both length bytes are 0, so the login is empty.
  if (!in.open(file, platform::OpenMode::Read) || !in.readExact(record.data(), record.size())) record.fill(0);
  return record;
}

PlainLogin currentLogin() {
  const std::lock_guard lock(g_loginMutex);
  if (!g_login) {
    const PlainLogin stored = unscrambleCredentials(readCredentialsFile(credentialsFilePath()), scrambleKey());
    // The cache holds UTF-8, the same form saveNetworkLogin stores.
    g_login = PlainLogin{platform::cp1252ToUtf8(stored.user), platform::cp1252ToUtf8(stored.password)};
  }
  return *g_login;
}

std::string NetworkLogin() {
  const PlainLogin login = currentLogin();
  return login.user + ":" + login.password;
}

bool saveNetworkLogin(const PlainLogin& login, std::string& error) {
  const auto user = platform::utf8ToCp1252(login.user);
  const auto password = platform::utf8ToCp1252(login.password);
  // The limit applies to the Windows-1252 bytes after conversion, and a text that does not convert
  // is refused as well.
  if (!user || !password || user->size() > kMaxLoginLength || password->size() > kMaxLoginLength) {
    error = "Login e senha devem ter at\u00e9 30 caracteres de Windows-1252";
    return false;
  }
  if (!platform::makeConfigDir(error)) return false;
  const CredentialsRecord record = scrambleCredentials({*user, *password}, scrambleKey());
  platform::AtomicFileWriter writer(credentialsFilePath());
  writer.setPermissions(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  if (!writer.open() || !writer.write({reinterpret_cast<const char*>(record.data()), record.size()}) ||
      !writer.commit()) {
    error = writer.errorText();
    return false;
  }
  // The cache is replaced only after the commit, so a failed write leaves the process on its old
  // login.
  const std::lock_guard lock(g_loginMutex);
  g_login = login;
  return true;
}

void forgetLoadedLogin() {
  const std::lock_guard lock(g_loginMutex);
  g_login.reset();
}

}  // namespace net
