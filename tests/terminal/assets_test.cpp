/*
 * Tests terminal assets on a TerminalTest host. They cover address lookup from text, code checks,
 * field texts per layout, the day's record, calculated values across a day change, stream round
 * trips and refusals, class-registered stream objects, clock messages and message listeners. SetUp
 * fixes the separators to '.' and ',' with VirgulaDecimal off so formatted texts do not depend on
 * the machine. TearDown restores the user's separators and the clock source. Most tests call
 * makeHost() first and use drain() to discard or check queued messages.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "store/calendar.h"
#include "store/formatters.h"
#include "store/process_values.h"
#include "store/series/memory_stream.h"
#include "store/store_error.h"
#include "terminal/assets/ativo_calculado.h"
#include "terminal/assets/layouts.h"
#include "terminal/assets/terminal_codes.h"
#include "terminal/assets/wex_streamable_object.h"
#include "terminal/dde/ativo_momento.h"
#include "terminal/host/wex_imsg_dispatcher.h"
#include "tests/terminal/terminal_fixture.h"

namespace terminal {
namespace {

class AssetTest : public TerminalTest {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    store::setSeparators('.', ',');
    store::VirgulaDecimal = false;
  }
  void TearDown() override {
    TerminalTest::TearDown();
    store::useUserSeparators();
    platform::setClockSource({});
  }
  // The host takes ownership and returns the pointer it keeps.
  TAtivo* addAsset(const char* code, int values, int layout) {
    return host->adiciona(std::make_unique<TAtivo>(code, values, layout));
  }
};

TEST_F(AssetTest, AddressesResolveByFieldNameCaseAndDefault) {
  makeHost();
  TAtivo* a = addAsset("ABCD4", 15, 1);
  ASSERT_NE(a, nullptr);
  a->setStoredValue(1, 12.5);
  a->setTextoEspecialAtivo("Banco ABCD PN");
  // An address puts the asset id in the high 16 bits and the field index in the low 16, so an
  // asset with id 3 and field 1 gives 0x00030001.
  const std::uint32_t ult = (std::uint32_t{a->Id()} << 16) | 1;
  struct Case {
    const char* text;
    std::uint32_t address;
  } cases[] = {
      {"ABCD4.ULT", ult},
      {"abcd4.ult", ult},
      {"ABCD4", ult},
      {"ABCD4   ", ult},
      {"ABCD4.HOR", ult + 1},
      {"ABCD4.ESPEC", (std::uint32_t{a->Id()} << 16) | 200},
      {"ABCD4.espec", 0},  // the special name is case-sensitive
      {"ABCD4.XYZ", 0},
      {"ZZZZ3", 0},  // no alias file: no feed asset
      {"AB-CD", 0},  // refused by the code check
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(host->EnderecoDoTexto(c.text), c.address);
  }
  int status = -1;
  EXPECT_EQ(host->ValorDoEndereco(ult, status), 12.5);
  EXPECT_EQ(status, 0);
  // Field 0 stands for the asset's default field, here field 1.
  EXPECT_EQ(host->ValorDoEndereco(std::uint32_t{a->Id()} << 16, status), 12.5);  // field 0: CampoPadrao
  // An address naming no asset gives 0 and status 1.
  EXPECT_EQ(host->ValorDoEndereco(0x7777'0001, status), 0);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(a->TextoEspecial(200), "Banco ABCD PN");
  EXPECT_EQ(host->ativos().count(), 1);  // lookups created nothing
}

TEST_F(AssetTest, CodeCheck) {
  // Codes of up to 15 characters made of letters, digits and $ * & _ pass; 16 characters, spaces,
  // slashes, dots and non-ASCII letters fail.
  for (const char* good : {"A", "PETR4", "WIN$", "IND*", "A&B", "X_1", "ABCDEFGHIJKLMNO"}) {
    SCOPED_TRACE(good);
    EXPECT_TRUE(TerminalHost::validCode(good));
  }
  for (const char* bad : {"", "ABCDEFGHIJKLMNOP", "A B", "A/B", "..", "A.B", "Ação"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(TerminalHost::validCode(bad));
  }
}

TEST_F(AssetTest, FieldTextsFollowTheLayoutFormats) {
  makeHost();
  struct Case {
    int layout;
    int field;
    double value;
    std::string text;
  } cases[] = {
      {1, 2, 935, " 9:35"},
      {1, 2, 1435, "14:35"},
      {1, 2, 0, ""},
      {1, 1, 12.5, "12.500"},
      {1, 3, 5.5, " +5.50"},
      {1, 10, 12345, " 12.3K"},
      {3, 17, 12.5, "12.500"},  // a field without a name shows as a
                                // price
      {4, 24, 12.5, "12.500"},  // above 23: always a price
      {1, 40, 0, "  0.00"},     // beyond the values
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.layout) + "/" + std::to_string(c.field));
    // A fresh asset per case with 24 values, so field 24 exists.
    TAtivo a("X", 24, c.layout);
    a.setStoredValue(c.field, c.value);
    EXPECT_EQ(a.TextoDoCampo(c.field), c.text);
  }
  TAtivo fraction("F", 15, 1);
  fraction.setFracionario(true);
  fraction.setStoredValue(1, 2.375);
  // A fractional asset formats its price with FormataFracao instead of decimals.
  EXPECT_EQ(fraction.TextoDoCampo(1), store::FormataFracao(2.375));
}

TEST_F(AssetTest, FieldNamesAndLogicalFields) {
  EXPECT_EQ(IndiceDoNomeDeCampo("ult", 1), 1);
  EXPECT_EQ(IndiceDoNomeDeCampo("MACDXYZ", 3), 0);  // cut to 6: "MACDXY"
  EXPECT_EQ(IndiceDoNomeDeCampo("ABE2", 6), 13);
  EXPECT_EQ(IndiceDoNomeDeCampo("ULT", 9), 0);
  // In layout 5 ULT is field 3 and FEC field 13; PrecoDeReferencia falls back to FEC once ULT is
  // zero.
  TAtivo meca("M", 18, 5);
  meca.setStoredValue(3, 10);  // ULT is field 3 of layout 5
  meca.setStoredValue(13, 8);  // FEC
  EXPECT_EQ(meca.CampoDefault(), 3);
  EXPECT_EQ(ValorLogico(meca, 1), 10);
  EXPECT_EQ(PrecoDeReferencia(meca), 10);
  meca.setStoredValue(3, 0);
  EXPECT_EQ(PrecoDeReferencia(meca), 8);
  EXPECT_EQ(meca.FormatoDoCampo(11), SignedChange);
  TAtivo indicator("I", 16, 3);
  EXPECT_EQ(TextoLogico(indicator, 4), "");  // layout 3 has no high
  EXPECT_EQ(indicator.FormatoDoCampo(4), Price);
}

TEST_F(AssetTest, RegistroDoDiaFillsMissingPrices) {
  store::Hoje = 45000;
  struct Case {
    const char* what;
    double ult, abe, max, min, med, vol, neg;
    store::TRegistroLP expected;
    bool any;
  } cases[] = {
      {"only a last price", 10, 0, 0, 0, 0, 0, 0, {45000, 0, 10, 10, 10, 10, 0, 10, 0}, true},
      {"low preferred over high", 0, 0, 12, 9, 0, 500, 70000, {45000, 0, 12, 9, 9, 9, 0, 9, 500}, true},
      {"trades rounded", 11, 10, 12, 9, 10.5, 0, 41.6, {45000, 42, 12, 9, 11, 10, 0, 10.5f, 0}, true},
      {"nothing", 0, 0, 0, 0, 0, 0, 0, {45000, 0, 0, 0, 0, 0, 0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TAtivo a("X", 15, 1);
    // Fields used: ULT 1, ABE 7, MAX 4, MIN 5, MED 12, VOL 15, NEG 10. In the third case 41.6
    // trades are expected as 42, and with nothing set RegistroDoDia returns false.
    for (auto [field, v] :
         {std::pair{1, c.ult}, {7, c.abe}, {4, c.max}, {5, c.min}, {12, c.med}, {15, c.vol}, {10, c.neg}})
      a.setStoredValue(field, v);
    store::TRegistroLP r;
    EXPECT_EQ(a.RegistroDoDia(r), c.any);
    EXPECT_EQ(r, c.expected);
  }
}

TEST_F(AssetTest, TextoDosValoresUsesTheUsersSeparatorAndSigns) {
  TAtivo a("ABCD4", 2, 1);
  a.setStoredValue(1, 123.4568);
  a.setStoredValue(2, -1);
  // The code, then each value after a tab in signed scientific form with six decimals and a
  // four-digit exponent; VirgulaDecimal swaps the decimal point for a comma.
  EXPECT_EQ(a.TextoDosValores(), "ABCD4\t+1.234568E+0002\t-1.000000E+0000");
  store::VirgulaDecimal = true;
  EXPECT_EQ(a.TextoDosValores(), "ABCD4\t+1,234568E+0002\t-1,000000E+0000");
  EXPECT_EQ(a.TextoSemDados(), "ABCD4\tN/D");
}

TEST_F(AssetTest, NovoValorTracksTheDay) {
  platform::setClockSource([] { return platform::LocalDateTime{2024, 3, 4, 10, 15}; });
  store::updateToday();
  makeHost();
  auto* c = static_cast<TAtivoCalculado*>(host->adiciona(std::make_unique<TAtivoCalculado>("FORM1")));
  drain();
  c->NovoValor(5);
  // The first value fills fields 1 and 4 to 7, field 2 holds the time 1015, and the change in
  // field 3 is 0.
  for (int i : {1, 4, 5, 6, 7}) EXPECT_EQ(c->storedValue(i), 5) << i;
  EXPECT_EQ(c->storedValue(3), 0);
  EXPECT_EQ(c->storedValue(2), 1015);
  c->NovoValor(6);
  // The second value gives a change of (6 / 5 - 1) * 100 = 20.
  EXPECT_DOUBLE_EQ(c->storedValue(3), 20);
  EXPECT_EQ(c->Tendencia(), 1);
  EXPECT_EQ(c->Atualizacoes(), 2u);
  EXPECT_TRUE(c->TemDados());
  // The two updates leave a single AssetChanged message for this asset.
  EXPECT_EQ(drain(), (std::vector<std::uint32_t>{store::makeMessage(store::imsg::AssetChanged, c->Id())}));

  // The next day starts with its first value, without a Setup.
  platform::setClockSource([] { return platform::LocalDateTime{2024, 3, 5, 10, 0}; });
  store::updateToday();
  c->NovoValor(4);
  EXPECT_EQ(c->storedValue(6), 6);  // yesterday's last is the previous close
  EXPECT_EQ(c->storedValue(4), 4);
  EXPECT_EQ(c->storedValue(5), 4);
  EXPECT_EQ(c->storedValue(7), 4);
  // The change is now taken against the previous close 6, about -33.33.
  EXPECT_DOUBLE_EQ(c->storedValue(3), (4.0 / 6 - 1) * 100);
  EXPECT_EQ(c->Tendencia(), -1);
  EXPECT_EQ(c->dia(), store::Hoje);
}

TEST_F(AssetTest, StreamsRoundTripPerClass) {
  makeHost();
  std::vector<std::unique_ptr<TAtivo>> originals;
  originals.push_back(std::make_unique<TAtivo>("ABCD4", 15, 1));
  originals.back()->setTextoExtra("Ação preferencial");
  auto calc = std::make_unique<TAtivoCalculado>("FORM1");
  calc->NovoValor(7.25);
  originals.push_back(std::move(calc));
  originals.push_back(std::make_unique<TAtivoMomento>("PETR4", "PETR4.SA", host->dde()));
  for (const auto& original : originals) {
    SCOPED_TRACE(std::string(original->className()));
    store::MemoryStream stream;
    host->writeAsset(stream, *original);
    stream.seek(0);
    const auto copy = host->readAsset(stream);
    // The reader must consume exactly what was written, and writing the copy must give the same
    // bytes.
    EXPECT_EQ(stream.position(), stream.bytes().size());
    EXPECT_EQ(copy->className(), original->className());
    EXPECT_EQ(copy->Nome(), original->Nome());
    EXPECT_EQ(copy->Layout(), original->Layout());
    EXPECT_EQ(copy->NumValores(), original->NumValores());
    EXPECT_EQ(copy->TextoExtra(), original->TextoExtra());
    EXPECT_FALSE(copy->EmUso());
    store::MemoryStream again;
    host->writeAsset(again, *copy);
    EXPECT_EQ(again.bytes(), stream.bytes());
  }
  // Store on its own also keeps the DDE item.
  auto* m = dynamic_cast<TAtivoMomento*>(originals.back().get());
  store::MemoryStream s;
  m->Store(s);
  s.seek(0);
  EXPECT_EQ(TAtivoMomento(s, host->dde()).item(), "PETR4.SA");
}

TEST_F(AssetTest, BrokenStreamsAreRefused) {
  makeHost();
  store::MemoryStream good;
  TAtivo("ABCD4", 15, 1).Store(good);
  // Each case corrupts one byte of a valid stored asset, or cuts it short, and expects
  // EStoreError.
  std::string badLayout = good.bytes();
  badLayout[17] = 9;
  std::string textPastEnd = good.bytes();
  textPastEnd[18] = 5;
  std::string momento;
  {
    store::MemoryStream s;
    TAtivoMomento("PETR4", "X", host->dde()).Store(s);
    momento = s.bytes();
    momento[good.bytes().size()] = 21;  // item length beyond its 20 characters
  }
  struct Case {
    const char* what;
    std::string bytes;
    bool momento;
  } cases[] = {{"layout 9", badLayout, false},
               {"text past the end", textPastEnd, false},
               {"item length", momento, true},
               {"cut short", good.bytes().substr(0, 17), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store::MemoryStream s(c.bytes);
    if (c.momento)
      EXPECT_THROW(TAtivoMomento(s, host->dde()), store::EStoreError);
    else
      EXPECT_THROW(TAtivo{s}, store::EStoreError);
  }
  // A length byte, the three-letter name and padding fill the 32-byte class field for a class the
  // host does not know.
  store::MemoryStream unknown(std::string(1, '\x03') + "Foo" + std::string(28, '\0'));
  EXPECT_THROW(host->readAsset(unknown), store::EStoreError);
}

// A stream object of the terminal that is no asset: a name and one number.
class Tally : public store::TWObject {
 public:
  Tally(std::string_view name, std::int32_t count) : TWObject(name), count(count) {}
  // Reads the base form first, then the count, in the order Store writes them.
  explicit Tally(store::Stream& s) : TWObject(s) { s.readOrThrow(&count, sizeof count, "contagem"); }
  void Store(store::Stream& s) const override {
    TWObject::Store(s);
    s.writeOrThrow(&count, sizeof count, "contagem");
  }
  std::int32_t count = 0;
};

TEST_F(AssetTest, OtherStreamObjectsComeBackByTheirClassName) {
  makeHost();
  auto& classes = host->objectClasses();
  store::MemoryStream s;
  // An unregistered class throws and writes nothing.
  EXPECT_THROW(classes.write(s, "TTally", Tally("A", 1)), store::EStoreError);
  EXPECT_TRUE(s.bytes().empty());  // nothing of an unknown class is written

  classes.add("TTally", [](store::Stream& in, TerminalHost&) { return std::make_unique<Tally>(in); });
  classes.write(s, "TTally", Tally("CONTA", 42));
  // The class name in its 32-byte field, then the object's own form.
  EXPECT_EQ(s.bytes().substr(0, 7), std::string("\x06TTally"));
  // 32 bytes of class field, 16 bytes for the TWObject part, then the 4-byte count.
  EXPECT_EQ(s.bytes().size(), 32u + 16u + 4u);
  s.seek(0);
  const auto back = classes.read(s, *host);
  const auto* tally = dynamic_cast<const Tally*>(back.get());
  ASSERT_NE(tally, nullptr);
  EXPECT_EQ(tally->Nome(), "CONTA");
  EXPECT_EQ(tally->count, 42);

  // 1 + 5 + 26 bytes fill the 32-byte class field with a name that is not registered.
  store::MemoryStream other(std::string(1, '\x05') + "TNada" + std::string(26, '\0'));
  try {
    classes.read(other, *host);
    ADD_FAILURE() << "an unknown class was read";
  } catch (const store::EStoreError& e) {
    EXPECT_STREQ(e.what(), "Classe de objeto desconhecida: TNada");
  }
}

TEST_F(AssetTest, StreamableObjectKeepsItsVersion) {
  store::MemoryStream s;
  TWexStreamableObject().Store(s);
  // The stored form is one version byte; an empty stream cannot supply it and throws.
  EXPECT_EQ(s.bytes(), std::string(1, '\x01'));
  s.seek(0);
  EXPECT_EQ(TWexStreamableObject(s).versao(), 1);
  store::MemoryStream empty;
  EXPECT_THROW(TWexStreamableObject{empty}, store::EStoreError);
}

TEST_F(AssetTest, ClockPostsMinutesAndTheNewDayWhenever) {
  platform::LocalDateTime now{2024, 3, 4, 23, 58};
  platform::setClockSource([&] { return now; });
  store::updateToday();
  makeHost();
  drain();
  // Same minute as when the host was made, so nothing is posted.
  host->tick();
  EXPECT_TRUE(drain().empty());
  now.minute = 59;
  host->tick();
  EXPECT_EQ(drain(), (std::vector<std::uint32_t>{store::makeMessage(store::imsg::MinuteChanged, 0)}));
  EXPECT_EQ(host->minuteOfDay(), 23 * 60 + 59);
  // Asleep over midnight: the first tick, hours later, still starts the day.
  now = {2024, 3, 5, 7, 30};
  const std::uint16_t before = store::Hoje;
  host->tick();
  // One tick hours later posts the minute and then the new day, and Hoje advances by one.
  EXPECT_EQ(drain(), (std::vector<std::uint32_t>{store::makeMessage(store::imsg::MinuteChanged, 0),
                                                 store::makeMessage(store::imsg::DateChanged, 0)}));
  EXPECT_EQ(store::Hoje, before + 1);
  // The offset is subtracted: 7:30 less 30 minutes gives minute 420.
  host->minuteOffset = 30;
  host->tick();
  EXPECT_EQ(host->minuteOfDay(), 7 * 60);
}

TEST_F(AssetTest, ListenersHearEveryMessageAndObjectsTheirCodes) {
  makeHost();
  std::vector<std::uint32_t> heard;
  struct CodeListener : store::TWObject {
    using TWObject::TWObject;
    std::vector<std::uint32_t> got;
    void TrataIMsg(std::uint32_t m) override { got.push_back(m); }
  } object("L");
  drain();
  {
    // The dispatcher hears every message only while it exists; the object hears only the code it
    // listens to.
    TWexIMsgDispacher listener(*host, this, [&](std::uint32_t m) { heard.push_back(m); });
    host->listen(imsg::Resubscribe, &object);
    store::IMsgQueue().post(store::makeMessage(imsg::Resubscribe, 0));
    store::IMsgQueue().post(store::makeMessage(store::imsg::AssetChanged, 7));
    // Returns how many messages it handled.
    EXPECT_EQ(host->drainQueue(), 2);
  }
  // Posted after the dispatcher is gone and, like the next message, after the object stopped
  // listening, so neither is heard.
  store::IMsgQueue().post(store::makeMessage(store::imsg::AssetChanged, 8));
  host->unlisten(&object);
  store::IMsgQueue().post(store::makeMessage(imsg::Resubscribe, 1));
  host->drainQueue();
  EXPECT_EQ(heard, (std::vector<std::uint32_t>{store::makeMessage(imsg::Resubscribe, 0),
                                               store::makeMessage(store::imsg::AssetChanged, 7)}));
  EXPECT_EQ(object.got, (std::vector<std::uint32_t>{store::makeMessage(imsg::Resubscribe, 0)}));
}

}  // namespace
}  // namespace terminal
