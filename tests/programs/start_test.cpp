// Each program started without a display, as on a server or over ssh: a
// usage problem or a missing display is one line and exit status 2, never Qt's
// abort, and the command-line modes still run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_command.h"

namespace {

// One run of a program: its arguments, the exit status expected, and the text its output must
// begin with.
struct Case {
  std::vector<std::string> arguments;
  int status;
  std::string start;  // the first words of what it prints
};

// Runs each case with every display variable unset, then checks the status and the start of the
// combined output; a status of 2 must also print exactly one line.
void expectHeadless(const std::string& executable, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Unsetting QT_QPA_PLATFORM as well keeps the environment from choosing another platform for
    // Qt, so each program meets the missing display itself.
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + executable + "'";
    // Single quotes make the shell pass each argument as one word.
    for (const auto& argument : c.arguments) command += " '" + argument + "'";
    SCOPED_TRACE(command);
    // stdin from /dev/null gives any read end of file instead of a wait; 2>&1 brings stderr
    // messages into the captured output.
    const auto [status, output] = lptest::runCommand(command + " </dev/null 2>&1");
    EXPECT_EQ(status, c.status) << output;
    EXPECT_TRUE(output.starts_with(c.start)) << output;
    if (c.status == 2) {
      // The first newline must be the last character, as in "lpbulk: falta --to\n".
      EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
    }
  }
}

const std::string kNoDisplay = "não há tela para abrir a janela";
// The editor has no command line: the series moves through lptool.
const std::string kLpforgeInstead =
    " (DISPLAY e WAYLAND_DISPLAY vazios); sem janela, use lptool export ARQUIVO.LP SAIDA e lptool import";

// Expects option errors, including a --from without --to and an impossible date, to be reported
// before any display check; --version prints the name, version and a newline.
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

// A file argument or --options still needs a display, while an unknown option is caught even after
// a file name, as with "x -q".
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

// With options it draws offscreen.
TEST(HeadlessStart, Lpcharts) {
  // Expects --csv to run without a display, so a missing series file fails with status 1, not 2.
  expectHeadless(LPCHARTS_EXECUTABLE,
                 {
                     {{}, 2, "lpcharts: " + kNoDisplay},
                     {{"--bogus", "x"}, 2, "lpcharts: Opção desconhecida 'bogus'"},
                     {{"a.lp"}, 2, "lpcharts: " + kNoDisplay},
                     {{"--csv", "-", "nada.lp"}, 1, "lpcharts: Arquivo de série nada.lp inexistente"},
                     {{"--version"}, 0, "lpcharts " LP_VERSION "\n"},
                     {{"--help"}, 0, "Uso: lpcharts [opções]"},
                 });
}

// Expects lptool never to ask for a display: no command, or "info" alone, is a usage error.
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

// Expects every no-display message to add the note pointing to lptool export and import.
TEST(HeadlessStart, Lpforge) {
  expectHeadless(LPFORGE_EXECUTABLE, {
                                         {{}, 2, "lpforge: " + kNoDisplay + kLpforgeInstead},
                                         {{"SERIE.LP"}, 2, "lpforge: " + kNoDisplay + kLpforgeInstead},
                                         {{"--bogus"}, 2, "lpforge: Opção desconhecida 'bogus'"},
                                         {{"--version"}, 0, "lpforge " LP_VERSION "\n"},
                                         {{"--help"}, 0, "Uso: lpforge [opções] [ARQUIVO.LP]"},
                                     });
}

// Expects --pdf to need a report, and an unopenable report to give status 1.
TEST(HeadlessStart, Assetreport) {
  expectHeadless(
      ASSETREPORT_EXECUTABLE,
      {
          {{}, 2, "assetreport: " + kNoDisplay},
          {{"--bogus"}, 2, "assetreport: Opção desconhecida 'bogus'"},
          {{"semana.RAE"}, 2, "assetreport: " + kNoDisplay},
          {{"--pdf", "a.pdf"}, 2, "assetreport: --pdf pede um relatório"},
          {{"--pdf", "/nada/a.pdf", "/nada/r.RAE"}, 1, "assetreport: Erro na abertura do arquivo /nada/r.RAE"},
          {{"--version"}, 0, "assetreport " LP_VERSION "\n"},
          {{"--help"}, 0, "Uso: assetreport [opções]"},
      });
}

// A --rect that is not four integers is a usage error; a valid one gets as far as capturing and
// fails with status 1.
TEST(HeadlessStart, Screengrab) {
  expectHeadless(
      SCREENGRAB_EXECUTABLE,
      {
          {{}, 2, "screengrab: " + kNoDisplay},
          {{"--bogus"}, 2, "screengrab: Opção desconhecida 'bogus'"},
          {{"--rect", "0,0,1", "--output", "a.gif"}, 2, "screengrab: --rect: \"0,0,1\" não são quatro inteiros"},
          {{"--rect", "0,0,1,1", "--output", "a.gif"}, 1, "screengrab: não há tela para capturar"},
          {{"--version"}, 0, "screengrab " LP_VERSION "\n"},
          {{"--help"}, 0, "Uso: screengrab [opções]"},
      });
}

// Expects --today without --no-window to be a usage error.
TEST(HeadlessStart, Setupkeeper) {
  expectHeadless(SETUPKEEPER_EXECUTABLE, {
                                             {{}, 2, "setupkeeper: " + kNoDisplay},
                                             {{"--bogus"}, 2, "setupkeeper: Opção desconhecida 'bogus'"},
                                             {{"--today", "1/1/2020"}, 2, "setupkeeper: sem --no-window"},
                                             {{"--version"}, 0, "setupkeeper " LP_VERSION "\n"},
                                             {{"--help"}, 0, "Uso: setupkeeper [opções]"},
                                         });
}

// Expects --user without --password-stdin to be a usage error.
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
