#include "net/simple_http.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "net/base64.h"
#include "tests/support/http_test_server.h"

namespace {

using lptest::HttpAnswer;
using lptest::HttpTestServer;
using net::TSimpleHTTP;

struct Transfer {
  std::vector<net::THTTPProgressInfo> progress;
  std::vector<net::TWinInetState> states;
  std::string bytes;
  std::string error;  // the exception's text, "" when Get returned
  int status = 0;
};

Transfer fetch(TSimpleHTTP& http, const std::string& url, std::string before = "") {
  Transfer t;
  http.OnTransferProgress = [&](TSimpleHTTP&, const net::THTTPProgressInfo& p) { t.progress.push_back(p); };
  http.OnStateChange = [&](net::TWinInetControl&, net::TWinInetState s) { t.states.push_back(s); };
  net::MemoryHttpStream stream;
  stream.setBytes(std::move(before));
  try {
    http.Get(url, stream);
  } catch (const std::exception& e) {
    t.error = e.what();
  }
  t.bytes = stream.bytes();
  t.status = static_cast<int>(http.responseStatus());
  return t;
}

class SimpleHttpTest : public testing::Test {
 protected:
  void SetUp() override { http.SetConnectRetries(0); }
  HttpTestServer server;
  TSimpleHTTP http;
};

TEST_F(SimpleHttpTest, AnswersReachTheStreamWithTheirStatusAndProgress) {
  const std::string big(100000, 'z');
  HttpAnswer chunked{.body = big, .framing = HttpAnswer::Framing::Chunked};
  HttpAnswer untilClose{.body = "abc", .framing = HttpAnswer::Framing::Close};
  HttpAnswer shortBody{.body = std::string(50, 's'), .announcedLength = 100};
  server.answer("/length", {.body = "hello world"});
  server.answer("/chunked", chunked);
  server.answer("/close", untilClose);
  server.answer("/empty", {});
  server.answer("/html", {.body = "<html>erro</html>"});
  server.answer("/short", shortBody);
  server.redirect("/moved", "/length");
  const struct {
    const char* path;
    int status;
    std::string bytes;
    int totalBytes;
    const char* error;  // part of the exception's text
  } cases[] = {
      {"/length", 200, "hello world", 11, ""},
      {"/chunked", 200, big, 0, ""},
      {"/close", 200, "abc", 0, ""},
      {"/empty", 200, "", 0, ""},
      {"/html", 200, "<html>erro</html>", 17, ""},
      {"/missing", 404, "<html><body>not found</body></html>", 35, ""},
      {"/moved", 200, "hello world", 11, ""},
      {"/short", 200, std::string(50, 's'), 100, "reading URL http://127.0.0.1:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Transfer t = fetch(http, server.url(c.path), "a stale tail that must go away");
    EXPECT_EQ(t.status, c.status);
    EXPECT_EQ(t.bytes, c.bytes);
    EXPECT_NE(t.error.find(c.error), std::string::npos) << t.error;
    EXPECT_EQ(std::string(c.error).empty(), t.error.empty()) << t.error;
    ASSERT_FALSE(t.progress.empty());
    EXPECT_EQ(t.progress.back().TotalBytes, c.totalBytes);
    EXPECT_EQ(t.progress.back().BytesTransferred, static_cast<int>(c.bytes.size()));
    if (c.error[0] == '\0') {
      // One call per block and the final one: an empty body gives exactly one.
      EXPECT_EQ(t.progress.size() == 1, c.bytes.empty());
      EXPECT_EQ(t.progress[t.progress.size() - 2 + (c.bytes.empty() ? 1 : 0)].BytesTransferred,
                static_cast<int>(c.bytes.size()));
    }
    EXPECT_EQ(t.states.back(), net::fsNoconnection);
  }
}

TEST_F(SimpleHttpTest, StatesFollowTheConnection) {
  server.answer("/x", {.body = "1"});
  const Transfer t = fetch(http, server.url("/x"));
  const std::vector<net::TWinInetState> expected = {net::fsResolvingName, net::fsNameResolved, net::fsConnecting,
                                                    net::fsConnected, net::fsNoconnection};
  EXPECT_EQ(t.states, expected);
  EXPECT_EQ(http.StateText(net::fsConnecting), "Connecting to 127.0.0.1");
}

TEST_F(SimpleHttpTest, ConnectionFailuresGiveThePartMessagesOrTheReadError) {
  int closedPort;
  {
    HttpTestServer gone;
    closedPort = gone.port();
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(closedPort) + "/x";
  for (const bool silent : {false, true}) {
    SCOPED_TRACE(silent);
    http.SilentExceptions = silent;
    const Transfer t = fetch(http, url);
    EXPECT_EQ(t.error, silent ? t.error : "Unable to connect to 127.0.0.1");
    if (silent) {
      EXPECT_EQ(t.error.rfind("Error 12029 (", 0), 0u) << t.error;
    }
    EXPECT_NE(t.error.find(silent ? "reading URL " + url : "Unable"), std::string::npos);
  }
  http.SilentExceptions = false;
  EXPECT_EQ(fetch(http, "http://no-such-host.invalid/x").error, "Unable to resolve host name 'no-such-host.invalid'");
}

TEST_F(SimpleHttpTest, RetriesRepeatAConnectionNeverATransfer) {
  int closedPort;
  {
    HttpTestServer gone;
    closedPort = gone.port();
  }
  http.SetConnectRetries(2);
  const Transfer refused = fetch(http, "http://127.0.0.1:" + std::to_string(closedPort) + "/x");
  EXPECT_EQ(std::count(refused.states.begin(), refused.states.end(), net::fsConnecting), 3);

  server.answer("/short", {.body = "abc", .announcedLength = 10});
  const Transfer cut = fetch(http, server.url("/short"));
  EXPECT_FALSE(cut.error.empty());
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(SimpleHttpTest, CrackURLTakesApartFullUrlsOnly) {
  std::string url = "https://h/p?x=1";
  EXPECT_TRUE(http.CrackURL(url));
  EXPECT_TRUE(http.EnableSSL());
  EXPECT_EQ(http.HostName, "h");
  EXPECT_EQ(http.Port, 443);
  EXPECT_EQ(url, "/p?x=1");

  url = "http://user:secret@other:8080/a";
  EXPECT_TRUE(http.CrackURL(url));
  EXPECT_FALSE(http.EnableSSL());
  EXPECT_EQ(http.UserName, "user");
  EXPECT_EQ(http.Password, "secret");
  EXPECT_EQ(http.Port, 8080);
  EXPECT_EQ(url, "/a");

  url = "/plain/path";
  EXPECT_FALSE(http.CrackURL(url));
  EXPECT_EQ(url, "/plain/path");
  EXPECT_EQ(http.HostName, "other");
  EXPECT_EQ(http.Port, 8080);
}

TEST_F(SimpleHttpTest, PropertiesKeepTheirRules) {
  http.SetConnectTimeout(0);
  EXPECT_EQ(http.ConnectTimeout(), 300000u);
  EXPECT_FALSE(http.EnableCache());
  http.SetEnableCache(true);
  EXPECT_EQ(http.RequestFlags, 0u);
  http.SetEnableSSL(true);
  EXPECT_EQ(http.RequestFlags, net::kSecureFlag);
}

TEST_F(SimpleHttpTest, CacheBypassHeadersFollowTheReloadFlag) {
  server.answer("/x", {.body = "1"});
  fetch(http, server.url("/x"));
  http.SetEnableCache(true);
  fetch(http, server.url("/x"));
  const auto log = server.requests();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].header("Cache-Control"), "no-cache");
  EXPECT_EQ(log[0].header("Pragma"), "no-cache");
  EXPECT_FALSE(log[1].hasHeader("Cache-Control"));
  EXPECT_FALSE(log[1].hasHeader("Pragma"));
}

TEST_F(SimpleHttpTest, TheLoginStaysWithItsOrigin) {
  HttpTestServer elsewhere;
  elsewhere.answer("/there", {.body = "there"});
  server.redirect("/away", elsewhere.url("/there"));
  http.UserName = "ana";
  http.Password = "s3cret";
  const Transfer t = fetch(http, server.url("/away"));
  EXPECT_EQ(t.bytes, "there");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].header("Authorization"), "Basic " + net::Base64Encode("ana:s3cret"));
  ASSERT_EQ(elsewhere.requests().size(), 1u);
  EXPECT_FALSE(elsewhere.requests()[0].hasHeader("Authorization"));
  EXPECT_EQ(t.error.find("s3cret"), std::string::npos);
}

TEST_F(SimpleHttpTest, ShownUrlsHideTheirLogin) {
  http.SilentExceptions = true;
  const Transfer t = fetch(http, "http://ana:s3cret@127.0.0.1:1/x");
  EXPECT_EQ(t.error.find("s3cret"), std::string::npos) << t.error;
  EXPECT_EQ(http.requestUrlForDisplay(), "http://127.0.0.1:1/x");
}

TEST_F(SimpleHttpTest, CancelEndsAStall) {
  server.answer("/stall", {.body = std::string(1000, 'x'), .stallAfter = 10});
  std::thread canceller;
  http.OnTransferProgress = [&](TSimpleHTTP& sender, const net::THTTPProgressInfo&) {
    if (!canceller.joinable()) canceller = std::thread([&sender] { sender.Disconnect(); });
  };
  net::MemoryHttpStream stream;
  EXPECT_THROW(
      {
        try {
          http.Get(server.url("/stall"), stream);
        } catch (const net::EWinInetError& e) {
          EXPECT_NE(std::string(e.what()).find("Transfer cancelled"), std::string::npos) << e.what();
          throw;
        }
      },
      net::EWinInetError);
  canceller.join();
  EXPECT_EQ(stream.bytes(), std::string(10, 'x'));
}

TEST_F(SimpleHttpTest, ASilentServerIsAReadErrorAfterTheStallTimeOut) {
  server.answer("/stall", {.body = "xy", .stallAfter = 0});
  http.StallTimeout = 1;
  const Transfer t = fetch(http, server.url("/stall"));
  EXPECT_NE(t.error.find("Error 12002 (No data received for 1 seconds) reading URL"), std::string::npos) << t.error;
}

class ProxyModesTest : public SimpleHttpTest {
 protected:
  void SetUp() override {
    SimpleHttpTest::SetUp();
    server.answer("/x", {.body = "direct"});
    proxy.answer("/x", {.body = "proxied"});
    setenv("http_proxy", proxy.url().c_str(), 1);
  }
  void TearDown() override { unsetenv("http_proxy"); }
  HttpTestServer proxy{HttpTestServer::Mode::Proxy};
};

TEST_F(ProxyModesTest, EachModeChoosesItsRoute) {
  HttpTestServer named{HttpTestServer::Mode::Proxy};
  named.answer("/x", {.body = "named"});
  const struct {
    net::TResolveNames mode;
    const char* body;
  } cases[] = {{net::rnLocal, "direct"}, {net::rnPreConfig, "proxied"}, {net::rnProxy, "named"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    http.SetResolveNames(c.mode);
    http.ProxyName = "127.0.0.1:" + std::to_string(named.port());
    http.ProxyUserName = "pu";
    http.ProxyPassword = "pp";
    const Transfer t = fetch(http, server.url("/x"));
    EXPECT_EQ(t.bytes, c.body) << t.error;
  }
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_FALSE(server.requests()[0].hasHeader("Proxy-Authorization")) << "no proxy, no proxy login";
  ASSERT_EQ(named.requests().size(), 1u);
  EXPECT_EQ(named.requests()[0].line, "GET " + server.url("/x") + " HTTP/1.1");
  EXPECT_EQ(named.requests()[0].header("Proxy-Authorization"), "Basic " + net::Base64Encode("pu:pp"));
}

TEST_F(ProxyModesTest, TheBypassListGoesAroundTheNamedProxy) {
  http.SetResolveNames(net::rnProxy);
  http.ProxyName = "127.0.0.1:" + std::to_string(proxy.port());
  http.ProxyBypassList = {"127.0.0.1"};
  EXPECT_EQ(fetch(http, server.url("/x")).bytes, "direct");
}

class TlsTest : public testing::Test {
 protected:
  void TearDown() override { unsetenv("SSL_CERT_FILE"); }
  HttpTestServer server{HttpTestServer::Mode::Tls};
  TSimpleHTTP http;
};

TEST_F(TlsTest, TheCertificateIsCheckedAgainstTheTrustedStore) {
  server.answer("/x", {.body = "secure"});
  http.SetConnectRetries(0);
  const Transfer untrusted = fetch(http, server.url("/x"));
  EXPECT_EQ(untrusted.bytes, "");
  EXPECT_EQ(untrusted.error.rfind("Error 12175 (", 0), 0u) << untrusted.error;

  setenv("SSL_CERT_FILE", server.certificateFile().c_str(), 1);
  EXPECT_EQ(fetch(http, server.url("/x")).bytes, "secure");

  HttpTestServer proxy{HttpTestServer::Mode::Proxy};
  http.SetResolveNames(net::rnProxy);
  http.ProxyName = "127.0.0.1:" + std::to_string(proxy.port());
  EXPECT_EQ(fetch(http, server.url("/x")).bytes, "secure");
  ASSERT_EQ(proxy.requests().size(), 1u);
  EXPECT_EQ(proxy.requests()[0].line, "CONNECT 127.0.0.1:" + std::to_string(server.port()) + " HTTP/1.1");
}

TEST_F(TlsTest, RedirectsNeverLeaveHttpsForHttp) {
  HttpTestServer plain;
  plain.answer("/x", {.body = "plain"});
  server.redirect("/down", plain.url("/x"));
  setenv("SSL_CERT_FILE", server.certificateFile().c_str(), 1);
  const Transfer t = fetch(http, server.url("/down"));
  EXPECT_FALSE(t.error.empty());
  EXPECT_TRUE(plain.requests().empty());
}

}  // namespace
