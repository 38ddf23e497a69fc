/*
 * Checks reading and writing of the multichart list record against two golden files laid out by
 * hand, one per program build, and the limits the codec keeps. As these tests address it, the
 * record starts with a four-byte little-endian series count. Twenty slots follow from offset 4,
 * each one length byte and 40 characters, with the indexer slot at offset 824 and the other fields
 * after it. The record is 884 bytes for lpsheet and 872 for lpcharts. Decoding takes the LP folder
 * and a file name that error messages quote, and a refused save leaves the previous file
 * untouched.
 */
#include "apps/multiserie/multichart_list_file.h"

#include <gtest/gtest.h>

#include "platform/file.h"
#include "store/store_error.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/temp_dir.h"

namespace multiserie {
namespace {

using lptest::mentions;

// Folder of the golden .MCH files, given to the build through the LP_TEST_DATA_DIR macro.
const std::filesystem::path kData = LP_TEST_DATA_DIR;

// The lists the golden files were laid out from, byte by byte, by hand.
MultichartList sheetList() {
  MultichartList list;
  // PETR4 appears twice, and the golden round trip shows duplicates are kept in order rather than
  // merged.
  list.series = {"/dados/LPs/PETR4.LP", "/dados/LPs/Ações/VALE3.LP", "/dados/LPs/PETR4.LP"};
  list.indexer = "/dados/LPs/IGPM.LP";
  list.periods = 750;
  list.weekly = true;
  list.indexed = true;
  list.removeHolidays = false;
  list.divideByIndexer = true;
  return list;
}

MultichartList chartsList() {
  // Differs from sheetList in periods and in every flag except indexed, so between the two golden
  // files each of those flags is seen both set and clear.
  MultichartList list = sheetList();
  list.periods = 1750;
  list.weekly = false;
  list.removeHolidays = true;
  list.divideByIndexer = false;
  return list;
}

// One golden file per build, with the list it must decode to and its exact size in bytes.
struct GoldenCase {
  const char* name;
  ProgramBuild build;
  const char* file;
  MultichartList (*list)();
  std::size_t size;
};

const GoldenCase kGolden[] = {
    {"lpsheet", ProgramBuild::Lpsheet, "lpsheet.MCH", sheetList, 884},
    {"lpcharts", ProgramBuild::Lpcharts, "lpcharts.MCH", chartsList, 872},
};

TEST(MultichartListFile, WritesAndReadsTheGoldenRecordOfEachBuild) {
  for (const GoldenCase& c : kGolden) {
    SCOPED_TRACE(c.name);
    const std::string golden = lptest::readBytes(kData / c.file);
    // ASSERT stops this case if the golden file itself has the wrong size, before any content is
    // compared.
    ASSERT_EQ(golden.size(), c.size);
    EXPECT_EQ(multichartRecordSize(c.build), c.size);

    lptest::TempDir dir;
    saveMultichartList(dir / "lista.MCH", c.list(), c.build);
    EXPECT_EQ(lptest::readBytes(dir / "lista.MCH"), golden);
    // Reading with an LP folder of /lps/ changes no path here, since every path is short and lies
    // outside that folder.
    EXPECT_EQ(loadMultichartList(kData / c.file, c.build, "/lps/"), c.list());
  }
}

TEST(MultichartListFile, EachBuildReadsTheOtherBuildsFiles) {
  MultichartList fromSheet = sheetList();
  fromSheet.divideByIndexer = false;  // lpcharts has no such flag
  EXPECT_EQ(loadMultichartList(kData / "lpsheet.MCH", ProgramBuild::Lpcharts, ""), fromSheet);
  // The shorter record is read whole by lpsheet, which then does not divide.
  EXPECT_EQ(loadMultichartList(kData / "lpcharts.MCH", ProgramBuild::Lpsheet, ""), chartsList());
}

TEST(MultichartListFile, SavingRefusesAPathItCannotHoldAndKeepsTheOldFile) {
  const std::string fits = "/" + std::string(35, 'a') + ".LP";  // 39 characters
  struct Case {
    const char* name;
    std::string series;
    std::string indexer;
  };
  // Each case puts the bad path second, after one that fits, and the error must name the bad one;
  // 41 characters is one over the 40 a slot holds.
  const Case cases[] = {
      {"series path of 41 characters", fits + "xx", ""},
      {"indexer path of 41 characters", fits, fits + "xx"},
      {"character outside Windows-1252", "/dados/日本.LP", ""},
  };
  lptest::TempDir dir;
  const auto file = dir.write("lista.MCH", "old");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MultichartList list;
    list.series = {fits, c.series};
    list.indexer = c.indexer;
    // The expected message names the indexer when it is the bad field, otherwise the bad series.
    const std::string offending = c.indexer.empty() ? c.series : c.indexer;
    try {
      saveMultichartList(file, list, ProgramBuild::Lpsheet);
      ADD_FAILURE() << "saved";
    } catch (const store::EStoreError& e) {
      EXPECT_PRED2(mentions, e.what(), offending);
    }
    // The old content survives every refused save.
    EXPECT_EQ(lptest::readBytes(file), "old");
  }

  MultichartList full;
  // Twenty-one series exceed the 20 slots of the record, so encoding throws even though every path
  // fits.
  full.series.assign(21, fits);
  EXPECT_THROW(encodeMultichartList(full, ProgramBuild::Lpcharts), store::EStoreError);
  full.series.resize(20);
  full.series.back() = fits + "x";  // exactly 40 characters
  // A 40-character path fills its slot completely and still round-trips, so the limit of 40 is
  // inclusive.
  EXPECT_EQ(decodeMultichartList(encodeMultichartList(full, ProgramBuild::Lpcharts), ProgramBuild::Lpcharts, "", "x"),
            full);
}

TEST(MultichartListFile, ReadingRejectsBadCountsAndShortFilesNamingTheFile) {
  std::string record = lptest::readBytes(kData / "lpsheet.MCH");
  // Each count is written little-endian into bytes 0 to 3, so 21 becomes 15 00 00 00 and -1
  // becomes FF FF FF FF. A negative count, one over the 20 slots and the largest int32 are all
  // rejected, and the message names both the file and the count.
  for (const std::int32_t count : {-1, 21, 0x7FFFFFFF}) {
    SCOPED_TRACE(count);
    for (int i = 0; i < 4; ++i) record[i] = static_cast<char>((static_cast<std::uint32_t>(count) >> (8 * i)) & 0xFF);
    try {
      decodeMultichartList(record, ProgramBuild::Lpsheet, "", "/tmp/ruim.MCH");
      ADD_FAILURE() << "accepted";
    } catch (const store::EStoreError& e) {
      EXPECT_PRED2(mentions, e.what(), "/tmp/ruim.MCH");
      EXPECT_PRED2(mentions, e.what(), std::to_string(count));
    }
  }

  lptest::TempDir dir;
  // 871 bytes is one short of the lpcharts record, the shorter of the two, so neither build
  // accepts it, and the failure is caught as store::EInOutError.
  const auto shortFile = dir.write("curto.MCH", lptest::readBytes(kData / "lpcharts.MCH").substr(0, 871));
  for (const ProgramBuild build : {ProgramBuild::Lpsheet, ProgramBuild::Lpcharts}) {
    try {
      loadMultichartList(shortFile, build, "");
      ADD_FAILURE() << "accepted";
    } catch (const store::EInOutError& e) {
      EXPECT_PRED2(mentions, e.what(), shortFile.string());
    }
  }
}

TEST(MultichartListFile, ReadingClampsLengthsAndIgnoresMeaninglessBytes) {
  std::string record(kLpsheetRecordSize, '\x55');  // garbage everywhere a field does not reach
  // A count of 2 means only the first two slots are read, so the 0x55 left in slots 3 to 20 is
  // ignored.
  record.replace(0, 4, std::string("\x02\0\0\0", 4));
  // Length byte 200 is clamped to the 40 characters a slot holds, so the whole 40-character text
  // at bytes 5 to 44 is read.
  record[4] = static_cast<char>(200);
  record.replace(5, 40, "/" + std::string(39, 'x'));
  record[45] = 40;  // longer than the text, padded with zeros
  // The second slot starts at 45 = 4 + 41; its declared length is 40, but the text ends at the
  // zero padding, which gives /ab.
  record.replace(46, 40, "/ab" + std::string(37, '\0'));
  // The indexer slot begins at 824 = 4 + 20 × 41, here with a length of 3.
  record[824] = 3;
  record.replace(825, 3, "/ix");
  const MultichartList list = decodeMultichartList(record, ProgramBuild::Lpsheet, "", "x");
  EXPECT_EQ(list.series, (std::vector<std::string>{"/" + std::string(39, 'x'), "/ab"}));
  EXPECT_EQ(list.indexer, "/ix");
  EXPECT_FALSE(list.weekly);  // 0x55: only 1 means weekly
  // Indexed is true from the same 0x55 byte, so unlike weekly it does not demand exactly 1.
  EXPECT_TRUE(list.indexed);
}

TEST(MultichartListFile, SeriesOfTheLpFolderAreStoredByNameAndLongPathsElsewhereRefused) {
  const std::string folder = "/home/ana/Documentos/quorvel32/LPs";
  const std::string inside = folder + "/ABCD4.LP";  // 43 characters
  const struct {
    const char* name;
    std::string lpDirectory;
    std::string series;
    const char* stored;  // nullptr: refused, naming the series
  } cases[] = {
      {"in the folder", folder + "/", inside, "ABCD4.LP"},
      {"folder named without the final slash", folder, inside, "ABCD4.LP"},
      {"a short path elsewhere as it is", folder + "/", "/dados/XPTO3.LP", "/dados/XPTO3.LP"},
      {"a name the reader takes for a Windows path keeps its folder", "/lps/", "/lps/c:x.LP", "/lps/c:x.LP"},
      {"a long path elsewhere", folder + "/", "/home/ana/Documentos/outras/XPTO3.LP.antigo", nullptr},
      {"a subfolder is elsewhere", folder + "/", folder + "/velhos/ABCD4.LP", nullptr},
      {"no LP folder", "", inside, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MultichartList list;
    list.series = {c.series};
    // The indexer gets the same path as the series, so both slots are checked against the same
    // rule.
    list.indexer = c.series;
    // A path over 40 characters that cannot become a bare name in the LP folder is refused, naming
    // the series, and a subfolder of the LP folder does not count as inside it.
    if (!c.stored) {
      try {
        encodeMultichartList(list, ProgramBuild::Lpsheet, c.lpDirectory);
        ADD_FAILURE() << "encoded";
      } catch (const store::EStoreError& e) {
        EXPECT_PRED2(mentions, e.what(), c.series);
      }
      continue;
    }
    const std::string record = encodeMultichartList(list, ProgramBuild::Lpsheet, c.lpDirectory);
    const std::string stored = c.stored;
    // Offset 4 is the first series slot and 824 the indexer slot, each one length byte followed by
    // the stored text, for example 8 then ABCD4.LP.
    EXPECT_EQ(record.substr(4, 1 + stored.size()), static_cast<char>(stored.size()) + stored);    // first series
    EXPECT_EQ(record.substr(824, 1 + stored.size()), static_cast<char>(stored.size()) + stored);  // indexer
    // Decoding with the same LP folder puts the folder back in front of a bare name, giving the
    // full path that was encoded.
    EXPECT_EQ(decodeMultichartList(record, ProgramBuild::Lpsheet, c.lpDirectory, "x"), list);
  }
}

TEST(MultichartListFile, WindowsPathsBecomeFileNamesInTheLpDirectory) {
  MultichartList old;
  old.series = {"C:\\DADOS\\LPS\\ABCD4.LP", "LPS\\XPTO3.LP", "/aqui/PETR4.LP"};
  old.indexer = "c:igpm.lp";
  // Paths the encoder takes as they are: only the reader reinterprets them.
  const std::string record = encodeMultichartList(old, ProgramBuild::Lpcharts);
  // The reader drops the Windows drive and folders and joins the name to the LP folder, so
  // C:\DADOS\LPS\ABCD4.LP and c:igpm.lp land in /home/ana/LPs/; a path with forward slashes is
  // left alone.
  const MultichartList list = decodeMultichartList(record, ProgramBuild::Lpcharts, "/home/ana/LPs/", "x");
  EXPECT_EQ(list.series,
            (std::vector<std::string>{"/home/ana/LPs/ABCD4.LP", "/home/ana/LPs/XPTO3.LP", "/aqui/PETR4.LP"}));
  EXPECT_EQ(list.indexer, "/home/ana/LPs/igpm.lp");
}

TEST(MultichartListFile, FileFailuresNameTheFile) {
  lptest::TempDir dir;
  try {
    // A missing file is reported with the not-found text followed by its full path.
    loadMultichartList(dir / "nada.MCH", ProgramBuild::Lpsheet, "");
    ADD_FAILURE() << "loaded";
  } catch (const store::EStoreError& e) {
    EXPECT_PRED2(mentions, e.what(), "Arquivo não encontrado");
    EXPECT_PRED2(mentions, e.what(), (dir / "nada.MCH").string());
  }

  const auto file = dir.write("lista.MCH", "old");
  // With renames onto lista.MCH made to fail, the save must report the creation error with the
  // path and keep the old content.
  platform::FileFaults::failRenames("lista.MCH");
  try {
    saveMultichartList(file, sheetList(), ProgramBuild::Lpsheet);
    ADD_FAILURE() << "saved";
  } catch (const store::EStoreError& e) {
    EXPECT_PRED2(mentions, e.what(), "Erro na criação de arquivo");
    EXPECT_PRED2(mentions, e.what(), file.string());
  }
  platform::FileFaults::clear();
  EXPECT_EQ(lptest::readBytes(file), "old");
}

}  // namespace
}  // namespace multiserie
