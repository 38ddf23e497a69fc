#include "apps/lpbulk/command_line.h"

#include <gtest/gtest.h>

#include <QStringDecoder>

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
  QStringList args{"lpbulk"};
  for (const auto& a : arguments) args << QString::fromStdString(a);
  lptest::StringOutput out;
  std::ostringstream messages;
  Outcome r;
  r.exitCode = lpbulk::runCommandLine(args, out, messages);
  r.out = out.text;
  r.messages = messages.str();
  return r;
}

class CommandLineTest : public testing::Test {
 protected:
  void SetUp() override {
    lptest::writeLp(lps / "ABCD4.LP", lptest::LpContent(lptest::lpDayRange(36528, 5)));
    lptest::writeLp(lps / "WXYZ3.LP", lptest::LpContent(lptest::lpDays({36529, 36532})));
    store::DiretorioLP = lps.path().string() + "/";
  }

  std::string windowTable(std::vector<std::string> lines, std::vector<ValueItem> items) const {
    lpbulk::BulkExportRequest request;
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
    std::vector<std::string> arguments = {"--from", "03/01/2000", "--to", "7/1/2000", "--output", output};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Outcome r = run(arguments);
    ASSERT_EQ(r.exitCode, 0) << r.messages;
    EXPECT_EQ(lptest::TempDir::read(output), windowTable(c.lines, c.items));
  }
}

TEST_F(CommandLineTest, DirectoryOptionAndStandardOutput) {
  store::DiretorioLP = "/nao/existe/";
  const Outcome r = run({"--from", "03/01/2000", "--to", "07/01/2000", "--dir", lps.path().string(), "--fields", "FECH",
                         "--output", "-", "ABCD4"});
  ASSERT_EQ(r.exitCode, 0) << r.messages;
  EXPECT_EQ(r.out, windowTable({"ABCD4"}, {ValueItem::Fechamento}));
  EXPECT_EQ(r.messages, "");
}

TEST_F(CommandLineTest, MissingFilesAreReportedAfterASuccessfulExport) {
  const Outcome r = run({"--from", "03/01/2000", "--to", "03/01/2000", "--output", "-", "NADA3", "ABCD4"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_PRED2(lptest::mentions, r.messages, "NADA3");
}

TEST_F(CommandLineTest, LastDaysOfTheDayNumberRange) {
  const Outcome r = run({"--from", "02/06/2079", "--to", "04/06/2079", "--fields", "", "--output", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.messages;
  EXPECT_EQ(r.out, "Data\r\n65533\r\n");  // Friday; Saturday and Sunday 04/06/2079 are skipped
  EXPECT_EQ(run({"--from", "31/12/1899", "--to", "01/01/1900", "--fields", "", "--output", "-"}).out,
            "Data\r\n2\r\n");  // Sunday 31/12/1899 is day 1
}

TEST_F(CommandLineTest, BadArgumentsAreRefusedWithAClearMessage) {
  const auto latin1 = work.write("latin1.txt", "ABCD4\n\xC7\xC3O3\n");
  struct Case {
    std::vector<std::string> arguments;
    const char* mentioned;
  } cases[] = {
      {{"--from", "03/01/2000", "--to", "07/01/2000", "ABCD4"}, "--output"},
      {{"--from", "31/02/2000", "--to", "07/01/2000", "--output", "-"}, "31/02/2000"},
      {{"--from", "03/01/2000", "--to", "2000-01-07", "--output", "-"}, "2000-01-07"},
      {{"--from", "30/12/1899", "--to", "07/01/2000", "--output", "-"}, "31/12/1899 a 04/06/2079"},
      {{"--from", "03/01/2000", "--to", "05/06/2079", "--output", "-"}, "05/06/2079"},
      {{"--from", "03/01/2000", "--to", "07/01/2000", "--fields", "MAX,ABERT", "--output", "-"}, "ABERT"},
      {{"--from", "03/01/2000", "--to", "07/01/2000", "--fields", "MAX,,MIN", "--output", "-"}, "--fields"},
      {{"--from", "03/01/2000", "--to", "07/01/2000", "--ate", "x", "--output", "-"}, "ate"},
      {{"--from", "03/01/2000", "--to", "07/01/2000", "--assets-file", "/nao/existe.txt", "--output", "-"},
       "/nao/existe.txt"},
      {{"--from", "03/01/2000", "--to", "07/01/2000", "--assets-file", latin1.string(), "--output", "-"}, "UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mentioned);
    const Outcome r = run(c.arguments);
    EXPECT_EQ(r.exitCode, lpbulk::kExitUsage);
    EXPECT_PRED2(lptest::mentions, r.messages, c.mentioned);
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(CommandLineTest, FailedExportExitsWithTheReason) {
  const auto output = work.write("tabela.txt", "antigo");
  platform::FileFaults::failWritesAfter("tabela.txt", 0);
  const Outcome r = run({"--from", "03/01/2000", "--to", "07/01/2000", "--output", output.string(), "ABCD4"});
  platform::FileFaults::clear();
  EXPECT_EQ(r.exitCode, lpbulk::kExitFailure);
  EXPECT_PRED2(lptest::mentions, r.messages, output.string());
  EXPECT_EQ(lptest::TempDir::read(output), "antigo");

  const Outcome refused = run({"--from", "03/01/2000", "--to", "07/01/2000", "--output", "-", "ĞX3"});
  EXPECT_EQ(refused.exitCode, lpbulk::kExitFailure);
  EXPECT_PRED2(lptest::mentions, refused.messages, "ĞX3");
}

TEST_F(CommandLineTest, HelpAndVersion) {
  const Outcome help = run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_PRED2(lptest::mentions, help.out, "--assets-file");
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
    const auto lines = lpbulk::assetListLines(c.bytes);
    EXPECT_EQ(lines, c.lines);
    // Stateless: a stateful decoder waits for the rest of a cut character instead of refusing it.
    QStringDecoder qt(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = qt.decode(QByteArrayView(c.bytes.data(), static_cast<qsizetype>(c.bytes.size())));
    EXPECT_EQ(lines.has_value(), !qt.hasError());
    if (!lines) continue;
    std::vector<std::string> qtLines;
    for (const QString& line : text.split('\n')) qtLines.push_back(line.toStdString());
    EXPECT_EQ(*lines, qtLines);
    EXPECT_EQ(lpbulk::assetCodes(*lines), c.codes);
  }
}

}  // namespace
