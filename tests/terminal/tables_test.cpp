/*
 * Tests the address table loaded from pipe-separated text, the alias file of fixed-width records,
 * and how the host combines both to create a feed asset for an unknown code. kTable supplies alias
 * rows, asset rows, rejected rows, a comment and an unknown row type. The table is looked up by
 * code, prefix, position and number. The last test builds a host over a folder holding both files
 * and checks the transport orders that follow.
 */
#include <gtest/gtest.h>

#include <string>

#include "terminal/assets/alias_file.h"
#include "terminal/assets/tab_end.h"
#include "terminal/dde/ativo_momento.h"
#include "tests/terminal/terminal_fixture.h"

namespace terminal {
namespace {

// Rows split on the pipe character; A rows name another code in their fifth field and V rows
// describe an asset. The BAD rows, the comment and the X row are not loaded, which leaves 7
// entries, and a CR before the line end is dropped.
constexpr const char* kTable =
    "A|ABCD|0|0|WXYZ|0\n"
    "V|WXYZ|45001|45000|3|1234|7|1|F\r\n"
    "A|LOOP1|0|0|LOOP2|0\n"
    "A|LOOP2|0|0|LOOP1|0\n"
    "A|SELF|0|0|SELF|0\n"
    "A|NONE|0|0|MISSING|1\n"
    "V|FUT1|0|0|0|55|3|2|\n"
    "V|BAD1|0|0|0|10000|3|2|X\n"  // asset number beyond 9999
    "V|BAD2|0|0|0|12|25|2|X\n"    // item 25 and above
    "V|BAD3|0|0|0|12|3|9|X\n"     // layout 9
    "# a comment\n"
    "X|ABCD|0\n";

TEST(AddressTable, FindsFollowingAliasesAndStopsAtCycles) {
  AddressTable t;
  t.loadText(kTable);
  struct Case {
    const char* code;
    const char* found;  // nullptr: nothing
  } cases[] = {{"ABCD", "WXYZ"},  {"abcd", "WXYZ"},  {"WXYZ", "WXYZ"},  {"LOOP1", nullptr}, {"SELF", nullptr},
               {"NONE", nullptr}, {"BAD1", nullptr}, {"BAD2", nullptr}, {"BAD3", nullptr},  {"FUT1", "FUT1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // find ignores case and follows aliases to an asset row; a cycle, a self alias or a missing
    // target gives nullptr, and rejected rows are absent.
    const TVORTabEndItem* item = t.find(c.code);
    if (!c.found) {
      EXPECT_EQ(item, nullptr);
      continue;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->codigo(), c.found);
  }
  const auto* wxyz = dynamic_cast<const TVORTabEndItemAtivo*>(t.find("ABCD"));
  ASSERT_NE(wxyz, nullptr);
  // The layout field 1 comes back from InteiroDoItem. The number text 1234 yields the bytes 0x12
  // and 0x34, and item 7 gives 0x07. Flag F sets bits 0 and 1. The third field is the second day
  // and the fourth the first.
  EXPECT_EQ(wxyz->InteiroDoItem(), 1);
  EXPECT_EQ(wxyz->campo(0), 0x12);
  EXPECT_EQ(wxyz->campo(1), 0x34);
  EXPECT_EQ(wxyz->campo(2), 0x07);
  EXPECT_TRUE(wxyz->FlagBit0());
  EXPECT_TRUE(wxyz->FlagBit1());
  EXPECT_FALSE(wxyz->FlagBit4());
  EXPECT_EQ(wxyz->primeiroDia(), 45000);
  EXPECT_EQ(wxyz->segundoDia(), 45001);
  // TextoDoItem gives the row as loaded, without its CR.
  EXPECT_EQ(wxyz->TextoDoItem(), "V|WXYZ|45001|45000|3|1234|7|1|F");
}

TEST(AddressTable, LongAliasChainsStopAfterSixteenSteps) {
  std::string text = "V|END|0|0|0|1|0|1|\n";
  // Each C(i) aliases C(i-1) and C0 aliases END, so reaching END from C(i) takes i + 1 steps: C15
  // needs 16 and C16 needs 17.
  for (int i = 0; i < 17; ++i)
    text += "A|C" + std::to_string(i) + "|0|0|" + (i == 0 ? std::string("END") : "C" + std::to_string(i - 1)) + "|0\n";
  AddressTable t;
  t.loadText(text);
  EXPECT_NE(t.find("C15"), nullptr);  // sixteen aliases to follow
  EXPECT_EQ(t.find("C16"), nullptr);
}

TEST(AddressTable, PrefixNumberAndPositionLookups) {
  AddressTable t;
  t.loadText(kTable);
  struct Case {
    std::string text;
    const char* full;  // nullptr: none
    int position;
  } cases[] = {{"lo", "LOOP1", 2}, {"W", "WXYZ", 6}, {"ZZ", nullptr, 7}, {"", "ABCD", 0}, {"FUT1X", nullptr, 2}};
  // Taken by value because findPrefix completes the text in place.
  for (auto c : cases) {
    SCOPED_TRACE(c.text);
    int position = -1;
    // Matching ignores case. The position is where the text falls in the code order ABCD, FUT1,
    // LOOP1, LOOP2, NONE, SELF, WXYZ, so ZZ lands at 7, past the end, and FUT1X at 2, after FUT1.
    const TVORTabEndItem* item = t.findPrefix(c.text, position);
    EXPECT_EQ(item != nullptr, c.full != nullptr);
    if (c.full) {
      EXPECT_EQ(c.text, c.full);
    }
    EXPECT_EQ(position, c.position);
  }
  EXPECT_EQ(t.count(), 7);
  EXPECT_EQ(t.at(0)->codigo(), "ABCD");
  EXPECT_EQ(t.at(7), nullptr);
  // numberText gives the code followed by the row's flag, or the decimal number when no row has
  // it.
  EXPECT_EQ(t.numberText(1234), "WXYZF");
  EXPECT_EQ(t.numberText(55), "FUT1");
  EXPECT_EQ(t.numberText(77), "77");
  EXPECT_EQ(t.byNumber(55)->InteiroDoItem(), 2);
}

TEST(AddressTable, AliasTextRoundTripsAndBadNumbersKeepDefaults) {
  TTEIAliasAtivo a;
  ASSERT_TRUE(a.CarregaDeTexto("A|ABCD|0|0|WXYZ|0"));
  EXPECT_EQ(a.alvo(), "WXYZ");
  EXPECT_EQ(a.NomeDoTipo(), "Alias");
  EXPECT_EQ(a.NumeroDoTipo(), 0);
  EXPECT_EQ(a.TextoDoItem(), "A|ABCD|0|0|WXYZ|0");
  ASSERT_TRUE(a.CarregaDeTexto("A|ABCDEFGHIJKLMNOP|x|45000|T|y"));
  // Codes are cut to 12 characters, and a day field that is not a number leaves its day at 0.
  EXPECT_EQ(a.codigo(), "ABCDEFGHIJKL");
  EXPECT_EQ(a.segundoDia(), 0);
  EXPECT_EQ(a.primeiroDia(), 45000);
  // An alias item refuses a row of another type.
  EXPECT_FALSE(a.CarregaDeTexto("V|ABCD|0|0|WXYZ|0"));
}

AliasRecord record(const char* code, const char* servidor) {
  AliasRecord r;
  // Both text fields are 16 bytes wide in the record.
  r.setText(AliasRecord::kCodigo, 16, code);
  r.setText(AliasRecord::kServidor, 16, servidor);
  return r;
}

TEST(AliasFile, FindsWholeRecordsByExactCode) {
  AliasFile f;
  std::string bytes = aliasFileBytes({record("PETR4", "PETR4.SA"), record("ABCD4", "ABCD4.SA"), record("VALE3", "V")});
  // A partial record at the end is not counted.
  bytes += "partial";
  f.setBytes(bytes);
  EXPECT_EQ(f.count(), 3u);
  struct Case {
    const char* code;
    const char* symbol;
  } cases[] = {{"ABCD4", "ABCD4.SA"}, {"PETR4", "PETR4.SA"}, {"VALE3", "V"},
               {"petr4", nullptr},    {"PETR", nullptr},     {"ZZZZ", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    AliasRecord r;
    // Lookups match the whole code exactly, including case.
    EXPECT_EQ(f.find(c.code, r), c.symbol != nullptr);
    if (c.symbol) {
      EXPECT_EQ(r.text(AliasRecord::kServidor, 16), c.symbol);
    }
  }
}

TEST(AliasFile, LengthBytesStayInsideTheirFields) {
  AliasRecord r = record("ABCD4", "");
  // A length byte of 200 is held within the field's 16 bytes, leaving at most 15 characters of
  // text.
  r.setByte(AliasRecord::kServidor, 200);
  EXPECT_EQ(r.text(AliasRecord::kServidor, 16).size(), 15u);
  r.setInteger(AliasRecord::kCmaMercado, -7);
  EXPECT_EQ(r.integer(AliasRecord::kCmaMercado), -7);
}

class FeedAssetCreation : public TerminalTest {};

TEST_F(FeedAssetCreation, UnknownCodesBecomeServerAssetsFromTheAliasFile) {
  lptest::TempDir dir;
  // The alias file name is in mixed case and is still read, as the lookups below show.
  dir.write("vORaLIAS.dat", aliasFileBytes({record("PETR4", "PETR4.SA")}));
  dir.write("VORTabEnd.txt", kTable);
  makeHost(dir.path());
  fake->servers.insert({"servidor", "cotacao"});
  EXPECT_EQ(host->tabela().count(), 7);
  EXPECT_EQ(host->findAsset("PETR4"), nullptr);  // looking does not create
  // Resolving an address creates a feed asset for a code the alias file knows, bound to the
  // record's server symbol with layout 4; the asset id is the address's high 16 bits.
  const std::uint32_t address = host->EnderecoDoTexto("PETR4.ULT");
  ASSERT_NE(address, 0u);
  auto* m = dynamic_cast<TAtivoMomento*>(host->ativo(static_cast<std::uint16_t>(address >> 16)));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->item(), "PETR4.SA");
  EXPECT_EQ(m->Layout(), 4);
  EXPECT_EQ(host->EnderecoDoTexto("PETR4.ULT"), address);  // found, not made again
  EXPECT_EQ(host->EnderecoDoTexto("VALE3"), 0u);           // no record
  host->feed.kind = 9;
  // After the feed kind changes, an unknown code still gives id 0.
  EXPECT_EQ(host->IdDoCodigo("OTHER"), 0);
  // pump sends the new asset's subscription: an advise and then a request for its symbol in text
  // format.
  host->pump();
  EXPECT_EQ(fake->orders, (std::vector<FakeDdeTransport::Order>{{"advise", 1, kFormatText, "PETR4.SA"},
                                                                {"request", 1, kFormatText, "PETR4.SA"}}));
}

}  // namespace
}  // namespace terminal
