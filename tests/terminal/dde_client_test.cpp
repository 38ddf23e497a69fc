/*
 * Tests the DDE client layer, covering conversations, numeric variables and packet parsing. One
 * conversation is shared per service and topic, whatever the case, and orders are queued until the
 * host pumps. Missing and refusing servers are reported, variables read text numbers and are freed
 * when their conversation is lost, and data is filtered by server and format. XlTable packets are
 * parsed or refused, a full order ring is drained, a Momento asset reads tab-separated fields, and
 * closing unadvises and terminates. The fixture registers two servers on the FakeDdeTransport.
 * deliver(1, ...) and the orders recorded with 1 refer to the conversation with PLANILHA/Folha1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "terminal/assets/terminal_codes.h"
#include "terminal/dde/ativo_momento.h"
#include "terminal/host/wex_imsg_dispatcher.h"
#include "tests/terminal/terminal_fixture.h"

namespace terminal {
namespace {

using Order = FakeDdeTransport::Order;

// Ignores spaces and turns each pair of digits into one byte; `| 0x20` makes upper-case hex digits
// read like lower case.
std::string hex(std::string_view text) {
  std::string out;
  auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  std::string digits;
  for (char c : text)
    if (c != ' ') digits += c;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    out += static_cast<char>(nibble(digits[i]) * 16 + nibble(digits[i + 1]));
  return out;
}

class DdeTest : public TerminalTest {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    makeHost();
    fake->servers.insert({"planilha", "folha1"});
    fake->servers.insert({"servidor", "cotacao"});
  }
};

TEST_F(DdeTest, OneConversationPerServiceAndTopicWhateverTheCase) {
  DdeManager& dde = host->dde();
  // Assinar queues an advise and Pedir a request; both reach the same window because names are
  // compared without case.
  TDDEClientWindow* a = dde.Assinar("PLANILHA", "Folha1", kFormatText, "R1C1");
  TDDEClientWindow* b = dde.Pedir("planilha", "FOLHA1", kFormatText, "R1C2");
  EXPECT_EQ(a, b);
  EXPECT_EQ(fake->connects(), 1);
  EXPECT_TRUE(a->tried());
  EXPECT_NE(a->server(), 0u);
  EXPECT_TRUE(fake->orders.empty());  // orders wait for the pump
  host->pump();
  EXPECT_EQ(fake->orders,
            (std::vector<Order>{{"advise", 1, kFormatText, "R1C1"}, {"request", 1, kFormatText, "R1C2"}}));
  EXPECT_TRUE(dialogs.calls.empty());
}

// A missing server brings an advice box and then an error box, with two connection attempts in
// all.
TEST_F(DdeTest, MissingServerWarnsTwiceAndTriesTwice) {
  TDDEClientWindow* w = host->dde().Conversa("NOSUCH", "T");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->server(), 0u);
  EXPECT_EQ(dialogs.messages(),
            (std::vector<std::string>{std::string("Servidor NOSUCH não encontrado.\n") + kAdviceText,
                                      "Erro na comunicação com NOSUCH"}));
  EXPECT_EQ(dialogs.calls[0].caption, "BC");
  EXPECT_EQ(dialogs.calls[1].caption, "WEX");
  EXPECT_EQ(fake->attempts, 2);
  // The failed window is kept under its name, so asking again, in any case, returns it with no new
  // boxes.
  EXPECT_EQ(host->dde().Conversa("nosuch", "t"), w);  // kept: no further boxes
  EXPECT_EQ(dialogs.calls.size(), 2u);
  host->dde().Assinar("NOSUCH", "T", kFormatText, "X");
  host->pump();
  // Orders on a conversation without a server are never sent, even after a pump.
  EXPECT_TRUE(fake->orders.empty());
}

TEST_F(DdeTest, ARefusedConversationSaysWhyOnce) {
  // A refusal is not a missing server: no advice to start one, no second try.
  fake->refusal = "a conexão é de outro usuário (1001)";
  TDDEClientWindow* w = host->dde().Conversa("NOSUCH", "T");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->server(), 0u);
  EXPECT_EQ(dialogs.messages(),
            std::vector<std::string>{"Erro na comunicação com NOSUCH: a conexão é de outro usuário (1001)"});
  EXPECT_EQ(dialogs.calls[0].caption, "WEX");
  EXPECT_EQ(fake->attempts, 1);
}

TEST_F(DdeTest, VariablesReadSignedAndCommaNumbers) {
  struct Case {
    const char* data;
    double value;
    int status;
  } cases[] = {
      {"12,5", 12.5, 0},   {"-1.5", -1.5, 0}, {"1.5E-3", 0.0015, 0}, {"+7\t8", 7, 0},
      {" 42 \r\n", 42, 0}, {"abc", 0, 1},     {"1.2.3", 0, 1},       {"123456789012345678", 12345678901234567.0, 0}};
  TDDEVarCollection& vars = host->ddeVars();
  // References take the form SERVICE|TOPIC!ITEM; a nonzero number identifies the variable.
  const std::uint16_t n = vars.CadastraVarDDE("PLANILHA|Folha1!R1C1");
  ASSERT_NE(n, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    drain();
    // The item arrives in lower case and still reaches R1C1.
    fake->deliver(1, "r1c1", kFormatText, c.data);
    host->pump();
    int status = -1;
    // A comma works as the decimal point and reading stops at whitespace, so "+7\t8" gives 7;
    // unreadable text gives 0 with status 1.
    EXPECT_DOUBLE_EQ(vars.ValorVarDDE(n, status), c.value);
    EXPECT_EQ(status, c.status);
  }
}

TEST_F(DdeTest, VariableReferences) {
  TDDEVarCollection& vars = host->ddeVars();
  // The same reference in another case and with parentheses instead of brackets resolves to this
  // variable; wrong separators or over 30 characters give 0.
  const std::uint16_t n = vars.CadastraVarDDE("PLANILHA|Folha1!R[1]C[2]");
  ASSERT_NE(n, 0);
  struct Case {
    const char* reference;
    bool same;  // else 0
  } cases[] = {{"planilha|FOLHA1!r(1)c(2)", true},
               {"PLANILHA!Folha1|R1C1", false},
               {"PLANILHA Folha1 R1C1", false},
               {"PLANILHA|Folha1!R1C1.................", false}};  // over 30 characters
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    EXPECT_EQ(vars.CadastraVarDDE(c.reference), c.same ? n : 0);
  }
  // Two items sharing their first 15 characters are two variables.
  const std::uint16_t a = vars.CadastraVarDDE("PLANILHA|Folha1!LONGITEMNAME_A");
  const std::uint16_t b = vars.CadastraVarDDE("PLANILHA|Folha1!LONGITEMNAME_B");
  ASSERT_NE(a, b);
  fake->deliver(1, "LONGITEMNAME_B", kFormatText, "2");
  fake->deliver(1, "LONGITEMNAME_A", kFormatText, "1");
  host->pump();
  int status = 0;
  EXPECT_EQ(vars.ValorVarDDE(a, status), 1);
  EXPECT_EQ(vars.ValorVarDDE(b, status), 2);
  EXPECT_EQ(status, 0);
  // An unknown number reads 0 and sets status 1.
  EXPECT_EQ(vars.ValorVarDDE(999, status), 0);
  EXPECT_EQ(status, 1);
}

TEST_F(DdeTest, LostConversationFreesItsVariables) {
  TDDEVarCollection& vars = host->ddeVars();
  const std::uint16_t n = vars.CadastraVarDDE("PLANILHA|Folha1!A");
  const std::uint16_t other = vars.CadastraVarDDE("SERVIDOR|COTACAO!B");
  host->pump();
  drain();
  std::vector<std::uint32_t> heard;
  // Records every message the dispatcher hands on, in order.
  TWexIMsgDispacher listener(*host, nullptr, [&](std::uint32_t m) { heard.push_back(m); });
  // Ending server 1 drops every variable on that conversation, while SERVIDOR's variable survives.
  fake->serverEnds(1);
  host->pump();
  const std::uint16_t conversation = host->dde().conversations()[0]->number();
  // Order is conversation lost, then the variable's last change, then its destruction.
  EXPECT_EQ(heard, (std::vector<std::uint32_t>{store::makeMessage(imsg::ConversationLost, conversation),
                                               store::makeMessage(imsg::DdeVarChanged, n),
                                               store::makeMessage(store::imsg::ObjectDestroyed, n)}));
  EXPECT_EQ(vars.find(n), nullptr);
  EXPECT_NE(vars.find(other), nullptr);
  EXPECT_EQ(fake->orders.back(), (Order{"terminate", 1, 0, ""}));
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.calls[0].what, "beep");
  fake->deliver(1, "A", kFormatText, "5");  // the server is gone: nothing comes through
  EXPECT_EQ(host->pump(), 0);
}

TEST_F(DdeTest, DataOnlyFromTheOwnServerAndInKnownFormats) {
  host->ddeVars().CadastraVarDDE("PLANILHA|Folha1!A");
  host->pump();
  fake->orders.clear();
  fake->deliver(7, "A", kFormatText, "5");  // a stranger
  fake->deliver(1, "A", 3, "5");            // another format
  fake->deliver(1, "A", kFormatText, "");   // no data
  // A stranger's data, an unknown format and empty data are all dropped before queuing; only the
  // fourth delivery is queued.
  EXPECT_EQ(host->dde().pendingPackets(), 0);
  fake->deliver(1, "A", kFormatText, "6", true);
  EXPECT_EQ(host->dde().pendingPackets(), 1);
  // Each accepted or refused delivery that asks for one gets an acknowledgement.
  EXPECT_EQ(fake->orders, (std::vector<Order>{{"ack-", 1, 0, "A"}, {"ack-", 1, 0, "A"}, {"ack+", 1, 0, "A"}}));
  EXPECT_EQ(dialogs.calls.size(), 2u);  // a beep for each refusal
}

TEST_F(DdeTest, XlTablePackets) {
  struct Case {
    const char* what;
    const char* bytes;
    std::vector<double> values;  // empty: refused
    const char* screen;
  } cases[] = {
      {"float, string, integer, blank, boolean",
       "1000 0400 0300 0200"
       "0100 0800 000000000000f83f"
       "0200 0600 0531322e3735"
       "0600 0200 fbff"
       "0500 0200 0200"
       "0300 0200 0100",
       {1.5, 12.75, -5, 0, 0, 1},
       nullptr},
      {"blank cells counted", "1000 0400 0100 0200 0700 0200 0100 0600 0200 0900", {0, 9}, nullptr},
      {"long string cut",
       "1000 0400 0100 0100 0200 2000 1f313233343536373839303132333435363738393031323334353637383930 31",
       {12345678901234567890.0},
       ">Big String!<"},
      {"60 cells", "1000 0400 0300 1400 0100 0800 000000000000f83f", {}, ">NCells=0?<"},
      {"no cells", "1000 0400 0000 0100", {}, ">NCells=0?<"},
      {"not a table", "1100 0400 0100 0100 0100 0800 000000000000f83f", {}, ">tdt invalido<"},
      {"unknown type", "1000 0400 0100 0100 0900 0200 0100", {}, ">xltable fail:Tipo desc. <"},
      {"record past the data", "1000 0400 0100 0100 0100 0800 0000", {}, nullptr},
      {"values beyond the cells", "1000 0400 0100 0100 0600 0400 01000200", {}, nullptr},
      {"count beyond the cells", "1000 0400 0100 0200 0500 0200 0300", {}, nullptr},
      {"string past its record", "1000 0400 0100 0100 0200 0300 05414243", {}, nullptr},
      {"data ends early", "1000 0400 0100 0200 0600 0200 0100", {}, nullptr},
      {"cut header", "1000 0400 01", {}, nullptr},
  };
  // Each case either yields its values or throws EXlTableError; a few refusals also print one
  // screen line.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    screen.clear();
    const std::string data = hex(c.bytes);
    std::vector<double> got;
    bool parsed = true;
    try {
      // The constructor checks the whole packet, so any refusal throws before Primeira is reached.
      TxlTableParser table(data, [&](const std::string& s) { screen.push_back(s); });
      for (const auto* cell = table.Primeira(); cell; cell = table.Proxima())
        got.push_back(TxlTableParser::numero(*cell));
    } catch (const EXlTableError& e) {
      parsed = false;
      EXPECT_STREQ(e.what(), "erro em xlTable parser");
    }
    EXPECT_EQ(parsed, !c.values.empty());
    EXPECT_EQ(got, c.values);
    if (c.screen)
      EXPECT_EQ(screen, std::vector<std::string>{c.screen});
    else
      EXPECT_TRUE(screen.empty());
  }
  // A refused table is dropped and the conversation goes on.
  host->ddeVars().CadastraVarDDE("PLANILHA|Folha1!A");
  // The truncated table is refused and not queued, so only the valid one that follows is pending.
  fake->deliver(1, "A", kFormatXlTable, hex("1000 0400 0100 0100 0100 0800 0000"));
  fake->deliver(1, "A", kFormatXlTable, hex("1000 0400 0100 0100 0100 0800 000000000000f83f"));
  EXPECT_EQ(host->dde().pendingPackets(), 1);
  EXPECT_EQ(screen.back(), "erro em xlTable parser");
}

TEST_F(DdeTest, AFullOrderRingSendsItsOldestOrder) {
  DdeManager& dde = host->dde();
  // Before any pump, 2000 subscriptions overflow the order ring, which forces out only the oldest
  // order, I0.
  for (int i = 0; i < 2000; ++i) dde.Assinar("PLANILHA", "Folha1", kFormatText, "I" + std::to_string(i));
  EXPECT_EQ(fake->orders, (std::vector<Order>{{"advise", 1, kFormatText, "I0"}}));
  host->pump();
  // The pump sends the rest in order, so no order is lost.
  EXPECT_EQ(fake->orders.size(), 2000u);
  EXPECT_EQ(fake->orders.back().item, "I1999");
}

TEST_F(DdeTest, MomentoAssetReadsItsPackets) {
  auto* m =
      static_cast<TAtivoMomento*>(host->adiciona(std::make_unique<TAtivoMomento>("PETR4", "PETR4.SA", host->dde())));
  ASSERT_NE(m, nullptr);
  host->pump();
  drain();
  // Tab-separated fields: field 1 is "30,5x", field 3 is empty, field 4 is "abc", fields 5 to 21
  // hold their own numbers, then 935, 23, 24 and 25.
  std::string packet = "30,5x\t1200\t\tabc";
  for (int i = 5; i <= 21; ++i) packet += "\t" + std::to_string(i);
  packet += "\t935\t23\t24\t25";
  std::vector<std::uint32_t> heard;
  TWexIMsgDispacher listener(*host, nullptr, [&](std::uint32_t msg) { heard.push_back(msg); });
  fake->deliver(1, "petr4.sa", kFormatText, packet);
  // The same packet again changes nothing, so only one AssetChanged is heard.
  fake->deliver(1, "petr4.sa", kFormatText, packet);  // unchanged: no notification
  fake->deliver(1, "VALE3.SA", kFormatText, "99");    // not its item
  // The pump counts all three packets it handled, including the unchanged one and the foreign one.
  EXPECT_EQ(host->pump(), 3);
  EXPECT_EQ(heard, (std::vector<std::uint32_t>{store::makeMessage(store::imsg::AssetChanged, m->Id())}));
  EXPECT_TRUE(m->TemDados());
  EXPECT_EQ(m->storedValue(1), 305);  // only signs, points, digits and "E" count
  EXPECT_EQ(m->storedValue(2), 1200);
  EXPECT_EQ(m->storedValue(3), 0);  // empty and unreadable fields leave the value
  EXPECT_EQ(m->storedValue(4), 0);
  EXPECT_EQ(m->storedValue(21), 21);
  // Field 22's "935" is stored as 93500.
  EXPECT_EQ(m->storedValue(22), 93500);
  EXPECT_EQ(m->storedValue(24), 24);
  // Day volume comes from field 6 and day trades from field 12, whose texts are 6 and 12.
  EXPECT_EQ(m->VolumeDoDia(), 6);
  EXPECT_EQ(m->NegociosDoDia(), 12);
}

TEST_F(DdeTest, ClosingUnadvisesAndTerminates) {
  host->dde().Conversa("PLANILHA", "Folha1");
  // This conversation has no server, so closing it sends no orders and shows no box.
  host->dde().Conversa("NOSUCH", "T");
  dialogs.calls.clear();
  host->dde().closeAll();
  // Only the PLANILHA conversation is unadvised and then terminated, and a single beep follows.
  EXPECT_EQ(fake->orders, (std::vector<Order>{{"unadvise", 1, kFormatText, ""}, {"terminate", 1, 0, ""}}));
  ASSERT_EQ(dialogs.calls.size(), 1u);  // the conversation without a server closes quietly
  EXPECT_EQ(dialogs.calls[0].what, "beep");
}

}  // namespace
}  // namespace terminal
