/*
 * Implements a price series read from LP files and shared through reference counts. The first
 * Carrega calls acquire, which checks that the needed files exist, asks for missing ones through
 * DownloadLP and marks the series pending. When the files are all there, it calls load instead.
 * load reads the daily calendar into items_, gives each item a zero factor, indexes the items if
 * asked, trims days before DiaInicial, folds into weekly or monthly bars and drops days without a
 * quote. TrataIMsg and reconfigure reload through the same path. Edits change items_ and write
 * daily items back to loadedFile_, and the cursor members walk the loaded items bar by bar.
 */
#include "store/series/serie_lp.h"

#include <algorithm>
#include <cmath>

#include "platform/dialogs.h"
#include "platform/paths.h"
#include "store/arquivo_de_serie.h"
#include "store/calendar.h"
#include "store/day_number_text.h"
#include "store/lp_files.h"
#include "store/process_values.h"
#include "store/series/bars.h"
#include "store/series/daily_calendar.h"
#include "store/series/download_lp.h"
#include "store/series/imsg_queue.h"
#include "store/series/indexing.h"
#include "store/series/serie_indexador.h"
#include "store/series/stream.h"
#include "store/short_text.h"
#include "store/store_error.h"

namespace store {
namespace {

// The asset code keeps 15 characters, and the display name "code/indexer" can reach 31, so it is
// cut to 20.
constexpr int kMaxAssetCode = 15;
constexpr int kMaxDisplayName = 20;
// Caps the daily capacity asked for weekly or monthly series.
constexpr int kMaxBarDays = 20000;

// The number of business days per item; any periodicity other than weekly or monthly counts as
// daily.
int periodOf(std::uint8_t periodicity) {
  switch (periodicity) {
    case kWeekly: return 5;
    case kMonthly: return 22;
    default: return 1;
  }
}

// The series name taken from the path, uppercased and cut to 15 characters.
std::string assetCodeOf(const std::string& path) {
  return firstCharacters(toUpperAscii(NomeDaSerie(path)), kMaxAssetCode);
}

bool fileExists(const std::string& path) { return platform::findCaseInsensitive(path).has_value(); }

float dividedBy(float price, double factor) { return static_cast<float>(price / factor); }

}  // namespace

TSerieLP::TSerieLP(std::string_view name, const ParametrosDaSerie& parameters)
    : TSerieAbstrata(name), parameters_(parameters), followsDisplayName_(name.empty()) {
  setNames();
}

TSerieLP::TSerieLP(Stream& stream) : TSerieAbstrata(stream), parameters_(readParameters(stream)) {
  // The base constructor has already read Nome from the stream.
  followsDisplayName_ = Nome().empty();
  setNames();
}

void TSerieLP::setNames() {
  assetCode_ = assetCodeOf(parameters_.Arquivo);
  indexerCode_ = assetCodeOf(parameters_.ArquivoIndexador);
  // For example, assets "ABC" and "XYZ" with UsaIndexador give "ABC/XYZ"; without it the name is
  // just "ABC".
  displayName_ =
      firstCharacters(parameters_.UsaIndexador ? assetCode_ + "/" + indexerCode_ : assetCode_, kMaxDisplayName);
  // A name given by the caller is left alone.
  if (followsDisplayName_) setNome(displayName_);
  // The period is set from the parameters before any load; load itself holds it at 1 until the
  // items are folded.
  period_ = periodOf(parameters_.Periodicidade);
}

void TSerieLP::Store(Stream& stream) const {
  // Both fields are encoded first, so that a path that does not fit writes nothing.
  const auto nameBytes = encodeName();
  const auto parameterBytes = encodeParameters(parameters_);
  stream.writeOrThrow(nameBytes.data(), nameBytes.size(), "nome da série " + displayName_);
  stream.writeOrThrow(parameterBytes.data(), parameterBytes.size(), "parâmetros da série " + displayName_);
}

void TSerieLP::TrataIMsg(std::uint32_t message) {
  switch (messageCode(message)) {
    case imsg::DownloadsDone:
      // Only a pending series reacts, and only once every file it needs exists; otherwise it waits
      // for the next DownloadsDone.
      if (!pending_ || !fileExists(parameters_.Arquivo) ||
          (parameters_.UsaIndexador && !fileExists(parameters_.ArquivoIndexador)))
        return;
      // A failed load leaves pending_ true, so a later DownloadsDone tries again.
      if (!load()) return;
      pending_ = false;
      PoeIMsg(imsg::SeriesReloaded);
      return;
    case imsg::ReloadSeries:
      // A series that nobody holds is skipped; its next Carrega loads it.
      if (Referencias() == 0) return;
      freeData();
      // The result is not checked here; lastFailure_ and the error text record any failure.
      acquire();
      PoeIMsg(imsg::SeriesReloaded);
      return;
    default:
      // Codes 1, 5 and 22 update today's bar from a live asset; LP series have none.
      return;
  }
}

void TSerieLP::reconfigure(const ParametrosDaSerie& parameters) {
  // The old data goes first and pending_ is cleared, because the new files may differ; acquire
  // sets it again if they are missing.
  freeData();
  parameters_ = parameters;
  pending_ = false;
  setNames();
  if (Referencias() == 0) return;
  acquire();
  PoeIMsg(imsg::SeriesReloaded);
}

bool TSerieLP::Carrega() {
  // Only the first reference acquires. Later ones report the last acquisition without reloading:
  // from 0 references acquire runs and the count becomes 1, and from 1 the result is lastFailure_
  // == None and the count becomes 2. A failed Carrega still counts, so it still needs its Libera.
  const bool ok = Referencias() == 0 ? acquire() : lastFailure_ == LoadFailure::None;
  setReferences(Referencias() + 1);
  return ok;
}

bool TSerieLP::Libera() {
  const bool acquired = Referencias() > 0;
  // Dropping the last reference frees the data; with no references nothing changes and the answer
  // is false.
  if (Referencias() == 1) freeData();
  if (acquired) setReferences(Referencias() - 1);
  return acquired;
}

bool TSerieLP::acquire() {
  std::string missing;
  for (const std::string* path : {&parameters_.Arquivo, &parameters_.ArquivoIndexador}) {
    // The indexer file is needed only when UsaIndexador is set.
    if (path == &parameters_.ArquivoIndexador && !parameters_.UsaIndexador) continue;
    if (fileExists(*path)) continue;
    // A download is requested only for a path with a Windows file name, but the path is listed as
    // missing either way.
    if (!platform::windowsFileName(*path).empty()) DownloadLP(*path);
    // Missing paths are joined as "a.lp, b.lp".
    missing += (missing.empty() ? "" : ", ") + *path;
  }
  if (missing.empty()) return load();
  // Marks the series for the DownloadsDone retry.
  pending_ = true;
  return failLoad(LoadFailure::MissingFiles, "Série " + displayName_ + ": arquivo inexistente: " + missing);
}

bool TSerieLP::failLoad(LoadFailure failure, std::string reason) {
  lastFailure_ = failure;
  return fail(std::move(reason));
}

int TSerieLP::capacity() const {
  // The number of daily items readDailyCalendar is given. With a negative NumDias and a start day,
  // the gap to Hoje is scaled by 7/5 and padded by 5: a gap of 100 gives 145. Weekly and monthly
  // series multiply their bar count by the bar's days, so 52 weeks give 260, and 1000 months give
  // 22000, capped at 20000.
  std::int64_t count = parameters_.NumDias;
  if (parameters_.NumDias < 0 && parameters_.DiaInicial != 0) {
    count = std::llround((int{Hoje} - int{parameters_.DiaInicial}) * 7.0 / 5.0 + 5);
  } else if (parameters_.Periodicidade == kWeekly || parameters_.Periodicidade == kMonthly) {
    count = std::min<std::int64_t>(count * periodOf(parameters_.Periodicidade), kMaxBarDays);
  }
  // Within int whatever the parameters; the calendar caps it at what a day number can count.
  return static_cast<int>(count);
}

bool TSerieLP::load() {
  // Clears the earlier data, error and failure so that a reload starts empty.
  freeData();
  clearError();
  lastFailure_ = LoadFailure::None;
  TArquivoDeSerie file;
  file.AbreArquivo(parameters_.Arquivo, TArquivoDeSerie::Access::ReadOnly);
  if (!file.Aberto) {
    platform::dialogs().beep();
    return failLoad(LoadFailure::FileNotOpened, file.errorText());  // it names the file and the reason
  }
  loadedFile_ = file.NomeArquivo;
  // The items are daily while reading and indexing. If indexing fails, load returns before
  // folding, so the period stays 1.
  period_ = 1;
  std::string error;
  const bool readOk = readDailyCalendar(file, capacity(), items_.items, error);
  file.FechaArquivo();
  if (!readOk) {
    // A read error leaves the series with no items.
    items_.clear();
    return failLoad(LoadFailure::ReadError, "Erro de leitura da série " + displayName_ + ": " + error);
  }
  // One zero factor per item keeps Fatores aligned with items; index fills in the real values.
  items_.Fatores.assign(items_.items.size(), 0);
  loaded_ = true;

  // On failure loaded_ stays true with the daily, unindexed items.
  if (parameters_.UsaIndexador && !index()) return false;
  // Trimming comes after indexing, which therefore starts from the file's first day.
  if (parameters_.NumDias < 0 && parameters_.DiaInicial != 0) items_.removeBefore(parameters_.DiaInicial);
  // Folding comes after trimming, so bars begin at DiaInicial.
  if (parameters_.Periodicidade == kWeekly || parameters_.Periodicidade == kMonthly) {
    foldIntoBars(items_, parameters_.Periodicidade);
    period_ = periodOf(parameters_.Periodicidade);
  }
  // Days without a quote are dropped last, after any folding.
  if (parameters_.TiraFeriados) items_.TiraFeriados();
  return true;
}

bool TSerieLP::index() {
  // An empty series counts as indexed and keeps a reference value of 0.
  if (items_.items.empty()) {
    indexed_ = true;
    return true;
  }
  TSerieIndexador indexer;
  // The indexer is loaded from the date of the series' first item.
  if (!indexer.CarregaSerie(parameters_.ArquivoIndexador, items_.items.front().Data))
    return failLoad(LoadFailure::IndexingFailed,
                    "Erro na abertura do indexador " + parameters_.ArquivoIndexador + ": " + indexer.errorText());
  // indexItems fills items_.Fatores and reports whether the indexer had a value on the reference
  // day.
  const IndexingResult result = indexItems(items_, indexer, parameters_.DividePeloIndexador);
  if (!result.indexed)
    return failLoad(LoadFailure::IndexingFailed, "O indexador " + parameters_.ArquivoIndexador + " não tem valor em " +
                                                     dayNumberText(result.referenceDay) +
                                                     ", último dia cotado da série " + assetCode_);
  indexed_ = true;
  referenceValue_ = result.referenceValue;
  return true;
}

void TSerieLP::freeData() {
  items_.clear();
  loaded_ = false;
  indexed_ = false;
  referenceValue_ = 0;
}

// Items are numbered from 1; any other index gives nullptr.
const TRegistroDia* TSerieLP::Item(int i) const {
  if (i < 1 || i > NumItens()) return nullptr;
  return &items_.items[static_cast<std::size_t>(i - 1)];
}

// Outside 1..NumItens the factor is 0, the same value an unindexed item has.
float TSerieLP::factor(int i) const {
  if (i < 1 || i > NumItens()) return 0;
  return items_.Fatores[static_cast<std::size_t>(i - 1)];
}

// Averages the closes of valid items that have a nonzero close: valid closes 10, 0 and 20 give 15.
double TSerieLP::Media() const {
  double sum = 0;
  int withClose = 0;
  for (const auto& item : items_.items) {
    if (!item.Valido || item.Fechamento == 0) continue;
    sum += item.Fechamento;
    ++withClose;
  }
  if (withClose == 0) throw EStoreError("Série " + displayName_ + " não tem nenhum valor");
  return sum / withClose;
}

std::string TSerieLP::NomeDaPeriodicidade() const {
  switch (period_) {
    case 1: return "diário";
    case 5: return "semanal";
    case 22: return "mensal";
    default: return "Per?";
  }
}

std::string TSerieLP::CodigoDaPeriodicidade() const {
  switch (period_) {
    case 1: return "dia";
    case 5: return "sem";
    case 22: return "mes";
    default: return "(" + std::to_string(period_) + ")";
  }
}

std::string TSerieLP::Descricao() const { return displayName_ + " " + NomeDaPeriodicidade(); }

// Relies on items sorted by Data. With dates 10, 11 and 14, day 12 gives 2 and day 9 gives 0.
int TSerieLP::IndiceDoDia(std::uint16_t day) const {
  const auto after = std::upper_bound(items_.items.begin(), items_.items.end(), day,
                                      [](std::uint16_t d, const TRegistroDia& item) { return d < item.Data; });
  return static_cast<int>(after - items_.items.begin());
}

// first is 1-based; with no valid item it becomes NumItens()+1 and the answer is false.
bool TSerieLP::PrimeiroValido(int& first) const {
  const auto firstValid =
      std::find_if(items_.items.begin(), items_.items.end(), [](const TRegistroDia& item) { return item.Valido != 0; });
  first = static_cast<int>(firstValid - items_.items.begin()) + 1;
  return firstValid != items_.items.end();
}

// Writes item i's four prices, undone from its indexing, into its day's LP record.
bool TSerieLP::writeItem(TArquivoDeSerie& file, int i) {
  // Callers keep i within 1..NumItens.
  const TRegistroDia& item = items_.items[static_cast<std::size_t>(i - 1)];
  // An unindexed series writes its prices unchanged.
  const double factor = indexed_ ? items_.Fatores[static_cast<std::size_t>(i - 1)] : 1.0;
  const std::string dayText = dayNumberText(item.Data);
  // A zero factor marks a day that lost its quote to indexing; dividing by it is avoided by not
  // writing the day.
  if (factor == 0)
    return fail("O dia " + dayText + " da série " + displayName_ +
                " ficou sem cotação na indexação e não foi gravado em " + file.NomeArquivo);
  // The whole record is read first, so only the four prices change and its other fields are
  // written back as they were.
  const int recordNumber = file.SeekDia(item.Data);
  TRegistroLP record;
  if (recordNumber < 0) return fail("O dia " + dayText + " não está em " + file.NomeArquivo);
  if (!file.LeRegistroCompleto(record)) return fail(file.errorText());
  record.Minimo = dividedBy(item.Minimo, factor);
  record.Maximo = dividedBy(item.Maximo, factor);
  record.Abertura = dividedBy(item.Abertura, factor);
  record.Fechamento = dividedBy(item.Fechamento, factor);
  // The record is written again at the record number that SeekDia returned.
  if (!file.SeekRegistro(recordNumber) || !file.EscreveRegistro(record)) return fail(file.errorText());
  return true;
}

bool TSerieLP::AlteraDia(int i, const TRegistroDia& record, bool write) {
  clearError();
  if (i < 1 || i > NumItens()) return fail("A série " + displayName_ + " não tem o item " + std::to_string(i));
  // The item in memory changes even when writing fails.
  items_.items[static_cast<std::size_t>(i - 1)] = record;
  // A weekly or monthly bar has no single LP record, so it is neither written nor announced.
  if (period_ != 1) return true;
  bool written = true;
  if (write) {
    TArquivoDeSerie file;
    // Writes go to the file that load actually opened.
    file.AbreArquivo(loadedFile_);
    written =
        file.Aberto ? writeItem(file, i) : fail("Erro na abertura do arquivo " + loadedFile_ + ": " + file.errorText());
    file.FechaArquivo();
  }
  // SeriesEdited is posted even when the write failed.
  PoeIMsg(imsg::SeriesEdited);
  return written;
}

bool TSerieLP::MultiplicaPeriodo(int a, int b, double factor) {
  clearError();
  TArquivoDeSerie file;
  file.AbreArquivo(loadedFile_);
  if (!file.Aberto) return fail("Erro na abertura do arquivo " + loadedFile_ + ": " + file.errorText());
  bool written = true;
  // The range is clipped to the items: a=-3 and b=500 with 100 items cover 1 to 100.
  for (int i = std::max(a, 1); i <= std::min(b, NumItens()); ++i) {
    TRegistroDia& item = items_.items[static_cast<std::size_t>(i - 1)];
    // Items without a quote keep their zero prices.
    if (!item.Valido) continue;
    item.Minimo = static_cast<float>(item.Minimo * factor);
    item.Maximo = static_cast<float>(item.Maximo * factor);
    item.Abertura = static_cast<float>(item.Abertura * factor);
    item.Fechamento = static_cast<float>(item.Fechamento * factor);
    // A failed write does not stop the loop; the error text is that of the last failure.
    if (period_ == 1 && !writeItem(file, i)) written = false;
  }
  file.FechaArquivo();
  PoeIMsg(imsg::SeriesEdited);
  return written;
}

double TSerieLP::FatorDoIndexador(double dateTime) const {
  if (!indexed_) return 1;
  // Clamped to the range of a day number, the whole part is the day and the fraction gives the
  // minute of the day.
  const double days = std::clamp(std::floor(dateTime), 0.0, 65535.0);
  const auto day = static_cast<std::uint16_t>(days);
  const auto minute = std::lround((dateTime - std::floor(dateTime)) * kMinutesPerDay);
  double factor = 1;
  // Scans from the start, keeping the factor of the latest valid item. It stops at the first item
  // whose date is not before the day and whose Hora is not before the minute, and that item's
  // factor counts if it is valid.
  for (std::size_t i = 0; i < items_.items.size(); ++i) {
    const TRegistroDia& item = items_.items[i];
    if (item.Valido) factor = items_.Fatores[i];
    if (item.Data >= day && item.Hora >= minute) break;
  }
  return factor;
}

void TSerieLP::IniciaRotulos() {
  labelCursor_ = 1;
  lastLabelMonth_ = 0;
}

bool TSerieLP::ProximoRotulo(int& position, std::string& label) {
  // Gives one label per change of month. Daily series label every month, weekly series only
  // January and July, and monthly series none. The label is the month's text plus the year's last
  // digit, so March 1997 gives monthLabels[2] + "7".
  while (labelCursor_ <= NumItens()) {
    const int i = labelCursor_++;
    const std::uint16_t date = items_.items[static_cast<std::size_t>(i - 1)].Data;
    std::uint16_t day, month, year;
    DecodificaData(date, day, month, year);
    // The month is compared only with the previous item's, and the first item always differs from
    // the starting 0.
    if (month == lastLabelMonth_) continue;
    lastLabelMonth_ = month;
    const bool labelled = period_ == 1 || (period_ == 5 && (month == 1 || month == 7));
    if (!labelled) continue;
    position = i;
    label = monthLabels[static_cast<std::size_t>(month - 1)] + std::to_string(year % 10);
    return true;
  }
  return false;
}

void TSerieLP::Avanca() {
  // Items with no high have no quote and are passed over.
  ++cursor_;
  while (cursor_ <= NumItens() && items_.items[static_cast<std::size_t>(cursor_ - 1)].Maximo == 0) ++cursor_;
  // Past the end the cursor stays on the last item and ended_ reports the end.
  if (cursor_ > NumItens()) {
    ended_ = true;
    cursor_ = NumItens();
    return;
  }
  const TRegistroDia& item = items_.items[static_cast<std::size_t>(cursor_ - 1)];
  // Volume is added on a higher close and subtracted on a lower one: a previous close of 10, a
  // close of 11 and a volume of 500 add 500. An equal close changes nothing.
  if (item.Fechamento > previousClose_) volumeBalance_ += item.Volume;
  if (item.Fechamento < previousClose_) volumeBalance_ -= item.Volume;
  previousClose_ = item.Fechamento;
}

void TSerieLP::Reinicia() {
  // Avanca moves on from 2 to the first quoted item at 3 or later. The balance and previous close
  // are reset after that move, so that bar does not count in the balance.
  cursor_ = 2;
  phase_ = 0;
  Avanca();
  ended_ = false;
  volumeBalance_ = 0;
  previousClose_ = 0;
}

const TRegistroDia* TSerieLP::ProximoPreco() {
  // Phases 0 to 4 give open, low, high, close and close. The item returned is the one read before
  // phase 4 advances the cursor.
  const TRegistroDia* item = Item(cursor_);
  if (!item) return nullptr;
  switch (phase_) {
    case 0: currentPrice_ = item->Abertura; break;
    case 1: currentPrice_ = item->Minimo; break;
    case 2: currentPrice_ = item->Maximo; break;
    default: currentPrice_ = item->Fechamento; break;
  }
  if (phase_ == 4) Avanca();
  // Five calls cover one bar.
  phase_ = (phase_ + 1) % 5;
  return item;
}

SeriesStatistics TSerieLP::Estatisticas() const {
  SeriesStatistics e;
  const int n = NumItens();
  while (e.firstValid < n && items_.items[static_cast<std::size_t>(e.firstValid - 1)].Maximo == 0) ++e.firstValid;
  for (int i = e.firstValid; i <= n; ++i) {
    const TRegistroDia& item = items_.items[static_cast<std::size_t>(i - 1)];
    if (item.Maximo == 0) continue;
    e.lastValid = i;
    e.highest = std::max<double>(e.highest, item.Maximo);
    // A lowest of 0 means no low has been seen yet: lows 5, 3 and 4 give 3.
    e.lowest = e.lowest == 0 ? item.Minimo : std::min<double>(e.lowest, item.Minimo);
    e.highestVolume = std::max<double>(e.highestVolume, item.Volume);
    e.lastClose = item.Fechamento;
  }
  return e;
}

}  // namespace store
