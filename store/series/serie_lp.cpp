#include "store/series/serie_lp.h"

#include <algorithm>
#include <cmath>

#include "platform/dialogs.h"
#include "platform/paths.h"
#include "store/arquivo_de_serie.h"
#include "store/calendar.h"
#include "store/data_em_texto.h"
#include "store/lp_files.h"
#include "store/process_values.h"
#include "store/series/barras.h"
#include "store/series/calendario_diario.h"
#include "store/series/download_lp.h"
#include "store/series/fluxo.h"
#include "store/series/imsg_queue.h"
#include "store/series/indexacao.h"
#include "store/series/serie_indexador.h"
#include "store/store_error.h"
#include "store/texto_curto.h"

namespace store {
namespace {

constexpr int kMaximoCodigo = 15;
constexpr int kMaximoExibicao = 20;
constexpr int kMaximoDiasDasBarras = 20000;

int periodoDe(std::uint8_t periodicidade) {
  switch (periodicidade) {
    case kSemanal: return 5;
    case kMensal: return 22;
    default: return 1;
  }
}

std::string codigoDe(const std::string& caminho) {
  return PrimeirosCaracteres(MaiusculasAscii(NomeDaSerie(caminho)), kMaximoCodigo);
}

bool existe(const std::string& caminho) { return platform::findCaseInsensitive(caminho).has_value(); }

float divididoPor(float preco, double fator) { return static_cast<float>(preco / fator); }

}  // namespace

TSerieLP::TSerieLP(std::string_view nome, const ParametrosDaSerie& parametros)
    : TSerieAbstrata(nome), parametros_(parametros), nomeDaExibicao_(nome.empty()) {
  defineNomes();
}

TSerieLP::TSerieLP(TFluxo& fluxo) : TSerieAbstrata(fluxo), parametros_(LeParametros(fluxo)) {
  nomeDaExibicao_ = Nome().empty();
  defineNomes();
}

void TSerieLP::defineNomes() {
  codigo_ = codigoDe(parametros_.Arquivo);
  codigoIndexador_ = codigoDe(parametros_.ArquivoIndexador);
  exibicao_ =
      PrimeirosCaracteres(parametros_.UsaIndexador ? codigo_ + "/" + codigoIndexador_ : codigo_, kMaximoExibicao);
  if (nomeDaExibicao_) DefineNome(exibicao_);
  periodo_ = periodoDe(parametros_.Periodicidade);
}

void TSerieLP::Store(TFluxo& fluxo) const {
  // Both fields are encoded first, so that a path that does not fit writes nothing.
  const auto nome = CodificaNome();
  const auto parametros = CodificaParametros(parametros_);
  fluxo.EscreveOuLevanta(nome.data(), nome.size(), "nome da série " + exibicao_);
  fluxo.EscreveOuLevanta(parametros.data(), parametros.size(), "parâmetros da série " + exibicao_);
}

void TSerieLP::TrataIMsg(std::uint32_t mensagem) {
  switch (CodigoDaMensagem(mensagem)) {
    case imsg::DownloadsConcluidos:
      if (!pendente_ || !existe(parametros_.Arquivo) ||
          (parametros_.UsaIndexador && !existe(parametros_.ArquivoIndexador)))
        return;
      if (!carrega()) return;
      pendente_ = false;
      PoeIMsg(imsg::SerieRecarregada);
      return;
    case imsg::RecarregaSerie:
      if (Referencias() == 0) return;
      liberaDados();
      adquire();
      PoeIMsg(imsg::SerieRecarregada);
      return;
    default:
      // Codes 1, 5 and 22 update today's bar from a live asset; LP series have none.
      return;
  }
}

void TSerieLP::Reconfigura(const ParametrosDaSerie& parametros) {
  liberaDados();
  parametros_ = parametros;
  pendente_ = false;
  defineNomes();
  if (Referencias() == 0) return;
  adquire();
  PoeIMsg(imsg::SerieRecarregada);
}

bool TSerieLP::Carrega() {
  const bool carregou = Referencias() == 0 ? adquire() : falha_ == TFalhaDeCarga::Nenhuma;
  MudaReferencias(Referencias() + 1);
  return carregou;
}

bool TSerieLP::Libera() {
  const bool adquirida = Referencias() > 0;
  if (Referencias() == 1) liberaDados();
  if (adquirida) MudaReferencias(Referencias() - 1);
  return adquirida;
}

bool TSerieLP::adquire() {
  std::string ausentes;
  for (const std::string* caminho : {&parametros_.Arquivo, &parametros_.ArquivoIndexador}) {
    if (caminho == &parametros_.ArquivoIndexador && !parametros_.UsaIndexador) continue;
    if (existe(*caminho)) continue;
    const std::string nome = platform::windowsFileName(*caminho);
    if (!nome.empty()) DownloadLP(nome);
    ausentes += (ausentes.empty() ? "" : ", ") + *caminho;
  }
  if (ausentes.empty()) return carrega();
  pendente_ = true;
  return falhaDeCarga(TFalhaDeCarga::ArquivosAusentes, "Série " + exibicao_ + ": arquivo inexistente: " + ausentes);
}

bool TSerieLP::falhaDeCarga(TFalhaDeCarga falha, std::string motivo) {
  falha_ = falha;
  return Falha(std::move(motivo));
}

int TSerieLP::capacidade() const {
  std::int64_t itens = parametros_.NumDias;
  if (parametros_.NumDias < 0 && parametros_.DiaInicial != 0) {
    itens = std::llround((int{Hoje} - int{parametros_.DiaInicial}) * 7.0 / 5.0 + 5);
  } else if (parametros_.Periodicidade == kSemanal || parametros_.Periodicidade == kMensal) {
    itens = std::min<std::int64_t>(itens * periodoDe(parametros_.Periodicidade), kMaximoDiasDasBarras);
  }
  // Within int whatever the parameters; the calendar caps it at what a day number can count.
  return static_cast<int>(itens);
}

bool TSerieLP::carrega() {
  liberaDados();
  LimpaErro();
  falha_ = TFalhaDeCarga::Nenhuma;
  TArquivoDeSerie arquivo;
  arquivo.AbreArquivo(parametros_.Arquivo, TArquivoDeSerie::Acesso::SomenteLeitura);
  if (!arquivo.Aberto) {
    platform::dialogs().beep();
    return falhaDeCarga(TFalhaDeCarga::ArquivoNaoAbriu,
                        "Erro na abertura do arquivo " + parametros_.Arquivo + ": " + arquivo.ErroUltimaOperacao());
  }
  arquivoCarregado_ = arquivo.NomeArquivo;
  periodo_ = 1;
  std::string erro;
  const bool leu = LeCalendarioDiario(arquivo, capacidade(), itens_.Itens, erro);
  arquivo.FechaArquivo();
  if (!leu) {
    itens_.Limpa();
    return falhaDeCarga(TFalhaDeCarga::ErroDeLeitura, "Erro de leitura da série " + exibicao_ + ": " + erro);
  }
  itens_.Fatores.assign(itens_.Itens.size(), 0);
  carregada_ = true;

  if (parametros_.UsaIndexador && !indexa()) return false;
  if (parametros_.NumDias < 0 && parametros_.DiaInicial != 0) itens_.RemoveAntesDe(parametros_.DiaInicial);
  if (parametros_.Periodicidade == kSemanal || parametros_.Periodicidade == kMensal) {
    AgrupaEmBarras(itens_, parametros_.Periodicidade);
    periodo_ = periodoDe(parametros_.Periodicidade);
  }
  if (parametros_.TiraFeriados) itens_.TiraFeriados();
  return true;
}

bool TSerieLP::indexa() {
  if (itens_.Itens.empty()) {
    indexada_ = true;
    return true;
  }
  TSerieIndexador indexador;
  if (!indexador.CarregaSerie(parametros_.ArquivoIndexador, itens_.Itens.front().Data))
    return falhaDeCarga(TFalhaDeCarga::IndexacaoFalhou,
                        "Erro na abertura do indexador " + parametros_.ArquivoIndexador + ": " + indexador.Erro());
  const TResultadoDaIndexacao resultado = IndexaItens(itens_, indexador, parametros_.DividePeloIndexador);
  if (!resultado.Indexada)
    return falhaDeCarga(TFalhaDeCarga::IndexacaoFalhou,
                        "O indexador " + parametros_.ArquivoIndexador + " não tem valor em " +
                            DataEmTexto(resultado.DiaDeReferencia) + ", último dia cotado da série " + codigo_);
  indexada_ = true;
  valorDeReferencia_ = resultado.ValorDeReferencia;
  return true;
}

void TSerieLP::liberaDados() {
  itens_.Limpa();
  carregada_ = false;
  indexada_ = false;
  valorDeReferencia_ = 0;
}

const TRegistroDia* TSerieLP::Item(int i) const {
  if (i < 1 || i > NumItens()) return nullptr;
  return &itens_.Itens[static_cast<std::size_t>(i - 1)];
}

float TSerieLP::Fator(int i) const {
  if (i < 1 || i > NumItens()) return 0;
  return itens_.Fatores[static_cast<std::size_t>(i - 1)];
}

double TSerieLP::Media() const {
  double soma = 0;
  int comFechamento = 0;
  for (const auto& item : itens_.Itens) {
    if (!item.Valido || item.Fechamento == 0) continue;
    soma += item.Fechamento;
    ++comFechamento;
  }
  if (comFechamento == 0) throw EStoreError("Série " + exibicao_ + " não tem nenhum valor");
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

std::string TSerieLP::Descricao() const { return exibicao_ + " " + NomeDaPeriodicidade(); }

int TSerieLP::IndiceDoDia(std::uint16_t dia) const {
  const auto depois = std::upper_bound(itens_.Itens.begin(), itens_.Itens.end(), dia,
                                       [](std::uint16_t d, const TRegistroDia& item) { return d < item.Data; });
  return static_cast<int>(depois - itens_.Itens.begin());
}

bool TSerieLP::PrimeiroValido(int& indice) const {
  const auto valido =
      std::find_if(itens_.Itens.begin(), itens_.Itens.end(), [](const TRegistroDia& item) { return item.Valido != 0; });
  indice = static_cast<int>(valido - itens_.Itens.begin()) + 1;
  return valido != itens_.Itens.end();
}

// Writes item i's four prices, undone from its indexing, into its day's LP record.
bool TSerieLP::gravaItem(TArquivoDeSerie& arquivo, int i) {
  const TRegistroDia& item = itens_.Itens[static_cast<std::size_t>(i - 1)];
  const double fator = indexada_ ? itens_.Fatores[static_cast<std::size_t>(i - 1)] : 1.0;
  const std::string dia = DataEmTexto(item.Data);
  if (fator == 0)
    return Falha("O dia " + dia + " da série " + exibicao_ + " ficou sem cotação na indexação e não foi gravado em " +
                 arquivo.NomeArquivo);
  const int numero = arquivo.SeekDia(item.Data);
  TRegistroLP registro;
  if (numero < 0) return Falha("O dia " + dia + " não está em " + arquivo.NomeArquivo);
  if (!arquivo.LeRegistroCompleto(registro)) return Falha(arquivo.ErroUltimaOperacao());
  registro.Minimo = divididoPor(item.Minimo, fator);
  registro.Maximo = divididoPor(item.Maximo, fator);
  registro.Abertura = divididoPor(item.Abertura, fator);
  registro.Fechamento = divididoPor(item.Fechamento, fator);
  if (!arquivo.SeekRegistro(numero) || !arquivo.EscreveRegistro(registro)) return Falha(arquivo.ErroUltimaOperacao());
  return true;
}

bool TSerieLP::AlteraDia(int i, const TRegistroDia& registro, bool grava) {
  LimpaErro();
  if (i < 1 || i > NumItens()) return Falha("A série " + exibicao_ + " não tem o item " + std::to_string(i));
  itens_.Itens[static_cast<std::size_t>(i - 1)] = registro;
  if (periodo_ != 1) return true;
  bool gravou = true;
  if (grava) {
    TArquivoDeSerie arquivo;
    arquivo.AbreArquivo(arquivoCarregado_);
    gravou = arquivo.Aberto
                 ? gravaItem(arquivo, i)
                 : Falha("Erro na abertura do arquivo " + arquivoCarregado_ + ": " + arquivo.ErroUltimaOperacao());
    arquivo.FechaArquivo();
  }
  PoeIMsg(imsg::SerieEditada);
  return gravou;
}

bool TSerieLP::MultiplicaPeriodo(int a, int b, double fator) {
  LimpaErro();
  TArquivoDeSerie arquivo;
  arquivo.AbreArquivo(arquivoCarregado_);
  if (!arquivo.Aberto)
    return Falha("Erro na abertura do arquivo " + arquivoCarregado_ + ": " + arquivo.ErroUltimaOperacao());
  bool gravou = true;
  for (int i = std::max(a, 1); i <= std::min(b, NumItens()); ++i) {
    TRegistroDia& item = itens_.Itens[static_cast<std::size_t>(i - 1)];
    if (!item.Valido) continue;
    item.Minimo = static_cast<float>(item.Minimo * fator);
    item.Maximo = static_cast<float>(item.Maximo * fator);
    item.Abertura = static_cast<float>(item.Abertura * fator);
    item.Fechamento = static_cast<float>(item.Fechamento * fator);
    if (periodo_ == 1 && !gravaItem(arquivo, i)) gravou = false;
  }
  arquivo.FechaArquivo();
  PoeIMsg(imsg::SerieEditada);
  return gravou;
}

double TSerieLP::FatorDoIndexador(double dataHora) const {
  if (!indexada_) return 1;
  const double dias = std::clamp(std::floor(dataHora), 0.0, 65535.0);
  const auto dia = static_cast<std::uint16_t>(dias);
  const auto minuto = std::lround((dataHora - std::floor(dataHora)) * kMinutosPorDia);
  double fator = 1;
  for (std::size_t i = 0; i < itens_.Itens.size(); ++i) {
    const TRegistroDia& item = itens_.Itens[i];
    if (item.Valido) fator = itens_.Fatores[i];
    if (item.Data >= dia && item.Hora >= minuto) break;
  }
  return fator;
}

void TSerieLP::IniciaRotulos() {
  cursorDoRotulo_ = 1;
  ultimoMesDoRotulo_ = 0;
}

bool TSerieLP::ProximoRotulo(int& posicao, std::string& rotulo) {
  while (cursorDoRotulo_ <= NumItens()) {
    const int i = cursorDoRotulo_++;
    const std::uint16_t data = itens_.Itens[static_cast<std::size_t>(i - 1)].Data;
    std::uint16_t dia, mes, ano;
    DecodificaData(data, dia, mes, ano);
    if (mes == ultimoMesDoRotulo_) continue;
    ultimoMesDoRotulo_ = mes;
    const bool rotula = periodo_ == 1 || (periodo_ == 5 && (mes == 1 || mes == 7));
    if (!rotula) continue;
    posicao = i;
    rotulo = RotulosDosMeses[static_cast<std::size_t>(mes - 1)] + std::to_string(ano % 10);
    return true;
  }
  return false;
}

void TSerieLP::Avanca() {
  ++cursor_;
  while (cursor_ <= NumItens() && itens_.Itens[static_cast<std::size_t>(cursor_ - 1)].Maximo == 0) ++cursor_;
  if (cursor_ > NumItens()) {
    fim_ = true;
    cursor_ = NumItens();
    return;
  }
  const TRegistroDia& item = itens_.Itens[static_cast<std::size_t>(cursor_ - 1)];
  if (item.Fechamento > fechamentoAnterior_) saldoDeVolume_ += item.Volume;
  if (item.Fechamento < fechamentoAnterior_) saldoDeVolume_ -= item.Volume;
  fechamentoAnterior_ = item.Fechamento;
}

void TSerieLP::Reinicia() {
  cursor_ = 2;
  fase_ = 0;
  Avanca();
  fim_ = false;
  saldoDeVolume_ = 0;
  fechamentoAnterior_ = 0;
}

const TRegistroDia* TSerieLP::ProximoPreco() {
  const TRegistroDia* item = Item(cursor_);
  if (!item) return nullptr;
  switch (fase_) {
    case 0: precoAtual_ = item->Abertura; break;
    case 1: precoAtual_ = item->Minimo; break;
    case 2: precoAtual_ = item->Maximo; break;
    default: precoAtual_ = item->Fechamento; break;
  }
  if (fase_ == 4) Avanca();
  fase_ = (fase_ + 1) % 5;
  return item;
}

TEstatisticas TSerieLP::Estatisticas() const {
  TEstatisticas e;
  const int n = NumItens();
  while (e.PrimeiroValido < n && itens_.Itens[static_cast<std::size_t>(e.PrimeiroValido - 1)].Maximo == 0)
    ++e.PrimeiroValido;
  for (int i = e.PrimeiroValido; i <= n; ++i) {
    const TRegistroDia& item = itens_.Itens[static_cast<std::size_t>(i - 1)];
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
