#pragma once
// The network login for the maker's servers: one 62-byte record (user name and
// password, each a length byte and 30 scrambled characters) in the credentials
// file "WEX.BIN" of the configuration folder, shared by every program and
// command of the user. The scrambling hides nothing; the file's mode (0600)
// is what protects it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace net {

inline constexpr std::size_t kCredentialsRecordSize = 62;
inline constexpr std::size_t kMaxLoginLength = 30;  // user name or password
inline constexpr const char* kCredentialsFileName = "WEX.BIN";
// Where the scrambling key may be replaced: binary "Chave", 30 entries then the mask.
inline constexpr const char* kLoginSettingsKey = "Software\\Quorvel\\Login";
inline constexpr const char* kScrambleKeyValue = "Chave";

struct ScrambleKey {
  std::array<std::uint8_t, kMaxLoginLength> table{};
  std::uint8_t mask = 0;
};

// The key of the setting when it holds exactly 31 bytes, else the built-in one.
ScrambleKey scrambleKey();
ScrambleKey builtInScrambleKey();

using CredentialsRecord = std::array<std::uint8_t, kCredentialsRecordSize>;

struct PlainLogin {
  std::string user;
  std::string password;
};

// The record holds Windows-1252 bytes; texts longer than 30 are cut.
CredentialsRecord scrambleCredentials(const PlainLogin& login, const ScrambleKey& key);
// A length byte above 30 reads as 30.
PlainLogin unscrambleCredentials(const CredentialsRecord& record, const ScrambleKey& key);

// The credentials file, found in any letter case; the name it would be created
// under when none is there.
std::filesystem::path credentialsFilePath();
// The first record of the file; all zeros (an empty login) when the file is
// missing or shorter than a record.
CredentialsRecord readCredentialsFile(const std::filesystem::path& file);

// The login of this process: read from the file at first use, replaced by a
// successful saveNetworkLogin.
PlainLogin currentLogin();
// User name, ":" and password.
std::string NetworkLogin();
// Texts in UTF-8, as the process's login is. Writes the record (mode 0600, also
// over an old file of another mode) and makes it the process's login; false,
// with the reason, when it was not written or a text is over 30 characters.
bool saveNetworkLogin(const PlainLogin& login, std::string& error);
// Forgets the login read, so the next use reads the file again (tests, and
// programs that let another one change it).
void forgetLoadedLogin();

}  // namespace net
