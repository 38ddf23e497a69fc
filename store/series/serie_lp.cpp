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

constexpr int kMaximoCodigo = 15;
constexpr int kMaximoExibicao = 20;
constexpr int kMaximoDiasDasBarras = 20000;

int periodoDe(std::uint8_t periodicidade) {
  switch (periodicidade) {
    case kWeekly: return 5;
    case kMonthly: return 22;
    default: return 1;
  }
}

std::string codigoDe(const std::string& caminho) {
  return firstCharacters(toUpperAscii(NomeDaSerie(caminho)), kMaximoCodigo);
}

bool fileExists(const std::string& caminho) { return platform::findCaseInsensitive(caminho).has_value(); }

float divididoPor(float preco, double fator) { return static_cast<float>(preco / fator); }

}  // namespace

TSerieLP::TSerieLP(std::string_view nome, const ParametrosDaSerie& parametros)
    : TSerieAbstrata(nome), parametros_(parametros), followsDisplayName_(nome.empty()) {
  setNames();
}

TSerieLP::TSerieLP(Stream& fluxo) : TSerieAbstrata(fluxo), parametros_(readParameters(fluxo)) {
  followsDisplayName_ = Nome().empty();
  setNames();
}

void TSerieLP::setNames() {
  codigo_ = codigoDe(parametros_.Arquivo);
  indexerCode_ = codigoDe(parametros_.ArquivoIndexador);
  displayName_ = firstCharacters(parametros_.UsaIndexador ? codigo_ + "/" + indexerCode_ : codigo_, kMaximoExibicao);
  if (followsDisplayName_) setNome(displayName_);
  periodo_ = periodoDe(parametros_.Periodicidade);
}

void TSerieLP::Store(Stream& fluxo) const {
  // Both fields are encoded first, so that a path that does not fit writes nothing.
  const auto nome = encodeName();
  const auto parametros = encodeParameters(parametros_);
  fluxo.writeOrThrow(nome.data(), nome.size(), "nome da série " + displayName_);
  fluxo.writeOrThrow(parametros.data(), parametros.size(), "parâmetros da série " + displayName_);
}

void TSerieLP::TrataIMsg(std::uint32_t mensagem) {
  switch (messageCode(mensagem)) {
    case imsg::DownloadsDone:
      if (!pendente_ || !fileExists(parametros_.Arquivo) ||
          (parametros_.UsaIndexador && !fileExists(parametros_.ArquivoIndexador)))
        return;
      if (!load()) return;
      pendente_ = false;
      PoeIMsg(imsg::SeriesReloaded);
      return;
    case imsg::ReloadSeries:
      if (Referencias() == 0) return;
      freeData();
      acquire();
      PoeIMsg(imsg::SeriesReloaded);
      return;
    default:
      // Codes 1, 5 and 22 update today's bar from a live asset; LP series have none.
      return;
  }
}

void TSerieLP::Reconfigura(const ParametrosDaSerie& parametros) {
  freeData();
  parametros_ = parametros;
  pendente_ = false;
  setNames();
  if (Referencias() == 0) return;
  acquire();
  PoeIMsg(imsg::SeriesReloaded);
}

bool TSerieLP::Carrega() {
  const bool carregou = Referencias() == 0 ? acquire() : lastFailure_ == LoadFailure::None;
  setReferences(Referencias() + 1);
  return carregou;
}

bool TSerieLP::Libera() {
  const bool adquirida = Referencias() > 0;
  if (Referencias() == 1) freeData();
  if (adquirida) setReferences(Referencias() - 1);
  return adquirida;
}

bool TSerieLP::acquire() {
  std::string ausentes;
  for (const std::string* caminho : {&parametros_.Arquivo, &parametros_.ArquivoIndexador}) {
    if (caminho == &parametros_.ArquivoIndexador && !parametros_.UsaIndexador) continue;
    if (fileExists(*caminho)) continue;
    const std::string nome = platform::windowsFileName(*caminho);
    if (!nome.empty()) DownloadLP(nome);
    ausentes += (ausentes.empty() ? "" : ", ") + *caminho;
  }
  if (ausentes.empty()) return load();
  pendente_ = true;
  return failLoad(LoadFailure::MissingFiles, "Série " + displayName_ + ": arquivo inexistente: " + ausentes);
}

bool TSerieLP::failLoad(LoadFailure falha, std::string motivo) {
  lastFailure_ = falha;
  return fail(std::move(motivo));
}

int TSerieLP::capacity() const {
  std::int64_t itens = parametros_.NumDias;
  if (parametros_.NumDias < 0 && parametros_.DiaInicial != 0) {
    itens = std::llround((int{Hoje} - int{parametros_.DiaInicial}) * 7.0 / 5.0 + 5);
  } else if (parametros_.Periodicidade == kWeekly || parametros_.Periodicidade == kMonthly) {
    itens = std::min<std::int64_t>(itens * periodoDe(parametros_.Periodicidade), kMaximoDiasDasBarras);
  }
  // Within int whatever the parameters; the calendar caps it at what a day number can count.
  return static_cast<int>(itens);
}

bool TSerieLP::load() {
  freeData();
  clearError();
  lastFailure_ = LoadFailure::None;
  TArquivoDeSerie arquivo;
  arquivo.AbreArquivo(parametros_.Arquivo, TArquivoDeSerie::Access::ReadOnly);
  if (!arquivo.Aberto) {
    platform::dialogs().beep();
    return failLoad(LoadFailure::FileNotOpened, arquivo.errorText());  // it names the file and the reason
  }
  loadedFile_ = arquivo.NomeArquivo;
  periodo_ = 1;
  std::string erro;
  const bool leu = readDailyCalendar(arquivo, capacity(), itens_.items, erro);
  arquivo.FechaArquivo();
  if (!leu) {
    itens_.clear();
    return failLoad(LoadFailure::ReadError, "Erro de leitura da série " + displayName_ + ": " + erro);
  }
  itens_.Fatores.assign(itens_.items.size(), 0);
  loaded_ = true;

  if (parametros_.UsaIndexador && !index()) return false;
  if (parametros_.NumDias < 0 && parametros_.DiaInicial != 0) itens_.removeBefore(parametros_.DiaInicial);
  if (parametros_.Periodicidade == kWeekly || parametros_.Periodicidade == kMonthly) {
    foldIntoBars(itens_, parametros_.Periodicidade);
    periodo_ = periodoDe(parametros_.Periodicidade);
  }
  if (parametros_.TiraFeriados) itens_.TiraFeriados();
  return true;
}

bool TSerieLP::index() {
  if (itens_.items.empty()) {
    indexed_ = true;
    return true;
  }
  TSerieIndexador indexador;
  if (!indexador.CarregaSerie(parametros_.ArquivoIndexador, itens_.items.front().Data))
    return failLoad(LoadFailure::IndexingFailed,
                    "Erro na abertura do indexador " + parametros_.ArquivoIndexador + ": " + indexador.errorText());
  const IndexingResult resultado = indexItems(itens_, indexador, parametros_.DividePeloIndexador);
  if (!resultado.indexed)
    return failLoad(LoadFailure::IndexingFailed, "O indexador " + parametros_.ArquivoIndexador + " não tem valor em " +
                                                     dayNumberText(resultado.referenceDay) +
                                                     ", último dia cotado da série " + codigo_);
  indexed_ = true;
  referenceValue_ = resultado.referenceValue;
  return true;
}

void TSerieLP::freeData() {
  itens_.clear();
  loaded_ = false;
  indexed_ = false;
  referenceValue_ = 0;
}

const TRegistroDia* TSerieLP::Item(int i) const {
  if (i < 1 || i > NumItens()) return nullptr;
  return &itens_.items[static_cast<std::size_t>(i - 1)];
}

float TSerieLP::Fator(int i) const {
  if (i < 1 || i > NumItens()) return 0;
  return itens_.Fatores[static_cast<std::size_t>(i - 1)];
}

double TSerieLP::Media() const {
  double soma = 0;
  int comFechamento = 0;
  for (const auto& item : itens_.items) {
    if (!item.Valido || item.Fechamento == 0) continue;
    soma += item.Fechamento;
    ++comFechamento;
  }
  if (comFechamento == 0) throw EStoreError("Série " + displayName_ + " não tem nenhum valor");
  return soma / comFechamento;
}

std::string TSerieLP::NomeDaPeriodicidade() const {
  switch (periodo_) {
    case 1: return "diário";
    case 5: return "semanal";
    case 22: return "mensal";
    default: return "Per?";
  }
}

std::string TSerieLP::CodigoDaPeriodicidade() const {
  switch (periodo_) {
    case 1: return "dia";
    case 5: return "sem";
    case 22: return "mes";
    default: return "(" + std::to_string(periodo_) + ")";
  }
}

std::string TSerieLP::Descricao() const { return displayName_ + " " + NomeDaPeriodicidade(); }

int TSerieLP::IndiceDoDia(std::uint16_t dia) const {
  const auto depois = std::upper_bound(itens_.items.begin(), itens_.items.end(), dia,
                                       [](std::uint16_t d, const TRegistroDia& item) { return d < item.Data; });
  return static_cast<int>(depois - itens_.items.begin());
}

bool TSerieLP::PrimeiroValido(int& indice) const {
  const auto valido =
      std::find_if(itens_.items.begin(), itens_.items.end(), [](const TRegistroDia& item) { return item.Valido != 0; });
  indice = static_cast<int>(valido - itens_.items.begin()) + 1;
  return valido != itens_.items.end();
}

// Writes item i's four prices, undone from its indexing, into its day's LP record.
bool TSerieLP::writeItem(TArquivoDeSerie& arquivo, int i) {
  const TRegistroDia& item = itens_.items[static_cast<std::size_t>(i - 1)];
  const double fator = indexed_ ? itens_.Fatores[static_cast<std::size_t>(i - 1)] : 1.0;
  const std::string dia = dayNumberText(item.Data);
  if (fator == 0)
    return fail("O dia " + dia + " da série " + displayName_ + " ficou sem cotação na indexação e não foi gravado em " +
                arquivo.NomeArquivo);
  const int numero = arquivo.SeekDia(item.Data);
  TRegistroLP registro;
  if (numero < 0) return fail("O dia " + dia + " não está em " + arquivo.NomeArquivo);
  if (!arquivo.LeRegistroCompleto(registro)) return fail(arquivo.errorText());
  registro.Minimo = divididoPor(item.Minimo, fator);
  registro.Maximo = divididoPor(item.Maximo, fator);
  registro.Abertura = divididoPor(item.Abertura, fator);
  registro.Fechamento = divididoPor(item.Fechamento, fator);
  if (!arquivo.SeekRegistro(numero) || !arquivo.EscreveRegistro(registro)) return fail(arquivo.errorText());
  return true;
}

bool TSerieLP::AlteraDia(int i, const TRegistroDia& registro, bool grava) {
  clearError();
  if (i < 1 || i > NumItens()) return fail("A série " + displayName_ + " não tem o item " + std::to_string(i));
  itens_.items[static_cast<std::size_t>(i - 1)] = registro;
  if (periodo_ != 1) return true;
  bool gravou = true;
  if (grava) {
    TArquivoDeSerie arquivo;
    arquivo.AbreArquivo(loadedFile_);
    gravou = arquivo.Aberto ? writeItem(arquivo, i)
                            : fail("Erro na abertura do arquivo " + loadedFile_ + ": " + arquivo.errorText());
    arquivo.FechaArquivo();
  }
  PoeIMsg(imsg::SeriesEdited);
  return gravou;
}

bool TSerieLP::MultiplicaPeriodo(int a, int b, double fator) {
  clearError();
  TArquivoDeSerie arquivo;
  arquivo.AbreArquivo(loadedFile_);
  if (!arquivo.Aberto) return fail("Erro na abertura do arquivo " + loadedFile_ + ": " + arquivo.errorText());
  bool gravou = true;
  for (int i = std::max(a, 1); i <= std::min(b, NumItens()); ++i) {
    TRegistroDia& item = itens_.items[static_cast<std::size_t>(i - 1)];
    if (!item.Valido) continue;
    item.Minimo = static_cast<float>(item.Minimo * fator);
    item.Maximo = static_cast<float>(item.Maximo * fator);
    item.Abertura = static_cast<float>(item.Abertura * fator);
    item.Fechamento = static_cast<float>(item.Fechamento * fator);
    if (periodo_ == 1 && !writeItem(arquivo, i)) gravou = false;
  }
  arquivo.FechaArquivo();
  PoeIMsg(imsg::SeriesEdited);
  return gravou;
}

double TSerieLP::FatorDoIndexador(double dataHora) const {
  if (!indexed_) return 1;
  const double dias = std::clamp(std::floor(dataHora), 0.0, 65535.0);
  const auto dia = static_cast<std::uint16_t>(dias);
  const auto minuto = std::lround((dataHora - std::floor(dataHora)) * kMinutesPerDay);
  double fator = 1;
  for (std::size_t i = 0; i < itens_.items.size(); ++i) {
    const TRegistroDia& item = itens_.items[i];
    if (item.Valido) fator = itens_.Fatores[i];
    if (item.Data >= dia && item.Hora >= minuto) break;
  }
  return fator;
}

void TSerieLP::IniciaRotulos() {
  labelCursor_ = 1;
  lastLabelMonth_ = 0;
}

bool TSerieLP::ProximoRotulo(int& posicao, std::string& rotulo) {
  while (labelCursor_ <= NumItens()) {
    const int i = labelCursor_++;
    const std::uint16_t data = itens_.items[static_cast<std::size_t>(i - 1)].Data;
    std::uint16_t dia, mes, ano;
    DecodificaData(data, dia, mes, ano);
    if (mes == lastLabelMonth_) continue;
    lastLabelMonth_ = mes;
    const bool rotula = periodo_ == 1 || (periodo_ == 5 && (mes == 1 || mes == 7));
    if (!rotula) continue;
    posicao = i;
    rotulo = monthLabels[static_cast<std::size_t>(mes - 1)] + std::to_string(ano % 10);
    return true;
  }
  return false;
}

void TSerieLP::Avanca() {
  ++cursor_;
  while (cursor_ <= NumItens() && itens_.items[static_cast<std::size_t>(cursor_ - 1)].Maximo == 0) ++cursor_;
  if (cursor_ > NumItens()) {
    fim_ = true;
    cursor_ = NumItens();
    return;
  }
  const TRegistroDia& item = itens_.items[static_cast<std::size_t>(cursor_ - 1)];
  if (item.Fechamento > previousClose_) volumeBalance_ += item.Volume;
  if (item.Fechamento < previousClose_) volumeBalance_ -= item.Volume;
  previousClose_ = item.Fechamento;
}

void TSerieLP::Reinicia() {
  cursor_ = 2;
  fase_ = 0;
  Avanca();
  fim_ = false;
  volumeBalance_ = 0;
  previousClose_ = 0;
}

const TRegistroDia* TSerieLP::ProximoPreco() {
  const TRegistroDia* item = Item(cursor_);
  if (!item) return nullptr;
  switch (fase_) {
    case 0: currentPrice_ = item->Abertura; break;
    case 1: currentPrice_ = item->Minimo; break;
    case 2: currentPrice_ = item->Maximo; break;
    default: currentPrice_ = item->Fechamento; break;
  }
  if (fase_ == 4) Avanca();
  fase_ = (fase_ + 1) % 5;
  return item;
}

SeriesStatistics TSerieLP::Estatisticas() const {
  SeriesStatistics e;
  const int n = NumItens();
  while (e.PrimeiroValido < n && itens_.items[static_cast<std::size_t>(e.PrimeiroValido - 1)].Maximo == 0)
    ++e.PrimeiroValido;
  for (int i = e.PrimeiroValido; i <= n; ++i) {
    const TRegistroDia& item = itens_.items[static_cast<std::size_t>(i - 1)];
    if (item.Maximo == 0) continue;
    e.UltimoValido = i;
    e.Maximo = std::max<double>(e.Maximo, item.Maximo);
    e.Minimo = e.Minimo == 0 ? item.Minimo : std::min<double>(e.Minimo, item.Minimo);
    e.Volume = std::max<double>(e.Volume, item.Volume);
    e.UltimoFechamento = item.Fechamento;
  }
  return e;
}

}  // namespace store
