/*
 * Tests TArquivoDeSerie and the LP record and event codecs it uses. Each test builds a file with
 * writeLp or raw bytes, acts through the object, then reads the file back with readLp or
 * readBytes, so results are checked against the disk. The layout relied on is a 1000-byte header
 * followed by 32-byte records numbered from 1, with 7-byte event entries, up to 120 in the header
 * and a longer list also in an overflow file named like the LP file plus "x". FileFaults injects
 * failures by file name.
 */
#include "store/arquivo_de_serie.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <future>
#include <limits>
#include <string>
#include <vector>

#include "platform/file.h"
#include "store/store_error.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/temp_dir.h"

namespace store {
namespace {

using lptest::datesOf;
using lptest::LpContent;
using lptest::lpDayRange;
using lptest::lpDays;
using Dates = std::vector<std::uint16_t>;

// The expected bytes are the on-disk form in file order, not field order: the comments show Medio
// stored before Abertura.
TEST(LpRecord, EncodesEveryFieldAtItsFileOffset) {
  TRegistroLP r;
  r.Data = 36526;
  r.NumNeg = 300;
  r.Maximo = 2.5f;
  r.Minimo = 1.0f;
  r.Fechamento = 2.0f;
  r.Abertura = 1.5f;
  r.Spare = 9.0f;
  r.Medio = 100.0f;
  r.Volume = -2.5f;
  const std::vector<unsigned char> expected = {
      0xAE, 0x8E, 0x2C, 0x01,  // Data, NumNeg
      0x82, 0x00, 0x00, 0x20,  // Maximo 2.5
      0x81, 0x00, 0x00, 0x00,  // Minimo 1
      0x82, 0x00, 0x00, 0x00,  // Fechamento 2
      0x87, 0x00, 0x00, 0x48,  // Medio 100
      0x81, 0x00, 0x00, 0x40,  // Abertura 1.5
      0x82, 0x00, 0x00, 0xA0,  // Volume -2.5
      0x00, 0x00, 0x00, 0x00,  // reserved
  };
  // Prefilled with 0xEE so that any byte the encoder skipped would show; the last four must come
  // out zero.
  std::vector<unsigned char> bytes(kRecordSize, 0xEE);
  encodeRecord(r, bytes.data());
  EXPECT_EQ(bytes, expected);

  TRegistroLP back = decodeRecord(bytes.data());
  // Spare is not stored and decodes as zero, so it is copied back before comparing the other
  // fields.
  EXPECT_EQ(back.Spare, 0.0f);
  back.Spare = r.Spare;
  EXPECT_EQ(back, r);

  const TRegistroDia dayRecord = decodeDayRecord(bytes.data());
  // The day form reads the same bytes: it leads with 1 for a valid record and gives the count 300
  // back as a float in its last field.
  EXPECT_EQ(dayRecord, (TRegistroDia{1, 36526, 0, 1.5f, 2.5f, 1.0f, 2.0f, -2.5f, 300.0f}));
}

TEST(LpRecord, ADayWithoutHighIsNotValid) {
  std::vector<unsigned char> bytes(kRecordSize);
  encodeRecord(lptest::lpDay(10, 1, 0, 1, 1), bytes.data());
  EXPECT_EQ(decodeDayRecord(bytes.data()).Valido, 0);
}

TEST(LpRecord, EncodesAnEventEntry) {
  const TEvento e{'F', 36526, factorToShortReal(2.0)};
  unsigned char bytes[kEventSize];
  encodeEvent(e, bytes);
  // The day takes the same two bytes it takes in a record, and the factor takes the last four.
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + kEventSize),
            (std::vector<unsigned char>{'F', 0xAE, 0x8E, 0x82, 0x00, 0x00, 0x00}));
  EXPECT_EQ(decodeEvent(bytes), e);
}

class LpFileTest : public testing::Test {
 protected:
  void TearDown() override { platform::FileFaults::clear(); }

  std::string path() const { return (dir / "ABCD4.LP").string(); }
  std::string overflow() const { return path() + "x"; }

  void open(const LpContent& content, TArquivoDeSerie::Access access = TArquivoDeSerie::Access::ReadWrite) {
    lptest::writeLp(path(), content);
    lp.AbreArquivo(path(), access);
    ASSERT_TRUE(lp.Aberto) << lp.errorText();
  }
  void openWithHeader(const LpContent& content) {
    open(content);
    ASSERT_TRUE(lp.LoadHeader()) << lp.errorText();
  }
  lptest::LpFile disk() const { return lptest::readLp(path()); }
  Dates datesOnDisk() const { return datesOf(disk().records); }

  lptest::TempDir dir;
  TArquivoDeSerie lp;
};

// ---- Opening ----

TEST_F(LpFileTest, OpensOnlyFilesWithTheMarkAndAWholeHeader) {
  // Opening needs the mark and at least 969 bytes: 968 fails, while 969 and 999 open with no
  // records. Only whole 32-byte records after byte 1000 count, so 17 extra bytes still give three.
  const std::string threeDays = lptest::lpBytes(LpContent(lpDays({10, 20, 30})));
  std::string wrongOrder = threeDays;
  // Swapping the two mark bytes is enough to be refused, whatever follows.
  std::swap(wrongOrder[0], wrongOrder[1]);
  struct Case {
    const char* name;
    std::string bytes;
    bool opens;
    int records;
  } cases[] = {
      {"empty file", "", false, 0},
      {"968 bytes", threeDays.substr(0, 968), false, 0},
      {"969 bytes", threeDays.substr(0, 969), true, 0},
      {"999 bytes", threeDays.substr(0, 999), true, 0},
      {"header only", threeDays.substr(0, 1000), true, 0},
      {"three records", threeDays, true, 3},
      {"three records and 17 bytes", threeDays + std::string(17, '\x7F'), true, 3},
      {"mark in the wrong byte order", wrongOrder, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lptest::writeBytes(path(), c.bytes);
    TArquivoDeSerie f;
    f.AbreArquivo(path());
    EXPECT_EQ(f.Aberto, c.opens);
    if (c.opens) {
      EXPECT_EQ(f.NumRegistros, c.records);
      EXPECT_EQ(f.NomeArquivo, path());
      EXPECT_EQ(f.errorText(), "");
    } else {
      EXPECT_PRED2(lptest::mentions, f.errorText(), path());
      EXPECT_EQ(f.NomeArquivo, "");
    }
    f.FechaArquivo();
  }
}

TEST_F(LpFileTest, RefusesAFifoOrAFileLargerThanAnyLpFileAtOnce) {
  const std::string oneDay = lptest::lpBytes(LpContent(lpDays({10})));
  // resize_file extends with zeros, so a file of any size is made without writing its contents.
  const auto sized = [&](std::int64_t size) {
    lptest::writeBytes(path(), oneDay);
    std::filesystem::resize_file(path(), static_cast<std::uintmax_t>(size));
  };
  // kMaxFileSize is 2098120, that is 1000 + 65535 × 32, and one record more gives the 2098152 in
  // the expected message.
  const struct {
    const char* name;
    std::function<void()> stage;
    const char* reason;  // nullptr: opens
  } cases[] = {
      {"the largest LP file", [&] { sized(kMaxFileSize); }, nullptr},
      {"one record more", [&] { sized(kMaxFileSize + kRecordSize); },
       "tamanho 2098152 maior que o máximo de um arquivo LP (2098120 bytes)"},
      {"4 GiB", [&] { sized(std::int64_t{4} << 30); }, "tamanho 4294967296 maior que o máximo"},
      {"FIFO", [&] { ::mkfifo(path().c_str(), 0600); }, "não é um arquivo comum"},
  };
  for (const auto& c : cases) {
    for (const auto access : {TArquivoDeSerie::Access::ReadOnly, TArquivoDeSerie::Access::ReadWrite}) {
      SCOPED_TRACE(c.name);
      c.stage();
      // Opening a FIFO for reading alone can block until a writer appears, so the open runs on its
      // own thread under a time limit.
      auto opening = std::async(std::launch::async, [&] {
        TArquivoDeSerie f;
        f.AbreArquivo(path(), access);
        const std::string error = f.Aberto ? "" : f.errorText();
        f.FechaArquivo();
        return error;
      });
      if (opening.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ::close(::open(path().c_str(), O_RDWR | O_NONBLOCK));  // lets a blocked open go
        ADD_FAILURE() << "the open did not return";
      }
      const std::string error = opening.get();
      if (c.reason) {
        EXPECT_PRED2(lptest::mentions, error, path());
        EXPECT_PRED2(lptest::mentions, error, c.reason);
      } else {
        EXPECT_EQ(error, "");
      }
      // Removed after each run because mkfifo fails on a path that already exists.
      std::filesystem::remove(path());
    }
  }
}

TEST_F(LpFileTest, SaysWhyAFileDidNotOpen) {
  // A missing file and a refused open both leave Aberto false with a message that names the file.
  lp.AbreArquivo((dir / "NADA.LP").string());
  EXPECT_FALSE(lp.Aberto);
  EXPECT_PRED2(lptest::mentions, lp.errorText(), "NADA.LP");

  lptest::writeLp(path(), LpContent(lpDays({10})));
  platform::FileFaults::failOpens("ABCD4.LP");
  lp.AbreArquivo(path());
  EXPECT_FALSE(lp.Aberto);
  EXPECT_PRED2(lptest::mentions, lp.errorText(), path());
}

TEST_F(LpFileTest, FindsTheFileWhateverTheLetterCase) {
  lptest::writeLp(dir / "abcd4.lp", LpContent(lpDays({10, 20})));
  // Asked for ABCD4.LP, it opens abcd4.lp and keeps the name as found on disk.
  lp.AbreArquivo(path());
  ASSERT_TRUE(lp.Aberto) << lp.errorText();
  EXPECT_EQ(lp.NomeArquivo, (dir / "abcd4.lp").string());
  EXPECT_EQ(lp.NumRegistros, 2);
}

TEST_F(LpFileTest, ReadOnlyAccessReadsButNeverWrites) {
  open(LpContent(lpDays({10, 20})), TArquivoDeSerie::Access::ReadOnly);
  const std::string before = lptest::readBytes(path());
  TRegistroLP r;
  ASSERT_TRUE(lp.SeekRegistro(2));
  ASSERT_TRUE(lp.LeRegistroCompleto(r));
  EXPECT_EQ(r.Data, 20);
  ASSERT_TRUE(lp.SeekRegistro(1));
  // A write through a read-only opening fails and leaves every byte as it was.
  EXPECT_FALSE(lp.EscreveRegistro(r));
  EXPECT_PRED2(lptest::mentions, lp.errorText(), path());
  EXPECT_EQ(lptest::readBytes(path()), before);
}

TEST_F(LpFileTest, ClosingKeepsTheNameAndTheLoadedHeader) {
  openWithHeader(LpContent(lpDays({10})).withEvents({{'F', 10, 2.0}}));
  // After closing, the name and the loaded events stay, but reads fail.
  lp.FechaArquivo();
  EXPECT_FALSE(lp.Aberto);
  EXPECT_EQ(lp.NomeArquivo, path());
  EXPECT_EQ(lp.eventCount(), 1);
  TRegistroLP r;
  EXPECT_FALSE(lp.LeRegistroCompleto(r));
}

// ---- Positioning and reading ----

TEST_F(LpFileTest, SeekDiaFindsTheDayOrTheRecordBeforeIt) {
  // An exact match returns its record number; otherwise -1, with the position left at the record
  // before the day, or at the first or last record when the day lies outside: 35 leaves it at 30,
  // 5 and 0 at 10, 60 and 65535 at 50.
  open(LpContent(lpDays({10, 20, 30, 40, 50})));
  struct Case {
    std::uint16_t day;
    int result;
    std::uint16_t dayAtPosition;
  } cases[] = {{35, -1, 30}, {5, -1, 10}, {60, -1, 50}, {10, 1, 10},
               {50, 5, 50},  {30, 3, 30}, {0, -1, 10},  {65535, -1, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    EXPECT_EQ(lp.SeekDia(c.day), c.result);
    TRegistroLP r;
    ASSERT_TRUE(lp.LeRegistroCompleto(r));
    EXPECT_EQ(r.Data, c.dayAtPosition);
  }
}

TEST_F(LpFileTest, SeekDiaInAnEmptyFileStaysAtTheEnd) {
  // With no records, every day gives -1, the end of file and no error text.
  open({});
  for (const std::uint16_t day : {0, 1, 36526}) {
    SCOPED_TRACE(day);
    EXPECT_EQ(lp.SeekDia(day), -1);
    EXPECT_TRUE(lp.FimDeArquivo());
    EXPECT_EQ(lp.errorText(), "");
  }
}

TEST_F(LpFileTest, ReadsRecordByRecordUntilTheEnd) {
  const auto days = lpDays({10, 20, 30});
  open(LpContent(days));
  ASSERT_TRUE(lp.SeekRegistro(1));
  Dates read;
  // FimDeArquivo turns true right after the third read, so the loop reads each record once.
  while (!lp.FimDeArquivo()) {
    TRegistroDia d;
    EXPECT_TRUE(lp.LeRegistro(d));
    read.push_back(d.Data);
  }
  EXPECT_EQ(read, (Dates{10, 20, 30}));

  TRegistroDia d;
  // A try block rather than EXPECT_THROW, so the message can be checked for the file and the
  // record number.
  try {
    lp.LeRegistro(d);
    FAIL() << "reading past the end did not raise";
  } catch (const EInOutError& e) {
    EXPECT_PRED2(lptest::mentions, e.what(), path());
    EXPECT_PRED2(lptest::mentions, e.what(), "registro 4");
  }
  TRegistroLP r;
  EXPECT_FALSE(lp.LeRegistroCompleto(r));
  EXPECT_PRED2(lptest::mentions, lp.errorText(), path());
  EXPECT_EQ(lp.DiaDoRegistro(4), 0);
  EXPECT_EQ(lp.DiaDoRegistro(2), 20);
  EXPECT_FALSE(lp.SeekRegistro(0));  // would land in the header
}

TEST_F(LpFileTest, AFailedReadIsReportedNotTakenForTheEnd) {
  open(LpContent(lpDays({10, 20, 30})));
  platform::FileFaults::failReads("ABCD4.LP");
  // The message names record 2, and LeRegistro raises for the same failure rather than reporting
  // the end.
  ASSERT_TRUE(lp.SeekRegistro(2));
  TRegistroLP r;
  EXPECT_FALSE(lp.LeRegistroCompleto(r));
  EXPECT_PRED2(lptest::mentions, lp.errorText(), "registro 2 de " + path());
  TRegistroDia d;
  EXPECT_THROW(lp.LeRegistro(d), EInOutError);
}

TEST_F(LpFileTest, SpanReadsGiveWhatRecordByRecordReadsGive) {
  const auto days = lpDays({10, 20, 30, 40, 50});
  // The 17 stray bytes after the records must not count as a record in any span read.
  open(LpContent(days).withTrailing(std::string(17, '\x01')));

  std::vector<TRegistroLP> span;
  // A count larger than the file is cut to the records that exist.
  ASSERT_EQ(lp.readRecords(1, 100, span), 5);
  EXPECT_EQ(span, days);
  EXPECT_TRUE(lp.SeekRegistro(1));
  for (const auto& expected : days) {
    TRegistroLP one;
    ASSERT_TRUE(lp.LeRegistroCompleto(one));
    EXPECT_EQ(one, expected);
  }

  std::vector<TRegistroDia> asDays;
  ASSERT_EQ(lp.readDayRecords(4, 2, asDays), 2);
  ASSERT_TRUE(lp.SeekRegistro(4));
  for (const auto& expected : asDays) {
    TRegistroDia one;
    lp.LeRegistro(one);
    EXPECT_EQ(one, expected);
  }

  std::vector<unsigned char> raw;
  ASSERT_EQ(lp.readRawRecords(2, 3, raw), 3);
  // Records 2 to 4 start at 1000 + 32 × (2 − 1) = 1032 and take 3 × 32 = 96 bytes.
  EXPECT_EQ(std::string(raw.begin(), raw.end()), lptest::readBytes(path()).substr(1032, 96));
  // The position follows the last record read.
  ASSERT_EQ(lp.readRecords(2, 2, span), 2);
  TRegistroLP next;
  ASSERT_TRUE(lp.LeRegistroCompleto(next));
  // Reading records 2 and 3 leaves the position on record 4, day 40.
  EXPECT_EQ(next.Data, 40);

  // Starting past the last record gives 0 and empties the output.
  EXPECT_EQ(lp.readRecords(6, 10, span), 0);
  EXPECT_TRUE(span.empty());
  EXPECT_EQ(lp.readRecords(3, 0, span), 0);
  EXPECT_EQ(lp.readRecords(0, 1, span), -1);
  // Even the largest int as a count is cut to the 5 records.
  EXPECT_EQ(lp.readRecords(1, std::numeric_limits<int>::max(), span), 5);

  platform::FileFaults::failReads("ABCD4.LP");
  EXPECT_EQ(lp.readRecords(1, 5, span), -1);
  EXPECT_PRED2(lptest::mentions, lp.errorText(), path());
}

// DataUltimaAtualizacao gives the day of the last whole record, ignoring stray bytes, and 0 when
// there is none; LeUltimoRegistroCompleto then fails.
TEST_F(LpFileTest, LastRecordIsTheLastWholeOne) {
  struct Case {
    const char* name;
    LpContent content;
    std::uint16_t last;
  } cases[] = {
      {"three days", LpContent(lpDays({10, 20, 30})), 30},
      {"three days and 17 bytes", LpContent(lpDays({10, 20, 30})).withTrailing(std::string(17, '\x05')), 30},
      {"no records", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.content);
    EXPECT_EQ(lp.DataUltimaAtualizacao(), c.last);
    TRegistroLP r;
    EXPECT_EQ(lp.LeUltimoRegistroCompleto(r), c.last != 0);
    if (c.last != 0) {
      EXPECT_EQ(r, c.content.records.back());
    }
    lp.FechaArquivo();
  }
}

// ---- Structural edits ----

TEST_F(LpFileTest, InsereRegistroMakesRoomAtTheGivenRecord) {
  // Inserting at a record moves it and every later one up by one; at NumRegistros + 1, here 4, it
  // appends.
  struct Case {
    int at;
    std::uint16_t day;
    Dates after;
  } cases[] = {
      {4, 40, {10, 20, 30, 40}},
      {1, 5, {5, 10, 20, 30}},
      {2, 15, {10, 15, 20, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    open(LpContent(lpDays({10, 20, 30})));
    const auto inserted = lpDays({c.day})[0];
    EXPECT_TRUE(lp.InsereRegistro(c.at, inserted));
    EXPECT_EQ(lp.NumRegistros, 4);
    EXPECT_EQ(datesOnDisk(), c.after);
    EXPECT_EQ(disk().records[c.at - 1], inserted);
    lp.FechaArquivo();
  }
}

TEST_F(LpFileTest, InsereRegistroRefusesPositionsOutsideTheFile) {
  open(LpContent(lpDays({10, 20, 30})));
  const std::string before = lptest::readBytes(path());
  // 0, -1 and 5, two past the last record, are all refused with the file untouched.
  for (const int at : {0, -1, 5}) {
    SCOPED_TRACE(at);
    EXPECT_FALSE(lp.InsereRegistro(at, lpDays({1})[0]));
    EXPECT_PRED2(lptest::mentions, lp.errorText(), path());
  }
  EXPECT_EQ(lptest::readBytes(path()), before);
  EXPECT_EQ(lp.NumRegistros, 3);
}

TEST_F(LpFileTest, InsertingAndDeletingMoveManyRecordsIntact) {
  // lpDayRange(2, 5000) yields 5000 records here, as 5000 + 1 inserted − 3 deleted is the expected
  // 4998.
  auto days = lpDayRange(2, 5000);
  open(LpContent(days));
  const auto first = lpDays({1})[0];
  ASSERT_TRUE(lp.InsereRegistro(1, first)) << lp.errorText();
  days.insert(days.begin(), first);
  EXPECT_EQ(disk().records, days);

  ASSERT_TRUE(lp.DeletaRange(2, 4)) << lp.errorText();
  // DeletaRange(2, 4) removes records 2 through 4, vector indices 1 to 3.
  days.erase(days.begin() + 1, days.begin() + 4);
  EXPECT_EQ(disk().records, days);
  EXPECT_EQ(lp.NumRegistros, 4998);
}

TEST_F(LpFileTest, AFailedMoveInsideInsereRegistroIsReported) {
  open(LpContent(lpDayRange(10, 20)));
  // The second argument is how many more bytes may be written before writes fail; 0 fails the
  // first write.
  platform::FileFaults::failWritesAfter("ABCD4.LP", 0);
  EXPECT_FALSE(lp.InsereRegistro(1, lpDays({1})[0]));
  EXPECT_PRED2(lptest::mentions, lp.errorText(), path());
  // After the failed move, the count still agrees with the whole records actually on disk.
  EXPECT_EQ(lp.NumRegistros, static_cast<int>(disk().records.size()));

  platform::FileFaults::clear();
  platform::FileFaults::failReads("ABCD4.LP");
  EXPECT_FALSE(lp.InsereRegistro(1, lpDays({1})[0]));
  EXPECT_PRED2(lptest::mentions, lp.errorText(), "leitura do registro");
}

TEST_F(LpFileTest, DeletaRangeRemovesTheRangeAndShortensTheFile) {
  // A range that removes nothing still returns true: j below i, i of 0, or i past the end; a j
  // beyond the end is cut, so 3..1000 leaves 1 and 2.
  struct Case {
    int i, j;
    Dates after;
  } cases[] = {
      {5, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {3, 1000, {1, 2}},
      {1, 1, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {10, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {4, 6, {1, 2, 3, 7, 8, 9, 10}},
      {0, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {11, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.i << ".." << c.j);
    open(LpContent(lpDayRange(1, 10)));
    EXPECT_TRUE(lp.DeletaRange(c.i, c.j));
    EXPECT_EQ(datesOnDisk(), c.after);
    EXPECT_EQ(lp.NumRegistros, static_cast<int>(c.after.size()));
    // The file is truncated too: 7 records left mean 1000 + 32 × 7 = 1224 bytes.
    EXPECT_EQ(std::filesystem::file_size(path()), 1000 + 32 * c.after.size());
    lp.FechaArquivo();
  }
}

TEST_F(LpFileTest, DeletaRegistroIgnoresRecordsThatDoNotExist) {
  open(LpContent(lpDays({10, 20, 30})));
  // Records 0 and 4 of three do not exist; deleting them succeeds and changes nothing.
  for (const int i : {0, 4}) EXPECT_TRUE(lp.DeletaRegistro(i));
  EXPECT_EQ(datesOnDisk(), (Dates{10, 20, 30}));
  EXPECT_TRUE(lp.DeletaRegistro(2));
  EXPECT_EQ(datesOnDisk(), (Dates{10, 30}));
  EXPECT_EQ(lp.NumRegistros, 2);
}

TEST_F(LpFileTest, AFailedDeletionIsReportedAndKeepsTheCount) {
  // Deleting record 2 of ten reads record 3, writes it over record 2 and shortens the file; a
  // fault at any of these steps returns false, names the step and keeps the count.
  struct Case {
    const char* name;
    void (*fault)();
    const char* says;
  } cases[] = {
      {"read", [] { platform::FileFaults::failReads("ABCD4.LP"); }, "leitura do registro 3"},
      {"write", [] { platform::FileFaults::failWritesAfter("ABCD4.LP", 0); }, "gravação do registro 2"},
      {"truncate", [] { platform::FileFaults::failTruncates("ABCD4.LP"); }, "encurtar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(LpContent(lpDayRange(1, 10)));
    c.fault();
    EXPECT_FALSE(lp.DeletaRegistro(2));
    EXPECT_PRED2(lptest::mentions, lp.errorText(), c.says);
    EXPECT_PRED2(lptest::mentions, lp.errorText(), path());
    EXPECT_EQ(lp.NumRegistros, 10);
    EXPECT_EQ(std::filesystem::file_size(path()), 1320u);
    platform::FileFaults::clear();
    lp.FechaArquivo();
  }
}

TEST_F(LpFileTest, AdicionaRegistrosAppendsOrReplacesTheLastDay) {
  const auto base = lpDays({10, 20, 30, 40, 50});
  const auto newThirty = lptest::lpDay(30, 7, 8, 6, 7.5f, 1000, 9);
  // A block whose first day follows the last record is appended; one starting on the last day
  // replaces that record. Stray bytes after the last whole record are dropped.
  struct Case {
    const char* name;
    std::string trailing;
    std::vector<TRegistroLP> block;
    std::vector<TRegistroLP> after;
  } cases[] = {
      {"starting after the last day", "", {base[3], base[4]}, base},
      {"starting on the last day", "", {newThirty, base[3]}, {base[0], base[1], newThirty, base[3]}},
      {"after stray bytes", std::string(17, '\x03'), {base[3]}, {base[0], base[1], base[2], base[3]}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(LpContent({base[0], base[1], base[2]}).withTrailing(c.trailing));
    // lpBytes gives a whole file; dropping the header leaves just the records' bytes.
    const std::string block = lptest::lpBytes(LpContent(c.block)).substr(kHeaderSize);
    EXPECT_TRUE(lp.AdicionaRegistros(reinterpret_cast<const unsigned char*>(block.data()),
                                     static_cast<std::uint16_t>(block.size())));
    EXPECT_EQ(disk().records, c.after);
    lp.FechaArquivo();
  }
}

TEST_F(LpFileTest, AdicionaRegistrosReportsNothingToWriteAndFailedWrites) {
  open(LpContent(lpDays({10})));
  const std::string block = lptest::lpBytes(LpContent(lpDays({20}))).substr(kHeaderSize);
  const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
  // 31 bytes hold no whole record, so nothing is written and false comes back.
  EXPECT_FALSE(lp.AdicionaRegistros(bytes, 31));
  platform::FileFaults::failWritesAfter("ABCD4.LP", 0);
  EXPECT_FALSE(lp.AdicionaRegistros(bytes, 32));
  EXPECT_PRED2(lptest::mentions, lp.errorText(), path());
}

// ---- Creating ----

TEST_F(LpFileTest, CriaArquivoWritesAnEmptyHeaderAndLeavesTheObjectClosed) {
  lptest::writeLp(path(), LpContent(lpDays({10, 20})));
  ASSERT_TRUE(lp.CriaArquivo(path())) << lp.errorText();
  EXPECT_FALSE(lp.Aberto);
  // Exactly a 1000-byte header with no records, zero except for the two mark bytes that
  // AbreArquivo checks.
  std::string expected(1000, '\0');
  expected[0] = '\x39';
  expected[1] = '\x30';
  EXPECT_EQ(lptest::readBytes(path()), expected);
}

TEST_F(LpFileTest, CriaArquivoEmptiesAStaleOverflowFile) {
  // 130 events leave entries in an overflow file; if CriaArquivo kept them, LoadHeader of the new
  // file would find them again.
  std::vector<lptest::LpEvent> many(130, {'F', 10, 2.0});
  lptest::writeLp(path(), LpContent().withEvents(many));
  ASSERT_TRUE(lp.CriaArquivo(path()));
  lp.AbreArquivo(path());
  ASSERT_TRUE(lp.LoadHeader());
  EXPECT_EQ(lp.eventCount(), 0);
}

TEST_F(LpFileTest, CriaArquivoReportsAFileItCouldNotCreate) {
  // A failed open leaves no file behind; a write failing after 10 bytes still makes CriaArquivo
  // return false.
  platform::FileFaults::failOpens("NOVO.LP");
  EXPECT_FALSE(lp.CriaArquivo((dir / "NOVO.LP").string()));
  EXPECT_PRED2(lptest::mentions, lp.errorText(), "NOVO.LP");
  EXPECT_FALSE(std::filesystem::exists(dir / "NOVO.LP"));

  platform::FileFaults::clear();
  platform::FileFaults::failWritesAfter("NOVO.LP", 10);
  EXPECT_FALSE(lp.CriaArquivo((dir / "NOVO.LP").string()));
  EXPECT_PRED2(lptest::mentions, lp.errorText(), "NOVO.LP");
}

// ---- Header and events ----

TEST_F(LpFileTest, LoadHeaderTakesTheHeaderEventsOrTheOverflowList) {
  auto entries = [](int n) {
    std::vector<lptest::LpEvent> events;
    for (int k = 0; k < n; ++k) events.push_back({'F', static_cast<std::uint16_t>(100 + k), 1.5});
    return events;
  };
  // Up to 120 entries come from the header; 130 need the overflow file. Loading never marks the
  // list as modified.
  struct Case {
    const char* name;
    std::vector<lptest::LpEvent> events;
    int loaded;
  } cases[] = {
      {"none", {}, 0}, {"three", entries(3), 3}, {"120", entries(120), 120}, {"130 with overflow", entries(130), 130}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed first so that an overflow file from an earlier case cannot add entries.
    std::filesystem::remove(overflow());
    openWithHeader(LpContent().withEvents(c.events));
    EXPECT_EQ(lp.events(), disk().events);
    EXPECT_EQ(lp.eventCount(), c.loaded);
    EXPECT_FALSE(lp.eventsModified());
    lp.FechaArquivo();
  }
}

TEST_F(LpFileTest, LoadHeaderCapsWhatTheFileClaims) {
  // Byte 2 beyond 120 in the header.
  std::string bytes = lptest::lpBytes(LpContent().withEvents(std::vector<lptest::LpEvent>(120, {'B', 5, 3.0})));
  // The count byte claims 200, but only 120 entries are read.
  bytes[kEventCountOffset] = static_cast<char>(200);
  lptest::writeBytes(path(), bytes);
  lp.AbreArquivo(path());
  ASSERT_TRUE(lp.LoadHeader());
  EXPECT_EQ(lp.eventCount(), 120);

  // An overflow file of 3001 entries and a few stray bytes.
  lptest::writeBytes(overflow(), std::string(3001 * kEventSize + 3, 'F'));
  // A second LoadHeader reads again and now takes the overflow file, stopping at 3000 entries; the
  // 3 leftover bytes are less than one 7-byte entry.
  ASSERT_TRUE(lp.LoadHeader());
  EXPECT_EQ(lp.eventCount(), 3000);
}

TEST_F(LpFileTest, FindsTheOverflowFileWhateverTheLetterCase) {
  lptest::writeLp(path(), LpContent().withEvents(std::vector<lptest::LpEvent>(125, {'F', 7, 2.0})));
  // The overflow file is found under an upper-case X too.
  std::filesystem::rename(overflow(), path() + "X");
  lp.AbreArquivo(path());
  ASSERT_TRUE(lp.LoadHeader());
  EXPECT_EQ(lp.eventCount(), 125);
}

TEST_F(LpFileTest, AnUnreadableOverflowFileBlocksSavingOverIt) {
  lptest::writeLp(path(), LpContent().withEvents(std::vector<lptest::LpEvent>(125, {'F', 7, 2.0})));
  const std::string before = lptest::readBytes(overflow());
  lp.AbreArquivo(path());
  platform::FileFaults::failReads("ABCD4.LPx");
  // Failing to read the overflow leaves the header unloaded, and SaveHeader then refuses, so a
  // partial list never replaces that file's entries.
  EXPECT_FALSE(lp.LoadHeader());
  EXPECT_PRED2(lptest::mentions, lp.errorText(), overflow());
  EXPECT_FALSE(lp.headerLoaded());
  platform::FileFaults::clear();
  EXPECT_FALSE(lp.SaveHeader());
  EXPECT_EQ(lptest::readBytes(overflow()), before);
}

TEST_F(LpFileTest, AddEventoAppendsOnlyUsableFactors) {
  open({});
  lp.AddEvento(10, 'F', 2.0);  // list not loaded yet
  EXPECT_EQ(lp.eventCount(), 0);

  ASSERT_TRUE(lp.LoadHeader());
  // Factors of size 1E-11, zero and NaN are dropped without marking the list modified.
  for (const double ignored : {1E-11, -1E-11, 0.0, std::nan("")}) lp.AddEvento(10, 'F', ignored);
  EXPECT_EQ(lp.eventCount(), 0);
  EXPECT_FALSE(lp.eventsModified());

  lp.AddEvento(20, 'G', 1.1);
  lp.AddEvento(10, 'D', 2.0);
  EXPECT_EQ(lp.events(), (std::vector<TEvento>{{'G', 20, factorToShortReal(1.1)}, {'D', 10, factorToShortReal(2.0)}}));
  EXPECT_TRUE(lp.eventsModified());

  while (lp.eventCount() < kMaxEvents) lp.AddEvento(30, 'F', 1.5);
  lp.AddEvento(40, 'F', 1.5);
  EXPECT_EQ(lp.eventCount(), kMaxEvents);
  EXPECT_EQ(lp.events().back().Data, 30);
}

TEST_F(LpFileTest, InsEventoAndDelEventoEditTheListInPlace) {
  openWithHeader(LpContent().withEvents({{'A', 1, 2.0}, {'B', 2, 2.0}, {'C', 3, 2.0}}));
  auto kinds = [this] {
    std::string s;
    for (const auto& e : lp.events()) s += static_cast<char>(e.Tipo);
    return s;
  };
  // Positions count from 1: 0, and 5 in a list of three, are ignored, as are deletions at 0 and 4.
  lp.InsEvento(0, 9, 'X', 2.0);
  lp.InsEvento(5, 9, 'X', 2.0);
  lp.DelEvento(0);
  lp.DelEvento(4);
  EXPECT_EQ(kinds(), "ABC");
  EXPECT_FALSE(lp.eventsModified());

  lp.InsEvento(1, 9, 'X', 2.0);
  lp.InsEvento(5, 9, 'Z', 2.0);
  EXPECT_EQ(kinds(), "XABCZ");
  EXPECT_TRUE(lp.eventsModified());
  lp.DelEvento(3);
  EXPECT_EQ(kinds(), "XACZ");
}

TEST_F(LpFileTest, SaveHeaderKeepsTheOverflowFileEqualToTheList) {
  openWithHeader(LpContent(lpDays({10})));
  // 121 entries are one more than the header holds.
  for (int k = 1; k <= 121; ++k) lp.AddEvento(static_cast<std::uint16_t>(k), 'F', 1.5);
  ASSERT_TRUE(lp.SaveHeader()) << lp.errorText();
  EXPECT_FALSE(lp.eventsModified());
  auto saved = disk();
  EXPECT_EQ(saved.headerEventCount, 120);
  // The overflow file holds all 121 entries, 121 × 7 = 847 bytes, while the header keeps the first
  // 120, starting at byte 3.
  EXPECT_EQ(std::filesystem::file_size(overflow()), 121u * 7);
  EXPECT_EQ(saved.events, lp.events());
  for (int k = 0; k < 120; ++k)
    EXPECT_EQ(decodeEvent(reinterpret_cast<const unsigned char*>(saved.bytes.data()) + 3 + 7 * k), lp.events()[k]);

  // Cut back below 121: the overflow file must not bring the deleted entries back.
  lp.DelEvento(121);
  // The last entry goes before the first: deleting entry 1 first would leave 120, and
  // DelEvento(121) would then be ignored.
  lp.DelEvento(1);
  ASSERT_TRUE(lp.SaveHeader()) << lp.errorText();
  // Loading again from disk shows the overflow file no longer supplies the deleted entries.
  ASSERT_TRUE(lp.LoadHeader());
  EXPECT_EQ(lp.eventCount(), 119);
  EXPECT_EQ(lp.events().front().Data, 2);
  EXPECT_EQ(disk().headerEventCount, 119);
}

TEST_F(LpFileTest, SaveHeaderCreatesNoOverflowFileForShortLists) {
  openWithHeader({});
  for (int k = 0; k < 120; ++k) lp.AddEvento(1, 'F', 2.0);
  ASSERT_TRUE(lp.SaveHeader());
  EXPECT_FALSE(std::filesystem::exists(overflow()));
  EXPECT_EQ(disk().events.size(), 120u);
}

TEST_F(LpFileTest, SaveHeaderWritesBackFlagsAndReservedBytes) {
  std::string bytes = lptest::lpBytes(LpContent(lpDays({10})));
  // Byte 900 is set so the test can see SaveHeader write the other header bytes back unchanged.
  bytes[900] = 'R';
  lptest::writeBytes(path(), bytes);
  lp.AbreArquivo(path());
  ASSERT_TRUE(lp.LoadHeader());
  // header() gives writable bytes, and a flag set through them is what SaveHeader writes.
  lp.header()[kAdjustPricesOffset] = 1;
  ASSERT_TRUE(lp.SaveHeader());
  const auto saved = disk();
  EXPECT_TRUE(saved.adjustPrices);
  EXPECT_FALSE(saved.adjustVolume);
  EXPECT_EQ(saved.bytes[900], 'R');
  EXPECT_EQ(saved.bytes.substr(1000), bytes.substr(1000));
}

TEST_F(LpFileTest, SaveHeaderReportsWhatItCouldNotWrite) {
  openWithHeader({});
  {
    TArquivoDeSerie neverLoaded;
    neverLoaded.AbreArquivo(path());
    EXPECT_FALSE(neverLoaded.SaveHeader());
    EXPECT_PRED2(lptest::mentions, neverLoaded.errorText(), path());
  }
  for (int k = 0; k < 125; ++k) lp.AddEvento(1, 'F', 2.0);
  // 125 entries force a write to the overflow file, which fails here; the list stays marked
  // modified.
  platform::FileFaults::failWritesAfter("ABCD4.LPx", 0);
  EXPECT_FALSE(lp.SaveHeader());
  EXPECT_PRED2(lptest::mentions, lp.errorText(), overflow());
  EXPECT_TRUE(lp.eventsModified());

  platform::FileFaults::clear();
  platform::FileFaults::failWritesAfter("ABCD4.LP", 0);
  EXPECT_FALSE(lp.SaveHeader());
  EXPECT_PRED2(lptest::mentions, lp.errorText(), path());
  EXPECT_TRUE(lp.eventsModified());
}

TEST_F(LpFileTest, AHeaderIsNeverSavedIntoAnotherFile) {
  // A header loaded from one file must not be saved into another that the same object opens later;
  // opening OUTRO.LP drops the loaded list.
  openWithHeader(LpContent().withEvents({{'F', 10, 2.0}}).withFlags(false, true));
  lp.FechaArquivo();
  const auto other = lptest::writeLp(dir / "OUTRO.LP", LpContent(lpDays({10})));
  const std::string before = lptest::readBytes(other);
  lp.AbreArquivo(other.string());
  EXPECT_FALSE(lp.SaveHeader());
  EXPECT_EQ(lp.eventCount(), 0);
  EXPECT_TRUE(lp.AplicaEvento(10, 2.0));  // with the flags of OUTRO.LP: none
  EXPECT_EQ(lptest::readBytes(other), before);

  // Nor the header of a file into its recreated successor.
  lp.FechaArquivo();
  lp.AbreArquivo(path());
  ASSERT_TRUE(lp.LoadHeader());
  // CriaArquivo on the same path counts as a new file too, so the old header is not saved over it.
  ASSERT_TRUE(lp.CriaArquivo(path()));
  lp.AbreArquivo(path());
  EXPECT_FALSE(lp.SaveHeader());
  EXPECT_EQ(disk().headerEventCount, 0);
}

// ---- Applying events ----

class AplicaEventoTest : public LpFileTest {
 protected:
  // Days 10..50 with reserved bytes set, so that a rewritten record shows;
  // answers the bytes written.
  std::string write(bool volume, bool prices) {
    std::string bytes = lptest::lpBytes(LpContent(days).withFlags(volume, prices));
    // Starts at 1028, byte 28 of record 1, and steps one record at a time; encodeRecord writes
    // zeros there, as the first test shows.
    for (std::size_t at = 1000 + 28; at < bytes.size(); at += 32) bytes.replace(at, 4, "\xEE\xEE\xEE\xEE");
    lptest::writeBytes(path(), bytes);
    return bytes;
  }
  bool rewritten(int record) const {
    // Record n's reserved bytes start at 1000 + 32 × (n − 1) + 28; record 3's at 1092.
    return lptest::readBytes(path()).substr(1000 + 32 * (record - 1) + 28, 4) == std::string(4, '\0');
  }
  // The volume flag halves Volume alone; the prices flag halves the five prices.
  static TRegistroLP divided(TRegistroLP r, bool volume, bool prices) {
    if (volume) r.Volume /= 2;
    if (prices) {
      r.Maximo /= 2;
      r.Minimo /= 2;
      r.Medio /= 2;
      r.Fechamento /= 2;
      r.Abertura /= 2;
    }
    return r;
  }

  const std::vector<TRegistroLP> days = lpDays({10, 20, 30, 40, 50});
};

// AplicaEvento(30, 2.0) changes records up to and including day 30 and leaves later ones byte for
// byte; those in the period are rewritten even with no flag set.
TEST_F(AplicaEventoTest, DividesWhatTheFlagsSayUpToTheEventsDay) {
  struct Case {
    const char* name;
    bool volume, prices;
  } cases[] = {{"no flag", false, false}, {"prices", false, true}, {"volume", true, false}, {"both", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write(c.volume, c.prices);
    TArquivoDeSerie f;  // loads the header by itself
    f.AbreArquivo(path());
    ASSERT_TRUE(f.AplicaEvento(30, 2.0)) << f.errorText();
    f.FechaArquivo();
    const auto after = disk().records;
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(days[k].Data);
      const bool inPeriod = days[k].Data <= 30;
      EXPECT_EQ(after[k], inPeriod ? divided(days[k], c.volume, c.prices) : days[k]);
      EXPECT_EQ(rewritten(k + 1), inPeriod);
    }
  }
}

TEST_F(AplicaEventoTest, IgnoresNegligibleFactors) {
  const std::string bytes = write(true, true);
  lp.AbreArquivo(path());
  // A factor of 1E-11 returns true and leaves the file identical.
  EXPECT_TRUE(lp.AplicaEvento(50, 1E-11));
  EXPECT_EQ(lptest::readBytes(path()), bytes);
}

TEST_F(AplicaEventoTest, DesaplicaEventoMultipliesBack) {
  write(false, true);
  lp.AbreArquivo(path());
  ASSERT_TRUE(lp.LoadHeader());
  lp.AddEvento(20, 'F', 2.0);
  ASSERT_TRUE(lp.AplicaEvento(20, 2.0));
  // DesaplicaEvento(1) multiplies back by event 1 of the list and restores the records; event 2
  // does not exist, so the next call fails.
  ASSERT_TRUE(lp.DesaplicaEvento(1));
  EXPECT_EQ(disk().records, days);
  EXPECT_FALSE(lp.DesaplicaEvento(2));
  EXPECT_PRED2(lptest::mentions, lp.errorText(), path());
}

TEST_F(LpFileTest, AplicaEventoSaysWhichRecordsWereAdjustedWhenAWriteFails) {
  const auto days = lpDayRange(1, 100);
  open(LpContent(days).withFlags(false, true));
  // Writes fail after 57 × 32 = 1824 bytes, so records 1 to 57 are rewritten and record 58 is the
  // write that fails.
  platform::FileFaults::failWritesAfter("ABCD4.LP", 57 * 32);
  EXPECT_FALSE(lp.AplicaEvento(100, 2.0));
  EXPECT_PRED2(lptest::mentions, lp.errorText(), "Os registros 1 a 57 de " + path() + " foram ajustados");
  EXPECT_PRED2(lptest::mentions, lp.errorText(), "a gravação do registro 58 falhou");
  platform::FileFaults::clear();
  const auto after = disk().records;
  EXPECT_EQ(after[56].Fechamento, days[56].Fechamento / 2);
  EXPECT_EQ(after[57], days[57]);
}

TEST_F(LpFileTest, PegaFatorDeNominalizacaoMultipliesTheLaterEvents) {
  openWithHeader(LpContent().withEvents({{'F', 20, 2.0}, {'F', 40, 3.0}}));
  // A day's factor is the product of the factors of every event on or after it: days 10 and 20
  // give 2 × 3 = 6, 30 and 40 give 3, and 50 gives 1.
  struct Case {
    std::uint16_t day;
    double factor;
  } cases[] = {{50, 1.0}, {10, 6.0}, {20, 6.0}, {30, 3.0}, {40, 3.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    EXPECT_EQ(lp.PegaFatorDeNominalizacao(c.day), c.factor);
  }
  EXPECT_EQ(lp.DataUltimoEvento(), 40);

  TArquivoDeSerie notLoaded;
  // Without a loaded header there are no events, so the factor is 1.
  EXPECT_EQ(notLoaded.PegaFatorDeNominalizacao(10), 1.0);
}

}  // namespace
}  // namespace store
