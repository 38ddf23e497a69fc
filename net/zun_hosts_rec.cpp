/*
 * Reads and writes the terminal's connection settings in one registry key, finds the proxy the
 * environment names, and reads the quote server list. load starts from the struct's defaults and
 * overwrites only the values the key holds, decoding the secret ones from Base64. save writes
 * every field back in one call and encodes them again. hostSettingsAtStart keeps the first load
 * for the whole run. findServerList locates the list, loadServerList reads it whole, and
 * parseServerList turns it into servers.
 */
#include "net/zun_hosts_rec.h"

#include <algorithm>
#include <cstdlib>

#include "net/base64.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text_codec.h"

namespace net {
namespace {

std::string lowered(std::string text) {
  // The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::optional<int> portNumber(std::string_view text) {
  // Only one to nine digits are accepted, so atoi cannot overflow: the largest is 999999999, below
  // the int limit of 2147483647.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  return std::atoi(std::string(text).c_str());
}

}  // namespace

TZunHostsRec TZunHostsRec::load() {
  TZunHostsRec rec;
  const auto key = platform::RegistryKey::open(kHostSettingsKey);
  // Without the key, every field keeps its default.
  if (!key) return rec;
  const auto text = [&](const char* name, std::string& field, bool base64 = false, bool host = false) {
    const auto value = key->readString(name);
    if (!value) return;
    // Empty values are kept as they are rather than decoded; host fields are cut to kMaxHostLength
    // (100) bytes.
    field = base64 && !value->empty() ? Base64Decode(*value) : *value;
    if (host) field = field.substr(0, kMaxHostLength);
  };
  const auto number = [&](const char* name, int& field) {
    // A missing value leaves the field's default in place; a flag is true for any nonzero DWORD.
    if (const auto value = key->readDWord(name)) field = static_cast<int>(*value);
  };
  const auto flag = [&](const char* name, bool& field) {
    if (const auto value = key->readDWord(name)) field = *value != 0;
  };
  text("ZunHost", rec.ZunHost, false, true);
  text("ZunHost2", rec.ZunHost2, false, true);
  number("ZunSrvPort", rec.ZunSrvPort);
  number("ZunSrvPort2", rec.ZunSrvPort2);
  flag("UsaProxyHttp", rec.UsaProxyHttp);
  flag("UsaProxySocks", rec.UsaProxySocks);
  text("ProxyHost", rec.ProxyHost, false, true);
  number("ProxyPort", rec.ProxyPort);
  flag("ProxyUsaAuth", rec.ProxyUsaAuth);
  text("ProxyLogin", rec.ProxyLogin, true);
  text("ProxyPW", rec.ProxyPW, true);
  flag("WinInetProxyUsaAuth", rec.WinInetProxyUsaAuth);
  text("WinInetProxyLogin", rec.WinInetProxyLogin, true);
  text("WinInetProxyPW", rec.WinInetProxyPW, true);
  number("WinInetAccessType", rec.WinInetAccessType);
  text("WinInetHostPort", rec.WinInetHostPort);
  flag("AutoStart", rec.AutoStart);
  return rec;
}

bool TZunHostsRec::save(std::string& error) const {
  auto key = platform::RegistryKey::create(kHostSettingsKey, error);
  if (!key) return false;
  using platform::RegistryType;
  const auto text = [](const char* name, const std::string& value) {
    return platform::RegistryValue{name, RegistryType::String, value, 0};
  };
  const auto secret = [&](const char* name, const std::string& value) {
    // Empty secrets are stored empty, matching load, which decodes only non-empty values.
    return text(name, value.empty() ? value : Base64Encode(value));
  };
  const auto number = [](const char* name, long value) {
    return platform::RegistryValue{name, RegistryType::DWord, {}, static_cast<std::uint32_t>(value)};
  };
  // Flags go out as DWORD 0 or 1, and hosts are cut to 100 bytes as load does.
  const std::vector<platform::RegistryValue> values = {
      text("ZunHost", ZunHost.substr(0, kMaxHostLength)),
      text("ZunHost2", ZunHost2.substr(0, kMaxHostLength)),
      number("ZunSrvPort", ZunSrvPort),
      number("ZunSrvPort2", ZunSrvPort2),
      number("UsaProxyHttp", UsaProxyHttp),
      number("UsaProxySocks", UsaProxySocks),
      text("ProxyHost", ProxyHost.substr(0, kMaxHostLength)),
      number("ProxyPort", ProxyPort),
      number("ProxyUsaAuth", ProxyUsaAuth),
      secret("ProxyLogin", ProxyLogin),
      secret("ProxyPW", ProxyPW),
      number("WinInetProxyUsaAuth", WinInetProxyUsaAuth),
      secret("WinInetProxyLogin", WinInetProxyLogin),
      secret("WinInetProxyPW", WinInetProxyPW),
      number("WinInetAccessType", WinInetAccessType),
      text("WinInetHostPort", WinInetHostPort),
      number("AutoStart", AutoStart),
  };
  if (key->writeValues(values)) return true;
  error = key->errorText();
  return false;
}

std::string TZunHostsRec::downloadProxyLogin() const {
  // With auth on, login "u" and password "p" give "u:p"; with auth off the result is empty even if
  // a login is stored.
  return WinInetProxyUsaAuth ? WinInetProxyLogin + ":" + WinInetProxyPW : std::string();
}

const TZunHostsRec& hostSettingsAtStart() {
  // Loaded once, on the first call; later saves do not change what this returns.
  static const TZunHostsRec settings = TZunHostsRec::load();
  return settings;
}

std::optional<SystemProxy> systemProxy() {
  const char* value = nullptr;
  for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"})
    if (const char* v = std::getenv(name); v && *v) {
      value = v;
      break;
    }
  if (!value) return std::nullopt;
  std::string_view rest = value;
  if (const auto scheme = rest.find("://"); scheme != std::string_view::npos) rest.remove_prefix(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  SystemProxy proxy;
  const auto close = rest.rfind(']');
  const auto colon = rest.rfind(':');
  // A colon counts as the port separator only after any ']': "[::1]:3128" gives host "[::1]" and
  // port 3128, while "[::1]" is all host.
  if (colon != std::string_view::npos && (close == std::string_view::npos || colon > close)) {
    proxy.host = rest.substr(0, colon);
    // A port that is not plain digits gives no port, but the host is still returned.
    proxy.port = portNumber(rest.substr(colon + 1));
  } else {
    proxy.host = rest;
  }
  return proxy;
}

int portForProxyChoice(bool socks, int port) {
  // Only the two default ports are swapped; any other port is kept for both choices.
  if (socks && port == 80) return 1080;
  if (!socks && port == 1080) return 80;
  return port;
}

std::vector<QuoteServer> parseServerList(std::string_view bytes) {
  std::vector<QuoteServer> servers;
  std::size_t start = 0;
  while (start < bytes.size()) {
    auto end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    // The trailing '\r' of a CRLF line is dropped so that the kind field can match.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> fields;
    for (std::size_t from = 0;;) {
      const auto bar = line.find('|', from);
      fields.push_back(line.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from));
      if (bar == std::string_view::npos) break;
      from = bar + 1;
    }
    // A line with other than three fields, empty lines included, is skipped, and so is a line with
    // an unknown kind.
    if (fields.size() != 3) continue;
    QuoteServer server;
    // The kinds are compared as the file holds them, in Windows-1252.
    if (fields[2] == "real")
      server.kind = QuoteServerKind::Real;
    else if (fields[2] == "diferido")
      server.kind = QuoteServerKind::Diferido;
    else if (fields[2] == "di\xe1rio")
      server.kind = QuoteServerKind::Diario;
    else
      continue;
    // The host is cut to 100 bytes before lowering and conversion, so the converted text can be
    // longer than 100 bytes.
    server.host = platform::cp1252ToUtf8(lowered(std::string(fields[0].substr(0, kMaxHostLength))));
    // A missing or non-numeric port falls back to kQuoteServerPort: "Host|abc|real" gives host
    // "host" and port 1995.
    server.port = portNumber(fields[1]).value_or(kQuoteServerPort);
    servers.push_back(std::move(server));
  }
  return servers;
}

std::optional<std::filesystem::path> findServerList() {
  std::error_code ec;
  // If the current folder cannot be read, only the configuration folder is searched.
  const auto current = std::filesystem::current_path(ec);
  if (!ec)
    if (auto found = platform::findFileIgnoringCase(current / kServerListFileName)) return found;
  return platform::findFileIgnoringCase(platform::configDir() / kServerListFileName);
}

bool loadServerList(std::vector<QuoteServer>& servers, std::string& error) {
  const auto file = findServerList();
  if (!file) {
    error = std::string("Arquivo ") + kServerListFileName + " n\u00e3o encontrado na pasta atual nem em " +
            platform::configDir().string();
    return false;
  }
  std::string bytes;
  if (!platform::readWholeFile(*file, bytes, error)) return false;
  // servers is replaced only after a successful read; a file with no valid lines still returns
  // true with an empty list.
  servers = parseServerList(bytes);
  return true;
}

}  // namespace net
