/*
 * Runs lptool fetch against a local HTTP test server with a saved network login, keeping the
 * tool's stdout, stderr and exit status apart. Stdout lists one line per requested name with how
 * it ended, stderr carries the reasons, and the server's request log shows what was actually asked
 * for. SetUp saves the login and TearDown removes its file, so no test sees another test's
 * credentials.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "net/base64.h"
#include "net/credentials.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/http_test_server.h"
#include "tests/support/temp_dir.h"

namespace {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

ToolRun lptool(const std::string& arguments, const lptest::TempDir& dir) {
  // The stderr file sits beside the temporary folder, not inside it, so it never mixes with the
  // files that fetch writes or finds there.
  const auto errFile = dir.path().parent_path() / (dir.path().filename().string() + ".err");
  FILE* pipe = popen((std::string(LPTOOL_PATH) + " " + arguments + " 2>'" + errFile.string() + "'").c_str(), "r");
  ToolRun run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
  // All of stdout is read before pclose, so the tool is not left blocked writing to a full pipe.
  run.status = WEXITSTATUS(pclose(pipe));
  run.err = lptest::readBytes(errFile);
  std::filesystem::remove(errFile);
  return run;
}

class LptoolFetchTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(net::saveNetworkLogin({"ANA", "PW"}, error)) << error;
  }
  void TearDown() override { std::filesystem::remove(net::credentialsFilePath()); }
  lptest::HttpTestServer server;
  lptest::TempDir dir;
  const std::string lp = lptest::lpBytes(lptest::LpContent(lptest::lpDayRange(36526, 40)));
  std::string common() const { return "fetch --dir '" + dir.path().string() + "' --server " + server.url("/lp"); }
};

TEST_F(LptoolFetchTest, FetchesWhatIsMissingInOrderAndSaysHowEachEnded) {
  server.answer("/lp/ABCD4.LP", {.body = lp});
  lptest::writeBytes(dir / "petr4.lp", "mine");
  // ABCD4 gets .LP added. PETR4.LP matches the existing lower-case petr4.lp and is not requested.
  // NADA.LP gets no answer from the server, so the run ends with status 1.
  const ToolRun run = lptool(common() + " ABCD4 PETR4.LP NADA.LP", dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "ABCD4.LP\tbaixado\nPETR4.LP\texistente\nNADA.LP\tfalhou\n");
  EXPECT_NE(run.err.find("ABCD4.LP: Download completo\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("NADA.LP: arquivo NADA.LP inexistente\n"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('%'), std::string::npos) << "no percentages off a terminal";
  EXPECT_EQ(lptest::readBytes(dir / "ABCD4.LP"), lp);
  const auto log = server.requests();
  // There are two requests, for ABCD4.LP and NADA.LP. The login saved as ANA/PW is sent
  // lower-cased, and the password never reaches stderr.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].line, "GET /lp/ABCD4.LP HTTP/1.1");
  EXPECT_EQ(log[0].header("Authorization"), "Basic " + net::Base64Encode("ana:pw"));
  EXPECT_EQ(run.err.find("pw"), std::string::npos);

  // A second run finds both files present and succeeds without fetching.
  EXPECT_EQ(lptool(common() + " ABCD4.LP PETR4.LP", dir).status, 0);
}

TEST_F(LptoolFetchTest, BadArgumentsRequestNothing) {
  const struct {
    const char* name;
    std::string arguments;
    const char* says;
  } cases[] = {
      {"no name", common(), "ao menos um"},
      {"a path for a name", common() + " ../ABCD4.LP", "nome de arquivo inválido"},
      {"a name with a colon", common() + " c:ABCD4", "nome de arquivo inválido"},
      {"a server of another scheme", "fetch --server ftp://h/lp/ ABCD4", "--server"},
      {"a time-out that is no number", common() + " --timeout x ABCD4", "--timeout"},
      {"an unknown option", common() + " --bogus ABCD4", "bogus"},
      {"a fetch option elsewhere", "info --dir x y.lp", "valem só para fetch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun run = lptool(c.arguments, dir);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // Every bad argument is rejected before any request is made.
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
