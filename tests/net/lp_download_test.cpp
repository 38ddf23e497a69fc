/*
 * Runs TDownloadLPThread against a local HTTP server. It checks which answers get installed as an
 * LP file, the status text reported for each, and that a failed or cancelled transfer leaves
 * nothing in the target folder. It also checks which names may be fetched, and that
 * TLPDownloaderList opens one window per file name regardless of letter case. A download is
 * prepared with the settings and target path, then run with Execute, or with Start, Cancel and
 * Wait when cancelling.
 */
#include "net/lp_download.h"

#include <gtest/gtest.h>

#include "net/base64.h"
#include "net/lp_downloader_list.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/http_test_server.h"
#include "tests/support/temp_dir.h"

namespace {

using lptest::HttpAnswer;

std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  // Sorted so a test can compare the listing with an exact vector.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class LpDownloadTest : public testing::Test {
 protected:
  void download(const std::string& name) {
    thread.prepare(settings, dir / name);
    thread.Execute();
  }
  lptest::HttpTestServer server;
  lptest::TempDir dir;
  // The login ana:pw is what the Authorization header check expects in Base64.
  net::DownloadSettings settings{server.url("/lp/"), "ana:pw", "", 0, "", 1};
  net::TDownloadLPThread thread;
  const std::string lp = lptest::lpBytes(lptest::LpContent(lptest::lpDayRange(36526, 40)));
};

TEST_F(LpDownloadTest, OnlyACompleteLpBodyIsInstalled) {
  // The header announces the full LP size but only 1000 bytes are sent.
  HttpAnswer shortBody{.body = lp.substr(0, 1000), .announcedLength = static_cast<long long>(lp.size())};
  HttpAnswer stall{.body = lp, .stallAfter = 100};
  std::string manyEvents = lp;
  // Byte 2 is set to 121, so the header declares 121 events and the body is refused.
  manyEvents[2] = static_cast<char>(121);
  const std::string refusedSize = "Http Status: 200 (a resposta do servidor tem ";
  const struct {
    const char* name;
    HttpAnswer answer;
    net::DownloadResult result;
    std::string text;  // the start of the status text
  } cases[] = {
      {"ok.lp", {.body = lp}, net::DownloadResult::Installed, "Download completo"},
      {"missing.lp",
       {.status = 404, .body = "<html>404</html>"},
       net::DownloadResult::Failed,
       "arquivo missing.lp inexistente"},
      {"html.lp",
       {.body = "<html>" + std::string(2000, ' ') + "</html>"},
       net::DownloadResult::Failed,
       "Http Status: 200 (a resposta do servidor n\u00e3o \u00e9 um arquivo LP (2013 bytes))"},
      {"small.lp", {.body = lp.substr(0, 968)}, net::DownloadResult::Failed, "Http Status: 200 (a resposta"},
      {"mark-only.lp",
       {.body = lp.substr(0, 2) + std::string(1200, 'x')},
       net::DownloadResult::Failed,
       refusedSize + "1202 bytes, que n\u00e3o s\u00e3o 1000 + 32 x n"},
      {"long.lp", {.body = lp + "tail"}, net::DownloadResult::Failed, refusedSize + std::to_string(lp.size() + 4)},
      {"no-length.lp", {.body = lp, .framing = HttpAnswer::Framing::Close}, net::DownloadResult::Installed, "Download"},
      {"no-length-cut.lp",
       {.body = lp.substr(0, lp.size() - 20), .framing = HttpAnswer::Framing::Close},
       net::DownloadResult::Failed,
       refusedSize + std::to_string(lp.size() - 20)},
      {"events.lp",
       {.body = manyEvents},
       net::DownloadResult::Failed,
       "Http Status: 200 (o cabe\u00e7alho da resposta declara 121 eventos"},
      {"error.lp", {.status = 500, .body = lp}, net::DownloadResult::Failed, "Http Status: 500"},
      {"short.lp", shortBody, net::DownloadResult::Failed, "Http Status: -1 (Error 12030 ("},
      {"stall.lp", stall, net::DownloadResult::Failed, "Http Status: -1 (Error 12002 (No data received"},
      {"drip.lp",
       {.body = lp, .dripMilliseconds = 100},
       net::DownloadResult::Failed,
       "Http Status: -1 (Error 12002 (transfer\u00eancia lenta demais: menos de 1024 bytes recebidos em 1 segundos)"},
      {"huge.lp",
       {.body = lp + std::string(32 * 65536, 'x')},
       net::DownloadResult::Failed,
       "Http Status: -1 (Error 12030 (resposta maior que 2098120 bytes"},
  };
  // Only a body of 1000 + 32 × n bytes passes the size check: 968 cannot be written that way, and
  // 1202 leaves 202, which is not a multiple of 32. The cap quoted in the huge case, 2098120,
  // equals 1000 + 32 × 65535. Transport failures report status -1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.answer(std::string("/lp/") + c.name, c.answer);
    download(c.name);
    EXPECT_EQ(thread.result(), c.result);
    const std::string text = net::downloadDoneText(thread, c.name);
    EXPECT_EQ(text.substr(0, c.text.size()), c.text) << text;
    if (c.result == net::DownloadResult::Installed) {
      EXPECT_EQ(lptest::readBytes(dir / c.name), lp);
      // Removed so the next case again starts from an empty folder.
      std::filesystem::remove(dir / c.name);
    }
    // No temporary or partial file may remain after any case, installed or not.
    EXPECT_TRUE(folderEntries(dir.path()).empty()) << "nothing else is left in the folder";
  }
  server.release();
}

TEST_F(LpDownloadTest, TheLoginGoesInLibcurlsOptionsAndTheNameIsEncoded) {
  // The space and percent sign in the name must reach the server encoded as %20 and %25.
  server.answer("/lp/A%20B%25.LP", {.body = lp});
  download("A B%.LP");
  EXPECT_EQ(thread.result(), net::DownloadResult::Installed);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].line, "GET /lp/A%20B%25.LP HTTP/1.1");
  EXPECT_EQ(server.requests()[0].header("Authorization"), "Basic " + net::Base64Encode("ana:pw"));
}

TEST_F(LpDownloadTest, AFileThatAppearedStaysAndAStaleOverflowGoes) {
  server.answer("/lp/PETR4.LP", {.body = lp});
  lptest::writeBytes(dir / "PETR4.LP", "mine");
  lptest::writeBytes(dir / "petr4.lpX", "old events");
  download("PETR4.LP");
  // A target that already exists is kept, with result AlreadyThere, and the overflow file is left
  // too.
  EXPECT_EQ(thread.result(), net::DownloadResult::AlreadyThere);
  EXPECT_EQ(lptest::readBytes(dir / "PETR4.LP"), "mine");
  EXPECT_TRUE(std::filesystem::exists(dir / "petr4.lpX"));

  std::filesystem::remove(dir / "PETR4.LP");
  // Once the target is gone the download installs it and removes petr4.lpX, even though that name
  // differs from the target in letter case.
  download("PETR4.LP");
  EXPECT_EQ(thread.result(), net::DownloadResult::Installed);
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"PETR4.LP"});
}

TEST_F(LpDownloadTest, ACancelBeforeTheTransferEndsIt) {
  server.answer("/lp/x.lp", {.body = lp, .stallAfter = 10});
  thread.prepare(settings, dir / "x.lp");
  thread.HTTP.StallTimeout = 0;
  std::atomic<bool> done{false};
  thread.Start([&] { done = true; });
  // Cancelled right after Start: the completion callback still runs, the status is -1 and no file
  // is left.
  thread.Cancel();
  thread.Wait();
  EXPECT_TRUE(done);
  EXPECT_EQ(thread.HttpStatus, -1);
  EXPECT_TRUE(folderEntries(dir.path()).empty());
  server.release();
}

TEST(DownloadNamesTest, OnlyBareFileNamesAreFetched) {
  const struct {
    const char* name;
    bool bare;
  } cases[] = {{"PETR4.LP", true}, {"a b.lp", true},   {"", false},       {".", false},    {"..", false},
               {"a/b.lp", false},  {"a\\b.lp", false}, {"c:x.lp", false}, {"a\tb", false}, {"a\x7f", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(net::isBareFileName(c.name), c.bare);
  }
}

// Records each target the list starts instead of downloading it.
class CountingWindow : public net::DownloadWindow {
 public:
  explicit CountingWindow(std::vector<std::filesystem::path>& started) : started_(started) {}
  void StartDownload(const std::filesystem::path& target) override { started_.push_back(target); }
  void stopAndWait() override {}

 private:
  std::vector<std::filesystem::path>& started_;
};

TEST(DownloaderListTest, OneWindowPerNameInAnyCase) {
  std::vector<std::filesystem::path> started;
  net::TLPDownloaderList list([&] { return std::make_unique<CountingWindow>(started); });
  list.Request("/data/lp/petr4.lp");
  list.Request("/data/lp/petr4.lp");
  list.Request("/other/PETR4.LP");
  list.Request("/data/lp/..");
  list.Request("/data/lp/");
  list.Request("VALE3.LP");
  // Only two of six requests start: the repeat and PETR4.LP in another folder match petr4.lp
  // ignoring case, and the .. and folder-only paths have no bare name.
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0], "/data/lp/petr4.lp");
  EXPECT_EQ(started[1].filename(), "VALE3.LP");
  EXPECT_TRUE(list.contains("Petr4.Lp"));
}

}  // namespace
