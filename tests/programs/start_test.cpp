// Each program started without a display, as on a server or over ssh: a
// usage problem or a missing display is one line and exit status 2, never Qt's
// abort, and the command-line modes still run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_command.h"

namespace {

struct Case {
  std::vector<std::string> arguments;
  int status;
  std::string start;  // the first words of what it prints
};

void expectHeadless(const std::string& executable, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + executable + "'";
    for (const auto& argument : c.arguments) command += " '" + argument + "'";
    SCOPED_TRACE(command);
    const auto [status, output] = lptest::runCommand(command + " </dev/null 2>&1");
    EXPECT_EQ(status, c.status) << output;
    EXPECT_TRUE(output.starts_with(c.start)) << output;
    if (c.status == 2) {
      EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
    }
  }
}

const std::string kNoDisplay = "não há tela para abrir a janela";

TEST(HeadlessStart, Lpbulk) {
  expectHeadless(
      LPBULK_EXECUTABLE,
      {
          {{}, 2, "lpbulk: " + kNoDisplay},
          {{"--bogus"}, 2, "lpbulk: Opção desconhecida 'bogus'"},
          {{"--from", "01/01/2020"}, 2, "lpbulk: falta --to"},
          {{"--from", "31/02/2020", "--to", "1/3/2020", "--output", "-"}, 2, "lpbulk: --from: data inválida"},
          {{"--version"}, 0, "lpbulk " LP_VERSION "\n"},
          {{"--help"}, 0, "Uso: lpbulk [opções]"},  // the name, not the path it was started by
      });
}

TEST(HeadlessStart, Lpsheet) {
  expectHeadless(LPSHEET_EXECUTABLE,
                 {
                     {{}, 2, "lpsheet: " + kNoDisplay},
                     {{"serie.lp"}, 2, "lpsheet: " + kNoDisplay},
                     {{"--options"}, 2, "lpsheet: " + kNoDisplay},
                     {{"--bogus", "x"}, 2, "lpsheet: Opção desconhecida 'bogus'"},
                     {{"x", "-q"}, 2, "lpsheet: Opção desconhecida 'q'"},
                     {{"--format", "pdf", "--output", "a", "a.lp"}, 2, "lpsheet: --format: formato desconhecido"},
                     {{"--version"}, 0, "lpsheet " LP_VERSION "\n"},
                     {{"--help"}, 0, "Uso: lpsheet [opções]"},
                 });
}

TEST(HeadlessStart, Lptool) {
  expectHeadless(LPTOOL_EXECUTABLE, {
                                        {{}, 2, "lptool: informe um comando"},
                                        {{"--bogus"}, 2, "lptool: Opção desconhecida 'bogus'"},
                                        {{"info"}, 2, "lptool: informe um comando"},
                                        {{"frobnicate", "x"}, 2, "lptool: comando desconhecido"},
                                        {{"--version"}, 0, "lptool " LP_VERSION "\n"},
                                        {{"--help"}, 0, "Uso: lptool [opções]"},
                                    });
}

TEST(HeadlessStart, Install) {
  expectHeadless(INSTALL_EXECUTABLE, {
                                         {{}, 2, "install: " + kNoDisplay},
                                         {{"--bogus"}, 2, "install: Opção desconhecida 'bogus'"},
                                         {{"--user", "ana"}, 2, "install: informe --password-stdin"},
                                         {{"--version"}, 0, "install " LP_VERSION "\n"},
                                         {{"--help"}, 0, "Uso: install [opções]"},
                                     });
}

}  // namespace
