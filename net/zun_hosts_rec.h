#pragma once
// The terminal's connection settings: quote servers, the proxy of its own
// connections, and the proxy the downloads use, under
// "Software\Quorvel\TCPCli32\HostSettings". Also the server list file
// "vorsrv.lst" and the proxy the system's environment names.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace net {

inline constexpr const char* kHostSettingsKey = "Software\\Quorvel\\TCPCli32\\HostSettings";
inline constexpr const char* kPrimaryQuoteServer = "cotacoes.quorvel.com.br";
inline constexpr const char* kSecondaryQuoteServer = "cotacoes2.quorvel.com.br";
inline constexpr int kQuoteServerPort = 1995;
inline constexpr std::size_t kMaxHostLength = 100;

struct TZunHostsRec {
  std::string ZunHost = kPrimaryQuoteServer;
  std::string ZunHost2 = kSecondaryQuoteServer;
  int ZunSrvPort = kQuoteServerPort;
  int ZunSrvPort2 = kQuoteServerPort;
  bool UsaProxyHttp = false;
  bool UsaProxySocks = false;
  std::string ProxyHost;
  int ProxyPort = 80;
  bool ProxyUsaAuth = false;
  std::string ProxyLogin;
  std::string ProxyPW;
  bool WinInetProxyUsaAuth = false;
  std::string WinInetProxyLogin;
  std::string WinInetProxyPW;
  int WinInetAccessType = 1;
  std::string WinInetHostPort;
  bool AutoStart = true;

  // Start values, then every value the key holds.
  static TZunHostsRec load();
  // Every value in one update of the settings; false with the reason.
  bool save(std::string& error) const;

  // The download's proxy login as user ":" password, or "" without one.
  std::string downloadProxyLogin() const;
};

// The settings read when the program started, kept for the run.
const TZunHostsRec& hostSettingsAtStart();

// The proxy the environment names for the system: https_proxy, else
// http_proxy (lower case first); host and port only.
struct SystemProxy {
  std::string host;
  std::optional<int> port;
};
std::optional<SystemProxy> systemProxy();

// The port a proxy choice shows: HTTP turns 1080 into 80, SOCKS 80 into 1080.
int portForProxyChoice(bool socks, int port);

enum class QuoteServerKind { Real, Diferido, Diario };
struct QuoteServer {
  std::string host;  // lower case
  int port = kQuoteServerPort;
  QuoteServerKind kind = QuoteServerKind::Real;
};
inline constexpr const char* kServerListFileName = "vorsrv.lst";
// Lines "host|port|kind" of Windows-1252 text; other lines are skipped.
std::vector<QuoteServer> parseServerList(std::string_view bytes);
// The file in the current folder, else the configuration folder, in any letter case.
std::optional<std::filesystem::path> findServerList();
bool loadServerList(std::vector<QuoteServer>& servers, std::string& error);

}  // namespace net
