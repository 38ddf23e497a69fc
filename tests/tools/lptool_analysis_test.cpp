/*
 * Runs the built lptool binary on a four-day LP file written in SetUp and compares its exit status
 * and its merged stdout and stderr text exactly, for the indicator and formula commands. Every
 * case has the same shape: runCases puts the quoted test folder in place of DIR, puts the command
 * in front and appends an optional tail, such as the LP path. Status 0 means success, 1 a failure
 * of the file or of the evaluation, and 2 a misuse of the arguments. The formula help's own
 * examples are also taken from the help text and run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/store/lp_fixture.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

// Monday 1 January 2024.
constexpr std::uint16_t kMonday = 45292;

struct Case {
  const char* name;
  std::string arguments;  // DIR stands for the test's folder
  int status;
  std::string output;
};

class AnalysisCommandsTest : public testing::Test {
 protected:
  // Four consecutive days from kMonday, with volumes 100 to 400; every expected value below comes
  // from these bars.
  void SetUp() override {
    lptest::writeLp(dir / "ABCD4.LP", lptest::LpContent({
                                          lptest::lpDay(kMonday, 9, 11, 9, 10, 100),
                                          lptest::lpDay(kMonday + 1, 10, 13, 10, 12, 200),
                                          lptest::lpDay(kMonday + 2, 12, 12, 10.5f, 11, 300),
                                          lptest::lpDay(kMonday + 3, 11, 12, 9.5f, 10.5f, 400),
                                      }));
  }
  // Stderr is merged into stdout so that error messages are compared through the same string; the
  // tool's path comes from the LPTOOL_PATH macro.
  std::pair<int, std::string> lptool(const std::string& arguments) const {
    return lptest::runCommand(std::string(LPTOOL_PATH) + " " + arguments + " 2>&1");
  }
  // The path is quoted so that a folder name with spaces stays one shell word.
  std::string file() const { return "'" + (dir / "ABCD4.LP").string() + "'"; }
  // Each case's arguments after the command and before `last`.
  void runCases(const std::string& command, const std::vector<Case>& cases, const std::string& last = "") const {
    for (const auto& tc : cases) {
      SCOPED_TRACE(tc.name);
      std::string arguments = tc.arguments;
      // Only the first DIR is replaced; a case with two would keep the second as literal text.
      if (const auto at = arguments.find("DIR"); at != std::string::npos)
        arguments.replace(at, 3, "'" + dir.path().string() + "'");
      const auto [status, output] = lptool(command + " " + arguments + last);
      EXPECT_EQ(status, tc.status);
      EXPECT_EQ(output, tc.output);
    }
  }
  lptest::TempDir dir;
};

TEST_F(AnalysisCommandsTest, IndicatorPrintsOneLinePerDay) {
  // The averages of two are those of the fifth lpDay field, 10, 12, 11 and 10.5: (10+12)/2=11,
  // (12+11)/2=11.5, (11+10.5)/2=10.75, and the first day prints an empty field. The stochastic
  // values fit (highest high − close)/(highest high − lowest low)×100 over two bars, for example
  // day 2: (13−12)/(13−9)=25.
  const std::vector<Case> cases{
      {"average of two", "TMedMovArit --params 2,1", 0,
       "01/01/2024\t\n02/01/2024\t11\n03/01/2024\t11.5\n04/01/2024\t10.75\n"},
      {"intraday updates end where the daily bars do", "TMedMovArit --intraday --params 2", 0,
       "01/01/2024\t\n02/01/2024\t11\n03/01/2024\t11.5\n04/01/2024\t10.75\n"},
      {"volume", "TVolume", 0, "01/01/2024\t100\n02/01/2024\t200\n03/01/2024\t300\n04/01/2024\t400\n"},
      {"stochastic of two from the second bar's close", "TStochastic --params 2,1,1", 0,
       "01/01/2024\t\t\n02/01/2024\t25\t25\n03/01/2024\t66.66666666666666\t66.66666666666666\n"
       "04/01/2024\t60\t60\n"},
      {"a period creation refuses", "TIFR --params 0", 2, "lptool: Tindicador.Create: Excesso de períodos: 0\n"},
      {"a moving-average kind the asset refuses", "TAtivoIndicadores --params 14,20,20,10,20,10,20,30,0.02,0.2,0.02,3",
       2, "lptool: Tipo de média inválido: 3 (1 exponencial, 2 aritmética)\n"},
      {"too many parameters", "TVolume --params 3", 2, "lptool: parâmetros demais: 1 para 0 (veja --help)\n"},
      {"unknown class", "TNada", 2, "lptool: classe de indicador desconhecida: TNada (veja --help)\n"},
      {"a parameter that is no number", "TDMI --params x", 2, "lptool: parâmetro inteiro inválido: x (veja --help)\n"},
      {"a bad time", "TVolume --time 25:00", 2, "lptool: --time precisa de HH:MM: 25:00 (veja --help)\n"},
  };
  // The LP file is the last argument of every case. A missing file is a failure (1), not a misuse,
  // and the message names it.
  runCases("indicator", cases, " " + file());
  const auto [status, output] = lptool("indicator TVolume '" + (dir / "NADA.LP").string() + "'");
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(lptest::mentions(output, "NADA.LP")) << output;
}

TEST_F(AnalysisCommandsTest, IndicatorAssetPrintsItsSixteenValues) {
  // In the expected line, 905 is the --time 09:05 clock written as HHMM; each of the four days
  // prints one line.
  const auto [status, output] = lptool("indicator TAtivoIndicadores --time 09:05 " + file());
  ASSERT_EQ(status, 0) << output;
  // Nothing of the table is ready after four days but the clock, the averages and the MACD.
  const std::string first = output.substr(0, output.find('\n'));
  EXPECT_EQ(first, "01/01/2024\t0\t905\t0\t0\t0\t0\t0\t0\t0\t0\t0\t10\t10\t10\t0\t0");
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 4);
}

TEST_F(AnalysisCommandsTest, FormulaPrintsItsValueOrItsMessage) {
  // "2*" plus 95 zeros plus "333" is exactly 100 characters, the longest accepted, and the leading
  // zeros leave 2*333 = 666. One more digit makes 101 characters and is refused with status 2.
  const std::string zeros(95, '0');  // 100 characters with "2*" and "333"
  // The second --quote for ABCD4 replaces the first, so 11*2 + 8/4 − 1 = 23, and ABCD4.VAR
  // supplies the remaining 10, the change from 10 to 11 in percent; the trailing ...01 is binary
  // rounding. 452960615 splits into day 45296, which is kMonday+4, and 615 minutes for 10:15.
  const std::vector<Case> cases{
      {"arithmetic", "'2+3*4'", 0, "14\n"},
      {"shortest text that reads back", "'1/3'", 0, "0.3333333333333333\n"},
      {"quotes, two for one code a variation",
       "--quote ABCD4=10 --quote ABCD4=11 --quote WXYZ3=8 'ABCD4.ULT*2+WXYZ3.ULT/4-1+ABCD4.VAR'", 0,
       "33.00000000000001\n"},
      {"another code is unknown", "--quote ABCD4=10 WXYZ3", 1, "lptool: Variável desconhecida:WXYZ3\n"},
      {"today and the clock", "--today 05/01/2024 --time 10:15 '@HOJE*10000+@MINUTO'", 0, "452960615\n"},
      {"an LP reference under --dir", "--today 05/01/2024 --dir DIR 'ABCD4[1,MAX]'", 0, "12\n"},
      {"a leading minus after --", "-- '-2+@ABS(-3)'", 0, "1\n"},
      {"repeated evaluations", "--repeat 1000 '2^0.5'", 0, "1.414213562373095\n"},
      {"compile error", "'(1+2'", 1, "lptool: Extra (\n"},
      {"empty expression", "''", 1, "lptool: Fórmula não interpretada\n"},
      {"evaluation error", "'1/0'", 1, "lptool: Divisão por 0\n"},
      {"bad quote", "--quote ABCD4 1", 2, "lptool: --quote precisa de CÓDIGO=VALOR: ABCD4 (veja --help)\n"},
      {"bad day", "--today 32/01/2024 1", 2, "lptool: --today precisa de DD/MM/AAAA: 32/01/2024 (veja --help)\n"},
      {"bad repeat", "--repeat 0 1", 2, "lptool: --repeat precisa de um número positivo (veja --help)\n"},
      {"no expression", "", 2, "lptool: formula precisa de uma EXPRESSAO (veja --help)\n"},
      {"a text of 100 characters", "'2*" + zeros + "333'", 0, "666\n"},
      {"a longer text is not cut into another formula", "'2*" + zeros + "3333'", 2,
       "lptool: a fórmula tem 101 caracteres; o máximo é 100 (veja --help)\n"},
  };
  // There is no tail here, so each formula case ends with its own expression.
  runCases("formula", cases);
}

// The help's examples run as shown, each giving a value.
TEST_F(AnalysisCommandsTest, FormulaHelpExamplesRun) {
  const auto [status, help] = lptool("formula --help");
  ASSERT_EQ(status, 0);
  const std::string prefix = "\n  lptool formula ";
  std::vector<std::string> values;
  // Each example is the text after the prefix up to the end of its line, cut before a note that
  // starts with three spaces and a parenthesis.
  for (auto at = help.find(prefix); at != std::string::npos; at = help.find(prefix, at + 1)) {
    std::string line = help.substr(at + prefix.size(), help.find('\n', at + 1) - at - prefix.size());
    line = line.substr(0, line.find("   ("));  // the note after the command
    SCOPED_TRACE(line);
    const auto [exampleStatus, output] = lptool("formula " + line);
    EXPECT_EQ(exampleStatus, 0) << output;
    values.push_back(output);
  }
  // Exactly two examples are expected, in the order of the help.
  EXPECT_EQ(values, (std::vector<std::string>{"25\n", "2.5\n"}));
}

}  // namespace
