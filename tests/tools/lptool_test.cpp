#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <set>
#include <sstream>

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/registry.h"
#include "store/arquivo_de_serie.h"
#include "store/calendar.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/lptool/lp_directory_setup.h"
#include "tools/lptool/lp_inspection.h"
#include "tools/lptool/sample_data.h"

namespace {

using lptest::LpContent;
using lptest::TempDir;

class LptoolTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::setClockSource([] { return platform::LocalDateTime{2026, 12, 12, 10, 0, 0, 0}; });
    store::initCalendar(false);
  }
  void TearDown() override { platform::setClockSource({}); }
  TempDir dir;
};

TEST_F(LptoolTest, SampleDataIsSoundAndCoversWhatTheProgramsNeed) {
  std::string error;
  ASSERT_TRUE(lptool::writeSampleData(dir.path(), error)) << error;

  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().extension() != ".LP") continue;
    ++files;
    std::vector<std::string> problems;
    ASSERT_TRUE(lptool::checkFile(entry.path(), problems, error)) << error;
    EXPECT_TRUE(problems.empty()) << entry.path() << ": " << problems.front();
  }
  EXPECT_EQ(files, 11);

  const auto share = lptest::readLp(dir / "ABCD4.LP");
  ASSERT_FALSE(share.records.empty());
  EXPECT_GE(share.records.back().Data - share.records.front().Data, 15 * 365);
  EXPECT_EQ(share.records.back().Data, store::CodificaData(11, 12, 2026));  // last business day before today
  std::set<char> kinds;
  for (const auto& e : share.events) kinds.insert(static_cast<char>(e.Tipo));
  EXPECT_EQ(kinds, (std::set<char>{'d', 'D'}));
  EXPECT_TRUE(share.adjustPrices);

  const auto fund = lptest::readLp(dir / "IJKL11.LP");
  EXPECT_TRUE(fund.hasOverflow);
  EXPECT_GT(fund.events.size(), 120u);
  EXPECT_EQ(fund.headerEventCount, 120);

  // FERIADOS.DAT holds 100 holidays, one of them a Monday, and no file has a record on them.
  std::istringstream holidays(lptest::readBytes(dir / "FERIADOS.DAT"));
  std::set<std::uint16_t> days;
  for (std::string line; std::getline(holidays, line);) days.insert(static_cast<std::uint16_t>(std::stoi(line)));
  EXPECT_EQ(days.size(), 100u);
  EXPECT_TRUE(std::any_of(days.begin(), days.end(), [](std::uint16_t d) { return store::DiaDaSemana(d) == 0; }));
  for (const auto& r : share.records) ASSERT_FALSE(days.count(r.Data)) << r.Data;
}

TEST_F(LptoolTest, CheckNamesEachKindOfDamage) {
  const auto sound = LpContent(lptest::lpDays({40000, 40001, 40002})).withEvents({{'d', 40001, 2.0}});
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;    // nullptr: sound
    std::int64_t size = 0;  // when set, the file is stretched to it (sparse)
  };
  auto unsorted = sound;
  std::swap(unsorted.records[0], unsorted.records[2]);
  auto badKind = sound;
  badKind.events[0].kind = 'Z';
  auto wrongMagic = lptest::lpBytes(sound);
  std::swap(wrongMagic[0], wrongMagic[1]);
  const Case cases[] = {
      {"sound", lptest::lpBytes(sound), nullptr},
      {"unsorted", lptest::lpBytes(unsorted), "não vem depois"},
      {"unknown event", lptest::lpBytes(badKind), "tipo desconhecido"},
      {"wrong magic", wrongMagic, "número mágico"},
      {"partial record", lptest::lpBytes(sound) + "tail", "1000 + 32 x n"},
      {"short", std::string(500, '\0'), "menor que o cabeçalho"},
      {"larger than any LP file", lptest::lpBytes(sound), "tamanho 4294968296 maior que o máximo",
       (std::int64_t{4} << 30) + 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir.write("X.LP", c.bytes);
    if (c.size) std::filesystem::resize_file(file, static_cast<std::uintmax_t>(c.size));
    std::vector<std::string> problems;
    std::string error;
    ASSERT_TRUE(lptool::checkFile(file, problems, error)) << error;
    if (!c.problem) {
      EXPECT_TRUE(problems.empty());
      continue;
    }
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
  }
}

TEST_F(LptoolTest, DumpWritesOneLinePerRecordWithShortestValues) {
  const auto file = lptest::writeLp(dir / "A.LP", LpContent{{lptest::lpDay(36526, 1.5f, 2.25f, 0.1f, 2.0f, 1e6f, 42)}});
  std::ostringstream out;
  std::string error;
  ASSERT_TRUE(lptool::printDump(file, out, error)) << error;
  EXPECT_EQ(out.str(), "01/01/2000\t36526\t1.5\t2.25\t0.1\t2\t1.175\t1000000\t42\n");
}

TEST_F(LptoolTest, UseDirectoryFillsOnlyWhatTheUserHasNotSet) {
  ASSERT_TRUE(platform::RegistryKey::create("Software\\Quorvel\\lpforge")->writeString("DiretorioSeriesLP", "/mine/"));
  std::ostringstream out;
  std::string error;
  ASSERT_TRUE(lptool::useDirectoryWhereUnset(dir.path(), out, error)) << error;
  const std::string expected = dir.path().string() + "/";
  EXPECT_EQ(platform::RegistryKey::open("Software\\Quorvel\\lpbulk")->readString("DiretorioSeriesLP"), expected);
  EXPECT_EQ(platform::RegistryKey::open("Software\\Quorvel\\lpforge")->readString("DiretorioSeriesLP"), "/mine/");
  EXPECT_EQ(platform::readProfileString(platform::Profile::Windows, "ZODE", "DiretorioSeriesLP"), expected);
  EXPECT_EQ(platform::readProfileString(platform::Profile::Zode, "Diretorios", "LPs"), expected);
}

TEST_F(LptoolTest, SummarySaysWhyAFileOrItsEventsCouldNotBeRead) {
  lptest::writeLp(dir / "ABCD4.LP", LpContent(lptest::lpDays({36526, 36528})).withEvents({{'d', 36527, 2.0}}));
  lptest::writeLp(dir / "FUND11.LP", LpContent().withEvents(std::vector<lptest::LpEvent>(125, {'r', 36527, 1.01})));
  auto wrongMagic = lptest::lpBytes(LpContent());
  std::swap(wrongMagic[0], wrongMagic[1]);
  dir.write("BAD.LP", wrongMagic);
  platform::FileFaults::failReads("FUND11.LPx");
  std::ostringstream out;
  std::string error;
  const bool listed = lptool::printSummary(dir.path(), out, error);
  platform::FileFaults::clear();
  ASSERT_TRUE(listed) << error;
  std::istringstream lines(out.str());
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 4u) << out.str();
  EXPECT_EQ(rows[1], "ABCD4\t2\t01/01/2000\t03/01/2000\t1");
  EXPECT_PRED2(lptest::mentions, rows[2], "BAD.LP\t(não abre: ");
  EXPECT_PRED2(lptest::mentions, rows[2], "marca de arquivo LP");
  EXPECT_PRED2(lptest::mentions, rows[3], "FUND11\t0\t-\t-\t? (");
  EXPECT_PRED2(lptest::mentions, rows[3], "FUND11.LPx");
}

int runLptool(const std::string& arguments, std::string& output) {
  FILE* pipe = popen((std::string(LPTOOL_PATH) + " " + arguments + " 2>&1").c_str(), "r");
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  return WEXITSTATUS(pclose(pipe));
}

TEST_F(LptoolTest, ExitsNonZeroWithAMessageNamingAFileThatDoesNotOpen) {
  std::string output;
  EXPECT_EQ(runLptool("info '" + (dir / "NADA.LP").string() + "'", output), 1);
  EXPECT_NE(output.find("NADA.LP"), std::string::npos) << output;
  const auto broken = dir.write("B.LP", std::string(1010, '\0'));
  output.clear();
  EXPECT_EQ(runLptool("check '" + broken.string() + "'", output), 1);
  output.clear();
  EXPECT_EQ(runLptool("frobnicate x", output), 2);
}

}  // namespace
