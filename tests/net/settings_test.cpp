/*
 * Checks the network settings: program options with defaults, macros and overrides; the LP server
 * address; the quote-server host and proxy record; the proxy from environment variables; and
 * parsing of the server list. Options and host settings live under registry keys that the fixtures
 * delete in TearDown, so every fixture test starts from defaults.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "net/base64.h"
#include "net/program_options.h"
#include "net/zun_hosts_rec.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "store/process_values.h"
#include "tests/store/lp_fixture.h"

namespace {

class ProgramOptionsTest : public testing::Test {
 protected:
  void TearDown() override { platform::deleteRegistryKey("Software\\Quorvel\\Wex32"); }
};

TEST_F(ProgramOptionsTest, DefaultsMacrosAndLiteralOverrides) {
  {
    const net::TNqProgramOptions options;
    EXPECT_EQ(options.Options().size(), 23u);
    // Without the options key DirIni is empty and DirLPs reads LPs/; once the key exists, both
    // gain the current folder in front.
    EXPECT_EQ(options.Value("DirIni"), "") << "without the terminal's key";
    EXPECT_EQ(options.Value("DirLPs"), "LPs/");
    EXPECT_EQ(options.Value("LPForge"), "lpforge");
    EXPECT_EQ(options.Value("VOR\\DirLPs"), std::string(net::kMakerWebServer) + "/lp/");
    EXPECT_EQ(options.Value("Composicao"), std::string(net::kMakerWebServer) + "/ruduzovovuzirod/composicao.asp?");
    EXPECT_EQ(options.Value("Nada"), "");
  }
  auto key = platform::RegistryKey::create(net::kProgramOptionsKey);
  // Writing any value creates the key, after which DirIni becomes the current folder with a final
  // slash.
  key->writeString("DirSIDs", "<%DirIni%>literal/");
  key->writeString("DirHtml", "");
  const net::TNqProgramOptions options;
  const std::string cwd = std::filesystem::current_path().string() + "/";
  EXPECT_EQ(options.Value("DirIni"), cwd);
  EXPECT_EQ(options.Value("DirLPs"), cwd + "LPs/");
  EXPECT_EQ(options.Value("DirSIDs"), "<%DirIni%>literal/") << "an override is taken as it stands";
  EXPECT_EQ(options.Value("DirHtml"), cwd + "html/") << "an empty override is no override";
}

TEST_F(ProgramOptionsTest, DirLPsUnsetIsTheLpFolderTheUserChose) {
  const struct {
    const char* name;
    const char* stored;   // the option DirLPs kept under the key; nullptr: not set
    const char* program;  // this program's DiretorioLP
    const char* profile;  // the profile's ZODE DiretorioSeriesLP
    const char* expected;
  } cases[] = {
      {"nothing chosen: below the current folder", nullptr, "", "", "LPs/"},
      {"use-directory's profile value", nullptr, "", "/home/ana/cotacoes", "/home/ana/cotacoes/"},
      {"this program's own folder first", nullptr, "/dados/lp/", "/home/ana/cotacoes/", "/dados/lp/"},
      {"a set option wins", "/opt/lps/", "/dados/lp/", "/home/ana/cotacoes/", "/opt/lps/"},
      {"an empty option is not set", "", "/dados/lp/", "", "/dados/lp/"},
  };
  // DiretorioLP is global store state, so it is saved here and put back after the loop.
  const std::string savedDirectory = store::DiretorioLP;
  // Order shown by the cases: a non-empty DirLPs option first, then this program's DiretorioLP,
  // then the profile's DiretorioSeriesLP with a slash added, and finally LPs/.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Deleted on each case so a DirLPs stored by the previous case cannot win.
    platform::deleteRegistryKey("Software\\Quorvel\\Wex32");
    std::string error;
    if (c.stored) ASSERT_TRUE(platform::RegistryKey::create(net::kProgramOptionsKey)->writeString("DirLPs", c.stored));
    ASSERT_TRUE(platform::writeProfileString(platform::Profile::Windows, "ZODE", "DiretorioSeriesLP", c.profile, error))
        << error;
    store::DiretorioLP = c.program;
    const net::TNqProgramOptions options;
    EXPECT_EQ(options.Value("DirLPs"), c.expected);
  }
  store::DiretorioLP = savedDirectory;
  std::filesystem::remove(platform::profilePath(platform::Profile::Windows));
}

TEST_F(ProgramOptionsTest, OnlyWritableOptionsChangeAndAreStored) {
  net::TNqProgramOptions options;
  std::string error;
  // Home cannot be written and an unknown name is refused; the name match ignores letter case, and
  // an accepted value is also written under the options key.
  EXPECT_FALSE(options.SetValue("Home", "http://x", error));
  EXPECT_FALSE(options.SetValue("Nada", "x", error));
  ASSERT_TRUE(options.SetValue("vor\\dirlps", "http://h:8080/lp", error)) << error;
  EXPECT_EQ(options.Value("VOR\\DirLPs"), "http://h:8080/lp");
  EXPECT_EQ(platform::RegistryKey::open(net::kProgramOptionsKey)->readString("VOR\\DirLPs"), "http://h:8080/lp");
}

// Only http or https in any letter case, with a host, are accepted; a final slash is added and a
// login before @ is dropped. The error text is set exactly when the result is empty.
TEST(LpServerAddressTest, OnlyHttpAddressesWithAHost) {
  const struct {
    const char* configured;
    const char* address;  // "" for the configuration error
  } cases[] = {
      {"http://h/lp/", "http://h/lp/"},
      {"HTTPS://h:8443/lp", "HTTPS://h:8443/lp/"},
      {"http://h", "http://h/"},
      {"http://ana:pw@h/lp/", "http://h/lp/"},
      {"ftp://h/lp/", ""},
      {"h/lp/", ""},
      {"//h/lp/", ""},
      {"http:///lp/", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.configured);
    std::string error;
    EXPECT_EQ(net::lpServerAddress(c.configured, error), c.address);
    EXPECT_EQ(error.empty(), c.address[0] != '\0') << error;
  }
}

class HostsTest : public testing::Test {
 protected:
  void TearDown() override {
    platform::deleteRegistryKey(net::kHostSettingsKey);
    for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"}) unsetenv(name);
  }
};

TEST_F(HostsTest, SavedInOneUpdateAndLoadedBack) {
  // With nothing stored, load gives the primary quote server, access type 1 and AutoStart on.
  const net::TZunHostsRec start = net::TZunHostsRec::load();
  EXPECT_EQ(start.ZunHost, net::kPrimaryQuoteServer);
  EXPECT_EQ(start.WinInetAccessType, 1);
  EXPECT_TRUE(start.AutoStart);
  net::TZunHostsRec rec;
  rec.ZunHost = std::string(120, 'h');
  rec.UsaProxySocks = true;
  rec.ProxyPort = 1080;
  rec.ProxyLogin = "ana";
  rec.ProxyPW = "segredo";
  rec.WinInetProxyUsaAuth = true;
  rec.WinInetProxyLogin = "bia";
  rec.WinInetProxyPW = "";
  rec.WinInetAccessType = 2;
  rec.WinInetHostPort = "proxy:3128";
  rec.AutoStart = false;
  std::string error;
  ASSERT_TRUE(rec.save(error)) << error;
  const auto key = platform::RegistryKey::open(net::kHostSettingsKey);
  // Passwords are stored Base64-encoded and an empty one as an empty string; a true flag is stored
  // as DWORD 1.
  EXPECT_EQ(key->readString("ProxyPW"), net::Base64Encode("segredo"));
  EXPECT_EQ(key->readString("WinInetProxyPW"), "") << "empty stays empty";
  EXPECT_EQ(key->readDWord("UsaProxySocks"), 1u);
  const net::TZunHostsRec back = net::TZunHostsRec::load();
  // The 120-character host comes back cut to 100 characters.
  EXPECT_EQ(back.ZunHost, std::string(100, 'h'));
  EXPECT_EQ(back.ProxyPW, "segredo");
  EXPECT_EQ(back.WinInetAccessType, 2);
  EXPECT_FALSE(back.AutoStart);
  // The download proxy login joins login and password with a colon, even when the password is
  // empty.
  EXPECT_EQ(back.downloadProxyLogin(), "bia:");
}

TEST_F(HostsTest, TheSystemProxyPrefersHttpsAndKeepsHostAndPort) {
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> variables;
    const char* host;
    int port;  // 0: none
  } cases[] = {
      {"https before http", {{"http_proxy", "http://p1:8080"}, {"https_proxy", "http://p2:3128"}}, "p2", 3128},
      {"lower case first", {{"HTTPS_PROXY", "http://up:1"}, {"https_proxy", "low:2"}}, "low", 2},
      {"login and path dropped", {{"http_proxy", "http://u:pw@p3:81/x"}}, "p3", 81},
      {"no port", {{"http_proxy", "p4"}}, "p4", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Called per case to clear the variables set by the previous one.
    TearDown();
    for (const auto& [name, value] : c.variables) setenv(name, value, 1);
    const auto proxy = net::systemProxy();
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->host, c.host);
    EXPECT_EQ(proxy->port.value_or(0), c.port);
  }
  TearDown();
  // With no proxy variable set there is no system proxy.
  EXPECT_FALSE(net::systemProxy());
}

TEST(ProxyPortTest, HttpAndSocksSwapTheirUsualPorts) {
  // Choosing SOCKS turns the usual HTTP port 80 into 1080 and choosing HTTP turns 1080 back into
  // 80; any other port is kept.
  EXPECT_EQ(net::portForProxyChoice(true, 80), 1080);
  EXPECT_EQ(net::portForProxyChoice(false, 1080), 80);
  EXPECT_EQ(net::portForProxyChoice(true, 3128), 3128);
  EXPECT_EQ(net::portForProxyChoice(false, 80), 80);
}

TEST(ServerListTest, OnlyWholeLinesOfAKnownKind) {
  const auto servers =
      net::parseServerList("H1|x|real\r\nh2|2002|di\xe1rio\r\nh3|1|outro\r\nh4|1\r\nh5|1|real|x\r\nh6|7|diferido\n\n");
  ASSERT_EQ(servers.size(), 3u);
  EXPECT_EQ(servers[0].host, "h1");
  EXPECT_EQ(servers[0].port, 1995);
  EXPECT_EQ(servers[0].kind, net::QuoteServerKind::Real);
  EXPECT_EQ(servers[1].kind, net::QuoteServerKind::Diario);
  EXPECT_EQ(servers[1].port, 2002);
  EXPECT_EQ(servers[2].host, "h6");
  EXPECT_EQ(servers[2].kind, net::QuoteServerKind::Diferido);
}

}  // namespace
