/*
 * Drives lptool's quotes client through a shell and checks printed values, exit statuses and error
 * texts. The client runs either against the simulated quote-server, started in the background from
 * a script of answers, or against a packet file. Each server script waits up to 200 × 0.05 s for
 * the server's sockets to appear in the connection folder, runs the client, then kills the server
 * and waits for it so that no process outlives the test. Each output line holds the address, the
 * number and a formatted form: 30.500 for a price, 10:35 for a time, and an empty field for a
 * spreadsheet cell.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "tests/store/lp_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/lptool/sample_data.h"

namespace {

// Runs the script in a subshell with stderr merged and returns its exit status; output is appended
// to, not replaced.
int run(const std::string& script, std::string& output) {
  FILE* pipe = popen(("(" + script + ") 2>&1").c_str(), "r");
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  return WEXITSTATUS(pclose(pipe));
}

std::string lptool() { return LPTOOL_PATH; }

class QuoteCommandsTest : public testing::Test {
 protected:
  lptest::TempDir dir;
  std::string d() const { return dir.path().string(); }
};

TEST_F(QuoteCommandsTest, QuotesPrintWhatTheSimulatedServersSent) {
  std::string error;
  // The client's --data-dir needs the sample LP data.
  ASSERT_TRUE(lptool::writeSampleData(dir / "data", false, error)) << error;
  // The fields are written with \t escapes for the script reader. "12,5" uses a decimal comma and
  // comes out as 12.5.
  dir.write("script.txt",
            "SERVIDOR|COTACAO|*|text|30.5\\t100\\t\\t\\t\\t\\t\\t\\t\\t\\t\\t\\t\\t\\t\\t\\t\\t\\t\\t\\t\\t10.35\n"
            "PLANILHA|Folha1|A1|text|12,5\n");
  // The loop stops as soon as both sockets exist; without it, the client could start before the
  // server listens.
  const std::string server = lptool() + " quote-server --dir '" + d() + "/s' --script '" + d() +
                             "/script.txt' --interval 10 & pid=$!; "
                             "for i in $(seq 200); do [ -S '" +
                             d() + "/s/servidor' ] && [ -S '" + d() + "/s/planilha' ] && break; sleep 0.05; done; ";
  std::string output;
  // s=$? keeps the client's status, so killing and waiting for the server cannot change what the
  // script exits with.
  const int status = run(server + lptool() + " quotes --dir '" + d() + "/s' --data-dir '" + d() +
                             "/data' --seconds 1 ABCD4.ULT abcd4.hor 'PLANILHA|Folha1!A1' > '" + d() +
                             "/out.txt'; s=$?; kill $pid; wait $pid; exit $s",
                         output);
  EXPECT_EQ(status, 0) << output;
  // abcd4.hor is accepted in lower case and echoed as typed; the script's 10.35 is shown as 1035
  // and 10:35.
  EXPECT_EQ(lptest::TempDir::read(dir / "out.txt"),
            "ABCD4.ULT\t30.5\t30.500\n"
            "abcd4.hor\t1035\t10:35\n"
            "PLANILHA|Folha1!A1\t12.5\t\n");
}

TEST_F(QuoteCommandsTest, AServerThatLeavesMidRunIsToldOnceAndTheStaleValuesFail) {
  std::string error;
  ASSERT_TRUE(lptool::writeSampleData(dir / "data", false, error)) << error;
  dir.write("script.txt", "SERVIDOR|COTACAO|*|text|30.5\\t100\n");
  // The server goes once the first value arrived; the client runs on.
  std::string output;
  // The client runs in the background so that the server can be killed once out.txt holds its
  // first line. The script's status is then the client's own, taken from wait $q.
  const int status = run(lptool() + " quote-server --dir '" + d() + "/s' --script '" + d() +
                             "/script.txt' & pid=$!; "
                             "for i in $(seq 200); do [ -S '" +
                             d() + "/s/servidor' ] && break; sleep 0.05; done; " + lptool() + " quotes --dir '" + d() +
                             "/s' --data-dir '" + d() + "/data' --seconds 2 --follow ABCD4.ULT ABCD4.HOR > '" + d() +
                             "/out.txt' 2> '" + d() + "/err.txt' & q=$!; for i in $(seq 200); do [ -s '" + d() +
                             "/out.txt' ] && break; sleep 0.05; done; kill $pid; wait $pid; wait $q",
                         output);
  // The status is 1 because the values went stale after the server left.
  EXPECT_EQ(status, 1) << output;
  EXPECT_PRED2(lptest::mentions, lptest::TempDir::read(dir / "out.txt"), "ABCD4.ULT\t30.5\t30.500\n");
  const std::string said = lptest::TempDir::read(dir / "err.txt");
  const std::string line =
      "lptool: o servidor SERVIDOR deixou a conversa COTACAO; seus valores não serão mais atualizados\n";
  // find equal to rfind means there is at most one copy of the line; the next check makes sure
  // there is one.
  EXPECT_EQ(said.find(line), said.rfind(line)) << said;
  EXPECT_PRED2(lptest::mentions, said, line);
}

TEST_F(QuoteCommandsTest, BroadcastPacketsAnswerTheSimulatedLink) {
  std::string error;
  ASSERT_TRUE(lptool::writeSampleData(dir / "data", false, error)) << error;
  // zeros(n) yields 2n '0' characters, so each packet line is built from fixed-width runs around
  // its few non-zero fields.
  const auto zeros = [](int n) { return std::string(static_cast<std::size_t>(2 * n), '0'); };
  // ABCD4 is asset 1 from packet 0: a header with scale 0.01, then a packet for each group of values.
  dir.write("packets.txt", "1 0 " + zeros(25) + "4A\n" +                          //
                               "1 1 " + zeros(16) + "001250" + zeros(7) + "\n" +  //
                               "1 2 " + zeros(7) + "1035" + zeros(17) + "\n" +    //
                               "1 3 " + zeros(7) + "001300" + zeros(16) + "\n");
  std::string output;
  // --feed 0 reads the packet file instead of the connection folder. WXYZ3 stays N/D, and that
  // alone makes the status 1.
  EXPECT_EQ(run(lptool() + " quotes --feed 0 --dir '" + d() + "/s' --data-dir '" + d() + "/data' --packets '" + d() +
                    "/packets.txt' --seconds 1 ABCD4.ULT ABCD4.HOR ABCD4.ABE WXYZ3",
                output),
            1);
  EXPECT_PRED2(lptest::mentions, output,
               "ABCD4.ULT\t12.5\t12.500\nABCD4.HOR\t1035\t10:35\nABCD4.ABE\t13\t13.000\nWXYZ3\tN/D\t");
}

TEST_F(QuoteCommandsTest, UnresolvedArgumentsAndMisuseExitWithTheirStatus) {
  // This line is one field short of the script format used above; it feeds the "a bad script"
  // case.
  dir.write("bad.txt", "PLANILHA|Folha1|A1|text\n");
  // q holds no address, so each case adds its own options and arguments.
  const std::string q = lptool() + " quotes --dir '" + d() + "/s' --data-dir '" + d() + "' ";
  // Status 1 is for addresses that resolve to nothing and for missing or bad scripts, 2 for
  // misused options, and 0 for help. says is a fragment that must appear in the merged output.
  const struct {
    const char* name;
    std::string command;
    int status;
    const char* says;
  } cases[] = {
      {"no server, no asset", q + "--seconds 1 'NOSUCH|T!I' ZZZZ3", 1, "NOSUCH|T!I\tN/D\t\nZZZZ3\tN/D\t"},
      {"an invalid reference", q + "--seconds 1 'A!B|C'", 1, "referência inválida"},
      {"no arguments", q, 2, "ao menos um endereço"},
      {"feed kind 9", q + "--feed 9 X", 2, "--feed espera"},
      {"feed letter", q + "--feed 5/BB X", 2, "--feed espera"},
      {"zero seconds", q + "--seconds 0 X", 2, "--seconds deve"},
      {"packets for a DDE feed", q + "--packets x --feed 1 X", 2, "--packets vale só"},
      {"an unknown option", q + "--bogus X", 2, "bogus"},
      {"interval", lptool() + " quote-server --interval x", 2, "--interval deve"},
      {"server arguments", lptool() + " quote-server extra", 2, "não recebe argumentos"},
      {"no script", lptool() + " quote-server --script '" + d() + "/none.txt'", 1, "none.txt"},
      {"a bad script", lptool() + " quote-server --script '" + d() + "/bad.txt'", 1, "bad.txt: linha 1"},
      {"help", lptool() + " quotes --help", 0, "SERVIDOR|TÓPICO!ITEM"},
      {"server help", lptool() + " quote-server --help", 0, "--interval"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string output;
    EXPECT_EQ(run(c.command, output), c.status);
    EXPECT_PRED2(lptest::mentions, output, c.says);
  }
}

TEST_F(QuoteCommandsTest, ARefusedConversationSaysWhy) {
  // --dir is left last so that each case can append the folder it has just made.
  const std::string q = lptool() + " quotes --data-dir '" + d() + "' --seconds 1 'PLANILHA|Folha1!A1' --dir ";
  const struct {
    const char* name;
    std::string command;
    const char* says;
  } cases[] = {
      {"a folder open to others", "mkdir -m 0755 '" + d() + "/aberta' && " + q + "'" + d() + "/aberta'",
       "está aberta a outros usuários"},
      {"a folder of another user",
       "mkdir -m 0700 '" + d() + "/alheia' && chown " + std::to_string(geteuid() + 1) + " '" + d() + "/alheia' && " +
           q + "'" + d() + "/alheia'",
       "pertence a outro usuário"},
  };
  // Both folders are refused before any server lookup: the message blames the connection folder
  // and never says the server was not found.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string output;
    EXPECT_EQ(run(c.command, output), 1);
    EXPECT_PRED2(lptest::mentions, output, "WEX: Erro na comunicação com PLANILHA: A pasta de conexões");
    EXPECT_PRED2(lptest::mentions, output, c.says);
    EXPECT_EQ(output.find("não encontrado"), std::string::npos) << output;
  }
}

}  // namespace
