/*
 * Exercises the broadcast feed: packing and filtering request frames, decimal item arithmetic, and
 * how TAtivoBC decodes 26-byte packets into scale, text, prices, dates and trend. The tests also
 * cover posted messages, special fields, stream persistence, packet-file parsing, and the
 * simulated link shared by several listeners. The fixture installs a TestLink that records each
 * allowed frame as hex text and hands packets to the host with give(). The host's table text
 * defines the assets used throughout. codes() drains the queue, so each check sees only messages
 * posted since the previous call. Order matters because numeric packets are announced as
 * AssetChanged only after the header packet, item 7, has set the scale.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "store/series/memory_stream.h"
#include "terminal/assets/terminal_codes.h"
#include "terminal/broadcast/ativo_bc.h"
#include "terminal/simulator/simulated_broadcast_link.h"
#include "tests/terminal/terminal_fixture.h"

namespace terminal {
namespace {

// Writes each byte as two uppercase hex digits, high nibble first, so byte 0x3F becomes "3F".
std::string frameText(const RequestFrame& f) {
  std::string out;
  for (unsigned char b : f) {
    static const char* digits = "0123456789ABCDEF";
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// A 26-byte packet; `fields` gives (offset, nibbles in hex) for value fields,
// which start at byte offset + 6.
std::string packet(std::initializer_list<std::pair<int, const char*>> fields, std::uint8_t byte13 = 0,
                   std::uint8_t byte25 = 0) {
  // Each pair of hex digits becomes one byte starting at offset + 6, so {10, "001000"} fills bytes
  // 16..18; a trailing odd digit is ignored because the loop needs i + 1 < size.
  std::string p(kMinPacketSize, '\0');
  for (const auto& [offset, hex] : fields) {
    const std::string h = hex;
    for (std::size_t i = 0; i + 1 < h.size(); i += 2)
      p[static_cast<std::size_t>(offset + 6) + i / 2] = static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
  }
  // Only the high nibble of byte 13 is replaced; its low nibble is kept.
  if (byte13) p[13] = static_cast<char>((p[13] & 0x0F) | byte13);
  if (byte25) p[25] = static_cast<char>(byte25);
  return p;
}

// A link the test drives: it records frames and hands out the packets it is given.
class TestLink : public BroadcastLink {
 public:
  bool send(const RequestFrame& f) override {
    // Applies the feed's own filter, so refused frames never appear in `sent`.
    if (!frameAllowed(f)) return false;
    sent.push_back(frameText(f));
    return true;
  }
  // Nothing arrives on its own; packets reach listeners only through give().
  bool step() override { return false; }
  void give(int number, int packetNumber, const std::string& bytes) { handOut(number, packetNumber, bytes); }
  std::vector<std::string> sent;
};

class BroadcastTest : public TerminalTest {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    makeHost();
    auto l = std::make_unique<TestLink>();
    link = l.get();
    host->setBroadcastLink(std::move(l));
    // The fields after the code are checked by later tests as number, item and layout (ABCD4 is
    // 1234/7/1, WIN1 is 55/3/2); the "A" line makes AB*X an alias of ABCD4.
    host->tabela().loadText(
        "V|ABCD4|0|0|0|1234|7|1|F\nV|WIN1|0|0|0|55|3|2|\nV|CORR|0|0|0|8|0|1|X\nA|AB*X|0|0|ABCD4|0\n");
    host->feed.kind = 0;
  }
  // Gives nullptr for an unknown code as well as for an asset of another kind.
  TAtivoBC* asset(const char* code) { return dynamic_cast<TAtivoBC*>(host->ativo(host->IdDoCodigo(code))); }
  // The codes of the messages posted since the last call.
  std::vector<std::uint16_t> codes() {
    std::vector<std::uint16_t> out;
    for (std::uint32_t m : drain()) out.push_back(store::messageCode(m));
    return out;
  }
  TestLink* link = nullptr;
};

TEST(BroadcastFrames, PackTheRequestAndRefuseWhatTheFeedCannotHave) {
  // The frame is FC, the request letter ('?' is 0x3F), two bytes of asset number, the item, two
  // 0x30 bytes and FF.
  EXPECT_EQ(frameText(makeFrame('?', 0x12, 0x34, 0x07)), "FC3F1234073030FF");
  struct Case {
    const char* what;
    RequestFrame frame;
    bool allowed;
  } cases[] = {{"asset 1234 packet 7", makeFrame('?', 0x12, 0x34, 0x07), true},
               {"asset 9999", makeFrame('!', 0x99, 0x99, 0x24), true},
               {"asset 0", makeFrame('?', 0x00, 0x00, 0x07), false},
               {"nibbles of ten are zeros", makeFrame('?', 0xA0, 0x0A, 0x07), false},
               {"item 25", makeFrame('?', 0x12, 0x34, 0x25), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(frameAllowed(c.frame), c.allowed);
  }
}

TEST(BroadcastFrames, ItemsAddAndPackAsDecimals) {
  struct Case {
    std::uint8_t item;
    int k;
    std::optional<std::uint8_t> packed;
  } cases[] = {{0x08, 2, 0x10}, {0x07, 3, 0x10},         {0x00, 0, 0x00},         {0x19, 1, 0x20},
               {0x97, 2, 0x99}, {0x97, 3, std::nullopt}, {0x05, -6, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.item) + "+" + std::to_string(c.k));
    EXPECT_EQ(packedItemPlus(c.item, c.k), c.packed);
  }
  // Items are limited to 24: 0x24 passes and 0x25 does not.
  EXPECT_TRUE(itemAllowed(0x24));
  EXPECT_FALSE(itemAllowed(0x25));
  EXPECT_TRUE(itemAllowed(0x2A));  // a nibble of ten counts as 0: item 20
}

TEST_F(BroadcastTest, CreationSubscribesItsFourPackets) {
  TAtivoBC* a = asset("ABCD4");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->numero(), 1234);
  EXPECT_EQ(a->item(), 7);
  EXPECT_EQ(a->Layout(), 1);
  EXPECT_EQ(a->subtypeByte(), subtype::Broadcast);
  // Creation asks for items 07, 08, 09 and 10, stepping in decimal, so 09 is followed by 10 and
  // not 0A.
  EXPECT_EQ(link->sent,
            (std::vector<std::string>{"FC3F1234073030FF", "FC3F1234083030FF", "FC3F1234093030FF", "FC3F1234103030FF"}));
  ASSERT_NE(asset("AB*X"), nullptr);  // an alias of it; the asset's code has "$"
  EXPECT_EQ(asset("AB*X")->numero(), 1234);
  EXPECT_EQ(host->findAsset("AB$X"), asset("AB*X"));
  EXPECT_EQ(asset("NONE"), nullptr);
}

TEST_F(BroadcastTest, HeaderSetsScaleAndText) {
  TAtivoBC* a = asset("ABCD4");
  struct Case {
    std::uint8_t byte25;
    int exponent;
    double scale;
  } cases[] = {{0x4A, -2, 0.01}, {0x43, 3, 1000}, {0x30, 3, 1000}};  // another high nibble leaves them
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byte25);
    std::string p = packet({}, 0, c.byte25);
    // The asset's text occupies 18 bytes from offset 7.
    p.replace(7, 18, "ABCD PN N1        ");
    link->give(1234, 7, p);
    EXPECT_EQ(a->expoente(), c.exponent);
    EXPECT_DOUBLE_EQ(a->escala(), c.scale);
  }
  EXPECT_EQ(a->TextoEspecialAtivo(), "ABCD PN N1        ");
  EXPECT_EQ(a->TextoEspecial(200), "ABCD PN N1        ");
  // 25 bytes is one below kMinPacketSize, so the packet is dropped and the text stays.
  link->give(1234, 7, std::string(25, 'x'));  // short packets are ignored
  EXPECT_EQ(a->TextoEspecialAtivo(), "ABCD PN N1        ");
}

TEST_F(BroadcastTest, NumbersDatesAndDecimals) {
  TAtivoBC* a = asset("ABCD4");
  // The header must come first so that packet 2 is read with scale 0.01.
  link->give(1234, 7, packet({}, 0, 0x4A));  // scale 0.01
  drain();
  // Packet 2: close "000.45", high "012345", value 11 "0007", value 15 "0012", volume factor 1000.
  link->give(1234, 9, packet({{16, "000E45"}, {3, "012345"}, {9, "0007"}, {14, "0012"}}, 0, 0x0D));
  // The E nibble stands for the decimal point: "000E45" is stored as 0.45 with two decimals seen,
  // and Valor(6) multiplies by the scale again, giving 0.0045.
  EXPECT_EQ(a->storedValue(6), 0.45);
  EXPECT_EQ(a->decimaisVistos(), 2);
  EXPECT_DOUBLE_EQ(a->Valor(6), 0.0045);
  // 012345 times 0.01 gives 123.45, whereas counts such as values 11 and 15 are not scaled by
  // price; value 15's 12 times the volume factor 1000 gives 12000.
  EXPECT_DOUBLE_EQ(a->Valor(4), 123.45);
  int status = -1;  // formulas read addresses scaled too
  EXPECT_DOUBLE_EQ(host->ValorDoEndereco(std::uint32_t{a->Id()} << 16 | 6, status), 0.0045);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(a->Valor(11), 7);
  EXPECT_EQ(a->Valor(15), 12000);
  EXPECT_EQ(a->VolumeDoDia(), 12000);
  EXPECT_EQ(a->TextoDoPreco(1.5), "  1.5000");  // decimals seen 2 less the exponent -2
  EXPECT_EQ(codes(), std::vector<std::uint16_t>{store::imsg::AssetChanged});

  // Packet 1: a date in value 3, a last price, the trend nibble 12 (up).
  link->give(1234, 8, packet({{7, "0E1203"}, {10, "001000"}}, 0xC0));
  EXPECT_EQ(a->storedValue(3), 0);
  EXPECT_EQ(a->textoData(), "12/03");
  EXPECT_EQ(a->storedValue(1), 1000);
  EXPECT_EQ(a->Tendencia(), 1);
  EXPECT_EQ(a->Atualizacoes(), 1u);
  // Without the E marker, "001234" is an ordinary number and clears the date text; trend nibble
  // 0xD reads as down, -1.
  link->give(1234, 8, packet({{7, "001234"}, {10, "1F1000"}}, 0xD0));
  EXPECT_EQ(a->storedValue(3), 1234);
  EXPECT_EQ(a->textoData(), "");
  EXPECT_EQ(a->storedValue(1), 0);  // "1 1000" does not read
  EXPECT_EQ(a->Tendencia(), -1);
}

TEST_F(BroadcastTest, TradesNotificationSkipsBestOfferOnlyChanges) {
  TAtivoBC* a = asset("ABCD4");
  link->give(1234, 7, packet({}, 0, 0x40));
  EXPECT_FALSE(a->TemDados());
  drain();
  // The first packet 1 after the header announces both the asset change and the trades packet.
  link->give(1234, 8, packet({{10, "001000"}, {13, "000999"}}));
  EXPECT_EQ(codes(), (std::vector<std::uint16_t>{store::imsg::AssetChanged, imsg::TradesPacket}));
  link->give(1234, 8, packet({{10, "001000"}, {13, "000998"}}));  // only the best bid moved
  EXPECT_EQ(codes(), std::vector<std::uint16_t>{store::imsg::AssetChanged});
  // An identical packet still posts TradesPacket, but with no AssetChanged since nothing in it
  // changed.
  link->give(1234, 8, packet({{10, "001000"}, {13, "000998"}}));  // nothing moved
  EXPECT_EQ(codes(), std::vector<std::uint16_t>{imsg::TradesPacket});
  // TemDados becomes true only once all four subscribed packets, 7 to 10, have arrived.
  link->give(1234, 9, packet({{1, "1035"}}));
  link->give(1234, 10, packet({{1, "000100"}}));
  EXPECT_TRUE(a->TemDados());
}

TEST_F(BroadcastTest, NothingIsAnnouncedBeforeTheHeader) {
  TAtivoBC* a = asset("ABCD4");
  drain();
  // Before any header the value is still stored, but only the trades notice is posted.
  link->give(1234, 8, packet({{10, "001000"}}));
  EXPECT_EQ(a->storedValue(1), 1000);
  EXPECT_EQ(codes(), std::vector<std::uint16_t>{imsg::TradesPacket});
}

// Names map to field numbers; lower case works for some ("oc1") and not others ("varpts"), and
// out-of-range levels give 0.
TEST_F(BroadcastTest, SpecialFieldsAskForOffersAndBookOnce) {
  TAtivoBC* a = asset("ABCD4");
  link->sent.clear();
  struct Case {
    const char* name;
    int field;
  } cases[] = {{"OC1", 103},   {"oc1", 103},    {"QOV5", 130}, {"LPV3", 178},  {"LCVS2", 204},
               {"LCCS1", 201}, {"VARPTS", 151}, {"VENC", 158}, {"ESPEC", 200}, {"OC", 0},
               {"OC6", 0},     {"XYZ1", 0},     {"varpts", 0}, {"LCVS6", 0},   {"QOC1", 101}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(a->CampoEspecial(c.name), c.field);
  }
  // However many names need them, the offers request '!' and the book request '*' are each sent
  // once.
  EXPECT_EQ(link->sent, (std::vector<std::string>{"FC211234073030FF", "FC2A1234073030FF"}));
  EXPECT_EQ(host->EnderecoDoTexto("ABCD4.LPV3") & 0xFFFF, 178u);

  a->melhoresOfertas()[2 * 5 + 0] = 10.5;  // column OC, level 1
  a->livro().venda[2].preco = 11.25;
  a->livro().venda[1].corretora = 0x10008;  // broker 8 in the low half
  drain();
  // With no header seen yet, a book change posts nothing, but the values are already readable
  // below.
  a->livro().mudou();
  EXPECT_TRUE(codes().empty());  // no header yet
  EXPECT_EQ(a->Valor(103), 10.5);
  EXPECT_EQ(a->Valor(178), 11.25);
  // Broker 8 is resolved through the table line whose number field is 8.
  EXPECT_EQ(a->TextoEspecial(204), "CORRX");
  EXPECT_EQ(a->TextoEspecial(202), "0");

  // Notification 28: the missing packets again, and what was asked.
  link->sent.clear();
  // The header arrives again here, so on Resubscribe only packets 8 to 10 are still missing; the
  // offers and book requests made earlier are resent after them.
  link->give(1234, 7, packet({}, 0, 0x40));
  host->pump();
  store::IMsgQueue().post(store::makeMessage(imsg::Resubscribe, 0));
  host->drainQueue();
  EXPECT_EQ(link->sent, (std::vector<std::string>{"FC3F1234083030FF", "FC3F1234093030FF", "FC3F1234103030FF",
                                                  "FC211234073030FF", "FC2A1234073030FF"}));
}

TEST_F(BroadcastTest, ComputedFieldsUseStoredValues) {
  TAtivoBC* a = asset("ABCD4");
  link->give(1234, 7, packet({}, 0, 0x4A));
  // Raw stored values are set directly, so the computed fields 151..158 depend only on these
  // numbers and on the 0.01 scale from the header.
  for (auto [i, v] : {std::pair{1, 1100.0}, {6, 1000.0}, {4, 1200.0}, {5, 0.0}, {3, 2.5}, {12, 1050.0}})
    a->setStoredValue(i, v);
  struct Case {
    int field;
    double value;
  } cases[] = {{151, 1}, {152, 2}, {153, 0}, {154, 2.5}, {155, 20}, {156, 0}, {157, 0.5}, {158, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_DOUBLE_EQ(a->Valor(c.field), c.value);
  }
}

TEST_F(BroadcastTest, StreamTakesNumberItemAndLayoutFromTheTable) {
  TAtivoBC* a = asset("WIN1");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Layout(), 2);
  store::MemoryStream s;
  host->writeAsset(s, *a);
  s.seek(0);
  const auto copy = host->readAsset(s);
  const auto* bc = dynamic_cast<const TAtivoBC*>(copy.get());
  ASSERT_NE(bc, nullptr);
  EXPECT_EQ(bc->numero(), 55);
  EXPECT_EQ(bc->item(), 3);
  EXPECT_EQ(bc->Layout(), 2);
  // A plain asset whose code is not in the table gives a TAtivoBC with number 0 and item 100.
  TAtivo unknown("ZZZ", 15, 2);
  store::MemoryStream u;
  unknown.Store(u);
  u.seek(0);
  TAtivoBC orphan(u, *link, host->tabela());
  EXPECT_EQ(orphan.numero(), 0);
  EXPECT_EQ(orphan.item(), 100);
}

TEST(PacketFile, ReadsLinesAndNamesBadOnes) {
  PacketTable packets;
  std::string error;
  // Comment lines, blank lines and a trailing \r are skipped, and each packet is keyed by {asset,
  // packet}.
  ASSERT_TRUE(parsePacketFile("# a comment\n1234 7 00 01 02\r\n\n55 3 ff\n", packets, error)) << error;
  EXPECT_EQ(packets.size(), 2u);
  EXPECT_EQ((packets[{1234, 7}]), std::string("\0\x01\x02", 3));
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {{"1234 7", "linha 1: esperados ATIVO PACOTE HEX"},
               {"0 7 00", "linha 1: número de ativo fora de 1 a 9999"},
               {"10000 7 00", "linha 1: número de ativo fora de 1 a 9999"},
               {"12 x 00", "linha 1: número de pacote fora de 0 a 99"},
               {"12 7 0g", "linha 1: pacote hexadecimal inválido"}};
  // Every bad line is rejected with a message that names the line number.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    PacketTable none;
    EXPECT_FALSE(parsePacketFile(c.text, none, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(BroadcastTest, SimulatedLinkAnswersFromItsTableOrMakesPacketsUp) {
  PacketTable table;
  table[{1234, 8}] = packet({{10, "001250"}});
  // The host is rebuilt so that the simulated link created below sees only this table and feed
  // kind.
  host.reset();
  makeHost();
  host->tabela().loadText("V|ABCD4|0|0|0|1234|7|1|F\n");
  host->feed.kind = 7;
  host->setBroadcastLink(std::make_unique<SimulatedBroadcastLink>(table, false));
  TAtivoBC* a = asset("ABCD4");
  host->pump();
  // Packet 8 comes from the table, so value 1 is exactly 1250; the other three packets are absent,
  // so TemDados stays false.
  EXPECT_EQ(a->storedValue(1), 1250);
  EXPECT_FALSE(a->TemDados());  // only one of its packets is in the table

  host.reset();
  makeHost();
  host->tabela().loadText("V|ABCD4|0|0|0|1234|7|1|F\n");
  host->feed.kind = 0;
  a = asset("ABCD4");
  // From here the packets are made up, so the checks only require positive values.
  EXPECT_NE(a->CampoEspecial("OC1"), 0);
  a->Valor(161);
  host->pump();
  EXPECT_TRUE(a->TemDados());
  EXPECT_GT(a->Valor(1), 0);
  EXPECT_GT(a->Valor(103), 0);
  EXPECT_GT(a->Valor(163), 0);
}

// A quote window's view of the feed: it follows a number with a book of its own.
struct WindowListener : BroadcastListener {
  // Follows the same number, item and layout as ABCD4, so it receives the same packets as the
  // asset.
  int numero() const override { return 1234; }
  int item() const override { return 7; }
  int packetLayout() const override { return 1; }
  void TrataDados(int packetNumber) override { packets.push_back(packetNumber); }
  std::array<double, 30>& melhoresOfertas() override { return ofertas; }
  TMiniLivroDeOfertas& livro() override { return book; }
  void ofertasMudaram() override { ++offerChanges; }
  std::vector<int> packets;
  std::array<double, 30> ofertas{};
  TMiniLivroDeOfertas book;
  int offerChanges = 0;
};

TEST_F(BroadcastTest, TheLinkServesAnyListenerOfTheNumberAndAssetsAnnounceOffers) {
  host.reset();
  makeHost();
  host->tabela().loadText("V|ABCD4|0|0|0|1234|7|1|F\n");
  host->feed.kind = 0;
  auto owned = std::make_unique<SimulatedBroadcastLink>();
  SimulatedBroadcastLink* simulated = owned.get();
  host->setBroadcastLink(std::move(owned));
  WindowListener window;
  // A book that no asset holds has no owner; the asset's own book, checked below, names the asset.
  EXPECT_EQ(window.book.owner(), nullptr);
  int bookChanges = 0;
  window.book.onChange = [&] { ++bookChanges; };
  // Registers the window as a second listener for number 1234 alongside the asset.
  simulated->join(&window);
  TAtivoBC* a = asset("ABCD4");
  EXPECT_EQ(a->livro().owner(), a);
  simulated->step();
  // One step delivers each of the four subscribed items once.
  EXPECT_EQ(window.packets, (std::vector<int>{7, 8, 9, 10}));
  drain();

  // The asset, its header seen, announces new offers as it announces its book.
  for (char letter : {'!', '*'}) {
    SCOPED_TRACE(letter);
    simulated->send(makeFrame(letter, 0x12, 0x34, 0x07));
    simulated->step();
    EXPECT_EQ(codes(), std::vector<std::uint16_t>{store::imsg::AssetChanged});
  }
  // The window heard one offers change and one book change, one for each of the two requests.
  EXPECT_EQ(window.offerChanges, 1);
  EXPECT_EQ(bookChanges, 1);
  EXPECT_GT(window.ofertas[2 * 5], 0);  // column OC, level 1
  EXPECT_GT(window.book.venda[0].preco, 0);
  EXPECT_EQ(a->Valor(103), window.ofertas[2 * 5]);
  // Leaves before `window` goes out of scope, so the link is left holding no pointer to it.
  simulated->leave(&window);
}

}  // namespace
}  // namespace terminal
