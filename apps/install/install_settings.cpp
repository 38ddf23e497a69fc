/*
 * Writes what install stores for a new user. The login and password are checked for Windows-1252
 * and length first. Each registry key is then written from a list built with text and number, and
 * finally the network login is saved. A failed part does not stop the later ones, and each failure
 * is added to `failures`.
 */
#include "apps/install/install_settings.h"

#include "net/base64.h"
#include "net/credentials.h"
#include "platform/registry.h"
#include "platform/text_codec.h"

namespace install {
namespace {

using platform::RegistryType;
using platform::RegistryValue;

// A string-typed value; its number field stays 0.
RegistryValue text(const char* name, std::string value, RegistryType type = RegistryType::String) {
  return {name, type, std::move(value), 0};
}

// A DWord value with an empty string.
RegistryValue number(const char* name, std::uint32_t value) { return {name, RegistryType::DWord, {}, value}; }

// The failure names the key's path with the creation error or, when the key opened, the key's own
// error text.
bool writeKey(const char* path, const std::vector<RegistryValue>& values, std::vector<std::string>& failures) {
  std::string error;
  auto key = platform::RegistryKey::create(path, error);
  if (key && key->writeValues(values)) return true;
  failures.push_back(std::string(path) + ": " + (key ? key->errorText() : error));
  return false;
}

}  // namespace

// Both lengths are measured in Windows-1252 bytes against net::kMaxLoginLength.
bool writeInstallSettings(const std::string& login, const std::string& password, std::vector<std::string>& failures) {
  const auto passwordBytes = platform::utf8ToCp1252(password);
  const auto loginBytes = platform::utf8ToCp1252(login);
  if (!passwordBytes || !loginBytes || loginBytes->size() > net::kMaxLoginLength ||
      passwordBytes->size() > net::kMaxLoginLength) {
    failures.push_back("Login e senha devem ter at\u00e9 30 caracteres de Windows-1252");
    return false;
  }
  // The password is stored as Base64 of its Windows-1252 bytes, while the login goes as the UTF-8
  // string given; several numbers are stored as hex-digit strings of ExpandString type.
  bool ok = writeKey("Software\\Quorvel\\QBClient",
                     {text("NewClientOrdenacao", "00000000", RegistryType::ExpandString), text("Con1Login", login),
                      text("Con1InitStr", net::Base64Encode(*passwordBytes)), text("Con1Server", kNewsServer),
                      text("Con1Port", "000007d2", RegistryType::ExpandString),
                      text("Con1AutoConecta", "00000001", RegistryType::ExpandString), text("Con2Login", "")},
                     failures);
  // `&=` does not short-circuit, so every writeKey runs even after an earlier one failed.
  ok &=
      writeKey("Software\\Quorvel\\Wex32\\FormWexOptions\\CBMostraTickersNoMenu", {text("Checked", "False")}, failures);
  ok &= writeKey("Software\\Quorvel\\Wex32\\CurrentVersion", {number("BetaTest", 0)}, failures);
  ok &= writeKey("Software\\Quorvel\\Wex32\\CurrentVersion\\GlobalTicker1", {number("TickerVisivel", 0)}, failures);
  ok &= writeKey("Software\\Quorvel\\Wex32\\CurrentVersion\\GlobalTicker2", {number("TickerVisivel", 0)}, failures);
  std::string error;
  // The network login record gets the plain UTF-8 password, not the Base64 text.
  if (!net::saveNetworkLogin({login, password}, error)) {
    failures.push_back(error);
    ok = false;
  }
  return ok;
}

}  // namespace install
