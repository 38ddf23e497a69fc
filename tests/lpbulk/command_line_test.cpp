/*
 * Tests the lpbulk command line by running runCommandLine in-process on a Qt argument list and
 * comparing its table with what writeBulkTable makes from the same inputs. run collects the exit
 * code, the table output and the message stream into an Outcome. The fixture writes two LP files
 * into one temporary directory and makes that directory the program's default through
 * store::DiretorioLP. A second temporary directory holds output and list files. Other tests cover
 * the result line, the limits of the day numbers, refused arguments with their messages, failed
 * exports, help, version, and the UTF-8 reading of list files, checked against Qt's decoder.
 */
#include "apps/lpbulk/command_line.h"

#include <gtest/gtest.h>

#include <QStringDecoder>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

#include "apps/lpbulk/asset_code.h"
#include "apps/lpbulk/bulk_export.h"
#include "platform/file.h"
#include "store/process_values.h"
#include "tests/lpbulk/string_output.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using lpbulk::ValueItem;

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string messages;
};

Outcome run(const std::vector<std::string>& arguments) {
  // The first entry is the program name, as in argv, so the options start at the second entry.
  QStringList args{"lpbulk"};
  for (const auto& a : arguments) args << QString::fromStdString(a);
  lptest::StringOutput out;
  std::ostringstream messages;
  Outcome r;
  // The table goes to out, which stands for standard output when --output is -, and every other
  // line goes to messages.
  r.exitCode = lpbulk::runCommandLine(args, out, messages);
  r.out = out.text;
  r.messages = messages.str();
  return r;
}

class CommandLineTest : public testing::Test {
 protected:
  void SetUp() override {
    // ABCD4 covers days 36528 to 36532, all business days. WXYZ3 has only 36529 and 36532, so its
    // other rows stay empty.
    lptest::writeLp(lps / "ABCD4.LP", lptest::LpContent(lptest::lpDayRange(36528, 5)));
    lptest::writeLp(lps / "WXYZ3.LP", lptest::LpContent(lptest::lpDays({36529, 36532})));
    // DiretorioLP is the program's LP directory, used whenever --dir is absent.
    store::DiretorioLP = lps.path().string() + "/";
  }

  std::string windowTable(std::vector<std::string> lines, std::vector<ValueItem> items) const {
    lpbulk::BulkExportRequest request;
    // No trailing slash here, while the other export tests add one; writeBulkTable succeeds with
    // either form.
    request.lpDirectory = lps.path().string();
    request.firstDay = 36528;  // 03/01/2000
    request.lastDay = 36532;   // 07/01/2000
    request.assetLines = std::move(lines);
    request.items = std::move(items);
    lptest::StringOutput out;
    lpbulk::BulkExportSummary summary;
    std::string error;
    EXPECT_TRUE(lpbulk::writeBulkTable(request, out, summary, error)) << error;
    return out.text;
  }

  lptest::TempDir lps;
  lptest::TempDir work;
};

TEST_F(CommandLineTest, WritesWhatTheExportWritesForTheSameInputs) {
  const auto output = (work / "tabela.txt").string();
  // The list has a leading blank, a lower-case code, CRLF ends and an empty line, and reads as
  // WXYZ3 then ABCD4.
  const auto list = work.write("ativos.txt", " wxyz3\r\n\r\nABCD4\r\n");
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> lines;
    std::vector<ValueItem> items;
  } cases[] = {
      {"defaults: MAX, MIN, FECH and the program's directory",
       {"abcd4", "NADA3"},
       {"ABCD4", "NADA3"},
       {ValueItem::Maximo, ValueItem::Minimo, ValueItem::Fechamento}},
      {"fields in any order and case follow the item order",
       {"--fields", "vol,NNEG,MAX", "ABCD4"},
       {"ABCD4"},
       {ValueItem::Maximo, ValueItem::NumNeg, ValueItem::Volume}},
      {"empty fields", {"--fields=", "ABCD4", "WXYZ3"}, {"ABCD4", "WXYZ3"}, {}},
      {"list file before the arguments, duplicates kept",
       {"--assets-file", list.string(), "ABCD4"},
       {"WXYZ3", "ABCD4", "ABCD4"},
       {ValueItem::Maximo, ValueItem::Minimo, ValueItem::Fechamento}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case shares this range and output file. --to gives its day without a leading zero and
    // is accepted like the padded --from.
    std::vector<std::string> arguments = {"--from", "03/01/2000", "--to", "7/1/2000", "--output", output};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Outcome r = run(arguments);
    ASSERT_EQ(r.exitCode, 0) << r.messages;
    // The file must equal the export's own table for the case's codes and items, so the command
    // line's only job is to turn arguments into a request.
    EXPECT_EQ(lptest::TempDir::read(output), windowTable(c.lines, c.items));
  }
}

TEST_F(CommandLineTest, DirectoryOptionAndStandardOutput) {
  // The default directory points nowhere, so the table can only come from the --dir path.
  store::DiretorioLP = "/nao/existe/";
  const Outcome r = run({"--from", "03/01/2000", "--to", "07/01/2000", "--dir", lps.path().string(), "--fields", "FECH",
                         "--output", "-", "ABCD4"});
  ASSERT_EQ(r.exitCode, 0) << r.messages;
  EXPECT_EQ(r.out, windowTable({"ABCD4"}, {ValueItem::Fechamento}));
  // Days 36528 to 36532 are five business days, hence 5 data lines; with - as output, the message
  // names standard output.
  EXPECT_EQ(r.messages, "lpbulk: 5 linhas de dados gravadas na saída padrão.\n");
}

// The table is written; the one line on standard error tells a code without a
// file from one whose file is there but unreadable, and why.
TEST_F(CommandLineTest, ResultLineNamesTheFileWrittenAndEachCodeLeftEmpty) {
  const auto output = (work / "tabela.txt").string();
  // An empty file, six bytes of text and a directory are three ways an LP file can exist and still
  // be unreadable.
  lps.write("VAZIO.LP", "");
  lps.write("TEXTO.LP", "ABCD4\n");
  std::filesystem::create_directory(lps / "PASTA.LP");
  struct Case {
    const char* code;
    std::string line;
  } cases[] = {
      {"ABCD4", "lpbulk: 1 linha de dados gravada em " + output + ".\n"},
      {"NADA3", "lpbulk: 1 linha de dados gravada em " + output + ". Sem arquivo LP: NADA3.\n"},
      {"VAZIO", "lpbulk: 1 linha de dados gravada em " + output + ". Arquivo LP ilegível: VAZIO (" +
                    (lps / "VAZIO.LP").string() + " não é um arquivo LP: tem só 0 bytes).\n"},
      {"TEXTO", "lpbulk: 1 linha de dados gravada em " + output + ". Arquivo LP ilegível: TEXTO (" +
                    (lps / "TEXTO.LP").string() + " não é um arquivo LP: tem só 6 bytes).\n"},
      {"PASTA", "lpbulk: 1 linha de dados gravada em " + output +
                    ". Arquivo LP ilegível: PASTA (Erro na abertura do arquivo " + (lps / "PASTA.LP").string() +
                    ": é uma pasta).\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // A single-day range gives one data row whatever the code, so only the text after the file
    // name changes from case to case.
    const Outcome r = run({"--from", "03/01/2000", "--to", "03/01/2000", "--output", output, c.code});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.messages, c.line);
  }
}

TEST_F(CommandLineTest, LastDaysOfTheDayNumberRange) {
  // Day numbers fit in 16 bits. 65533 % 7 == 6 makes it a Friday, and 65534 and 65535 close the
  // range.
  const Outcome r = run({"--from", "02/06/2079", "--to", "04/06/2079", "--fields", "", "--output", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.messages;
  EXPECT_EQ(r.out, "Data\r\n65533\r\n");  // Friday; Saturday and Sunday 04/06/2079 are skipped
  // Day 1 is the lowest day accepted, so the only row is day 2, the Monday.
  EXPECT_EQ(run({"--from", "31/12/1899", "--to", "01/01/1900", "--fields", "", "--output", "-"}).out,
            "Data\r\n2\r\n");  // Sunday 31/12/1899 is day 1
}

TEST_F(CommandLineTest, BadArgumentsAreRefusedWithAClearMessage) {
  const auto latin1 = work.write("latin1.txt", "ABCD4\n\xC7\xC3O3\n");
  const auto tab = work.write("tab.txt", "ABCD4\nAB\tCD4\n");
  // Passing the length 16 keeps the embedded NUL, where the string would otherwise end.
  const auto nul = work.write("nul.txt", std::string("\tABCD4\r\nWX\0YZ3\n", 16));
  const auto plain = work.write("plain.txt", "x");
  // Refused here: dates that do not exist or fall outside days 1 to 65535, a --to before --from,
  // unknown or repeated fields compared without case, list files that are not UTF-8, and codes
  // with a control character inside.
  struct Case {
    std::vector<std::string> arguments;  // --output - and a range are added unless given
    std::string start;                   // the first words of the message
  } cases[] = {
      {{"--from", "03/01/2000", "--to", "07/01/2000", "ABCD4"}, "lpbulk: falta --output"},
      {{"--from", "31/02/2000", "--to", "07/01/2000", "--output", "-"}, "lpbulk: --from: data inválida \"31/02/2000\""},
      {{"--from", "03/01/2000", "--to", "2000-01-07", "--output", "-"}, "lpbulk: --to: data inválida \"2000-01-07\""},
      {{"--from", "30/12/1899", "--to", "07/01/2000", "--output", "-"}, "lpbulk: --from: data inválida"},
      {{"--from", "03/01/2000", "--to", "05/06/2079", "--output", "-"}, "lpbulk: --to: data inválida \"05/06/2079\""},
      {{"--from", "10/03/2020", "--to", "01/03/2020", "--output", "-"},
       "lpbulk: --to 01/03/2020 é anterior a --from 10/03/2020"},
      {{"--fields", "MAX,ABERT"}, "lpbulk: --fields: campo desconhecido \"ABERT\""},
      {{"--fields", "MAX,,MIN"}, "lpbulk: --fields: campo desconhecido \"\""},
      {{"--fields", "FECH,MAX,FECH"}, "lpbulk: --fields: campo repetido \"FECH\""},
      {{"--fields", "VOL/CTABER,vol"}, "lpbulk: --fields: campo repetido \"vol\""},
      {{"--ate", "x"}, "lpbulk: Unknown option 'ate'"},  // Qt's text; the program loads its translation
      {{"--assets-file", "/nao/existe.txt"},
       "lpbulk: --assets-file: Erro na abertura do arquivo /nao/existe.txt: arquivo ou pasta inexistente"},
      {{"--assets-file", latin1.string()}, "lpbulk: --assets-file: " + latin1.string() + " não está em UTF-8"},
      {{"--assets-file", tab.string()}, "lpbulk: --assets-file: linha 2 de " + tab.string() + ": o código"},
      {{"--assets-file", nul.string()}, "lpbulk: --assets-file: linha 2 de " + nul.string() + ": o código"},
      {{"ABCD4",
        "A\x7f"
        "B"},
       "lpbulk: ativo 2 da linha de comando: o código"},
      {{"--dir", "/nao/existe"}, "lpbulk: --dir: /nao/existe não existe"},
      {{"--dir", plain.string() + "/"}, "lpbulk: --dir: " + plain.string() + " não é uma pasta"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    std::vector<std::string> arguments = c.arguments;
    // Cases without --from get the default range and output in front. The first case brings its
    // own range and no --output, so the missing output is what gets reported.
    if (std::find(arguments.begin(), arguments.end(), "--from") == arguments.end())
      arguments.insert(arguments.begin(), {"--from", "03/01/2000", "--to", "07/01/2000", "--output", "-"});
    const Outcome r = run(arguments);
    // Each refusal exits with kExitUsage and writes nothing to the table output.
    EXPECT_EQ(r.exitCode, lpbulk::kExitUsage);
    EXPECT_TRUE(r.messages.starts_with(c.start)) << r.messages;
    EXPECT_EQ(r.out, "");
  }
  // With no --dir and a default directory that does not exist, the run is refused before any table
  // is written, and the message points to --dir.
  store::DiretorioLP = "/nao/existe/";
  const Outcome r = run({"--from", "03/01/2000", "--to", "07/01/2000", "--output", "-", "ABCD4"});
  EXPECT_EQ(r.exitCode, lpbulk::kExitUsage);
  EXPECT_EQ(r.messages, "lpbulk: a pasta de LPs do programa, /nao/existe, não existe (dê a pasta com --dir)\n");
}

TEST_F(CommandLineTest, FailedExportExitsWithTheReason) {
  const auto output = work.write("tabela.txt", "antigo");
  // Writes to the output file fail from the first one, so the export fails and the old content
  // stays.
  platform::FileFaults::failWritesAfter("tabela.txt", 0);
  const Outcome r = run({"--from", "03/01/2000", "--to", "07/01/2000", "--output", output.string(), "ABCD4"});
  platform::FileFaults::clear();
  EXPECT_EQ(r.exitCode, lpbulk::kExitFailure);
  EXPECT_PRED2(lptest::mentions, r.messages, output.string());
  EXPECT_EQ(lptest::TempDir::read(output), "antigo");

  // A code with no Windows-1252 form is not a usage error but a failed export, so it exits with
  // kExitFailure.
  const Outcome refused = run({"--from", "03/01/2000", "--to", "07/01/2000", "--output", "-", "ĞX3"});
  EXPECT_EQ(refused.exitCode, lpbulk::kExitFailure);
  EXPECT_PRED2(lptest::mentions, refused.messages, "ĞX3");
}

TEST_F(CommandLineTest, HelpAndVersion) {
  const Outcome help = run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_PRED2(lptest::mentions, help.out, "--assets-file");
  // The expected line joins the program name and LP_VERSION at compile time.
  EXPECT_EQ(run({"--version"}).out, "lpbulk " LP_VERSION "\n");
}

// The list file's reading, checked against Qt's own UTF-8 decoder, which it replaced.
TEST(AssetListFile, LinesOfUtf8TextAndTheirCodes) {
  struct Case {
    std::string bytes;
    std::optional<std::vector<std::string>> lines;
    std::vector<std::string> codes;
  } cases[] = {
      {"\xEF\xBB\xBF abcd4\r\n\r\nWXYZ3", {{" abcd4\r", "\r", "WXYZ3"}}, {"ABCD4", "WXYZ3"}},
      {"a\xC3\xA7\xC3\xA3o3\n", {{"a\xC3\xA7\xC3\xA3o3", ""}}, {"A\xC3\xA7\xC3\xA3O3"}},
      {"\xF0\x9F\x98\x80\n\xEF\xBB\xBFx",
       {{"\xF0\x9F\x98\x80", "\xEF\xBB\xBFx"}},
       {"\xF0\x9F\x98\x80", "\xEF\xBB\xBFX"}},
      // A DEL typed at either end is a control character like the others, not part of the code.
      {"\x7F"
       "petr4\x7F\t\n",
       {{"\x7F"
         "petr4\x7F\t",
         ""}},
       {"PETR4"}},
      {"", {{""}}, {}},
      {"a\xE7\xE3o3", std::nullopt, {}},       // Latin-1
      {"\xC0\xAF", std::nullopt, {}},          // overlong "/"
      {"\xED\xA0\x80", std::nullopt, {}},      // a surrogate
      {"\xF4\x90\x80\x80", std::nullopt, {}},  // past U+10FFFF
      {"abc\xE2\x82", std::nullopt, {}},       // cut short: the reading it replaced dropped the last bytes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    // assetListLines gives no value for bytes that are not valid UTF-8. Otherwise it splits on
    // newline only, keeping each carriage return, dropping a byte-order mark only at the very
    // start, and giving one empty line for empty input and after a final newline.
    const auto lines = lpbulk::assetListLines(c.bytes);
    EXPECT_EQ(lines, c.lines);
    // Stateless: a stateful decoder waits for the rest of a cut character instead of refusing it.
    QStringDecoder qt(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = qt.decode(QByteArrayView(c.bytes.data(), static_cast<qsizetype>(c.bytes.size())));
    // Validity must agree with Qt's decoder in every case, and for valid input the lines must
    // equal Qt's text split on newline.
    EXPECT_EQ(lines.has_value(), !qt.hasError());
    if (!lines) continue;
    std::vector<std::string> qtLines;
    for (const QString& line : text.split('\n')) qtLines.push_back(line.toStdString());
    EXPECT_EQ(*lines, qtLines);
    // assetCodes drops blank lines, trims spaces, tabs, carriage returns and DEL from both ends,
    // and raises lower-case ASCII letters, as abcd4 becoming ABCD4 shows.
    EXPECT_EQ(lpbulk::assetCodes(*lines), c.codes);
  }
}

}  // namespace
