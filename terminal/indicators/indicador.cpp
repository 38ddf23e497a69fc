/*
 * Implements the indicator classes. Each keeps rolling state over daily bars: AddBar opens a new
 * bar, and UpdateBar redoes the newest bar, mostly from state saved just before that bar was
 * added. TIndicador holds the period count, output count and stream version, checks them when
 * building and reading, and writes them ahead of the fields each subclass appends. Assign copies
 * parameters between indicators of the same class and then resets, and Clone builds an empty
 * indicator with the same parameters. A registry maps each class name to a stream reader, so
 * LeIndicador restores an indicator by name and returns nullptr for an unknown one.
 */
#include "terminal/indicators/indicador.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "store/little_endian.h"
#include "store/series/stream.h"
#include "store/store_error.h"

namespace terminal {
namespace {

// Upper bound for every period count, checked both when building and when reading.
constexpr int kMaxPeriodos = 20000;

// Field writers and readers are little-endian; any failure is reported under the name "indicador".
void writeInt(store::Stream& s, std::int32_t v) {
  std::array<unsigned char, 4> b{};
  store::writeLe32(static_cast<std::uint32_t>(v), b.data());
  s.writeOrThrow(b.data(), b.size(), "indicador");
}

std::int32_t readInt(store::Stream& s) {
  std::array<unsigned char, 4> b{};
  s.readOrThrow(b.data(), b.size(), "indicador");
  return static_cast<std::int32_t>(store::readLe32(b.data()));
}

void writeDouble(store::Stream& s, double v) {
  // The bits are written low byte first whatever the machine's byte order, matching what
  // readDouble rebuilds.
  auto raw = std::bit_cast<std::uint64_t>(v);
  std::array<unsigned char, 8> b{};
  for (auto& c : b) c = static_cast<unsigned char>(raw & 0xFF), raw >>= 8;
  s.writeOrThrow(b.data(), b.size(), "indicador");
}

double readDouble(store::Stream& s) {
  std::array<unsigned char, 8> b{};
  s.readOrThrow(b.data(), b.size(), "indicador");
  std::uint64_t raw = 0;
  // Runs from the last byte down, so b[0] ends up as the low byte, as writeDouble put it.
  for (int k = 7; k >= 0; --k) raw = (raw << 8) | b[static_cast<std::size_t>(k)];
  return std::bit_cast<double>(raw);
}

// `minPeriods` is the smallest count the class accepts; TMACD passes 0 for the base count and
// checks its two real periods itself.
void checkPeriods(int n, int minPeriods) {
  if (n < minPeriods || n > kMaxPeriodos)
    throw store::EStoreError("Tindicador.Create: Excesso de períodos: " + std::to_string(n));
}

// The stochastic's smoothing counts run from 1 to kMaxSuavizacao.
void checkSmoothing(int k) {
  if (k < 1 || k > TStochastic::kMaxSuavizacao)
    throw store::EStoreError("Tindicador.Create: Excesso de períodos: " + std::to_string(k));
}

std::string format(const char* pattern, double v) {
  std::array<char, 64> text{};
  // snprintf cuts anything longer than 63 characters.
  std::snprintf(text.data(), text.size(), pattern, v);
  return text.data();
}

template <typename T>
const T& sameClass(const TIndicador& self, const TIndicador& other) {
  // Both the dynamic type and className must match, so a class derived from T that reports another
  // name is refused as well.
  const auto* o = dynamic_cast<const T*>(&other);
  if (!o || other.className() != self.className())
    throw store::EStoreError("Indicador incompatível: " + std::string(other.className()));
  return *o;
}

double close(const store::TRegistroDia& bar) { return static_cast<double>(bar.Fechamento); }

// `condition ? a : b` without a branch, for conditions no predictor learns.
double select(bool condition, double a, double b) {
  // `condition` converts to 0 or 1, so the mask is either all zero bits or, since 0 - 1 wraps, all
  // one bits; the mask then keeps a's bits or b's.
  const std::uint64_t mask = std::uint64_t{0} - condition;
  return std::bit_cast<double>((std::bit_cast<std::uint64_t>(a) & mask) | (std::bit_cast<std::uint64_t>(b) & ~mask));
}

// Slot `position` (1-based) of a window that counts its undefined slots.
void poeNaJanela(std::vector<double>& window, int position, double v, int& undefined) {
  double& slot = window[static_cast<std::size_t>(position - 1)];
  // `undefined` counts slots that hold kIndefinido. A defined value written over an undefined slot
  // lowers it by 1, the reverse raises it, and like over like leaves it unchanged.
  undefined += (v == kIndefinido) - (slot == kIndefinido);
  slot = v;
}

}  // namespace

// ---- TIndicador

TIndicador::TIndicador(std::string_view nome, int outputs, int numPeriodos, int minPeriods)
    : outputCount_(outputs), numPeriodos_(numPeriodos), nome_(nome) {
  // Rejects a period count below `minPeriods` or above kMaxPeriodos before any subclass sizes its
  // buffers from it.
  checkPeriods(numPeriodos, minPeriods);
}

TIndicador::TIndicador(store::Stream& stream, std::string_view nome, int outputs, int minPeriods) : nome_(nome) {
  // Stream form: one version byte, the period count, then the output count. An output count other
  // than the class's own means the record belongs to another class.
  stream.readOrThrow(&streamVersion_, 1, "versão do indicador");
  numPeriodos_ = readInt(stream);
  outputCount_ = readInt(stream);
  checkPeriods(numPeriodos_, minPeriods);
  if (outputCount_ != outputs)
    throw store::EStoreError("Indicador " + nome_ + " com saídas inválidas: " + std::to_string(outputCount_));
}

void TIndicador::WriteToStream(store::Stream& stream) const {
  // The same order the stream constructor reads.
  stream.writeOrThrow(&streamVersion_, 1, "versão do indicador");
  writeInt(stream, numPeriodos_);
  writeInt(stream, outputCount_);
}

std::string TIndicador::ParamsText() const { return std::to_string(numPeriodos_); }

// Subclasses copy their own fields first and then call this. The Reset at the end makes sure no
// state from the earlier series carries over.
void TIndicador::Assign(const TIndicador& other) {
  if (other.className() != className())
    throw store::EStoreError("Indicador incompatível: " + std::string(other.className()));
  assignBase(other);
  Reset();
}

// Copies only the common fields; TStochastic uses it directly because it must reallocate its
// windows rather than just reset them.
void TIndicador::assignBase(const TIndicador& other) {
  numPeriodos_ = other.numPeriodos_;
  outputCount_ = other.outputCount_;
  streamVersion_ = other.streamVersion_;
}

// ---- TIFR

TIFR::TIFR(int n) : TIndicador("IFR", 1, n, 1) { Reset(); }
TIFR::TIFR(store::Stream& s) : TIndicador(s, "IFR", 1, 1) { Reset(); }

std::string TIFR::OutputName(int index) const { return index == 1 ? "IFR" : "?"; }

void TIFR::Reset() {
  barras_ = 0;
  mediaGanho_ = mediaPerda_ = 0;
  fechAnterior_ = kIndefinido;
  pronto_ = false;
}

// Each average moves one n-th of the way toward the day's gain or loss. For example, with n 14,
// previous gain 1 and loss 0, a close 2 higher gives gain (13 + 2) / 14, loss 0, and a value of
// 100.
void TIFR::compute(double x, double previous, double gain, double loss) {
  const double n = NumPeriodos();
  const double d = x - previous;
  mediaPerda_ = ((n - 1) * loss + select(d < 0, -d, 0.0)) / n;
  mediaGanho_ = ((n - 1) * gain + select(d >= 0, d, 0.0)) / n;
  // A sum of zero, with no move at all so far, publishes 0.
  const double sum = mediaGanho_ + mediaPerda_;
  // The original divided in single precision.
  valor_ = sum == 0 ? 0 : static_cast<double>(static_cast<float>(100 * mediaGanho_) / static_cast<float>(sum));
}

void TIFR::AddBar(const store::TRegistroDia& bar) {
  const double x = close(bar);
  // On the first bar the close serves as its own previous close, so the move is 0.
  if (fechAnterior_ == kIndefinido) fechAnterior_ = x;
  // The state from before this bar is kept so UpdateBar can redo the bar from it.
  salvoFech_ = fechAnterior_;
  salvoGanho_ = mediaGanho_;
  salvoPerda_ = mediaPerda_;
  compute(x, fechAnterior_, mediaGanho_, mediaPerda_);
  ++barras_;
  fechAnterior_ = x;
  // Ready once n bars have been added.
  pronto_ = barras_ >= NumPeriodos();
}

void TIFR::UpdateBar(const store::TRegistroDia& bar) {
  // UpdateBar never counts a bar, so before n bars it only reports that it is not ready.
  if (barras_ < NumPeriodos()) {
    pronto_ = false;
    return;
  }
  const double x = close(bar);
  compute(x, salvoFech_, salvoGanho_, salvoPerda_);
  fechAnterior_ = x;
  pronto_ = true;
}

std::unique_ptr<TIndicador> TIFR::Clone() const { return std::make_unique<TIFR>(NumPeriodos()); }

// ---- TMedMovArit

TMedMovArit::TMedMovArit(int n, int indice) : TIndicador("Média Aritmética", 1, n, 1), indice_(indice) { Reset(); }

// The base is initialized before the members, so the common fields are read first and the index
// after them, as WriteToStream writes them.
TMedMovArit::TMedMovArit(store::Stream& s) : TIndicador(s, "Média Aritmética", 1, 1), indice_(readInt(s)) { Reset(); }

std::string TMedMovArit::OutputName(int index) const { return index == 1 ? "MMA" + std::to_string(indice_) : "?"; }

void TMedMovArit::WriteToStream(store::Stream& s) const {
  TIndicador::WriteToStream(s);
  writeInt(s, indice_);
}

void TMedMovArit::Reset() {
  // All slots start undefined. The first AddBar moves to slot 2, or to slot 1 when n is 1; order
  // in the ring does not matter for the sum.
  janela_.assign(static_cast<std::size_t>(NumPeriodos()), kIndefinido);
  posicao_ = 1;
  vistos_ = 0;
  pronto_ = false;
}

void TMedMovArit::compute() {
  // Ready only after n bars, when every slot holds a close. For example, closes 10, 11 and 12 with
  // n 3 give 11.
  pronto_ = vistos_ >= NumPeriodos();
  if (!pronto_) return;
  valor_ = janela_.sum() / NumPeriodos();
}

void TMedMovArit::AddBar(const store::TRegistroDia& bar) {
  posicao_ = posicao_ == NumPeriodos() ? 1 : posicao_ + 1;
  ++vistos_;
  janela_.set(static_cast<std::size_t>(posicao_ - 1), close(bar));
  compute();
}

void TMedMovArit::UpdateBar(const store::TRegistroDia& bar) {
  // Overwrites the slot of the newest bar; the count of bars seen stays unchanged.
  janela_.set(static_cast<std::size_t>(posicao_ - 1), close(bar));
  compute();
}

std::unique_ptr<TIndicador> TMedMovArit::Clone() const { return std::make_unique<TMedMovArit>(NumPeriodos(), indice_); }

void TMedMovArit::Assign(const TIndicador& other) {
  indice_ = sameClass<TMedMovArit>(*this, other).indice_;
  TIndicador::Assign(other);
}

// ---- TMedMovExp

TMedMovExp::TMedMovExp(int n, int indice) : TIndicador("Média Exponencial", 1, n), indice_(indice), k_(2.0 / (n + 1)) {
  Reset();
}

TMedMovExp::TMedMovExp(store::Stream& s) : TIndicador(s, "Média Exponencial", 1), indice_(readInt(s)) {
  k_ = 2.0 / (NumPeriodos() + 1);
  Reset();
}

std::string TMedMovExp::OutputName(int index) const { return index == 1 ? "MME" + std::to_string(indice_) : "?"; }

void TMedMovExp::WriteToStream(store::Stream& s) const {
  TIndicador::WriteToStream(s);
  writeInt(s, indice_);
}

void TMedMovExp::Reset() {
  media_ = salvo_ = kIndefinido;
  pronto_ = false;
}

void TMedMovExp::AddBar(const store::TRegistroDia& bar) {
  const double x = close(bar);
  // The first bar seeds the average with its own close, so the first value equals that close.
  if (media_ == kIndefinido) media_ = x;
  salvo_ = media_;
  // For example, average 10, close 21 and k 2/11 give 10 + 11 * 2 / 11 = 12.
  valor_ = media_ + (x - media_) * k_;
  media_ = valor_;
  pronto_ = true;
}

void TMedMovExp::UpdateBar(const store::TRegistroDia& bar) {
  // Before any AddBar there is no saved average to redo from.
  if (media_ == kIndefinido) {
    pronto_ = false;
    return;
  }
  const double x = close(bar);
  valor_ = salvo_ + (x - salvo_) * k_;
  media_ = valor_;
  pronto_ = true;
}

std::unique_ptr<TIndicador> TMedMovExp::Clone() const { return std::make_unique<TMedMovExp>(NumPeriodos(), indice_); }

void TMedMovExp::Assign(const TIndicador& other) {
  indice_ = sameClass<TMedMovExp>(*this, other).indice_;
  TIndicador::Assign(other);
  k_ = 2.0 / (NumPeriodos() + 1);
}

// ---- TStochastic

TStochastic::TStochastic(int n, int k, int d) : TIndicador("Estocástico", 2, n, 1), nPerSK_(k), nPerSD_(d) {
  checkSmoothing(k);
  checkSmoothing(d);
  allocate();
}

TStochastic::TStochastic(store::Stream& s) : TIndicador(s, "Estocástico", 2, 1) {
  // Streams older than version 20 carry no smoothing counts; the members keep the values they
  // start with, and both are still checked.
  if (StreamVersion() >= 20) {
    nPerSK_ = readInt(s);
    nPerSD_ = readInt(s);
  }
  checkSmoothing(nPerSK_);
  checkSmoothing(nPerSD_);
  allocate();
}

void TStochastic::allocate() {
  // An undefined high or low is no candidate: a high below it could not win
  // anyway, and only defined lows count.
  maximos_ = WindowExtreme<true>(NumPeriodos(), kIndefinido);
  minimos_ = WindowExtreme<false>(NumPeriodos(), kIndefinido);
  // kBruto_ holds the last k raw values and kSuave_ the last d values of K.
  kBruto_.resize(static_cast<std::size_t>(nPerSK_));
  kSuave_.resize(static_cast<std::size_t>(nPerSD_));
  Reset();
}

std::string TStochastic::OutputName(int index) const { return index == 1 ? "Stoc k" : index == 2 ? "Stoc D" : "?"; }

void TStochastic::WriteToStream(store::Stream& s) const {
  // Writing a stochastic moves its stream to the form that carries K and D.
  setStreamVersion(20);
  TIndicador::WriteToStream(s);
  writeInt(s, nPerSK_);
  writeInt(s, nPerSD_);
}

void TStochastic::Reset() {
  maximos_.clear();
  minimos_.clear();
  for (auto* w : {&kBruto_, &kSuave_}) std::fill(w->begin(), w->end(), kIndefinido);
  // Every slot was just filled undefined, so the counts equal the window sizes.
  brutosIndefinidos_ = nPerSK_;
  suavesIndefinidos_ = nPerSD_;
  posK_ = posD_ = 1;
  barras_ = 0;
  fechamento_ = fechAnterior_ = kIndefinido;
  pronto_ = false;
}

void TStochastic::compute() {
  // It compares the previous bar's close with extremes whose window includes the current bar, so
  // the first bar computes nothing.
  if (fechAnterior_ == kIndefinido || minimos_.empty()) return;
  const double highest = maximos_.empty() ? kIndefinido : std::max(kIndefinido, maximos_.best());
  const double lowest = minimos_.best();
  // A flat range leaves K and D as they were, and pronto_ stays false.
  if (highest - lowest == 0) return;
  // For example, previous close 15, low 10 and high 20 give (15 - 10) / (20 - 10) * 100 = 50.
  poeNaJanela(kBruto_, posK_, (fechAnterior_ - lowest) / (highest - lowest) * 100, brutosIndefinidos_);
  // K waits until all k raw slots are defined, and D until all d slots of K are.
  if (brutosIndefinidos_ > 0) return;
  double sum = 0;
  for (double v : kBruto_) sum += v;
  k_ = sum / nPerSK_;
  poeNaJanela(kSuave_, posD_, k_, suavesIndefinidos_);
  if (suavesIndefinidos_ > 0) return;
  sum = 0;
  for (double v : kSuave_) sum += v;
  d_ = sum / nPerSD_;
  pronto_ = true;
}

void TStochastic::AddBar(const store::TRegistroDia& bar) {
  pronto_ = false;
  fechAnterior_ = fechamento_;
  // The ring positions advance before compute writes the new bar's raw value and K into them.
  posK_ = posK_ == nPerSK_ ? 1 : posK_ + 1;
  posD_ = posD_ == nPerSD_ ? 1 : posD_ + 1;
  maximos_.push(bar.Maximo);
  minimos_.push(bar.Minimo);
  fechamento_ = close(bar);
  ++barras_;
  compute();
}

void TStochastic::UpdateBar(const store::TRegistroDia& bar) {
  pronto_ = false;
  // The newest high and low are replaced, and compute rewrites the raw slot at posK_. The previous
  // close stays the same.
  maximos_.replaceNewest(bar.Maximo);
  minimos_.replaceNewest(bar.Minimo);
  fechamento_ = close(bar);
  compute();
}

std::unique_ptr<TIndicador> TStochastic::Clone() const {
  return std::make_unique<TStochastic>(NumPeriodos(), nPerSK_, nPerSD_);
}

void TStochastic::Assign(const TIndicador& other) {
  const auto& o = sameClass<TStochastic>(*this, other);
  nPerSK_ = o.nPerSK_;
  nPerSD_ = o.nPerSD_;
  assignBase(other);
  // allocate resizes the windows for the copied counts and resets.
  allocate();
}

// ---- TMACD

TMACD::TMACD(int p1, int p2) : TIndicador("MaCD", 2, 0), med1_(p1), med2_(p2) {
  checkPeriods(p1, 1);
  checkPeriods(p2, 1);
  k1_ = 2.0 / (p1 + 1);
  k2_ = 2.0 / (p2 + 1);
  Reset();
}

// The two reads run in the members' declaration order, which must be med1_ before med2_ to match
// WriteToStream.
TMACD::TMACD(store::Stream& s) : TIndicador(s, "MaCD", 2), med1_(readInt(s)), med2_(readInt(s)) {
  checkPeriods(med1_, 1);
  checkPeriods(med2_, 1);
  k1_ = 2.0 / (med1_ + 1);
  k2_ = 2.0 / (med2_ + 1);
  Reset();
}

std::string TMACD::OutputName(int index) const { return index == 1 ? "MaCD" : index == 2 ? "sMaCD" : "?"; }

void TMACD::WriteToStream(store::Stream& s) const {
  TIndicador::WriteToStream(s);
  writeInt(s, med1_);
  writeInt(s, med2_);
}

std::string TMACD::ParamsText() const { return std::to_string(med1_) + "," + std::to_string(med2_); }

void TMACD::Reset() {
  rapida_ = lenta_ = sinal_ = kIndefinido;
  salvaRapida_ = salvaLenta_ = salvoSinal_ = kIndefinido;
  pronto_ = false;
}

void TMACD::compute(double x) {
  // Both averages step from the saved values, so AddBar and UpdateBar share this step.
  rapida_ = salvaRapida_ + (x - salvaRapida_) * k1_;
  lenta_ = salvaLenta_ + (x - salvaLenta_) * k2_;
  macd_ = rapida_ - lenta_;
}

void TMACD::AddBar(const store::TRegistroDia& bar) {
  const double x = close(bar);
  // The first bar seeds both averages with its close, so the first MACD is 0.
  if (rapida_ == kIndefinido) rapida_ = lenta_ = x;
  salvaRapida_ = rapida_;
  salvaLenta_ = lenta_;
  salvoSinal_ = sinal_;
  compute(x);
  if (salvoSinal_ == kIndefinido) salvoSinal_ = macd_;
  // The signal is an exponential average of the MACD with factor 0.2, seeded with the first MACD.
  sinal_ = salvoSinal_ + (macd_ - salvoSinal_) * 0.2;
  pronto_ = true;
}

void TMACD::UpdateBar(const store::TRegistroDia& bar) {
  pronto_ = false;
  // Before any AddBar there are no saved averages to redo from.
  if (salvaRapida_ == kIndefinido) return;
  compute(close(bar));
  if (salvoSinal_ == kIndefinido) return;
  sinal_ = salvoSinal_ + (macd_ - salvoSinal_) * 0.2;
  pronto_ = true;
}

std::unique_ptr<TIndicador> TMACD::Clone() const { return std::make_unique<TMACD>(med1_, med2_); }

void TMACD::Assign(const TIndicador& other) {
  const auto& o = sameClass<TMACD>(*this, other);
  med1_ = o.med1_;
  med2_ = o.med2_;
  k1_ = o.k1_;
  k2_ = o.k2_;
  TIndicador::Assign(other);
}

// ---- TDMI

TDMI::TDMI(int n) : TIndicador("DMI", 3, n), r_(2.0 / (n + 1)) { Reset(); }

TDMI::TDMI(store::Stream& s) : TIndicador(s, "DMI", 3) {
  r_ = 2.0 / (NumPeriodos() + 1);
  Reset();
}

std::string TDMI::OutputName(int index) const {
  switch (index) {
    case 1: return "DI+";
    case 2: return "DI-";
    case 3: return "ADX";
    default: return {};
  }
}

void TDMI::Reset() {
  diMais_ = diMenos_ = saidaAdx_ = kIndefinido;
  max_ = min_ = fech_ = kIndefinido;
  maxAnt_ = minAnt_ = fechAnt_ = kIndefinido;
  dmMais_ = dmMenos_ = tr_ = adx_ = kIndefinido;
  sDmMais_ = sDmMenos_ = sTr_ = sAdx_ = kIndefinido;
  barras_ = 0;
  prontoDI_ = prontoADX_ = false;
}

void TDMI::compute() {
  // Selections rather than branches: day to day they follow no pattern.
  // Only the larger move counts, and neither below 0.
  const double upMove = max_ - maxAnt_, downMove = minAnt_ - min_;
  // On a tie the up move does not count, so the down move is taken if it is not negative. For
  // example, high 12 after 10 (up 2) and low 9 after 10 (down 1) give up 2 and down 0.
  const bool upCounts = !(upMove <= downMove);
  const double up = select(upCounts & !(upMove < 0), upMove, 0.0);
  const double down = select(!upCounts & !(downMove < 0), downMove, 0.0);
  // The true range: from the previous close when it lies outside the day's.
  const double tr = select(fechAnt_ < min_, max_, std::max(max_, fechAnt_)) - std::min(min_, fechAnt_);
  // The first compute seeds the smoothed values with the raw ones.
  if (dmMais_ == kIndefinido) dmMais_ = up, dmMenos_ = down, tr_ = tr;
  dmMais_ += (up - dmMais_) * r_;
  dmMenos_ += (down - dmMenos_) * r_;
  tr_ += (tr - tr_) * r_;
  // A zero range or zero movement leaves the outputs as they were, with both flags false.
  if (tr_ == 0) return;
  const double diMais = dmMais_ / tr_;
  const double diMenos = dmMenos_ / tr_;
  if (diMais + diMenos == 0) return;
  // For example, DI+ 0.3 and DI- 0.1 give 0.2 / 0.4 = 0.5.
  const double dx = std::fabs(diMais - diMenos) / (diMais + diMenos);
  if (adx_ == kIndefinido) adx_ = dx;
  adx_ += (dx - adx_) * r_;
  // DI is published after n bars, and ADX only after more than 2n.
  if (barras_ >= NumPeriodos()) {
    diMais_ = diMais * 100;
    diMenos_ = diMenos * 100;
    prontoDI_ = true;
  }
  if (barras_ > 2 * NumPeriodos()) {
    saidaAdx_ = adx_ * 100;
    prontoADX_ = true;
  }
}

void TDMI::AddBar(const store::TRegistroDia& bar) {
  prontoDI_ = prontoADX_ = false;
  // The smoothed values from before this bar are kept so UpdateBar can restore them and step
  // again.
  sDmMais_ = dmMais_, sDmMenos_ = dmMenos_, sTr_ = tr_, sAdx_ = adx_;
  maxAnt_ = max_, minAnt_ = min_, fechAnt_ = fech_;
  max_ = bar.Maximo, min_ = bar.Minimo, fech_ = bar.Fechamento;
  ++barras_;
  // The first three bars only record highs, lows and closes, so compute always has a defined
  // previous bar.
  if (barras_ <= 3) return;
  compute();
}

void TDMI::UpdateBar(const store::TRegistroDia& bar) {
  prontoDI_ = prontoADX_ = false;
  max_ = bar.Maximo, min_ = bar.Minimo, fech_ = bar.Fechamento;
  // The saved values must be defined, which needs a bar with a defined ADX before this one;
  // otherwise the update is only recorded.
  if (barras_ <= 3 || sDmMais_ == kIndefinido || sAdx_ == kIndefinido) return;
  dmMais_ = sDmMais_, dmMenos_ = sDmMenos_, tr_ = sTr_, adx_ = sAdx_;
  compute();
}

std::unique_ptr<TIndicador> TDMI::Clone() const { return std::make_unique<TDMI>(NumPeriodos()); }

// ---- TParabolico

TParabolico::TParabolico(double afInicial, double afMaximo, double afIncrement)
    : TIndicador("Parabólico", 2, 1), afInicial_(afInicial), afMaximo_(afMaximo), afIncrement_(afIncrement) {
  Reset();
}

TParabolico::TParabolico(store::Stream& s) : TIndicador(s, "Parabólico", 2) {
  // Stream order is maximum, increment, then initial, which is not the constructor's order;
  // WriteToStream uses the same order.
  afMaximo_ = readDouble(s);
  afIncrement_ = readDouble(s);
  afInicial_ = readDouble(s);
  Reset();
}

std::string TParabolico::OutputName(int index) const { return index == 1 ? "SAR" : index == 2 ? "Posição" : "?"; }

void TParabolico::WriteToStream(store::Stream& s) const {
  TIndicador::WriteToStream(s);
  writeDouble(s, afMaximo_);
  writeDouble(s, afIncrement_);
  writeDouble(s, afInicial_);
}

std::string TParabolico::ParamsText() const {
  // Initial, maximum, then increment, each with two decimals, for example 0.02,0.20,0.02.
  return format("%4.2f", afInicial_) + "," + format("%4.2f", afMaximo_) + "," + format("%4.2f", afIncrement_);
}

void TParabolico::Reset() {
  // Every series starts in a long trend at the initial factor.
  fator_ = afInicial_;
  direcao_ = 'L';
  extremo_ = kIndefinido;
  barras_ = 0;
  posicao_ = 0;
  min1_ = min2_ = max1_ = max2_ = 0;
  acelerado_ = false;
  pronto_ = false;
}

void TParabolico::acelera() {
  // At most one step per bar, since AddBar clears acelerado_. For example, 0.18 plus 0.02 with a
  // maximum of 0.2 gives 0.2, and it stays there.
  if (acelerado_ || fator_ >= afMaximo_) return;
  // Never past the maximum, whatever the step.
  fator_ = std::min(fator_ + afIncrement_, afMaximo_);
  acelerado_ = true;
}

// Returns 0 while the trend holds, -1 on a turn to short and 1 on a turn to long. A turn restarts
// the SAR at the old extreme and resets the factor. With `moveSar` false, sarAnterior_ is not
// moved while the trend holds.
int TParabolico::segueOuReverte(bool moveSar) {
  if (direcao_ == 'L') {
    if (sar_ < min_) {
      if (moveSar) sarAnterior_ = sar_;
      if (max_ > extremo_) acelera(), extremo_ = max_;
      return 0;
    }
    direcao_ = 'S';
    sarAnterior_ = extremo_;
    extremo_ = min_;
    fator_ = afInicial_;
    return -1;
  }
  if (max_ < sar_) {
    if (moveSar) sarAnterior_ = sar_;
    if (min_ < extremo_) acelera(), extremo_ = min_;
    return 0;
  }
  direcao_ = 'L';
  sarAnterior_ = extremo_;
  extremo_ = max_;
  fator_ = afInicial_;
  return 1;
}

void TParabolico::AddBar(const store::TRegistroDia& bar) {
  pronto_ = false;
  acelerado_ = false;
  max_ = bar.Maximo;
  min_ = bar.Minimo;
  // The first bar seeds the extreme and both SARs with its high.
  if (extremo_ == kIndefinido) extremo_ = sar_ = sarAnterior_ = max_;
  const int sinal = segueOuReverte(true);
  // For example, previous SAR 10, extreme 20 and factor 0.02 give 10 + 0.02 * 10 = 10.2.
  sar_ = sarAnterior_ + fator_ * (extremo_ - sarAnterior_);
  // After two bars, the SAR may not pass the last two bars' lows when long, or their highs when
  // short.
  if (barras_ > 2) sar_ = direcao_ == 'L' ? std::min({sar_, min1_, min2_}) : std::max({sar_, max1_, max2_});
  min2_ = min1_, min1_ = min_;
  max2_ = max1_, max1_ = max_;
  ++barras_;
  // Outputs appear after 10 bars; the position keeps the sign of the latest turn and is 0 until
  // the first one.
  if (barras_ >= 10) {
    if (sinal != 0) posicao_ = sinal;
    pronto_ = true;
  }
}

void TParabolico::UpdateBar(const store::TRegistroDia& bar) {
  pronto_ = false;
  if (barras_ < 10) return;
  max_ = bar.Maximo;
  min_ = bar.Minimo;
  // Only the turn test is redone with the new high and low; a turn moves the SAR to the old
  // extreme, otherwise the SAR of the step stays.
  if (const int sinal = segueOuReverte(false); sinal != 0) {
    posicao_ = sinal;
    sar_ = sarAnterior_;
  }
  pronto_ = true;
}

std::unique_ptr<TIndicador> TParabolico::Clone() const {
  return std::make_unique<TParabolico>(afInicial_, afMaximo_, afIncrement_);
}

void TParabolico::Assign(const TIndicador& other) {
  const auto& o = sameClass<TParabolico>(*this, other);
  afInicial_ = o.afInicial_;
  afMaximo_ = o.afMaximo_;
  afIncrement_ = o.afIncrement_;
  TIndicador::Assign(other);
}

// ---- TVolume

TVolume::TVolume() : TIndicador("Volume", 1, 1) { Reset(); }
TVolume::TVolume(store::Stream& s) : TIndicador(s, "Volume", 1) { Reset(); }

std::string TVolume::OutputName(int index) const { return index == 1 ? "Volume" : "?"; }
void TVolume::Reset() { volume_ = kIndefinido; }
// The output is the bar's volume unchanged, for new and updated bars alike.
void TVolume::AddBar(const store::TRegistroDia& bar) { volume_ = bar.Volume; }
void TVolume::UpdateBar(const store::TRegistroDia& bar) { volume_ = bar.Volume; }

std::unique_ptr<TIndicador> TVolume::Clone() const { return std::make_unique<TVolume>(); }

// ---- TBollingerBands

TBollingerBands::TBollingerBands(int n, double numDPs) : TIndicador("Bollinger Bands", 2, n, 1), numDPs_(numDPs) {
  Reset();
}

TBollingerBands::TBollingerBands(store::Stream& s) : TIndicador(s, "Bollinger Bands", 2, 1), numDPs_(readDouble(s)) {
  Reset();
}

std::string TBollingerBands::OutputName(int index) const { return index == 1 ? "BB+" : index == 2 ? "BB-" : "?"; }

void TBollingerBands::WriteToStream(store::Stream& s) const {
  TIndicador::WriteToStream(s);
  writeDouble(s, numDPs_);
}

std::string TBollingerBands::ParamsText() const {
  return std::to_string(NumPeriodos()) + "," + format("%3.1f", numDPs_);
}

void TBollingerBands::Reset() {
  janela_.assign(static_cast<std::size_t>(NumPeriodos()), 0.0);
  // A zero slot counts as empty, so a close of exactly 0 also holds back the bands while it is in
  // the window.
  zeros_ = NumPeriodos();
  posicao_ = 0;
  pronto_ = false;
}

void TBollingerBands::poe(int slot, double x) {
  const auto i = static_cast<std::size_t>(slot);
  // Keeps zeros_ equal to the number of zero slots: a nonzero value over a zero lowers it by 1,
  // and the reverse raises it.
  zeros_ += (x == 0) - (janela_[i] == 0);
  janela_.set(i, x);
}

void TBollingerBands::compute() {
  pronto_ = false;
  if (zeros_ > 0) return;
  // The deviation divides by n. For example, closes 10, 12 and 14 with NumDPs 1 give mean 12 and
  // squares 8, so the deviation is sqrt(8/3), about 1.63, and the bands are about 13.63 and 10.37.
  const double n = NumPeriodos();
  const double mean = janela_.sum() / n;
  // From the window itself: a sum of squares loses the digits of large prices.
  double squares = 0;
  for (double v : janela_.values()) squares += (v - mean) * (v - mean);
  const double deviation = std::sqrt(squares / n);
  superior_ = mean + numDPs_ * deviation;
  inferior_ = mean - numDPs_ * deviation;
  pronto_ = true;
}

void TBollingerBands::AddBar(const store::TRegistroDia& bar) {
  poe(posicao_, close(bar));
  // posicao_ is the next slot to fill, so UpdateBar writes the slot before it, wrapping to n - 1.
  posicao_ = posicao_ == NumPeriodos() - 1 ? 0 : posicao_ + 1;
  compute();
}

void TBollingerBands::UpdateBar(const store::TRegistroDia& bar) {
  poe(posicao_ == 0 ? NumPeriodos() - 1 : posicao_ - 1, close(bar));
  compute();
}

std::unique_ptr<TIndicador> TBollingerBands::Clone() const {
  return std::make_unique<TBollingerBands>(NumPeriodos(), numDPs_);
}

void TBollingerBands::Assign(const TIndicador& other) {
  numDPs_ = sameClass<TBollingerBands>(*this, other).numDPs_;
  TIndicador::Assign(other);
}

// ---- Registry

namespace {

using Reader = std::function<std::unique_ptr<TIndicador>(store::Stream&)>;

template <typename T>
std::pair<const std::string_view, Reader> entry() {
  // Each reader calls the class's stream constructor, so read errors raise from there.
  return {T::kClassName, [](store::Stream& s) { return std::make_unique<T>(s); }};
}

const std::map<std::string_view, Reader>& readers() {
  // Built once, on the first call.
  static const std::map<std::string_view, Reader> table{
      entry<TIFR>(), entry<TMedMovArit>(), entry<TMedMovExp>(), entry<TStochastic>(),     entry<TMACD>(),
      entry<TDMI>(), entry<TParabolico>(), entry<TVolume>(),    entry<TBollingerBands>(),
  };
  return table;
}

}  // namespace

std::unique_ptr<TIndicador> LeIndicador(std::string_view className, store::Stream& stream) {
  const auto r = readers().find(className);
  // An unknown name gives nullptr rather than an error.
  return r == readers().end() ? nullptr : r->second(stream);
}

const std::vector<std::string_view>& classesDeIndicador() {
  // Every class the registry knows, in a fixed order, for listing.
  static const std::vector<std::string_view> names{
      TIFR::kClassName, TMedMovArit::kClassName, TMedMovExp::kClassName, TStochastic::kClassName,    TMACD::kClassName,
      TDMI::kClassName, TParabolico::kClassName, TVolume::kClassName,    TBollingerBands::kClassName};
  return names;
}

}  // namespace terminal
