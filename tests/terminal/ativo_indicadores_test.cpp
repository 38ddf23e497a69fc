/*
 * Checks that an indicators asset keeps a 16-value table equal to one built by running separate
 * indicator objects over the same valid bars of its series. The asset is also checked to survive a
 * stream round trip and to refuse bad parameters. The first test fills a ListSeries with synthetic
 * bars and registers it with a host. It then changes the series one step at a time, posts the
 * matching queue message and drains the queue before comparing tables. The fixture pins the clock
 * at 14:07, so the table's time slot is always 1407.
 */
#include "terminal/indicators/ativo_indicadores.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/clock.h"
#include "store/series/imsg_queue.h"
#include "store/series/memory_stream.h"
#include "store/series/serie_abstrata.h"
#include "store/store_error.h"
#include "terminal/assets/terminal_codes.h"
#include "tests/terminal/terminal_fixture.h"

namespace terminal {
namespace {

// A series whose items the test appends and changes.
class ListSeries : public store::TSerieAbstrata {
 public:
  using TSerieAbstrata::TSerieAbstrata;
  // Items are 1-based: Item(1) is items[0], and any index outside 1..NumItens() gives nullptr, so
  // the last index always equals the count.
  int NumItens() const override { return static_cast<int>(items.size()); }
  const store::TRegistroDia* Item(int i) const override {
    return i >= 1 && i <= NumItens() ? &items[static_cast<std::size_t>(i - 1)] : nullptr;
  }
  int UltimoIndice() const override { return NumItens(); }
  std::string CodigoDaPeriodicidade() const override { return "D"; }
  int MinutosPorBarra() const override { return 1; }
  std::string NomeDoAtivo() const override { return Nome(); }
  std::string NomeDeExibicao() const override { return Nome(); }
  std::uint16_t IdDoAtivo() const override { return 0; }
  int EstadoDoAtivo() const override { return -1; }
  std::vector<store::TRegistroDia> items;
};

// Builds a deterministic bar from its index, e.g. i=3 gives close 30 + (21 % 11 = 10) - 3 = 37,
// high 38, low 36, date 45003.
store::TRegistroDia bar(int i) {
  store::TRegistroDia b;
  b.Valido = 1;
  b.Data = static_cast<std::uint16_t>(45000 + i);
  b.Fechamento = static_cast<float>(30 + (i * 7 % 11) - (i % 5));
  b.Maximo = b.Fechamento + 1;
  b.Minimo = b.Fechamento - 1;
  b.Volume = 1000;
  return b;
}

// The asset's table, computed from separate indicators at the start values.
std::array<double, 16> tableOf(const std::vector<store::TRegistroDia>& days, int hhmm) {
  // These periods must match what ParametrosIndicadores{} gives the asset in the first test, or
  // the table comparison there fails on every slot.
  TIFR ifr(14);
  TStochastic stoch(20);
  TMACD macd(10, 20);
  TDMI dmi(20);
  TParabolico sar(0.02f, 0.2f, 0.02f);
  TMedMovExp m1(10, 1), m2(20, 2), m3(30, 3);
  TBollingerBands bands(10, 1.0);
  std::vector<TIndicador*> all{&ifr, &stoch, &macd, &dmi, &sar, &m1, &m2, &m3, &bands};
  for (const auto& d : days)
    for (auto* i : all) i->AddBar(d);
  // An indicator that is not ready yet contributes 0.0, so warming-up slots compare as zero on
  // both sides.
  const auto v = [](const TIndicador& i, int o) {
    bool ready = false;
    const double x = i.GetValue(o, ready);
    return ready ? x : 0.0;
  };
  // The slot order must follow the asset's stored indices 1..16; slot 2 holds the clock time as
  // hhmm rather than an indicator value.
  return {v(ifr, 1),   static_cast<double>(hhmm),
          v(stoch, 1), v(stoch, 2),
          v(macd, 1),  v(macd, 2),
          v(dmi, 1),   v(dmi, 2),
          v(dmi, 3),   v(sar, 1),
          v(sar, 2),   v(m1, 1),
          v(m2, 1),    v(m3, 1),
          v(bands, 1), v(bands, 2)};
}

// Maps stored indices 1..16 onto array positions 0..15 so the two overloads can be compared with
// ==.
std::array<double, 16> tableOf(const TAtivo& asset) {
  std::array<double, 16> out{};
  for (int i = 1; i <= 16; ++i) out[static_cast<std::size_t>(i - 1)] = asset.storedValue(i);
  return out;
}

class AtivoIndicadoresTest : public TerminalTest {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    // A fixed 14:07 is what makes the expected time slot 1407 in both tests.
    platform::setClockSource([] { return platform::LocalDateTime{2026, 12, 11, 14, 7, 0, 0}; });
  }
  void TearDown() override {
    TerminalTest::TearDown();
    // Restores the default clock only after the base teardown, so the fixed time stays in force
    // until the host is gone.
    platform::setClockSource({});
  }
};

TEST_F(AtivoIndicadoresTest, FollowsItsSeriesThroughNewBarsUpdatesAndReloads) {
  auto& h = makeHost();
  ListSeries series("ABCD4");
  // Sixty bars exceed the longest period used, 30.
  for (int i = 0; i < 60; ++i) series.items.push_back(bar(i));
  h.series().Adiciona(&series);
  auto* asset = h.adiciona(std::make_unique<TAtivoIndicadores>("IND1", "ABCD4", ParametrosIndicadores{}, h));
  ASSERT_NE(asset, nullptr);
  // Subtype 5 is the byte this asset kind reports.
  EXPECT_EQ(asset->subtypeByte(), 5);
  EXPECT_EQ(tableOf(*asset), tableOf(series.items, 1407));
  // Discards what creation posted, so each step below sees only its own messages.
  drain();

  struct Step {
    const char* name;
    std::uint16_t code;
    std::function<void()> change;
  };
  // Each step changes the series the way the named event would and is paired with the message code
  // the asset must react to.
  const std::vector<Step> steps{
      {"new bar", imsg::NewBar, [&] { series.items.push_back(bar(60)); }},
      {"last bar changed", store::imsg::LiveSeries, [&] { series.items.back().Fechamento += 2.5f; }},
      {"series loaded anew", store::imsg::SeriesReloaded,
       [&] {
         // Drops five bars and marks one remaining bar invalid; the expected table is built only
         // from bars with Valido set, so the asset must skip it too.
         series.items.erase(series.items.begin(), series.items.begin() + 5);
         series.items[3].Valido = 0;
       }},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    s.change();
    // The message argument is the series Id, which is how the asset tells its own series from
    // others.
    store::IMsgQueue().post(store::makeMessage(s.code, series.Id()));
    h.drainQueue();
    std::vector<store::TRegistroDia> valid;
    for (const auto& d : series.items)
      if (d.Valido) valid.push_back(d);
    EXPECT_EQ(tableOf(*asset), tableOf(valid, 1407));
  }
  // Another series' messages are not its own.
  const auto before = tableOf(*asset);
  // An Id 100 above its own names some other series, so the asset must leave its table untouched.
  store::IMsgQueue().post(store::makeMessage(imsg::NewBar, static_cast<std::uint16_t>(series.Id() + 100)));
  h.drainQueue();
  EXPECT_EQ(tableOf(*asset), before);
  h.remove(asset);
  h.series().Remove(&series);
}

TEST_F(AtivoIndicadoresTest, StreamRoundTripAndRefusedParameters) {
  auto& h = makeHost();
  ParametrosIndicadores p;
  p.tipoMedia = 2;
  p.periodosMedias = {3, 4, 5};
  p.periodosBollinger = 7;
  // Non-default values are used so that a round trip that fell back on defaults would be caught.
  const TAtivoIndicadores asset("IND2", "WXYZ3", p, h);
  store::MemoryStream stream;
  h.writeAsset(stream, asset);
  stream.seek(0);
  const auto loaded = h.readAsset(stream);
  auto* back = dynamic_cast<TAtivoIndicadores*>(loaded.get());
  ASSERT_NE(back, nullptr);
  // The reader must consume exactly the bytes the writer produced, no more and no less.
  EXPECT_EQ(stream.position(), stream.bytes().size());
  EXPECT_EQ(back->baseName(), "WXYZ3");
  const auto q = back->Parametros();
  EXPECT_EQ(q.tipoMedia, 2);
  EXPECT_EQ(q.periodosMedias, p.periodosMedias);
  EXPECT_EQ(q.periodosBollinger, 7);
  // AFMaximo keeps its default, yet it still has to come back unchanged.
  EXPECT_EQ(q.AFMaximo, p.AFMaximo);

  // Averaging kinds 0 and 3 are refused, while kind 2 was accepted above.
  for (int kind : {0, 3}) {
    ParametrosIndicadores bad;
    bad.tipoMedia = kind;
    EXPECT_THROW(TAtivoIndicadores("IND3", "X", bad, h), store::EStoreError) << kind;
  }
  ParametrosIndicadores zero;
  // A zero period is refused when the asset is constructed, not later.
  zero.periodosIFR = 0;
  EXPECT_THROW(TAtivoIndicadores("IND4", "X", zero, h), store::EStoreError);
}

}  // namespace
}  // namespace terminal
