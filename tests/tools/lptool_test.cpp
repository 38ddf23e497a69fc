/*
 * Tests lptool's in-process helpers for sample data, inspection, checking, dumping, summaries and
 * directory settings, then the built binary's command-line statuses and messages. The fixture pins
 * the clock to a fixed day and rebuilds the calendar, so every date the sample generator derives
 * is predictable. It removes the registry file and both profile files before and after each test,
 * so no setting passes from one test to the next. Faults injected through platform::FileFaults are
 * cleared right after the call under test. For checkFile, true means the check ran; damage is
 * reported in the problems list, not through the return value.
 */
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
    // Every date derived from today, such as the last record of the sample data, follows this
    // clock.
    platform::setClockSource([] { return platform::LocalDateTime{2026, 12, 12, 10, 0, 0, 0}; });
    store::initCalendar(false);
    forgetSettings();
  }
  void TearDown() override {
    // An empty source is set so that the fixed day ends with the test.
    platform::setClockSource({});
    forgetSettings();
  }
  // filesystem::remove returns false instead of failing when a file is absent, so this also works
  // when no setting was stored.
  static void forgetSettings() {
    std::filesystem::remove(platform::registryFilePath());
    for (const auto profile : {platform::Profile::Windows, platform::Profile::Zode})
      std::filesystem::remove(platform::profilePath(profile));
  }
  TempDir dir;
};

TEST_F(LptoolTest, SampleDataIsSoundAndCoversWhatTheProgramsNeed) {
  std::string error;
  // false refuses to replace existing files; the folder is empty here.
  ASSERT_TRUE(lptool::writeSampleData(dir.path(), false, error)) << error;

  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().extension() != ".LP") continue;
    ++files;
    std::vector<std::string> problems;
    ASSERT_TRUE(lptool::checkFile(entry.path(), problems, error)) << error;
    EXPECT_TRUE(problems.empty()) << entry.path() << ": " << problems.front();
  }
  // Only the .LP files are counted and checked; FERIADOS.DAT and the .LPx overflow files have
  // other extensions.
  EXPECT_EQ(files, 11);

  const auto share = lptest::readLp(dir / "ABCD4.LP");
  ASSERT_FALSE(share.records.empty());
  // The first and last records are at least 15 × 365 = 5475 day numbers apart.
  EXPECT_GE(share.records.back().Data - share.records.front().Data, 15 * 365);
  // The fixed day is 12/12/2026, and the expected last record is 11/12/2026.
  EXPECT_EQ(share.records.back().Data, store::CodificaData(11, 12, 2026));  // last business day before today
  std::set<char> kinds;
  for (const auto& e : share.events) kinds.insert(static_cast<char>(e.Tipo));
  // Exactly the two event kinds 'd' and 'D' occur.
  EXPECT_EQ(kinds, (std::set<char>{'d', 'D'}));
  EXPECT_TRUE(share.adjustPrices);

  const auto fund = lptest::readLp(dir / "IJKL11.LP");
  // The fund has more events than the 120 its header holds, so the rest are kept in the overflow
  // file.
  EXPECT_TRUE(fund.hasOverflow);
  EXPECT_GT(fund.events.size(), 120u);
  EXPECT_EQ(fund.headerEventCount, 120);

  // FERIADOS.DAT holds 100 holidays, one of them a Monday, and no file has a record on them.
  std::istringstream holidays(lptest::readBytes(dir / "FERIADOS.DAT"));
  std::set<std::uint16_t> days;
  // The file holds one day number per line; the set would hide duplicates, so size 100 also means
  // 100 distinct days.
  for (std::string line; std::getline(holidays, line);) days.insert(static_cast<std::uint16_t>(std::stoi(line)));
  EXPECT_EQ(days.size(), 100u);
  // DiaDaSemana returning 0 is taken as Monday here.
  EXPECT_TRUE(std::any_of(days.begin(), days.end(), [](std::uint16_t d) { return store::DiaDaSemana(d) == 0; }));
  // ASSERT stops at the first record on a holiday and prints its day number.
  for (const auto& r : share.records) ASSERT_FALSE(days.count(r.Data)) << r.Data;
}

TEST_F(LptoolTest, SampleReplacesFilesOnlyWhenAskedAndThenWhole) {
  std::string error;
  ASSERT_TRUE(lptool::writeSampleData(dir.path(), false, error)) << error;
  // A snapshot of the first write, used to prove that failed writes later leave the fund pair
  // untouched.
  const auto before = [&] {
    std::vector<std::string> files;
    for (const char* name : {"ABCD4.LP", "IJKL11.LP", "IJKL11.LPx", "FERIADOS.DAT"})
      files.push_back(lptest::readBytes(dir / name));
    return files;
  }();

  // Without --force nothing is touched, and the refusal names what is there.
  EXPECT_FALSE(lptool::writeSampleData(dir.path(), false, error));
  EXPECT_PRED2(lptest::mentions, error, "ABCD4.LP");
  EXPECT_PRED2(lptest::mentions, error, "--force");

  // A later day makes every file different; a write failing partway through a
  // file leaves that file and its overflow file as they were.
  platform::setClockSource([] { return platform::LocalDateTime{2027, 3, 12, 10, 0, 0, 0}; });
  store::initCalendar(false);
  for (const char* failing : {"IJKL11.LPx", "IJKL11.LP"}) {
    SCOPED_TRACE(failing);
    // A write failure is injected partway into the overflow file in one pass and into the main
    // file in the other. Either way both files keep their old contents and still check clean, so
    // the pair is replaced together or not at all.
    platform::FileFaults::failWritesAfter(failing, 500);
    const bool written = lptool::writeSampleData(dir.path(), true, error);
    // The fault is cleared before the files are read back, so the reads are not affected.
    platform::FileFaults::clear();
    EXPECT_FALSE(written);
    EXPECT_EQ(lptest::readBytes(dir / "IJKL11.LP"), before[1]);
    EXPECT_EQ(lptest::readBytes(dir / "IJKL11.LPx"), before[2]);
    std::vector<std::string> problems;
    ASSERT_TRUE(lptool::checkFile(dir / "IJKL11.LP", problems, error)) << error;
    EXPECT_TRUE(problems.empty()) << problems.front();
  }
  ASSERT_TRUE(lptool::writeSampleData(dir.path(), true, error)) << error;
  EXPECT_NE(lptest::readBytes(dir / "IJKL11.LP"), before[1]);
  // The expected last record is the last business day before the new day, 12/03/2027.
  EXPECT_EQ(lptest::readLp(dir / "ABCD4.LP").records.back().Data, store::CodificaData(11, 3, 2027));
  int leftovers = 0;
  // A file without an extension would be left over from the write's temporary files.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) leftovers += entry.path().extension() == "";
  EXPECT_EQ(leftovers, 0);  // no temporary file stays behind
}

TEST_F(LptoolTest, CheckComparesTheOverflowFileWithTheHeader) {
  std::vector<lptest::LpEvent> many;
  // 125 events, five more than the header's 120, so the overflow file is needed.
  for (int i = 0; i < 125; ++i) many.push_back({'r', static_cast<std::uint16_t>(36527 + i), 1.01});
  const auto fund = LpContent(lptest::lpDays({36526})).withEvents(many);
  auto otherList = many;
  // This list equals many except for the fourth factor, giving an overflow file of the same length
  // but different content.
  otherList[3].factor = 1.5;
  const auto shortList = LpContent(lptest::lpDays({36526})).withEvents({{'d', 36526, 2.0}, {'D', 36526, 1.1}});
  // Each overflow is made by writing the file in a scratch folder and reading back its overflow
  // path; the scratch folder goes away when the lambda returns.
  const std::string fullOverflow = [&] {
    TempDir scratch;
    return lptest::readBytes(lptest::overflowPath(lptest::writeLp(scratch / "F.LP", fund)));
  }();
  const std::string otherOverflow = [&] {
    TempDir scratch;
    return lptest::readBytes(
        lptest::overflowPath(lptest::writeLp(scratch / "F.LP", LpContent(fund).withEvents(otherList))));
  }();
  // 14 bytes from offset 3 of the short file, treated by the cases as the header's two 7-byte
  // event entries; 100 * 7 and the extra substr(0, 7) use the same entry size.
  const std::string headerEntries = lptest::lpBytes(shortList).substr(3, 2 * 7);
  struct Case {
    const char* name;
    LpContent content;
    std::string overflow;  // written beside the file as it is
    const char* problem;   // nullptr: sound
  };
  // The overflow must begin with the header's entries: 120 for the fund, and exactly 2 for the
  // short list, where 2 pass, one extra asks for 3 and none fail. A partial last entry reads as an
  // interrupted write, and a file without events beside 120 entries is also a mismatch.
  const Case cases[] = {
      {"whole", fund, fullOverflow, nullptr},
      {"torn", fund, fullOverflow.substr(0, fullOverflow.size() - 3), "gravação interrompida"},
      {"cut at an entry", fund, fullOverflow.substr(0, 100 * 7), "não começa com os 120 eventos"},
      {"another list", fund, otherOverflow, "não começa com os 120 eventos"},
      {"emptied", shortList, "", "não começa com os 2 eventos"},
      {"the header's list", shortList, headerEntries, nullptr},
      {"more than a short header", shortList, headerEntries + headerEntries.substr(0, 7), "deveria ter 3"},
      {"an old file without events beside a new list", LpContent(lptest::lpDays({36526})), fullOverflow,
       "deveria ter 120"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same two names are rewritten in every case, so each case sees only its own pair.
    const auto file = dir.write("FUND11.LP", lptest::lpBytes(c.content));
    dir.write("FUND11.LPx", c.overflow);
    std::vector<std::string> problems;
    std::string error;
    ASSERT_TRUE(lptool::checkFile(file, problems, error)) << error;
    if (!c.problem) {
      EXPECT_TRUE(problems.empty()) << problems.front();
      continue;
    }
    // There must be exactly one problem, and it names the overflow file.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_PRED2(lptest::mentions, problems.front(), c.problem);
    EXPECT_PRED2(lptest::mentions, problems.front(), "FUND11.LPx");
  }
}

TEST_F(LptoolTest, InfoTellsIgnoredBytesAndKindsWithoutPassingControlBytes) {
  // An escape byte is used as an event kind, and five stray bytes follow the data.
  const auto file = lptest::writeLp(
      dir / "A.LP",
      LpContent(lptest::lpDays({36526, 36527}), {{'d', 36526, 2.0}, {'\x1b', 36527, 3.0}, {'d', 36527, 2.0}})
          .withTrailing("12345"));
  std::ostringstream out;
  std::string error;
  ASSERT_TRUE(lptool::printInfo(file, out, error)) << error;
  const std::string text = out.str();
  EXPECT_PRED2(lptest::mentions, text, "Bytes ignorados: 5 ");
  // The unknown kind is shown as the escaped text \x1b, and the raw byte never reaches the output,
  // where it could act on a terminal.
  EXPECT_PRED2(lptest::mentions, text, "  2\t\\x1b\t02/01/2000\t3\n");
  EXPECT_PRED2(lptest::mentions, text, "Tipos:\n  d = Desdobramento\n  \\x1b = desconhecido\n");
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

TEST_F(LptoolTest, CheckNamesEachKindOfDamage) {
  const auto sound = LpContent(lptest::lpDays({40000, 40001, 40002})).withEvents({{'d', 40001, 2.0}});
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;    // nullptr: sound
    std::int64_t size = 0;  // when set, the file is stretched to it (sparse)
  };
  // Each variant breaks one rule of a sound file: records out of date order, an unknown event
  // kind, swapped first two bytes, a size off the 1000 + 32 × n pattern, or a file shorter than
  // the header.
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
    // resize_file stretches the file sparsely to 4 GiB + 1000 = 4294968296 bytes, so the size
    // limit is reached without writing that much data.
    if (c.size) std::filesystem::resize_file(file, static_cast<std::uintmax_t>(c.size));
    std::vector<std::string> problems;
    std::string error;
    ASSERT_TRUE(lptool::checkFile(file, problems, error)) << error;
    if (!c.problem) {
      EXPECT_TRUE(problems.empty());
      continue;
    }
    ASSERT_FALSE(problems.empty());
    // Only the first listed problem is compared.
    EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
  }
}

TEST_F(LptoolTest, DumpWritesOneLinePerRecordWithShortestValues) {
  // Float inputs such as 0.1f are printed as 0.1, the shortest text, rather than as the widened
  // double.
  const auto file = lptest::writeLp(dir / "A.LP", LpContent{{lptest::lpDay(36526, 1.5f, 2.25f, 0.1f, 2.0f, 1e6f, 42)}});
  std::ostringstream out;
  std::string error;
  // false prints the records only; true adds the column names before the same line.
  ASSERT_TRUE(lptool::printDump(file, false, out, error)) << error;
  const std::string line = "01/01/2000\t36526\t1.5\t2.25\t0.1\t2\t1.175\t1000000\t42\n";
  EXPECT_EQ(out.str(), line);
  out.str("");
  ASSERT_TRUE(lptool::printDump(file, true, out, error)) << error;
  EXPECT_EQ(out.str(), "Data\tDia\tAbertura\tMaximo\tMinimo\tFechamento\tMedio\tVolume\tNumNeg\n" + line);
}

TEST_F(LptoolTest, UseDirectoryFillsOnlyWhatTheUserHasNotSet) {
  // A value the user already set for one program; without force it must be kept and reported.
  ASSERT_TRUE(platform::RegistryKey::create("Software\\Quorvel\\lpforge")->writeString("DiretorioSeriesLP", "/mine/"));
  std::ostringstream out;
  std::string error;
  ASSERT_TRUE(lptool::useDirectoryWhereUnset(dir.path(), false, out, error)) << error;
  // The folder is stored with a trailing slash.
  const std::string expected = dir.path().string() + "/";
  EXPECT_EQ(platform::RegistryKey::open("Software\\Quorvel\\lpbulk")->readString("DiretorioSeriesLP"), expected);
  EXPECT_EQ(platform::RegistryKey::open("Software\\Quorvel\\lpforge")->readString("DiretorioSeriesLP"), "/mine/");
  EXPECT_PRED2(lptest::mentions, out.str(), "lpforge: mantido /mine/ (--force substitui)");
  // Both profile files get the same value, under different sections and keys.
  EXPECT_EQ(platform::readProfileString(platform::Profile::Windows, "ZODE", "DiretorioSeriesLP"), expected);
  EXPECT_EQ(platform::readProfileString(platform::Profile::Zode, "Diretorios", "LPs"), expected);

  // Replacing reaches the value set by the user too.
  const auto other = dir / "outra";
  std::filesystem::create_directory(other);
  // true replaces even the value the user set.
  ASSERT_TRUE(lptool::useDirectoryWhereUnset(other, true, out, error)) << error;
  EXPECT_EQ(platform::RegistryKey::open("Software\\Quorvel\\lpforge")->readString("DiretorioSeriesLP"),
            other.string() + "/");
  EXPECT_EQ(platform::readProfileString(platform::Profile::Zode, "Diretorios", "LPs"), other.string() + "/");
}

TEST_F(LptoolTest, UseDirectoryRefusesWhatIsNoUsableFolderAndChangesNothing) {
  // A link that points at itself can never be resolved to a folder.
  std::filesystem::create_symlink(dir / "loop", dir / "loop");
  dir.write("file.txt", "x");
  const struct {
    const char* name;
    std::filesystem::path path;
    const char* reason;
  } cases[] = {
      {"missing", dir / "nada", "não existe"},
      {"a file", dir / "file.txt", "não é uma pasta"},
      {"a link loop", dir / "loop", "não pode ser usada"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream out;
    std::string error;
    // Even with force, each bad path fails before anything is stored: there is no output, and the
    // other program's key is never created.
    EXPECT_FALSE(lptool::useDirectoryWhereUnset(c.path, true, out, error));
    EXPECT_PRED2(lptest::mentions, error, c.path.string());
    EXPECT_PRED2(lptest::mentions, error, c.reason);
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(platform::RegistryKey::open("Software\\Quorvel\\lpbulk"));
  }
}

TEST_F(LptoolTest, UseDirectorySaysWhyASettingWasNotStored) {
  // Renames of the registry file fail, so storing the first setting fails.
  platform::FileFaults::failRenames("registry");
  std::ostringstream out;
  std::string error;
  const bool stored = lptool::useDirectoryWhereUnset(dir.path(), false, out, error);
  platform::FileFaults::clear();
  EXPECT_FALSE(stored);
  // The error names the setting, the program and the registry file's path.
  EXPECT_PRED2(lptest::mentions, error, "Não foi possível gravar DiretorioSeriesLP de lpbulk: ");
  EXPECT_PRED2(lptest::mentions, error, platform::registryFilePath().string());
}

TEST_F(LptoolTest, SummarySaysWhyAFileOrItsEventsCouldNotBeRead) {
  // A sound file with one event, a fund whose 125 events need the overflow file, and a file with
  // swapped magic bytes; reading FUND11.LPx is then made to fail.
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
  // The listing still succeeds; trouble with a single file goes into that file's own row.
  ASSERT_TRUE(listed) << error;
  std::istringstream lines(out.str());
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  // A header row plus one row per file, in name order.
  ASSERT_EQ(rows.size(), 4u) << out.str();
  // The row gives the name, the record count, the first and last dates, and the event count.
  EXPECT_EQ(rows[1], "ABCD4\t2\t01/01/2000\t03/01/2000\t1");
  EXPECT_PRED2(lptest::mentions, rows[2], "BAD.LP\t(não abre: ");
  EXPECT_PRED2(lptest::mentions, rows[2], "marca de arquivo LP");
  // The record count is 0, the dates are '-', and the event count is '?' with a reason that names
  // the overflow file.
  EXPECT_PRED2(lptest::mentions, rows[3], "FUND11\t0\t-\t-\t? (");
  EXPECT_PRED2(lptest::mentions, rows[3], "FUND11.LPx");
}

// Same pattern as the quotes tests' helper, with LPTOOL_PATH built in; output is appended to, not
// replaced.
int runLptool(const std::string& arguments, std::string& output) {
  FILE* pipe = popen((std::string(LPTOOL_PATH) + " " + arguments + " 2>&1").c_str(), "r");
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  return WEXITSTATUS(pclose(pipe));
}

// Each command has one entry, none left out.
TEST_F(LptoolTest, HelpListsEveryCommandOnce) {
  std::string help;
  ASSERT_EQ(runLptool("--help", help), 0);
  for (const char* command : {"info", "dump", "check", "sample", "summary", "use-directory", "export", "import",
                              "fetch", "quote-server", "quotes", "indicator", "formula"}) {
    SCOPED_TRACE(command);
    // Entries start their own line after two spaces and end with a space, so a command mentioned
    // inside another entry's text is not counted.
    const std::string entry = std::string("\n  ") + command + " ";
    const auto first = help.find(entry);
    EXPECT_NE(first, std::string::npos) << help;
    // There must be no second match after the first.
    EXPECT_EQ(help.find(entry, first + 1), std::string::npos) << help;
  }
}

TEST_F(LptoolTest, MisuseAndFailuresExitWithTheirStatusAndSayWhy) {
  // 1010 zero bytes, longer than the 1000-byte header, with no valid magic number.
  const auto broken = dir.write("B.LP", std::string(1010, '\0'));
  const auto lp = lptest::writeLp(dir / "A.LP", LpContent(lptest::lpDays({36526})));
  // A user's own file that sample must not replace without --force; it is checked unchanged at the
  // end.
  dir.write("S/ABCD4.LP", "mine");
  const std::string d = dir.path().string();
  // Status 1 is for files or folders that cannot be used, 2 for misuse of the command line.
  const struct {
    const char* name;
    std::string arguments;
    int status;
    const char* says;
  } cases[] = {
      {"a file that does not open", "info '" + d + "/NADA.LP'", 1, "NADA.LP"},
      {"a damaged file", "check '" + broken.string() + "'", 1, "número mágico"},
      {"an unknown command", "frobnicate x", 2, "comando desconhecido"},
      {"--force where it means nothing", "info --force '" + lp.string() + "'", 2, "--force vale só"},
      {"--no-header where it means nothing", "check --no-header '" + lp.string() + "'", 2, "--no-header vale só"},
      {"sample over a user's file", "sample '" + d + "/S'", 1, "ABCD4.LP (--force substitui)"},
      {"use-directory on no folder", "use-directory '" + d + "/nada'", 1, "não existe"},
      {"export with one path", "export '" + lp.string() + "'", 2, "dois caminhos"},
      {"--nominal where it means nothing", "import --nominal a.txt '" + lp.string() + "'", 2, "--nominal vale só"},
      {"export of no file", "export '" + d + "/NADA.LP' '" + d + "/x.txt'", 1, "NADA.LP"},
      {"import of no text", "import '" + d + "/nada.txt' '" + d + "/N.LP'", 1, "nada.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string output;
    EXPECT_EQ(runLptool(c.arguments, output), c.status);
    EXPECT_PRED2(lptest::mentions, output, c.says);
  }
  EXPECT_EQ(lptest::readBytes(dir / "S/ABCD4.LP"), "mine");
}

TEST_F(LptoolTest, ExportAndImportRunTheEditorsCommands) {
  const auto lp = lptest::writeLp(dir / "A.LP", LpContent(lptest::lpDays({36526, 36527}), {{'d', 36526, 2.0}}));
  const std::string d = dir.path().string();
  std::string output;
  // Exporting to a.TXT also writes the events to a.prt beside it, one CRLF-ended line per event.
  ASSERT_EQ(runLptool("export '" + lp.string() + "' '" + d + "/a.TXT'", output), 0) << output;
  EXPECT_EQ(lptest::readBytes(dir / "a.prt"), "01/01/2000;2;d\r\n");
  ASSERT_EQ(runLptool("export --nominal '" + lp.string() + "' '" + d + "/a.XLS'", output), 0) << output;
  // --nominal to .XLS writes a spreadsheet whose first two bytes are 09 00.
  EXPECT_EQ(lptest::readBytes(dir / "a.XLS").substr(0, 2), std::string("\x09\x00", 2));  // BIFF2 BOF
  // runLptool appends, so the two exports' output is cleared before the exact comparison.
  output.clear();
  ASSERT_EQ(runLptool("import '" + d + "/a.TXT' '" + d + "/B.LP'", output), 0) << output;
  // Import skips the text's first line, reads two records and loads the event from the .prt beside
  // the text.
  EXPECT_EQ(output, "2 registros importados\n1 linha ignorada (linha 1)\n1 evento carregado de " + d + "/a.prt\n");
  const auto copy = lptest::readLp(dir / "B.LP");
  EXPECT_EQ(copy.records.size(), 2u);
  // The events come through the round trip unchanged.
  EXPECT_EQ(copy.events, lptest::readLp(lp).events);
}

}  // namespace
