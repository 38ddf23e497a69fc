/*
 * Builds, restores and stores an indicator asset and keeps its 16-value table current. An asset is
 * either built from a parameter record or read from a stream, which holds the fields in the order
 * Store writes them. Notifications about the base series, found by name in the host's series
 * collection, lead to AddBar, UpdateBar or Replay. Each of these steps every indicator through
 * cadaIndicador and ends in publish, which fills the table and posts AssetChanged. Setup replays
 * the whole base series once when it is already present.
 */
#include "terminal/indicators/ativo_indicadores.h"

#include <array>

#include "store/little_endian.h"
#include "store/series/imsg_queue.h"
#include "store/series/serie_abstrata.h"
#include "store/series/stream.h"
#include "store/series/text_field.h"
#include "store/series/w_collection.h"
#include "store/store_error.h"
#include "terminal/assets/terminal_codes.h"
#include "terminal/indicators/indicator_host.h"

namespace terminal {
namespace {

// Layout number given to TAtivo and checked again on read; a stream with another layout is
// refused.
constexpr int kLayout = 3;

// Reads a little-endian 32-bit signed field; `what` names the field for readOrThrow's report of a
// short read.
std::int32_t readInt(store::Stream& s, std::string_view what) {
  std::array<unsigned char, 4> b{};
  s.readOrThrow(b.data(), b.size(), what);
  return static_cast<std::int32_t>(store::readLe32(b.data()));
}

void writeInt(store::Stream& s, std::int32_t v, std::string_view what) {
  std::array<unsigned char, 4> b{};
  store::writeLe32(static_cast<std::uint32_t>(v), b.data());
  s.writeOrThrow(b.data(), b.size(), what);
}

// The kind is checked both when building and when reading, before any moving average of that kind
// is created.
void checkKind(std::int32_t kind) {
  if (kind != 1 && kind != 2)
    throw store::EStoreError("Tipo de média inválido: " + std::to_string(kind) + " (1 exponencial, 2 aritmética)");
}

}  // namespace

// The base name is cut to kMaxName characters so Store can always encode it into the fixed-size
// name field.
TAtivoIndicadores::TAtivoIndicadores(std::string_view code, std::string_view baseName,
                                     const ParametrosIndicadores& parametros, IndicatorHost& host)
    : TAtivo(code, kValores, kLayout), host_(host), baseName_(baseName.substr(0, store::TWObject::kMaxName)) {
  setSubtype(subtype::Indicadores);
  build(parametros);
}

TAtivoIndicadores::TAtivoIndicadores(store::Stream& stream, IndicatorHost& host) : TAtivo(stream), host_(host) {
  setSubtype(subtype::Indicadores);
  // The value count and layout come from the TAtivo part just read; any other pair means the
  // stream does not hold an indicator asset of this form.
  if (NumValores() != kValores || Layout() != kLayout)
    throw store::EStoreError("Ativo de indicadores " + Nome() + " com valores inválidos");
  std::array<unsigned char, store::TWObject::kNameBytes> name{};
  stream.readOrThrow(name.data(), name.size(), "base do ativo " + Nome());
  baseName_ = store::decodeTextField(name.data(), store::TWObject::kMaxName, "base");
  // The kind is read before the indicators because it decides which average class the next three
  // records belong to.
  tipoMedia_ = readInt(stream, "tipo de média");
  checkKind(tipoMedia_);
  ifr_ = std::make_unique<TIFR>(stream);
  // Only the three averages of the chosen kind are in the stream; the other array stays empty, and
  // media and cadaIndicador rely on that.
  for (std::size_t i = 0; i < 3; ++i) {
    if (tipoMedia_ == 1)
      exponenciais_[i] = std::make_unique<TMedMovExp>(stream);
    else
      aritmeticas_[i] = std::make_unique<TMedMovArit>(stream);
  }
  estocastico_ = std::make_unique<TStochastic>(stream);
  macd_ = std::make_unique<TMACD>(stream);
  dmi_ = std::make_unique<TDMI>(stream);
  parabolico_ = std::make_unique<TParabolico>(stream);
  bandas_ = std::make_unique<TBollingerBands>(stream);
  // The trailing 1 shows that the indicators used exactly the bytes Store wrote for them.
  if (readInt(stream, "fim do ativo " + Nome()) != 1)
    throw store::EStoreError("Ativo de indicadores " + Nome() + " sem a marca final");
}

// Each indicator's constructor checks its own periods, so a bad record raises from there; the kind
// is checked first.
void TAtivoIndicadores::build(const ParametrosIndicadores& p) {
  checkKind(p.tipoMedia);
  tipoMedia_ = p.tipoMedia;
  ifr_ = std::make_unique<TIFR>(p.periodosIFR);
  for (std::size_t i = 0; i < 3; ++i) {
    const int n = p.periodosMedias[i];
    // Averages are numbered 1 to 3, and that number appears in their output names, such as MME2.
    const int indice = static_cast<int>(i) + 1;
    if (tipoMedia_ == 1)
      exponenciais_[i] = std::make_unique<TMedMovExp>(n, indice);
    else
      aritmeticas_[i] = std::make_unique<TMedMovArit>(n, indice);
  }
  estocastico_ = std::make_unique<TStochastic>(p.periodosEstocastico);
  macd_ = std::make_unique<TMACD>(p.periodosMACDRapida, p.periodosMACDLenta);
  dmi_ = std::make_unique<TDMI>(p.periodosDMI);
  parabolico_ = std::make_unique<TParabolico>(p.AFInicial, p.AFMaximo, p.AFIncrement);
  bandas_ = std::make_unique<TBollingerBands>(p.periodosBollinger, p.NumDPs);
}

// Dereferences the array of the chosen kind, so `i` must be 0 to 2.
const TIndicador& TAtivoIndicadores::media(std::size_t i) const {
  return tipoMedia_ == 1 ? static_cast<const TIndicador&>(*exponenciais_[i]) : *aritmeticas_[i];
}

// The reverse of build: the parabolic factors and the deviation count are narrowed back to the
// record's floats.
ParametrosIndicadores TAtivoIndicadores::Parametros() const {
  ParametrosIndicadores p;
  p.periodosIFR = ifr_->NumPeriodos();
  p.periodosEstocastico = estocastico_->NumPeriodos();
  p.periodosDMI = dmi_->NumPeriodos();
  p.periodosMACDRapida = macd_->PeriodosMed1();
  p.periodosMACDLenta = macd_->PeriodosMed2();
  for (std::size_t i = 0; i < 3; ++i) p.periodosMedias[i] = media(i).NumPeriodos();
  p.AFInicial = static_cast<float>(parabolico_->AFInicial());
  p.AFMaximo = static_cast<float>(parabolico_->AFMaximo());
  p.AFIncrement = static_cast<float>(parabolico_->AFIncrement());
  p.tipoMedia = tipoMedia_;
  p.periodosBollinger = bandas_->NumPeriodos();
  p.NumDPs = static_cast<float>(bandas_->NumDPs());
  return p;
}

// The order must match the stream constructor: TAtivo part, base name, kind, IFR, three averages,
// stochastic, MACD, DMI, parabolic, Bollinger, then the final 1.
void TAtivoIndicadores::Store(store::Stream& stream) const {
  TAtivo::Store(stream);
  std::array<unsigned char, store::TWObject::kNameBytes> name{};
  store::encodeTextField(baseName_, store::TWObject::kMaxName, name.data(), "base");
  stream.writeOrThrow(name.data(), name.size(), "base do ativo " + Nome());
  writeInt(stream, tipoMedia_, "tipo de média");
  ifr_->WriteToStream(stream);
  for (std::size_t i = 0; i < 3; ++i) media(i).WriteToStream(stream);
  estocastico_->WriteToStream(stream);
  macd_->WriteToStream(stream);
  dmi_->WriteToStream(stream);
  parabolico_->WriteToStream(stream);
  bandas_->WriteToStream(stream);
  writeInt(stream, 1, "fim do ativo " + Nome());
}

std::vector<std::uint16_t> TAtivoIndicadores::listensTo() const {
  return {store::imsg::LiveSeries, imsg::NewBar, store::imsg::SeriesReloaded};
}

void TAtivoIndicadores::publish() {
  // The concrete classes, so each output is read without a call.
  const auto value = [](const auto& i, int output) {
    // An output that is not ready is published as 0.
    bool ready = false;
    const double v = i.GetValue(output, ready);
    return ready ? v : 0.0;
  };
  const int minute = host_.minuteOfDay();
  if (NumValores() != kValores) resizeValues(kValores);  // a Copia may have changed them
  const std::span<double> table = storedValues();
  table[0] = value(*ifr_, 1);
  // The clock is published as hours times 100 plus minutes: minute 615 gives 10 * 100 + 15 = 1015.
  table[1] = minute / 60 * 100 + minute % 60;
  table[2] = value(*estocastico_, 1);
  table[3] = value(*estocastico_, 2);
  table[4] = value(*macd_, 1);
  table[5] = value(*macd_, 2);
  table[6] = value(*dmi_, 1);
  table[7] = value(*dmi_, 2);
  table[8] = value(*dmi_, 3);
  table[9] = value(*parabolico_, 1);
  table[10] = value(*parabolico_, 2);
  // Slots 11 to 13 hold averages 1 to 3, whichever kind they are.
  for (std::size_t i = 0; i < 3; ++i)
    table[11 + i] = tipoMedia_ == 1 ? value(*exponenciais_[i], 1) : value(*aritmeticas_[i], 1);
  table[14] = value(*bandas_, 1);
  table[15] = value(*bandas_, 2);
  // The data flag and the update count are set before AssetChanged is posted, so anything that
  // reacts to the notification sees the new table.
  setTemDados(true);
  contaAtualizacao();
  PoeIMsg(store::imsg::AssetChanged);
}

void TAtivoIndicadores::AddBar(const store::TRegistroDia& bar) {
  cadaIndicador([&](auto& i) { i.AddBar(bar); });
  publish();
}

void TAtivoIndicadores::UpdateBar(const store::TRegistroDia& bar) {
  cadaIndicador([&](auto& i) { i.UpdateBar(bar); });
  publish();
}

// With the base series absent the indicators stay reset, and publish still runs, giving 0 for
// every indicator output.
void TAtivoIndicadores::Replay() {
  cadaIndicador([](auto& i) { i.Reset(); });
  if (const auto* series = dynamic_cast<const store::TSerieAbstrata*>(host_.series().findName(baseName_))) {
    // Items are numbered from 1 to NumItens; null or invalid items are skipped.
    for (int k = 1; k <= series->NumItens(); ++k)
      if (const auto* item = series->Item(k); item && item->Valido) cadaIndicador([&](auto& i) { i.AddBar(*item); });
  }
  publish();
}

void TAtivoIndicadores::Setup() {
  TAtivo::Setup();
  // Without the base series, the table fills only as notifications arrive.
  if (host_.series().findName(baseName_)) Replay();
}

void TAtivoIndicadores::TrataIMsg(std::uint32_t message) {
  const auto* series = dynamic_cast<const store::TSerieAbstrata*>(host_.series().findName(baseName_));
  // Only notifications whose id is the base series' own id step the indicators, so other series
  // posting the same codes are ignored.
  if (!series || series->Id() != store::messageId(message)) return;
  const std::uint16_t code = store::messageCode(message);
  // A reload replays everything, even when the last item is invalid.
  if (code == store::imsg::SeriesReloaded) return Replay();
  const store::TRegistroDia* last = series->UltimoItem();
  if (!last || !last->Valido) return;
  // NewBar opens a new bar with the last item; LiveSeries redoes the current bar with it.
  if (code == imsg::NewBar) AddBar(*last);
  if (code == store::imsg::LiveSeries) UpdateBar(*last);
}

}  // namespace terminal
