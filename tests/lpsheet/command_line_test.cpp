/*
 * Checks the lpsheet command line by running `runCommandLine` on argument lists with in-memory
 * streams, then reading the exit status, the bytes on the output stream and the text on the
 * message stream. Wherever it can, a test builds the same `SheetExportRequest` by hand and
 * compares against `ExportMetastock` or `ExportXLS`, so each option is checked byte for byte
 * against the export it selects. The fixture writes two LP series in `SetUp` that most tests
 * share. The last test covers `launchModeOf` and `seriesArguments`, which choose how the program
 * starts from its raw arguments.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "apps/lpsheet/command_line.h"
#include "apps/lpsheet/export_metastock.h"
#include "apps/lpsheet/export_xls.h"
#include "apps/lpsheet/launch_mode.h"
#include "apps/multiserie/multichart_list_file.h"
#include "platform/text_codec.h"
#include "store/process_values.h"
#include "tests/lpsheet/series_files.h"
#include "xls/xls_file.h"

namespace lpsheet {
namespace {

using lptest::jan2004;
using lptest::lpDay;

// What one command-line run leaves behind: its exit status, what it wrote as output, and the text
// it wrote for the user.
struct Outcome {
  int status;
  std::string out;
  std::string messages;
};

// The program name goes in front because entry 0 is the program's own path, as the launch-mode
// cases below show, and is never read as an option. `terminal` is passed through; it switches
// Windows-1252 output to UTF-8.
Outcome run(QStringList arguments, bool terminal = false) {
  arguments.prepend("lpsheet");
  std::ostringstream out, messages;
  const int status = runCommandLine(arguments, out, messages, terminal);
  return {status, out.str(), messages.str()};
}

class CommandLine : public lptest::SeriesFiles {
 protected:
  void SetUp() override {
    // Series a has three trading days, January 2, 5 and 6 of 2004, and b has only January 6, so
    // the two histories differ.
    a = lp("abcd3.lp", {lpDay(jan2004(2), 12.5, 12.8, 12.3, 12.75, 900, 35), lpDay(jan2004(5), 1, 2, 0.5, 1.5, 3, 4),
                        lpDay(jan2004(6), 2, 3, 1.5, 2.5, 5, 6)});
    b = lp("xyz.lp", {lpDay(jan2004(6), 1, 1, 1, 20, 5)});
  }
  // Turns a path from the fixture into the QString form the argument list needs.
  QString q(const std::string& s) { return QString::fromStdString(s); }

  std::string a, b;
};

// The help text names the options and the AUTO launch word. The version line is exactly the
// program name, a space, `LP_VERSION` and a newline.
TEST_F(CommandLine, HelpAndVersion) {
  const Outcome help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--format"), std::string::npos);
  EXPECT_NE(help.out.find("AUTO"), std::string::npos);
  const Outcome version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "lpsheet " LP_VERSION "\n");
}

// The text case passes "-" as output, which sends the bytes to standard output, and the day-first
// date 07/01/2004 that matches `jan2004(7)`.
TEST_F(CommandLine, WritesTheBytesTheExportsGiveForTheSameChoices) {
  SheetExportRequest request;
  request.series = {a, b};
  request.bars = 2;
  request.periodicity = kWeekly;
  request.today = jan2004(7);
  const Outcome text =
      run({"--format", "metastock", "--output", "-", "--bars", "2", "--weekly", "--today", "07/01/2004", q(a), q(b)});
  EXPECT_EQ(text.status, 0) << text.messages;
  EXPECT_EQ(text.out, ExportMetastock(request, '/'));

  // The field names Máximo, Negócios and Fechamento must give codes 3, 6 and 1 in the typed order.
  // "--bars=10" checks that the equals form of an option is accepted.
  request.fieldCodes = {3, 6, 1};
  request.bars = 10;
  xls::TXlsFile book;
  ExportXLS(request, book);
  std::string expected;
  book.SaveToStream(expected);
  const auto file = dir / "saida.xls";
  const Outcome sheet = run({"--format", "XLS", "--output", q(file.string()), "--bars=10", "--weekly", "--fields",
                             "Máximo,Negócios,Fechamento", "--today", "07/01/2004", q(a), q(b)});
  EXPECT_EQ(sheet.status, 0) << sheet.messages;
  EXPECT_EQ(lptest::TempDir::read(file), expected);
}

// Each run reports on the message stream what it wrote and where. The text export counts quotes,
// so five bars over a's three records report 3, while the sheets count rows.
TEST_F(CommandLine, SaysWhatItWroteAndGivesATerminalUtf8) {
  const auto accented = lp("ação.lp", {lpDay(jan2004(6), 1, 1, 1, 20, 5)});
  const auto text = dir / "saida.txt";
  const auto sheet = dir / "saida.xls";
  const auto xlsx = dir / "saida.xlsx";
  struct Case {
    QStringList arguments;
    std::string line;
  } cases[] = {
      {{"--format", "metastock", "--output", q(text.string()), "--bars", "5", q(a)},
       "lpsheet: 3 cotações gravadas em " + text.string() + "\n"},
      {{"--format", "xls", "--output", q(sheet.string()), "--today", "07/01/2004", q(a)},
       "lpsheet: 4 linhas gravadas em " + sheet.string() + "\n"},  // two heading rows, 6 and 7 January
      {{"--format", "XLSX", "--output", q(xlsx.string()), "--today", "07/01/2004", q(a)},
       "lpsheet: 4 linhas gravadas em " + xlsx.string() + "\n"},
      {{"--format", "metastock", "--output", "-", q(b)}, "lpsheet: 1 cotação gravada na saída padrão\n"},
  };
  // Format names are matched without regard to case here: metastock, xls and XLSX all succeed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Outcome r = run(c.arguments);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.messages, c.line);
  }

  // The accented file name becomes a ticker whose bytes are Windows-1252 in the export. A run with
  // `terminal` false must write those bytes unchanged; with `terminal` true it must write their
  // UTF-8 conversion instead.
  SheetExportRequest request;
  request.series = {accented};
  request.today = store::Hoje;
  const std::string bytes = ExportMetastock(request, '/');
  ASSERT_NE(bytes.find("A\xE7\xE3O,"), std::string::npos);  // Windows-1252 in the file
  const QStringList arguments{"--format", "metastock", "--output", "-", q(accented)};
  EXPECT_EQ(run(arguments, false).out, bytes);
  EXPECT_EQ(run(arguments, true).out, platform::cp1252ToUtf8(bytes));
}

// A saved list file supplies the series, the indexer and the number of periods. `divideByIndexer`
// is set but left out of the expected request, so it must not change the output.
TEST_F(CommandLine, ListFileGivesSeriesAndOptionsThatExplicitOptionsOverride) {
  const auto index = lp("igpm.lp", {lpDay(jan2004(2), 100, 100, 100, 100), lpDay(jan2004(6), 50, 50, 50, 50)});
  multiserie::MultichartList list;
  list.series = {a};
  list.indexer = index;
  list.indexed = true;
  list.periods = 200;
  list.divideByIndexer = true;  // not an option of this export
  const auto mch = dir / "lista.mch";
  // With only --mch given, the output must equal a request holding a, the indexer and 200 bars.
  multiserie::saveMultichartList(mch, list, multiserie::ProgramBuild::Lpsheet);

  SheetExportRequest request;
  request.series = {a};
  request.indexer = index;
  request.bars = 200;
  request.today = store::Hoje;
  const Outcome listed = run({"--format", "metastock", "--output", "-", "--mch", q(mch.string())});
  EXPECT_EQ(listed.status, 0) << listed.messages;
  EXPECT_EQ(listed.out, ExportMetastock(request, '/'));

  // Options typed after the list override it: bars drops to 1 and holidays are removed, while the
  // indexer still comes from the list.
  request.bars = 1;
  request.removeHolidays = true;
  const auto file = dir / "saida.txt";
  const Outcome overridden = run({"--format", "metastock", "--output", q(file.string()), "--mch", q(mch.string()),
                                  "--bars", "1", "--remove-holidays"});
  EXPECT_EQ(overridden.status, 0) << overridden.messages;
  EXPECT_EQ(lptest::TempDir::read(file), ExportMetastock(request, '/'));
}

// Bad options end with `kExitUsage` and failures while running end with `kExitFailure`. An empty
// --fields is a failure, not a usage error, because the export itself refuses it. Missing paths
// are quoted as typed, so Falta.LP keeps its case.
TEST_F(CommandLine, UsageErrorsAndFailures) {
  struct Case {
    QStringList arguments;
    int status;
    const char* part;
  };
  // An empty list file and a zero-byte LP file are written for the cases that need them.
  const auto mch = (dir / "lista.mch").string();
  multiserie::saveMultichartList(mch, {}, multiserie::ProgramBuild::Lpsheet);
  const auto empty = dir.write("vazia.lp", "").string();
  for (const Case& c : {
           Case{{"--output", "x.txt", q(a)}, kExitUsage, "falta --format"},
           Case{{"--format", "csv", "--output", "x", q(a)}, kExitUsage, "csv"},
           Case{{"--format", "metastock", q(a)}, kExitUsage, "falta --output"},
           Case{{"--format", "xls", "--output", "-", q(a)}, kExitUsage, "a planilha precisa de um arquivo"},
           Case{{"--format", "xlsx", "--output", "-", q(a)}, kExitUsage, "a planilha precisa de um arquivo"},
           Case{{"--format", "xlsx", "--output", q(dir.path().string() + "/nada/x.xlsx"), q(a)}, kExitFailure, "/nada"},
           Case{{"--format", "xls", "--output", "x", "--bars", "0", q(a)}, kExitUsage, "--bars"},
           Case{{"--format", "xls", "--output", "x", "--bars", "10001", q(a)}, kExitUsage, "10001"},
           Case{{"--format", "xls", "--output", "x", "--fields", "Maximo", q(a)}, kExitUsage, "\"Maximo\""},
           Case{{"--format", "xls", "--output", "x", "--mch", q(mch), q(a)}, kExitUsage, "--mch"},
           Case{{"--format", "xls", "--output", "x"}, kExitUsage, "nenhuma série"},
           Case{{"--format", "xls", "--output", "x", "--today", "31/02/2004", q(a)}, kExitUsage, "31/02/2004"},
           Case{{"--format", "xls", "--output", "x", "--frobnicate", q(a)}, kExitUsage, "frobnicate"},
           Case{{"--format", "xls", "--output", "x", "--fields", "", q(a)}, kExitFailure, "Nenhum campo selecionado"},
           Case{{"--format", "metastock", "--output", "-", q((dir / "falta.lp").string())}, kExitFailure, "falta.lp"},
           Case{{"--format", "xls", "--output", "x", "--mch", q((dir / "nao.mch").string())}, kExitFailure, "nao.mch"},
           Case{{"--format", "metastock", "--output", "-", q(dir.path().string() + "/Falta.LP")},
                kExitFailure,
                "Falta.LP inexistente"},  // as typed, not lower-cased
           Case{{"--format", "metastock", "--output", "-", q(dir.path().string())}, kExitFailure, "é uma pasta"},
           Case{{"--format", "metastock", "--output", "-", q(empty)}, kExitFailure, "não é um arquivo LP"},
           Case{{"--format", "xls", "--output", "x", q(empty)}, kExitFailure, "não é um arquivo LP"},
           Case{{"--format", "metastock", "--output", q(dir.path().string() + "/nada/x.txt"), q(a)},
                kExitFailure,
                "/nada não existe"},
       }) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const Outcome r = run(c.arguments);
    EXPECT_EQ(r.status, c.status);
    EXPECT_PRED2(lptest::mentions, r.messages, c.part);
    // One line, prefixed once: nothing is printed before the run has ended.
    EXPECT_TRUE(r.messages.starts_with("lpsheet: ")) << r.messages;
    EXPECT_EQ(r.messages.find("lpsheet:", 1), std::string::npos) << r.messages;
    EXPECT_EQ(r.out, "");
  }
}

// Entry 0 is never inspected, so a program path that contains "auto" stays in Window mode. Any
// option, known or not, makes the mode CommandLine, even next to AUTO. "--options" gives the
// Options mode only when it stands alone. AUTO is matched in any case, with or without a leading
// slash or dash.
TEST(LaunchMode, OptionsWinOverAutoAndOnlyRealArgumentsCount) {
  struct Case {
    QStringList arguments;
    LaunchMode mode;
  };
  for (const Case& c : {
           Case{{"lpsheet"}, LaunchMode::Window},
           Case{{"/opt/auto/lpsheet"}, LaunchMode::Window},
           Case{{"lpsheet", "serie.lp"}, LaunchMode::Window},
           Case{{"lpsheet", "auto"}, LaunchMode::Automatic},
           Case{{"lpsheet", "/AuTo"}, LaunchMode::Automatic},
           Case{{"lpsheet", "-AUTO"}, LaunchMode::Automatic},
           Case{{"lpsheet", "x", "modo_automatico"}, LaunchMode::Automatic},
           Case{{"lpsheet", "--help"}, LaunchMode::CommandLine},
           Case{{"lpsheet", "--options"}, LaunchMode::Options},
           Case{{"lpsheet", "--options", "serie.lp"}, LaunchMode::CommandLine},
           Case{{"lpsheet", "-v"}, LaunchMode::CommandLine},
           Case{{"lpsheet", "--format=xls", "--output", "/auto/a.xls", "/auto/a.lp"}, LaunchMode::CommandLine},
           Case{{"lpsheet", "AUTO", "--version"}, LaunchMode::CommandLine},
           Case{{"lpsheet", "--bogus", "x"}, LaunchMode::CommandLine},
           Case{{"lpsheet", "serie.lp", "-x"}, LaunchMode::CommandLine},
           Case{{"lpsheet", "--automatico"}, LaunchMode::Automatic},
           Case{{"lpsheet", "-"}, LaunchMode::Window},
       }) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    EXPECT_EQ(launchModeOf(c.arguments), c.mode);
  }
  // The wizard lists the named series; the program's own path and switches are none.
  EXPECT_EQ(seriesArguments({"/opt/lpsheet", "a.lp", "-x", "/d/B.LP"}), QStringList({"a.lp", "/d/B.LP"}));
  EXPECT_TRUE(seriesArguments({"lpsheet"}).isEmpty());
}

}  // namespace
}  // namespace lpsheet
