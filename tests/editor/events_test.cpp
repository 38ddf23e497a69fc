/*
 * Checks corporate events in the editor. eventFactor turns each kind's typed inputs into a factor
 * or names the bad input. applyNewEvent and insertEvent record an event and divide the earlier
 * records, and deleteEvent multiplies them back. parseEventList and loadEventList read date;factor
 * lines in the user's short date format. Stored factors are compared as ShortReal bytes or through
 * shortRealToFactor, since the file keeps less precision than a double, and each failure case
 * checks that the file's bytes stay as they were.
 */
#include "editor/events.h"

#include <gtest/gtest.h>

#include "editor/price_text.h"
#include "platform/file.h"
#include "store/calendar.h"
#include "store/short_real.h"
#include "tests/editor/editor_fixture.h"

namespace store::editor {
namespace {

using lptest::EditorTest;
using lptest::LpContent;

struct FactorCase {
  const char* name;
  char kind;
  std::vector<std::string> inputs;
  ShortReal stored;
};

// Every kind given price 10 and cash 1 stores the same bytes near 10/9. Factor 2 and split 2 also
// share their bytes, while grouping 2 stores different ones.
TEST_F(EditorTest, EachKindsFactorGivesItsStoredBytes) {
  const ShortReal tenNinths = {0x81, 0xE3, 0x38, 0x0E};  // 1.111111044883728
  const FactorCase cases[] = {
      {"factor", 'F', {"2"}, {0x82, 0, 0, 0}},
      {"dividend 1.00 at 10.00", 'D', {"10", "1"}, tenNinths},
      {"bonus 10%", 'B', {"10"}, {0x81, 0xCC, 0xCC, 0x0C}},  // 1.0999999046325684
      {"subscription 20% at 8.00, price 10.00", 'S', {"8", "10", "20"}, {0x81, 0xEE, 0x69, 0x04}},
      {"interest", 'J', {"10", "1"}, tenNinths},
      {"split", 'd', {"2"}, {0x82, 0, 0, 0}},
      {"grouping", 'G', {"2"}, {0x80, 0, 0, 0}},
      {"spin-off", 'C', {"10", "1"}, tenNinths},
      {"capital return", 'R', {"10", "1"}, tenNinths},
      {"volume", 'V', {"1000"}, {0x8A, 0, 0, 0x7A}},
      {"amortization", 'A', {"10", "1"}, tenNinths},
      {"income", 'r', {"10", "1"}, tenNinths},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = eventFactor(c.kind, c.inputs);
    ASSERT_TRUE(result.factor) << result.message;
    EXPECT_EQ(factorToShortReal(*result.factor), c.stored);
  }
  // 1.1 does not survive storage. It reads back as 1.0999999046325684, the value later tests
  // expect wherever 1.1 is stored.
  EXPECT_EQ(shortRealToFactor(factorToShortReal(1.1)), 1.0999999046325684);
}

struct RefusedCase {
  const char* name;
  char kind;
  std::vector<std::string> inputs;
  int badInput;
};

// Cash equal to or above the price is refused on input 1, the cash. A zero price is refused on
// input 0, and so are non-positive, too small, non-numeric and infinite factors.
TEST_F(EditorTest, RefusedFactorsSayWhy) {
  const RefusedCase cases[] = {
      {"cash equal to the price", 'D', {"10", "10"}, 1},
      {"cash above the price", 'r', {"10", "11"}, 1},
      {"no price", 'J', {"0", "1"}, 0},
      {"grouping of zero", 'G', {"0"}, 0},
      {"negative grouping", 'G', {"-2"}, 0},
      {"bonus of -100%", 'B', {"-100"}, 0},
      {"negative factor", 'F', {"-2"}, 0},
      {"negative split", 'd', {"-2"}, 0},
      {"negative volume divisor", 'V', {"-1000"}, 0},
      {"factor too small", 'F', {"1e-11"}, 0},
      {"subscription not below the price", 'S', {"10", "10", "20"}, 0},
      {"not a number", 'D', {"10", "abc"}, 1},
      {"infinite factor", 'G', {"1e-320"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = eventFactor(c.kind, c.inputs);
    EXPECT_FALSE(result.factor);
    EXPECT_EQ(result.badInput, c.badInput);
    EXPECT_FALSE(result.message.empty());
  }
  // The subscription refusal is checked word for word, not just as non-empty.
  EXPECT_EQ(eventFactor('S', {"10", "10", "20"}).message, "Preço da subscrição deve ser menor que o atual");
}

// Five days with volumes; prices and volumes halve and double exactly.
LpContent fiveDays() { return LpContent(lptest::lpDays({10, 20, 30, 40, 50})); }

struct ApplyCase {
  const char* name;
  char kind;
  bool fromMainWindow;
  float priceDivisor;
  float volumeDivisor;
  double storedFactor;
};

// From the main window a volume event divides volumes but is recorded with factor 1.0, while from
// the list it keeps 2.0. The header flags tell whether volumes or prices were adjusted. Records 0
// to 2, days 10 to 30, are divided, so the event's own day is included. Days 40 and 50 and all
// trade counts stay unchanged.
TEST_F(EditorTest, EventsDivideWhatTheirKindSaysAndUndoMultipliesItBack) {
  const ApplyCase cases[] = {
      {"price factor from the main window", 'F', true, 2, 1, 2.0},
      {"volume from the main window: recorded as 1.0", 'V', true, 1, 2, 1.0},
      {"price factor from the list", 'F', false, 2, 1, 2.0},
      {"volume from the list", 'V', false, 1, 2, 2.0},
  };
  const auto original = fiveDays();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(std::string(c.name) + ".LP", original);
    std::string error;
    ASSERT_TRUE(c.fromMainWindow ? applyNewEvent(file, c.kind, 30, 2.0, error)
                                 : insertEvent(file, 1, c.kind, 30, 2.0, true, error))
        << error;
    auto disk = lptest::readLp(file.NomeArquivo);
    ASSERT_EQ(disk.events.size(), 1u);
    EXPECT_EQ(disk.events[0].Tipo, static_cast<std::uint8_t>(c.kind));
    EXPECT_EQ(disk.events[0].Data, 30);
    EXPECT_EQ(shortRealToFactor(disk.events[0].Fator), c.storedFactor);
    EXPECT_EQ(disk.adjustVolume, c.kind == 'V');
    EXPECT_EQ(disk.adjustPrices, c.kind != 'V');
    for (std::size_t k = 0; k < 5; ++k) {
      SCOPED_TRACE(k);
      const auto& was = original.records[k];
      const auto& now = disk.records[k];
      const float p = k < 3 ? c.priceDivisor : 1;
      const float v = k < 3 ? c.volumeDivisor : 1;
      EXPECT_EQ(now.Fechamento, was.Fechamento / p);
      EXPECT_EQ(now.Maximo, was.Maximo / p);
      EXPECT_EQ(now.Medio, was.Medio / p);
      EXPECT_EQ(now.Volume, was.Volume / v);
      EXPECT_EQ(now.NumNeg, was.NumNeg);
    }
    // Deleting a factor of 1.0 would multiply nothing back, so undo is checked only for factor 2.
    // Halving and doubling these values is exact, so the records must equal the originals.
    if (c.storedFactor == 1.0) continue;  // nothing to multiply back
    ASSERT_TRUE(deleteEvent(file, 1, true, error)) << error;
    disk = lptest::readLp(file.NomeArquivo);
    EXPECT_TRUE(disk.events.empty());
    EXPECT_EQ(disk.records, original.records);
  }
}

// With writes to A.LP failing, applyNewEvent fails and names the file. The bytes and the event
// count are unchanged, so no record was divided before the failed write.
TEST_F(EditorTest, AFailedHeaderWriteDividesNothingAndKeepsTheList) {
  open("A.LP", fiveDays());
  const std::string before = lptest::readBytes(file.NomeArquivo);
  platform::FileFaults::failWritesAfter("A.LP", 0);
  std::string error;
  EXPECT_FALSE(applyNewEvent(file, 'F', 30, 2.0, error));
  EXPECT_PRED2(lptest::mentions, error, "A.LP");
  platform::FileFaults::clear();
  EXPECT_EQ(lptest::readBytes(file.NomeArquivo), before);
  EXPECT_EQ(file.eventCount(), 0);
}

// kMaxEvents events fill the list, and both entry paths refuse with a message mentioning "cheia".
TEST_F(EditorTest, AFullListIsReportedAndNothingIsApplied) {
  std::vector<lptest::LpEvent> events(kMaxEvents, lptest::LpEvent{'F', 5, 1.5});
  open("CHEIO.LP", fiveDays().withEvents(events));
  const std::string before = lptest::readBytes(file.NomeArquivo);
  std::string error;
  EXPECT_FALSE(applyNewEvent(file, 'F', 30, 2.0, error));
  EXPECT_PRED2(lptest::mentions, error, "cheia");
  EXPECT_FALSE(insertEvent(file, 1, 'F', 30, 2.0, true, error));
  EXPECT_EQ(lptest::readBytes(file.NomeArquivo), before);

  // A list file that would not fit is refused before anything is divided.
  open("QUASE.LP", fiveDays().withEvents(std::vector<lptest::LpEvent>(kMaxEvents - 1, {'F', 5, 1.5})));
  const std::string almost = lptest::readBytes(file.NomeArquivo);
  const auto list = dir.write("lista.txt", "20/01/1900;2\r\n30/01/1900;2\r\n");
  int applied = 0;
  EXPECT_FALSE(loadEventList(file, list.string(), applied, error));
  EXPECT_PRED2(lptest::mentions, error, "excesso de eventos");
  EXPECT_EQ(applied, 0);
  EXPECT_EQ(lptest::readBytes(file.NomeArquivo), almost);
}

struct ListCase {
  const char* name;
  char decimal;
  const char* shortDate;
  const char* text;
  std::vector<ListedEvent> events;
  const char* error;  // part of the message, or nullptr
};

// Dates follow the profile's short date format, and fields may be separated by a semicolon, tab or
// blank. Under comma decimals a point is still read as the decimal. The title, blank and ";3"
// lines are skipped, while an impossible date or a zero factor fails with the line's number, and
// for the date also the line itself.
TEST_F(EditorTest, EventListFileLinesReadInTheUsersShortDateFormat) {
  const std::uint16_t june30 = CodificaData(30, 6, 2011);
  const ListCase cases[] = {
      {"day first, comma", ',', "dd/MM/yyyy", "30/06/2011;1,5\r\n", {{june30, 1.5}}, nullptr},
      {"point read as the separator", ',', "dd/MM/yyyy", "30/06/2011\t 1.5", {{june30, 1.5}}, nullptr},
      {"month first", '.', "MM/dd/yyyy", "06/30/2011 2", {{june30, 2.0}}, nullptr},
      {"lines without both texts skipped",
       '.',
       "dd/MM/yyyy",
       "Data;Fator\n\n30/06/2011;2\n;3\n",
       {{june30, 2.0}},
       nullptr},
      {"date that does not exist",
       '.',
       "dd/MM/yyyy",
       "30/06/2011;2\n31/02/2011;2\n",
       {},
       "Erro em linha de evento 2:31/02/2011;2"},
      {"zero factor", '.', "dd/MM/yyyy", "30/06/2011;0", {}, "Erro em linha de evento 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The thousands separator is always set to the opposite of the decimal one.
    lptest::setUserSeparators(c.decimal, c.decimal == '.' ? ',' : '.', c.shortDate);
    std::vector<ListedEvent> events;
    std::string error;
    const bool ok = parseEventList(c.text, events, error);
    EXPECT_EQ(ok, c.error == nullptr);
    if (c.error) {
      EXPECT_PRED2(lptest::mentions, error, c.error);
      continue;
    }
    ASSERT_EQ(events.size(), c.events.size());
    for (std::size_t k = 0; k < events.size(); ++k) {
      EXPECT_EQ(events[k].day, c.events[k].day);
      EXPECT_EQ(events[k].factor, c.events[k].factor);
    }
  }
}

// A list line for day 20 with 1.1 becomes a kind 'F' event holding 1.0999999046325684. The day-10
// close is divided by that stored value in double and then cast to float, while the day-30 record
// is untouched.
TEST_F(EditorTest, LoadedListAppliesStoredFactorsAsKindF) {
  open("L.LP", fiveDays());
  const auto list = dir.write("lista.txt", TextoDoDia(20) + ";1.1\r\n");
  int applied = 0;
  std::string error;
  ASSERT_TRUE(loadEventList(file, list.string(), applied, error)) << error;
  EXPECT_EQ(applied, 1);
  const auto disk = lptest::readLp(file.NomeArquivo);
  ASSERT_EQ(disk.events.size(), 1u);
  EXPECT_EQ(disk.events[0].Tipo, 'F');
  const double stored = shortRealToFactor(disk.events[0].Fator);
  EXPECT_EQ(stored, 1.0999999046325684);
  const auto original = fiveDays().records;
  EXPECT_EQ(disk.records[0].Fechamento, static_cast<float>(original[0].Fechamento / stored));
  EXPECT_EQ(disk.records[2], original[2]);

  // A missing list file fails with a message naming it.
  EXPECT_FALSE(loadEventList(file, (dir / "nenhum.txt").string(), applied, error));
  EXPECT_PRED2(lptest::mentions, error, "nenhum.txt");
}

// The export has a title line, then one line per event with its number, kind, date and shortest
// factor text. A final ";;;" line stands for the grid's empty row.
TEST_F(EditorTest, ListExportHoldsEveryGridRow) {
  open("E.LP", fiveDays().withEvents({{'B', 36526, 1.1}, {'d', 36527, 2}}));
  EXPECT_EQ(eventListExport(file),
            "Evento;Tipo;Data;Fator\r\n"
            "1;B;01/01/2000;1.09999990463257\r\n"
            "2;d;02/01/2000;2\r\n"
            ";;;\r\n");
}

}  // namespace
}  // namespace store::editor
