/*
 * Drives the LP download window through TLPDownloaderList against a local HTTP server whose
 * address is written into the program options, with message-box answers scripted. Each test asks
 * the list for a file, waits until the window's transfer stops, then checks the status text,
 * window visibility and target folder. A finished download also queues a message that lets a
 * pending series load.
 */
#include "net/widgets/form_download_lp.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "net/program_options.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "store/series/imsg_queue.h"
#include "store/series/serie_lp.h"
#include "store/series/w_collection.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/find_control.h"
#include "tests/support/http_test_server.h"
#include "tests/support/temp_dir.h"

namespace {

using lptest::control;

class FormDownloadLPTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::setDialogs(&dialogs);
    // The address must be in the options before any request, since the window takes it from
    // VOR\DirLPs.
    useServer(server.url("/lp"));
    // Emptied so the pending count checked later covers only this test.
    store::IMsgQueue().clear();
  }
  void TearDown() override {
    platform::deleteRegistryKey("Software\\Quorvel\\Wex32");
    net::TNqProgramOptions::forgetInstance();
    platform::setDialogs(nullptr);
    server.release();
  }
  static void useServer(const std::string& address) {
    auto key = platform::RegistryKey::create(net::kProgramOptionsKey);
    key->writeString("VOR\\DirLPs", address);
    // Dropping the cached options instance makes the next read see the value just written.
    net::TNqProgramOptions::forgetInstance();
  }
  net::TFormDownloadLP* lastWindow = nullptr;
  // Each window the list creates is recorded in lastWindow so a test can inspect the latest one.
  net::TLPDownloaderList list{[this] {
    auto window = std::make_unique<net::TFormDownloadLP>();
    lastWindow = window.get();
    return window;
  }};
  platform::ScriptedDialogs dialogs;
  lptest::HttpTestServer server;
  lptest::TempDir dir;
  const std::string lp = lptest::lpBytes(lptest::LpContent(lptest::lpDayRange(36526, 40)));
};

TEST_F(FormDownloadLPTest, APendingSeriesLoadsOnceTheFileHasArrived) {
  server.answer("/lp/ABCD4.LP", {.body = lp});
  list.install();
  store::ParametrosDaSerie parameters;
  parameters.Arquivo = (dir / "ABCD4.LP").string();
  parameters.NumDias = 10;
  store::TSerieLP series("", parameters);
  store::TWCollection collection;
  collection.Adiciona(&series);
  // Loading a series whose file is missing fails and marks it pending; with the list installed,
  // this opens a download window for the file.
  EXPECT_FALSE(series.Carrega());
  EXPECT_TRUE(series.Pendente());
  ASSERT_NE(lastWindow, nullptr);
  QTRY_VERIFY_WITH_TIMEOUT(!lastWindow->running(), 10000);
  EXPECT_EQ(control<QLabel>(*lastWindow, "LStatus")->text(), "Download completo");
  EXPECT_FALSE(lastWindow->isVisible());
  EXPECT_EQ(lptest::readBytes(dir / "ABCD4.LP"), lp);

  // Delivering the queued messages tells the series its file arrived, so it loads and stops being
  // pending.
  collection.DistribuiFila(store::IMsgQueue());
  EXPECT_FALSE(series.Pendente());
  EXPECT_GT(series.NumItens(), 0);
  collection.Remove(&series);

  // The same name again, in another letter case: no second window.
  lastWindow = nullptr;
  list.Request((dir / "abcd4.lp").string());
  EXPECT_EQ(lastWindow, nullptr);
}

TEST_F(FormDownloadLPTest, FailuresLeaveNothingAndTellWhy) {
  // The body is 6 + 2000 + 7 = 2013 bytes of HTML, the size the expected status quotes.
  server.answer("/lp/HTML.LP", {.body = "<html>" + std::string(2000, ' ') + "</html>"});
  const struct {
    const char* name;
    const char* status;
  } cases[] = {{"NADA.LP", "arquivo NADA.LP inexistente"},
               {"HTML.LP", "Http Status: 200 (a resposta do servidor n\u00e3o \u00e9 um arquivo LP (2013 bytes))"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // NADA.LP has no answer on the server, so its status is the missing-file text.
    list.Request((dir / c.name).string());
    QTRY_VERIFY_WITH_TIMEOUT(!lastWindow->running(), 10000);
    EXPECT_EQ(control<QLabel>(*lastWindow, "LStatus")->text().toStdString(), c.status);
    EXPECT_TRUE(lastWindow->isVisible());
    EXPECT_EQ(control<QPushButton>(*lastWindow, "BClose")->text(), "Fecha");
    EXPECT_FALSE(control<QProgressBar>(*lastWindow, "ProgressBar1")->isVisible());
  }
  // Neither failure leaves a file in the folder or queues a message for series.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_EQ(store::IMsgQueue().pending(), 0);
  QTest::mouseClick(control<QPushButton>(*lastWindow, "BClose"), Qt::LeftButton);
  EXPECT_FALSE(lastWindow->isVisible());
}

TEST_F(FormDownloadLPTest, AConfigurationErrorIsShownNotThrown) {
  useServer("ftp://host/lp/");
  list.Request((dir / "ABCD4.LP").string());
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0],
            "Erro na configura\u00e7\u00e3o VOR\\DirLPs.\nO programa n\u00e3o est\u00e1 corretamente instalado");
  EXPECT_FALSE(lastWindow->running());
  EXPECT_EQ(lastWindow->closeTag(), 2);
  // The bad address is refused before any request reaches the server, and the error goes to a
  // message box instead of being thrown.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(FormDownloadLPTest, ClosingDuringATransferAsksFirst) {
  // The server stops sending after its first bytes, so the transfer is still running when the
  // window is closed.
  server.answer("/lp/SLOW.LP", {.body = lp, .stallAfter = 10});
  list.Request((dir / "SLOW.LP").string());
  QTRY_VERIFY_WITH_TIMEOUT(!server.requests().empty(), 10000);
  // The scripted No keeps the window open and the transfer running; the Yes below stops it, and no
  // partial file is left.
  dialogs.answers = {platform::Answer::No};
  lastWindow->close();
  EXPECT_TRUE(lastWindow->isVisible());
  EXPECT_TRUE(lastWindow->running());
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0], "Download em curso. Interromper ?");

  dialogs.answers = {platform::Answer::Yes};
  lastWindow->close();
  EXPECT_FALSE(lastWindow->isVisible());
  EXPECT_FALSE(lastWindow->running());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(FormDownloadLPTest, TheListStopsRunningTransfersAtTheEnd) {
  server.answer("/lp/SLOW.LP", {.body = lp, .stallAfter = 10});
  list.Request((dir / "SLOW.LP").string());
  QTRY_VERIFY_WITH_TIMEOUT(!server.requests().empty(), 10000);
  // The transfer has already stopped when stopAll returns, with no partial file left.
  list.stopAll();
  EXPECT_FALSE(lastWindow->running());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
