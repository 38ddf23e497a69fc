// Formula evaluations against muparser on the same expression, and the bars of
// the indicator asset over a 30-year daily series against plain loops over
// arrays computing the same indicators (running sums for the averages).
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/ratio_reporter.h"
#include "store/lp_records.h"
#include "terminal/assets/ativo_calculado.h"
#include "terminal/dde/no_dde_transport.h"
#include "terminal/formulas/formula.h"
#include "terminal/host/terminal_host.h"
#include "terminal/indicators/ativo_indicadores.h"
#include "terminal/indicators/indicador.h"

namespace {

// 30 × 261 gives 7,830 bars. Every per-bar item count below multiplies by this constant, so it
// must stay equal to the length series() builds.
constexpr int kBars = 30 * 261;  // 30 years of business days

// A terminal host holding the two assets that the formulas name. Each asset gets one value here,
// before any formula is compiled against the host.
struct Host {
  Host() : host("", std::make_unique<terminal::NoDdeTransport>()) {
    for (const char* code : {"ABCD4", "WXYZ3"}) {
      auto* a =
          static_cast<terminal::TAtivoCalculado*>(host.adiciona(std::make_unique<terminal::TAtivoCalculado>(code)));
      // These are the same 31.5 and 17.25 that Muparser binds to a and b, so both sides evaluate
      // identical numbers. The simple formula gives 31.5*2+17.25/4-1 = 66.3125, and the spread
      // gives (31.5-17.25)*100/17.25 ≈ 82.61.
      a->NovoValor(code[0] == 'A' ? 31.5 : 17.25);
    }
  }
  terminal::TerminalHost host;
};

// The formula is interpreted once, before the timed loop, so each iteration times only Calcula and
// the read of Valor.
void Formula(benchmark::State& state, const char* text) {
  Host h;
  terminal::TFormula f(text, &h.host);
  // Once SkipWithError is called before the loop, the benchmark library runs no iterations.
  if (!f.InterpretaECalcula()) state.SkipWithError("formula did not compile");
  for (auto _ : state) {
    f.Calcula();
    benchmark::DoNotOptimize(f.Valor());
  }
  state.SetItemsProcessed(state.iterations());
}
// The capture names Simple and Spread must match the Muparser registrations and the ratio names in
// main, or the ratios lose their pairs.
BENCHMARK_CAPTURE(Formula, Simple, "ABCD4.ULT*2+WXYZ3.ULT/4-1")->Apply(lpbench::MinOfRepetitions);
BENCHMARK_CAPTURE(Formula, Spread, "@IF(ABCD4.ULT>WXYZ3.ULT,(ABCD4.ULT-WXYZ3.ULT)*100/WXYZ3.ULT,0)")
    ->Apply(lpbench::MinOfRepetitions);

void Muparser(benchmark::State& state, const char* text) {
  double a = 31.5, b = 17.25;
  mu::Parser p;
  // DefineVar takes addresses, so a and b must outlive every Eval in the loop below.
  p.DefineVar("a", &a);
  p.DefineVar("b", &b);
  p.SetExpr(text);
  for (auto _ : state) benchmark::DoNotOptimize(p.Eval());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(Muparser, Simple, "a*2+b/4-1")->Apply(lpbench::MinOfRepetitions);
BENCHMARK_CAPTURE(Muparser, Spread, "a>b ? (a-b)*100/b : 0")->Apply(lpbench::MinOfRepetitions);

// A random walk with the fixed seed 7, so every run and every benchmark sees the same bars. Each
// step lies in -1 to 1.05, and the price floor of 2 keeps Minimo, which is at most 1.5 below the
// close, above zero.
std::vector<store::TRegistroDia> series() {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> step(-1.0f, 1.05f), spread(0.05f, 1.5f);
  std::vector<store::TRegistroDia> out(kBars);
  float price = 40;
  for (int i = 0; i < kBars; ++i) {
    price = std::max(2.0f, price + step(random));
    auto& b = out[static_cast<std::size_t>(i)];
    b.Valido = 1;
    b.Fechamento = price;
    b.Maximo = price + spread(random);
    b.Minimo = price - spread(random);
    b.Volume = 1000;
  }
  return out;
}

const std::vector<store::TRegistroDia>& bars() {
  // Built on first use, then shared by IndicatorAsset, Indicator and Arrays.
  static const auto all = series();
  return all;
}

void IndicatorAsset(benchmark::State& state) {
  Host h;
  terminal::TAtivoIndicadores asset("IND", "", terminal::ParametrosIndicadores{}, h.host);
  // The queue as the host's pump leaves it, not holding what earlier runs posted.
  h.host.drainQueue();
  for (auto _ : state) {
    for (const auto& b : bars()) asset.AddBar(b);
    benchmark::DoNotOptimize(asset.storedValue(1));
  }
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(IndicatorAsset)->Apply(lpbench::MinOfRepetitions);

// One class at the asset's start values.
void Indicator(benchmark::State& state, std::unique_ptr<terminal::TIndicador> (*make)()) {
  // The indicator is made once. Reset is called inside the timed loop, so each pass times the
  // reset plus all 7,830 bars.
  const auto indicator = make();
  for (auto _ : state) {
    indicator->Reset();
    for (const auto& b : bars()) indicator->AddBar(b);
    // ready is only an out-parameter for GetValue; its value is not checked.
    bool ready = false;
    benchmark::DoNotOptimize(indicator->GetValue(1, ready));
  }
  state.SetItemsProcessed(state.iterations() * kBars);
}
// Each capture's parameters are mirrored by the Loop registration of the same name: 14 for IFR, 30
// for the averages, 20 for Stochastic and DMI, 10 and 20 for MACD, a 0.02 step with a 0.2 cap for
// the parabolic, and 10 bars at one deviation for Bollinger.
BENCHMARK_CAPTURE(Indicator, IFR, []() -> std::unique_ptr<terminal::TIndicador> {
  return std::make_unique<terminal::TIFR>(14);
})->Apply(lpbench::MinOfRepetitions);
BENCHMARK_CAPTURE(Indicator, MedMovArit, []() -> std::unique_ptr<terminal::TIndicador> {
  return std::make_unique<terminal::TMedMovArit>(30, 3);
})->Apply(lpbench::MinOfRepetitions);
BENCHMARK_CAPTURE(Indicator, MedMovExp, []() -> std::unique_ptr<terminal::TIndicador> {
  return std::make_unique<terminal::TMedMovExp>(30, 3);
})->Apply(lpbench::MinOfRepetitions);
BENCHMARK_CAPTURE(Indicator, Stochastic, []() -> std::unique_ptr<terminal::TIndicador> {
  return std::make_unique<terminal::TStochastic>(20);
})->Apply(lpbench::MinOfRepetitions);
BENCHMARK_CAPTURE(Indicator, MACD, []() -> std::unique_ptr<terminal::TIndicador> {
  return std::make_unique<terminal::TMACD>(10, 20);
})->Apply(lpbench::MinOfRepetitions);
BENCHMARK_CAPTURE(Indicator, DMI, []() -> std::unique_ptr<terminal::TIndicador> {
  return std::make_unique<terminal::TDMI>(20);
})->Apply(lpbench::MinOfRepetitions);
BENCHMARK_CAPTURE(Indicator, Parabolico, []() -> std::unique_ptr<terminal::TIndicador> {
  return std::make_unique<terminal::TParabolico>(0.02, 0.2, 0.02);
})->Apply(lpbench::MinOfRepetitions);
BENCHMARK_CAPTURE(Indicator, Bollinger, []() -> std::unique_ptr<terminal::TIndicador> {
  return std::make_unique<terminal::TBollingerBands>(10, 1.0);
})->Apply(lpbench::MinOfRepetitions);

// ---- Plain loops over arrays, as the fast libraries compute.

struct Arrays {
  // Close, high and low are copied once as doubles. The out vectors are sized once and overwritten
  // by whichever kernel runs, so they are reused across iterations and across kernels.
  std::vector<double> close, high, low, out1, out2, out3;
  Arrays() {
    for (const auto& b : bars()) close.push_back(b.Fechamento), high.push_back(b.Maximo), low.push_back(b.Minimo);
    out1.resize(close.size()), out2.resize(close.size()), out3.resize(close.size());
  }
};

void loopIFR(Arrays& a, int n) {
  double gain = 0, loss = 0;
  for (std::size_t i = 1; i < a.close.size(); ++i) {
    const double d = a.close[i] - a.close[i - 1];
    // This is Wilder smoothing, avg = ((n-1)·avg + move)/n. For example, with n = 14, a first rise
    // of 1.4 gives gain = 1.4/14 = 0.1.
    gain = ((n - 1) * gain + (d > 0 ? d : 0)) / n;
    loss = ((n - 1) * loss + (d < 0 ? -d : 0)) / n;
    // The guard avoids 0/0 while no move has been seen. Slot 0 is never written.
    a.out1[i] = gain + loss == 0 ? 0 : 100 * gain / (gain + loss);
  }
}

// A running sum. For i < n the partial sum is still divided by n, so with n = 30 the first output
// is close[0]/30.
void loopSMA(Arrays& a, int n, std::vector<double>& out) {
  double sum = 0;
  for (std::size_t i = 0; i < a.close.size(); ++i) {
    sum += a.close[i];
    // Once the window already holds n values, the value n places back leaves the sum.
    if (i >= static_cast<std::size_t>(n)) sum -= a.close[i - static_cast<std::size_t>(n)];
    out[i] = sum / n;
  }
}

// The average is seeded with x[0], so out[0] equals x[0]. k = 2/(n+1); for n = 30 that is 2/31 ≈
// 0.0645.
void loopEMA(const std::vector<double>& x, double k, std::vector<double>& out) {
  double m = x[0];
  for (std::size_t i = 0; i < x.size(); ++i) out[i] = m += (x[i] - m) * k;
}

void loopStochastic(Arrays& a, int n) {
  double sumK = 0, sumD = 0;
  std::vector<double> raw(a.close.size()), k(a.close.size());
  for (std::size_t i = 1; i < a.close.size(); ++i) {
    // The window spans up to n bars ending at i. With n = 20, i = 5 gives from 0 (bars 0–5), and i
    // = 25 gives from 6 (bars 6–25).
    const std::size_t from = i + 1 >= static_cast<std::size_t>(n) ? i + 1 - static_cast<std::size_t>(n) : 0;
    // The window is rescanned for every bar, so each bar costs O(n).
    const double hh =
        *std::max_element(a.high.begin() + static_cast<long>(from), a.high.begin() + static_cast<long>(i) + 1);
    const double ll =
        *std::min_element(a.low.begin() + static_cast<long>(from), a.low.begin() + static_cast<long>(i) + 1);
    // hh - ll is never zero, because each bar's Maximo sits above its Minimo by at least 0.1.
    raw[i] = (a.close[i - 1] - ll) / (hh - ll) * 100;
    // These are three-bar running sums for %K and %D. raw[0] stays 0, and the early sums are still
    // divided by 3.
    sumK += raw[i] - (i >= 3 ? raw[i - 3] : 0);
    k[i] = sumK / 3;
    sumD += k[i] - (i >= 3 ? k[i - 3] : 0);
    a.out1[i] = k[i], a.out2[i] = sumD / 3;
  }
}

void loopMACD(Arrays& a) {
  // Factors 2/11 and 2/21 are the EMAs of 10 and 20 periods. out2 is read in the subtraction
  // before it is reused for the signal.
  loopEMA(a.close, 2.0 / 11, a.out1);
  loopEMA(a.close, 2.0 / 21, a.out2);
  for (std::size_t i = 0; i < a.close.size(); ++i) a.out1[i] -= a.out2[i];
  // 0.2 = 2/(9+1), a 9-period EMA of the difference.
  loopEMA(a.out1, 0.2, a.out2);
}

void loopDMI(Arrays& a, int n) {
  // For n = 20, r = 2/21. The same factor smooths +DM, -DM, true range and the ADX.
  const double r = 2.0 / (n + 1);
  double p = 0, m = 0, t = 0, adx = 0;
  for (std::size_t i = 1; i < a.close.size(); ++i) {
    double up = a.high[i] - a.high[i - 1], down = a.low[i - 1] - a.low[i];
    // Only the larger move survives. For example, up 0.3 and down 0.5 gives up 0; a tie also
    // zeroes up.
    if (up <= down)
      up = 0;
    else
      down = 0;
    // The true range reaches to the previous close when it lies outside the current bar.
    const double tr = std::max(a.high[i], a.close[i - 1]) - std::min(a.low[i], a.close[i - 1]);
    p += (std::max(up, 0.0) - p) * r, m += (std::max(down, 0.0) - m) * r, t += (tr - t) * r;
    const double dip = p / t, dim = m / t;
    adx += (std::fabs(dip - dim) / (dip + dim) - adx) * r;
    a.out1[i] = dip * 100, a.out2[i] = dim * 100, a.out3[i] = adx * 100;
  }
}

void loopSAR(Arrays& a) {
  bool longPosition = true;
  // The SAR starts long, with the extreme point at the first high and the SAR at the first low.
  double af = 0.02, ep = a.high[0], sar = a.low[0];
  for (std::size_t i = 1; i < a.close.size(); ++i) {
    sar += af * (ep - sar);
    if (longPosition) {
      // A long SAR may not rise above the two previous lows. At i = 1 only one previous bar
      // exists, so that low counts twice.
      sar = std::min({sar, a.low[i - 1], i > 1 ? a.low[i - 2] : a.low[i - 1]});
      // On a reversal, the SAR jumps to the old extreme, the extreme becomes this bar's low, and
      // the factor restarts at 0.02.
      if (a.low[i] < sar)
        longPosition = false, sar = ep, ep = a.low[i], af = 0.02;
      else if (a.high[i] > ep)
        ep = a.high[i], af = std::min(af + 0.02, 0.2);
    } else {
      sar = std::max({sar, a.high[i - 1], i > 1 ? a.high[i - 2] : a.high[i - 1]});
      if (a.high[i] > sar)
        longPosition = true, sar = ep, ep = a.high[i], af = 0.02;
      else if (a.low[i] < ep)
        ep = a.low[i], af = std::min(af + 0.02, 0.2);
    }
    a.out1[i] = sar;
  }
}

// The mean from a running sum; the deviation from the window itself.
void loopBollinger(Arrays& a, int n) {
  double sum = 0;
  for (std::size_t i = 0; i < a.close.size(); ++i) {
    sum += a.close[i];
    if (i >= static_cast<std::size_t>(n)) sum -= a.close[i - static_cast<std::size_t>(n)];
    // Until n bars exist, nothing is written, so the first n-1 slots of out1 and out2 keep what
    // earlier kernels or passes wrote.
    if (i + 1 < static_cast<std::size_t>(n)) continue;
    const double mean = sum / n;
    double sq = 0;
    for (std::size_t j = i + 1 - static_cast<std::size_t>(n); j <= i; ++j)
      sq += (a.close[j] - mean) * (a.close[j] - mean);
    // This is the population deviation, dividing by n, and the bands lie one deviation from the
    // mean.
    const double dev = std::sqrt(sq / n);
    a.out1[i] = mean + dev, a.out2[i] = mean - dev;
  }
}

// Arrays are built outside the timed loop. DoNotOptimize on out1 together with ClobberMemory makes
// the kernels' writes count as observed.
void Loop(benchmark::State& state, void (*compute)(Arrays&)) {
  Arrays a;
  for (auto _ : state) {
    compute(a);
    benchmark::DoNotOptimize(a.out1.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBars);
}
// The capture names repeat those of Indicator so that main can pair Loop/X with Indicator/X.
BENCHMARK_CAPTURE(Loop, IFR, [](Arrays& a) { loopIFR(a, 14); })->Apply(lpbench::MinOfRepetitions);
BENCHMARK_CAPTURE(Loop, MedMovArit, [](Arrays& a) { loopSMA(a, 30, a.out1); })->Apply(lpbench::MinOfRepetitions);
BENCHMARK_CAPTURE(Loop, MedMovExp, [](Arrays& a) {
  // 2/31 is the factor for 30 periods, matching TMedMovExp(30, 3).
  loopEMA(a.close, 2.0 / 31, a.out1);
})->Apply(lpbench::MinOfRepetitions);
BENCHMARK_CAPTURE(Loop, Stochastic, [](Arrays& a) { loopStochastic(a, 20); })->Apply(lpbench::MinOfRepetitions);
BENCHMARK_CAPTURE(Loop, MACD, [](Arrays& a) { loopMACD(a); })->Apply(lpbench::MinOfRepetitions);
BENCHMARK_CAPTURE(Loop, DMI, [](Arrays& a) { loopDMI(a, 20); })->Apply(lpbench::MinOfRepetitions);
BENCHMARK_CAPTURE(Loop, Parabolico, [](Arrays& a) { loopSAR(a); })->Apply(lpbench::MinOfRepetitions);
BENCHMARK_CAPTURE(Loop, Bollinger, [](Arrays& a) { loopBollinger(a, 10); })->Apply(lpbench::MinOfRepetitions);
// The asset's nine: the relative strength, three averages, and the rest.
BENCHMARK_CAPTURE(Loop, All, [](Arrays& a) {
  loopIFR(a, 14);
  // All three averages write into out3, each overwriting the one before.
  for (int n : {10, 20, 30}) loopEMA(a.close, 2.0 / (n + 1), a.out3);
  loopStochastic(a, 20);
  loopMACD(a);
  loopDMI(a, 20);
  loopSAR(a);
  loopBollinger(a, 10);
})->Apply(lpbench::MinOfRepetitions);

}  // namespace

int main(int argc, char** argv) {
  // Each ratio pairs a label with two registered benchmark names, in the order the label divides
  // them.
  std::vector<lpbench::Ratio> ratios{
      {"formula / muparser, a*2+b/4-1", "Formula/Simple", "Muparser/Simple"},
      {"formula / muparser, @IF spread", "Formula/Spread", "Muparser/Spread"},
      {"indicator asset / plain loops", "IndicatorAsset", "Loop/All"},
  };
  // Eight ratios are built from the capture names shared by Indicator and Loop, for example
  // "Indicator/IFR" over "Loop/IFR".
  for (const char* name : {"IFR", "MedMovArit", "MedMovExp", "Stochastic", "MACD", "DMI", "Parabolico", "Bollinger"})
    ratios.push_back(
        {std::string(name) + " / plain loop", std::string("Indicator/") + name, std::string("Loop/") + name});
  return lpbench::runWithRatios(argc, argv, ratios);
}
