/*
 * Checks the indicator classes against plain reference loops and against numbers worked out by
 * hand. A seeded random walk of bars is fed to each indicator one bar at a time through AddBar.
 * After each bar, GetValue is compared output by output with a per-bar table of optional values,
 * where nullopt means the output must report not ready. Further tests replace the latest bar with
 * UpdateBar, repeat runs through Reset, Clone, Assign and a write-then-read stream, and check
 * output names, parameter texts, constructor and stream refusals, and edge cases of the relative
 * strength, MACD, bands and parabolic stop.
 */
#include "terminal/indicators/indicador.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "store/series/memory_stream.h"
#include "store/store_error.h"

namespace terminal {
namespace {

using store::TRegistroDia;

// 300 seeded bars of a wandering price.
std::vector<TRegistroDia> bars(int count = 300) {
  // A fixed seed gives the same series on every run, so a failing bar repeats from run to run.
  std::mt19937 random(20261213);
  // Steps lean slightly upward (-1.5 to 1.6), and each spread puts Maximo above and Minimo below
  // the close by 0.05 to 2, so every bar has a nonzero range.
  std::uniform_real_distribution<float> step(-1.5f, 1.6f), spread(0.05f, 2.0f), volume(100, 5000);
  std::vector<TRegistroDia> out;
  float price = 50;
  for (int i = 0; i < count; ++i) {
    // The floor at 5 keeps every close positive however far the walk wanders down.
    price = std::max(5.0f, price + step(random));
    TRegistroDia b;
    b.Valido = 1;
    // Data rises by one per bar and is only printed in failure messages here.
    b.Data = static_cast<std::uint16_t>(40000 + i);
    b.Fechamento = price;
    b.Maximo = price + spread(random);
    b.Minimo = price - spread(random);
    // Abertura equals the close; the update test builds each day's provisional bar from it.
    b.Abertura = price;
    b.Volume = volume(random);
    out.push_back(b);
  }
  return out;
}

using Expected = std::vector<std::vector<std::optional<double>>>;  // per bar, per output

double c(const TRegistroDia& b) { return b.Fechamento; }

// Smooths gains and losses the Wilder way, folding each bar in with weight 1/n and starting from
// zero rather than a seed average. For n = 3 and closes 10, 12, 11: bar 1 has d = 0, bar 2 gives
// gain 2/3 and loss 0, and bar 3 gives gain 4/9 and loss 1/3, so the value is 100 x (4/9) / (7/9)
// = 400/7, ready from bar n on.
Expected ifr(const std::vector<TRegistroDia>& in, int n) {
  Expected out;
  double gain = 0, loss = 0;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const double d = i == 0 ? 0 : c(in[i]) - c(in[i - 1]);
    gain = ((n - 1) * gain + std::max(d, 0.0)) / n;
    loss = ((n - 1) * loss + std::max(-d, 0.0)) / n;
    // With no gains and no losses at all, the value is 0; the flat-series edge test expects
    // exactly this.
    const double v = gain + loss == 0 ? 0 : 100 * gain / (gain + loss);
    out.push_back({static_cast<int>(i) + 1 >= n ? std::optional(v) : std::nullopt});
  }
  return out;
}

// Recomputes the plain mean of the last n closes from scratch on every bar and is not ready until
// n bars are in. For n = 3 at bar 4, the closes 12, 11 and 14 give 37/3.
Expected arithmetic(const std::vector<TRegistroDia>& in, int n) {
  Expected out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (static_cast<int>(i) + 1 < n) {
      out.push_back({std::nullopt});
      continue;
    }
    double sum = 0;
    // k starts at i + 1 - n, the first bar of the window; the early return above keeps that
    // subtraction from wrapping below zero.
    for (std::size_t k = i + 1 - static_cast<std::size_t>(n); k <= i; ++k) sum += c(in[k]);
    out.push_back({sum / n});
  }
  return out;
}

// Seeds with the first input, then moves each point a fraction k of the way toward the next input,
// so the output has the input's length and no warm-up.
std::vector<double> ema(const std::vector<double>& x, double k) {
  std::vector<double> out;
  for (std::size_t i = 0; i < x.size(); ++i) out.push_back(i == 0 ? x[0] : out.back() + (x[i] - out.back()) * k);
  return out;
}

std::vector<double> closes(const std::vector<TRegistroDia>& in) {
  std::vector<double> x;
  for (const auto& b : in) x.push_back(c(b));
  return x;
}

// Uses k = 2/(n+1) and is ready from the first bar. For n = 3 and closes 10, 12, 11, 14, 13, 15,
// the values are 10, 11, 11, 12.5, 12.75 and 13.875.
Expected exponential(const std::vector<TRegistroDia>& in, int n) {
  Expected out;
  for (double v : ema(closes(in), 2.0 / (n + 1))) out.push_back({v});
  return out;
}

// Takes the fast exponential average of closes minus the slow one, with a signal line that smooths
// this difference at a fixed 0.2 whatever a and b are. Both averages start at the first close, so
// the first difference is 0. For a = 1 and b = 3 at bar 2, fast is 12 and slow is 11, giving a
// difference of 1 and a signal of 0 + (1 - 0) x 0.2 = 0.2.
Expected macd(const std::vector<TRegistroDia>& in, int a, int b) {
  const auto fast = ema(closes(in), 2.0 / (a + 1)), slow = ema(closes(in), 2.0 / (b + 1));
  std::vector<double> m;
  for (std::size_t i = 0; i < fast.size(); ++i) m.push_back(fast[i] - slow[i]);
  const auto signal = ema(m, 0.2);
  Expected out;
  for (std::size_t i = 0; i < m.size(); ++i) out.push_back({m[i], signal[i]});
  return out;
}

// Raw %K compares the close before the bar with the window's range.
Expected stochastic(const std::vector<TRegistroDia>& in, int n, int k, int d) {
  const int count = static_cast<int>(in.size());
  std::vector<std::optional<double>> raw(in.size()), smooth(in.size());
  Expected out;
  for (int i = 0; i < count; ++i) {
    // The sentinels let the first bar of the window set both extremes.
    double hh = -1e300, ll = 1e300;
    for (int j = std::max(0, i - n + 1); j <= i; ++j)
      hh = std::max<double>(hh, in[j].Maximo), ll = std::min<double>(ll, in[j].Minimo);
    if (i >= 1) raw[i] = (c(in[i - 1]) - ll) / (hh - ll) * 100;
    // Smoothing starts at index k rather than k - 1 because raw[0] is always empty, so the window
    // i-k+1..i begins at index 1 or later.
    if (i >= k) {
      double s = 0;
      for (int j = i - k + 1; j <= i; ++j) s += *raw[j];
      smooth[i] = s / k;
    }
    std::optional<double> dv;
    // By index k + d - 1 each of the d smoothed values summed below is present, so %D first
    // appears at bar k + d.
    if (i >= k + d - 1) {
      double s = 0;
      for (int j = i - d + 1; j <= i; ++j) s += *smooth[j];
      dv = s / d;
    }
    // %K is reported only together with %D, so both outputs turn ready on the same bar.
    out.push_back({dv ? smooth[i] : std::nullopt, dv});
  }
  return out;
}

// Reference for the directional movement index, smoothed at 2/(n+1). The first three bars give
// nothing, and bar 4 seeds the +DM, -DM, true range and ADX averages. +DI and -DI are ready from
// bar n but never before bar 4, and the ADX only after bar 2n. For n = 2, bar 4 gives +DI 75 and
// -DI 0, and bar 5 gives 25, 50/3 and an ADX of 140/3.
Expected dmi(const std::vector<TRegistroDia>& in, int n) {
  const double r = 2.0 / (n + 1);
  Expected out;
  std::optional<double> pdm, mdm, tr, adx;
  for (int i = 0; i < static_cast<int>(in.size()); ++i) {
    if (i < 3) {
      out.push_back({std::nullopt, std::nullopt, std::nullopt});
      continue;
    }
    const double h = in[i].Maximo, l = in[i].Minimo, ph = in[i - 1].Maximo, pl = in[i - 1].Minimo,
                 pc = in[i - 1].Fechamento;
    double up = h - ph, down = pl - l;
    // Only the larger of the two moves counts, and on a tie the upward one is dropped; the max
    // calls below then clear a move that survived while negative.
    if (up <= down)
      up = 0;
    else
      down = 0;
    up = std::max(up, 0.0), down = std::max(down, 0.0);
    // When the previous close lies outside the bar, the range reaches it: a close below the low
    // gives h - pc, and one above the high gives pc - l.
    const double t = pc < l ? h - pc : pc > h ? pc - l : h - l;
    // The first computed bar seeds each average with its own value, so the smoothing step that
    // follows leaves those averages unchanged on that bar.
    if (!pdm) pdm = up, mdm = down, tr = t;
    *pdm += (up - *pdm) * r, *mdm += (down - *mdm) * r, *tr += (t - *tr) * r;
    const double dip = *pdm / *tr, dim = *mdm / *tr, dx = std::fabs(dip - dim) / (dip + dim);
    // The ADX is seeded the same way from the first dx; for n = 2, bar 4 gives dx = 1 and bar 5
    // gives dx = 0.2, so the ADX becomes 1 + (0.2 - 1) x 2/3.
    if (!adx) adx = dx;
    *adx += (dx - *adx) * r;
    const int seen = i + 1;
    out.push_back({seen >= n ? std::optional(dip * 100) : std::nullopt,
                   seen >= n ? std::optional(dim * 100) : std::nullopt,
                   seen > 2 * n ? std::optional(*adx * 100) : std::nullopt});
  }
  return out;
}

// Gives the mean of the last n closes plus and minus m population standard deviations, dividing by
// n. For n = 3 and closes 10, 12, 11, the mean is 11 and the squares sum to 2, so the deviation is
// sqrt(2/3).
Expected bollinger(const std::vector<TRegistroDia>& in, int n, double m) {
  Expected out;
  for (int i = 0; i < static_cast<int>(in.size()); ++i) {
    if (i + 1 < n) {
      out.push_back({std::nullopt, std::nullopt});
      continue;
    }
    double sum = 0, sq = 0;
    for (int j = i - n + 1; j <= i; ++j) sum += c(in[j]);
    const double mean = sum / n;
    for (int j = i - n + 1; j <= i; ++j) sq += (c(in[j]) - mean) * (c(in[j]) - mean);
    const double dev = std::sqrt(sq / n);
    out.push_back({mean + m * dev, mean - m * dev});
  }
  return out;
}

// Reports each bar's volume as the single output, ready from the first bar.
Expected volume(const std::vector<TRegistroDia>& in) {
  Expected out;
  for (const auto& b : in) out.push_back({static_cast<double>(b.Volume)});
  return out;
}

// Pairs a factory for an indicator with the reference that must reproduce it on any series; the
// name shows in traces and lets the update tests skip the directional cases.
struct DefinitionCase {
  const char* name;
  std::function<std::unique_ptr<TIndicador>()> make;
  std::function<Expected(const std::vector<TRegistroDia>&)> expected;
};

// Built once as a function-local static and walked by three tests. The second constructor argument
// of TMedMovArit and TMedMovExp plays no part in their expected values, and TStochastic(5) is
// checked against a K and D of 3.
const std::vector<DefinitionCase>& definitionCases() {
  static const std::vector<DefinitionCase> cases{
      {"relative strength", [] { return std::make_unique<TIFR>(14); }, [](const auto& in) { return ifr(in, 14); }},
      {"arithmetic average", [] { return std::make_unique<TMedMovArit>(10, 2); },
       [](const auto& in) { return arithmetic(in, 10); }},
      {"exponential average", [] { return std::make_unique<TMedMovExp>(20, 1); },
       [](const auto& in) { return exponential(in, 20); }},
      {"stochastic", [] { return std::make_unique<TStochastic>(5); },
       [](const auto& in) { return stochastic(in, 5, 3, 3); }},
      {"stochastic with its own K and D", [] { return std::make_unique<TStochastic>(14, 4, 2); },
       [](const auto& in) { return stochastic(in, 14, 4, 2); }},
      {"MACD", [] { return std::make_unique<TMACD>(10, 20); }, [](const auto& in) { return macd(in, 10, 20); }},
      {"directional movement", [] { return std::make_unique<TDMI>(14); }, [](const auto& in) { return dmi(in, 14); }},
      {"directional movement, short period", [] { return std::make_unique<TDMI>(2); },
       [](const auto& in) { return dmi(in, 2); }},
      {"volume", [] { return std::make_unique<TVolume>(); }, [](const auto& in) { return volume(in); }},
      {"bands", [] { return std::make_unique<TBollingerBands>(10, 2.0); },
       [](const auto& in) { return bollinger(in, 10, 2.0); }},
  };
  return cases;
}

// Queries outputs 1 to want.size() and requires each ready flag to match the table exactly; values
// are compared only where the table has one. The tolerance grows with the expected value for most
// classes, while TIFR gets a fixed 1e-5.
void expectOutputs(const TIndicador& indicator, const std::vector<std::optional<double>>& want, int bar) {
  for (std::size_t o = 0; o < want.size(); ++o) {
    SCOPED_TRACE("bar " + std::to_string(bar) + " output " + std::to_string(o + 1));
    bool ready = false;
    const double v = indicator.GetValue(static_cast<int>(o) + 1, ready);
    ASSERT_EQ(ready, want[o].has_value());
    // Rounding of prices near 50; the relative strength divides in single precision.
    const double tolerance = indicator.className() == "TIFR" ? 1e-5 : 1e-8 * std::max(1.0, std::fabs(*want[o]));
    if (want[o]) {
      ASSERT_NEAR(v, *want[o], tolerance);
    }
  }
}

// Feeds all 300 bars one at a time and checks every output of every definition case after every
// bar.
TEST(Indicador, EachFollowsItsDefinitionBarByBar) {
  const auto in = bars();
  for (const auto& tc : definitionCases()) {
    SCOPED_TRACE(tc.name);
    const auto indicator = tc.make();
    const Expected want = tc.expected(in);
    for (std::size_t i = 0; i < in.size(); ++i) {
      indicator->AddBar(in[i]);
      expectOutputs(*indicator, want[i], static_cast<int>(i) + 1);
      bool ready = true;
      // The output one past the last must return 0 and clear the flag, even though the flag starts
      // out true.
      EXPECT_EQ(indicator->GetValue(indicator->OutputCount() + 1, ready), 0);
      EXPECT_FALSE(ready);
    }
  }
}

// Six bars (high, low, close, volume) and values worked out by hand from the
// formulas, so that the reference loops above cannot share a mistake unseen.
TEST(Indicador, HandWorkedValuesOfASixBarSeries) {
  const float kBars[6][4] = {{11, 9, 10, 100},  {13, 10, 12, 200}, {12, 10, 11, 150},
                             {15, 11, 14, 300}, {14, 10, 13, 250}, {16, 13, 15, 400}};
  struct Value {
    int bar, output;
    std::optional<double> value;  // nothing: not ready
  };
  const double band = 2 * std::sqrt(2.0 / 3);  // two deviations of closes 10, 12, 11 (and 14, 13, 15)
  // Each case lists only the bars and outputs it checks; the other bars are still fed in, but not
  // queried.
  const struct {
    const char* name;
    std::function<std::unique_ptr<TIndicador>()> make;
    std::vector<Value> values;
  } cases[] = {
      {"relative strength",
       [] { return std::make_unique<TIFR>(3); },
       {{2, 1, {}}, {3, 1, 400.0 / 7}, {6, 1, 1510.0 / 19}}},
      {"arithmetic average",
       [] { return std::make_unique<TMedMovArit>(3, 1); },
       {{2, 1, {}}, {4, 1, 37.0 / 3}, {6, 1, 14}}},
      {"exponential average",
       [] { return std::make_unique<TMedMovExp>(3, 1); },
       {{1, 1, 10}, {4, 1, 12.5}, {6, 1, 13.875}}},
      {"stochastic",
       [] { return std::make_unique<TStochastic>(3, 2, 2); },
       {{3, 1, {}}, {3, 2, {}}, {4, 1, 47.5}, {4, 2, 48.75}, {6, 1, 65}, {6, 2, 57.5}}},
      {"MACD",
       [] { return std::make_unique<TMACD>(1, 3); },
       {{1, 1, 0}, {1, 2, 0}, {2, 1, 1}, {2, 2, 0.2}, {4, 1, 1.5}, {4, 2, 0.428}}},
      {"directional movement",
       [] { return std::make_unique<TDMI>(2); },
       {{3, 1, {}}, {4, 1, 75}, {4, 2, 0}, {4, 3, {}}, {5, 1, 25}, {5, 2, 50.0 / 3}, {5, 3, 140.0 / 3}}},
      {"volume", [] { return std::make_unique<TVolume>(); }, {{5, 1, 250}}},
      {"bands",
       [] { return std::make_unique<TBollingerBands>(3, 2.0); },
       {{2, 1, {}}, {3, 1, 11 + band}, {3, 2, 11 - band}, {6, 1, 14 + band}, {6, 2, 14 - band}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto indicator = c.make();
    // Bars are rebuilt from the table on each step, with Abertura and Data left unset.
    for (int bar = 1; bar <= 6; ++bar) {
      TRegistroDia b;
      b.Valido = 1;
      b.Maximo = kBars[bar - 1][0], b.Minimo = kBars[bar - 1][1], b.Fechamento = kBars[bar - 1][2];
      b.Volume = kBars[bar - 1][3];
      indicator->AddBar(b);
      for (const Value& want : c.values) {
        if (want.bar != bar) continue;
        SCOPED_TRACE("bar " + std::to_string(bar) + " output " + std::to_string(want.output));
        bool ready = !want.value;  // the opposite of the answer, so the call must set it
        const double v = indicator->GetValue(want.output, ready);
        ASSERT_EQ(ready, want.value.has_value());
        // The relative strength divides in single precision.
        if (want.value) {
          EXPECT_NEAR(v, *want.value, std::string(c.name) == "relative strength" ? 1e-5 : 1e-12);
        }
      }
    }
  }
}

// The intraday path: the day opens at one price, then moves to its own values.
TEST(Indicador, UpdateBarReplacesTheLatestBar) {
  const auto in = bars();
  for (const auto& tc : definitionCases()) {
    if (std::string(tc.name).starts_with("directional")) continue;  // keeps no state before its fourth bar
    SCOPED_TRACE(tc.name);
    const auto indicator = tc.make();
    const Expected want = tc.expected(in);
    for (std::size_t i = 0; i < in.size(); ++i) {
      TRegistroDia opening = in[i];
      // The provisional bar is flat at the open plus 0.75, so it differs from the final bar;
      // values that kept it would drift away from the reference.
      opening.Maximo = opening.Minimo = opening.Fechamento = in[i].Abertura + 0.75f;
      indicator->AddBar(opening);
      // After this call the indicator must behave as if in[i] had been added in place of the
      // provisional bar.
      indicator->UpdateBar(in[i]);
      // The relative strength ignores updates before it is ready: its first
      // averages hold the openings, which fade out by the last bars.
      if (i >= 250) expectOutputs(*indicator, want[i], static_cast<int>(i) + 1);
    }
  }
}

// Calling UpdateBar with the very bar just added must leave every ready flag and every value
// unchanged. The values are compared exactly, not within a tolerance.
TEST(Indicador, UpdateWithTheBarJustAddedChangesNothing) {
  const auto in = bars(120);
  for (const auto& tc : definitionCases()) {
    if (std::string(tc.name).starts_with("directional")) continue;
    SCOPED_TRACE(tc.name);
    const auto indicator = tc.make();
    for (const auto& b : in) {
      indicator->AddBar(b);
      std::vector<std::pair<bool, double>> before;
      // Snapshots each output as a (ready, value) pair before the update.
      for (int o = 1; o <= indicator->OutputCount(); ++o) {
        bool ready = false;
        before.emplace_back(false, indicator->GetValue(o, ready));
        before.back().first = ready;
      }
      indicator->UpdateBar(b);
      for (int o = 1; o <= indicator->OutputCount(); ++o) {
        bool ready = false;
        const double v = indicator->GetValue(o, ready);
        ASSERT_EQ(ready, before[static_cast<std::size_t>(o - 1)].first) << "bar " << b.Data;
        if (ready) {
          ASSERT_EQ(v, before[static_cast<std::size_t>(o - 1)].second) << "bar " << b.Data;
        }
      }
    }
  }
}

// Makes one instance each of nine classes, with parameters unlike the definition cases. The order
// matches the name table in NamesAndParameterTexts, which pairs them by position.
std::vector<std::unique_ptr<TIndicador>> everyClass() {
  std::vector<std::unique_ptr<TIndicador>> out;
  out.push_back(std::make_unique<TIFR>(9));
  out.push_back(std::make_unique<TMedMovArit>(7, 3));
  out.push_back(std::make_unique<TMedMovExp>(12, 2));
  out.push_back(std::make_unique<TStochastic>(8, 5, 4));
  out.push_back(std::make_unique<TMACD>(6, 15));
  out.push_back(std::make_unique<TDMI>(11));
  out.push_back(std::make_unique<TParabolico>(0.03, 0.25, 0.04));
  out.push_back(std::make_unique<TVolume>());
  out.push_back(std::make_unique<TBollingerBands>(12, 1.5));
  return out;
}

// Feeds the bars and records every output after each one, as std::to_string of its value or "-"
// when not ready. Runs are therefore compared as string vectors, agreeing to the six decimals that
// to_string keeps.
std::vector<std::string> run(TIndicador& indicator, const std::vector<TRegistroDia>& in) {
  std::vector<std::string> trace;
  for (const auto& b : in) {
    indicator.AddBar(b);
    for (int o = 1; o <= indicator.OutputCount(); ++o) {
      bool ready = false;
      const double v = indicator.GetValue(o, ready);
      trace.push_back(ready ? std::to_string(v) : "-");
    }
  }
  return trace;
}

// Reset, Clone, Assign and the stream all give back the same run.
TEST(Indicador, CopiesAndResetsRepeatTheFirstRun) {
  const auto in = bars(80);
  // A second set of fresh instances, one per class, receives Assign later in the loop.
  auto others = everyClass();
  for (auto& indicator : everyClass()) {
    SCOPED_TRACE(std::string(indicator->className()));
    const auto first = run(*indicator, in);
    // After Reset, a second run over the same bars must produce the same trace.
    indicator->Reset();
    EXPECT_EQ(run(*indicator, in), first);
    EXPECT_EQ(run(*indicator->Clone(), in), first);

    store::MemoryStream stream;
    // The stream is rewound so that LeIndicador reads from the start. The read must then consume
    // every byte written and yield the same parameter text and the same run.
    indicator->WriteToStream(stream);
    stream.seek(0);
    const auto loaded = LeIndicador(indicator->className(), stream);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(stream.position(), stream.bytes().size());
    EXPECT_EQ(loaded->ParamsText(), indicator->ParamsText());
    EXPECT_EQ(run(*loaded, in), first);

    // An indicator of other parameters takes these, windows included.
    auto& other = *std::find_if(others.begin(), others.end(),
                                [&](const auto& o) { return o->className() == indicator->className(); });
    // Assign takes a clone of the same class, and the receiving indicator must then run exactly
    // like the first.
    other->Assign(*indicator->Clone());
    EXPECT_EQ(run(*other, in), first);
  }
  // Assigning a TMedMovArit into a TIFR crosses classes and must throw.
  EXPECT_THROW(others[0]->Assign(*others[1]), store::EStoreError);
}

// Checks each class's parameter text, output count and output names against a table in everyClass
// order.
TEST(Indicador, NamesAndParameterTexts) {
  const auto all = everyClass();
  const std::vector<std::pair<std::string, std::vector<std::string>>> want{
      {"9", {"IFR"}},
      {"7", {"MMA3"}},
      {"12", {"MME2"}},
      {"8", {"Stoc k", "Stoc D"}},
      {"6,15", {"MaCD", "sMaCD"}},
      {"11", {"DI+", "DI-", "ADX"}},
      {"0.03,0.25,0.04", {"SAR", "Posição"}},
      {"", {"Volume"}},
      {"12,1.5", {"BB+", "BB-"}},
  };
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(std::string(all[i]->className()));
    EXPECT_EQ(all[i]->ParamsText(), want[i].first);
    ASSERT_EQ(all[i]->OutputCount(), static_cast<int>(want[i].second.size()));
    for (int o = 1; o <= all[i]->OutputCount(); ++o) EXPECT_EQ(all[i]->OutputName(o), want[i].second[o - 1]);
    // The name one past the last output is "?" for every class but TDMI, which gives an empty
    // string.
    EXPECT_EQ(all[i]->OutputName(all[i]->OutputCount() + 1), all[i]->className() == "TDMI" ? "" : "?");
    // The three queries: only the parabolic's position is a signal.
    EXPECT_TRUE(all[i]->charted());
    EXPECT_EQ(all[i]->fixedScale(), 0);
    // Output 0 and the one past the last are included; only output 2 of TParabolico counts as a
    // signal.
    for (int o = 0; o <= all[i]->OutputCount() + 1; ++o)
      EXPECT_EQ(all[i]->signalOutput(o), all[i]->className() == "TParabolico" && o == 2) << o;
  }
}

// Constructors must throw EStoreError for periods of zero, below zero or above 20000, for a K of 0
// and for a D above 100. The message for TIFR(0) is checked word for word.
TEST(Indicador, CreationAndStreamsRefuseWhatCannotRun) {
  const std::vector<std::pair<const char*, std::function<void()>>> refused{
      {"relative strength of 0", [] { TIFR(0); }},  {"arithmetic average of 0", [] { TMedMovArit(0, 1); }},
      {"stochastic of 0", [] { TStochastic(0); }},  {"bands of 0", [] { TBollingerBands(0, 2); }},
      {"periods above 20000", [] { TDMI(20001); }}, {"negative periods", [] { TMedMovExp(-1, 1); }},
      {"MACD period of 0", [] { TMACD(0, 10); }},   {"MACD period above 20000", [] { TMACD(10, 20001); }},
      {"K of 0", [] { TStochastic(5, 0, 3); }},     {"D above 100", [] { TStochastic(5, 3, 101); }},
  };
  for (const auto& [name, make] : refused) {
    SCOPED_TRACE(name);
    EXPECT_THROW(make(), store::EStoreError);
  }
  try {
    TIFR(0);
  } catch (const store::EStoreError& e) {
    EXPECT_STREQ(e.what(), "Tindicador.Create: Excesso de períodos: 0");
  }

  // Streams: version, periods, outputs, then the class's fields.
  const auto stream = [](std::uint8_t version, std::int32_t periods, std::int32_t outputs,
                         std::vector<std::int32_t> extra) {
    // Each stream is one version byte followed by the periods, the outputs count and any extra
    // fields, each written as a 32-bit little-endian integer.
    std::string bytes(1, static_cast<char>(version));
    for (std::int32_t v : std::vector<std::int32_t>{periods, outputs})
      for (int k = 0; k < 4; ++k) bytes += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF);
    for (std::int32_t v : extra)
      for (int k = 0; k < 4; ++k) bytes += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF);
    return store::MemoryStream(bytes);
  };
  struct StreamCase {
    const char* name;
    std::string_view className;
    store::MemoryStream bytes;
    bool reads;
  };
  std::vector<StreamCase> cases;
  // A version-10 stochastic stream carries no K or D and still reads, while version 20 carries
  // them as extra fields and refuses a K of 200. TMedMovArit refuses a stream that ends after the
  // outputs count, and an unknown class name reads without throwing.
  cases.push_back({"relative strength", "TIFR", stream(10, 14, 1, {}), true});
  cases.push_back({"relative strength of 0", "TIFR", stream(10, 0, 1, {}), false});
  cases.push_back({"two outputs for one", "TIFR", stream(10, 14, 2, {}), false});
  cases.push_back({"old stochastic: K and D of 3", "TStochastic", stream(10, 5, 2, {}), true});
  cases.push_back({"stochastic with K of 200", "TStochastic", stream(20, 5, 2, {200, 3}), false});
  cases.push_back({"MACD of 0", "TMACD", stream(10, 0, 2, {0, 20}), false});
  cases.push_back({"average without its index", "TMedMovArit", stream(10, 5, 1, {}), false});
  cases.push_back({"unknown class", "TNada", stream(10, 5, 1, {}), true});
  for (auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    if (tc.reads)
      EXPECT_NO_THROW(LeIndicador(tc.className, tc.bytes));
    else
      EXPECT_THROW(LeIndicador(tc.className, tc.bytes), store::EStoreError);
  }
  // Reads the version-10 stochastic again to check that K and D both default to 3.
  auto old = stream(10, 5, 2, {});
  const auto loaded = LeIndicador("TStochastic", old);
  EXPECT_EQ(dynamic_cast<TStochastic&>(*loaded).NPerSK(), 3);
  EXPECT_EQ(dynamic_cast<TStochastic&>(*loaded).NPerSD(), 3);
}

TEST(Indicador, EdgeCasesOfTheAlgorithms) {
  // A constant series has no gains nor losses.
  TIFR flat(3);
  TRegistroDia b;
  b.Valido = 1, b.Fechamento = b.Maximo = b.Minimo = 10;
  for (int i = 0; i < 5; ++i) flat.AddBar(b);
  bool ready = false;
  EXPECT_EQ(flat.GetValue(1, ready), 0);
  EXPECT_TRUE(ready);

  // The first MACD is 0 and ready.
  TMACD m(3, 6);
  // A single bar is enough, because both averages start at its close and their difference is 0.
  m.AddBar(b);
  EXPECT_EQ(m.GetValue(1, ready), 0);
  EXPECT_TRUE(ready);

  // A zero close keeps the bands not ready while it is in the window.
  TBollingerBands bands(2, 1);
  TRegistroDia zero = b;
  zero.Fechamento = 0;
  // With a period of 2, the zero close has left the window by the fourth bar, so the bands are
  // ready; adding a new zero close makes them not ready again.
  for (const auto& bar : {b, zero, b, b}) bands.AddBar(bar);
  bands.GetValue(1, ready);
  EXPECT_TRUE(ready);
  bands.AddBar(zero);
  bands.GetValue(1, ready);
  EXPECT_FALSE(ready);
}

// Highs rise by 2 per bar with a range of 1. The stop must not be ready before the tenth bar, and
// the position (output 2) must stay 0 through the whole rise.
TEST(Parabolico, FactorStopsAtItsMaximumAndNothingBeforeTheTenthBar) {
  // A steady rise raises the factor on every bar.
  TParabolico sar(0.02, 0.2, 0.02);
  double previousSar = 0;
  for (int i = 0; i < 40; ++i) {
    TRegistroDia b;
    b.Valido = 1;
    b.Maximo = static_cast<float>(100 + 2 * i);
    b.Minimo = b.Maximo - 1;
    b.Fechamento = b.Maximo;
    sar.AddBar(b);
    bool ready = false;
    const double s = sar.GetValue(1, ready);
    EXPECT_EQ(ready, i >= 9) << "bar " << i + 1;
    if (i >= 9) {
      EXPECT_EQ(sar.GetValue(2, ready), 0) << "no reversal yet";
      // With the factor held at 0.2, each step closes a fifth of the gap at most.
      if (i > 30) {
        // This ratio is the share of the gap to the high that the stop covered in one step.
        EXPECT_LE((s - previousSar) / (b.Maximo - previousSar), 0.2 + 1e-12) << "bar " << i + 1;
      }
    }
    previousSar = s;
  }
}

// Both reversals happen on the bar that crosses, once each.
TEST(Parabolico, ReversesOnTheDirectionItStartedTheBarWith) {
  // Runs highs rising from 10 to 22, falling from 15 to 10, then jumping to 25, with lows half a
  // point under and closes at the high.
  TParabolico sar(0.02, 0.2, 0.02);
  const std::vector<float> highs{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 15, 14, 13, 12, 11, 10, 25};
  std::vector<double> positions, sars;
  for (float h : highs) {
    TRegistroDia b;
    b.Valido = 1, b.Maximo = h, b.Minimo = h - 0.5f, b.Fechamento = h;
    sar.AddBar(b);
    bool ready = false;
    sars.push_back(sar.GetValue(1, ready));
    positions.push_back(sar.GetValue(2, ready));
  }
  // The position turns -1 on bar 14, the first bar of the fall, and 1 on bar 20, the jump.
  const std::vector<double> want{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, 1};
  EXPECT_EQ(positions, want);
  // Worked by hand: the rise from bar 2 (factor 0.02 up to 0.18 by bar 10); a
  // reversal starts from the old extreme point, then 22 + 0.06 x (12.5 - 22);
  // the last reversal is held at the lows of the two bars before.
  EXPECT_NEAR(sars[9], 14.108987412478525, 1e-9);
  // sars[13] is bar 14: after the reversal the stop starts at the last extreme of the rise, the
  // high of 22.
  EXPECT_EQ(sars[13], 22);
  EXPECT_NEAR(sars[15], 21.43, 1e-9);
  // sars[19] is bar 20: the lows of bars 18 and 19 are 10.5 and 9.5, and the stop is held at the
  // lower one.
  EXPECT_EQ(sars[19], 9.5);
}

}  // namespace
}  // namespace terminal
