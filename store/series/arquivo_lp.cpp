#include "store/series/arquivo_lp.h"

#include <algorithm>
#include <cmath>

#include "platform/paths.h"
#include "store/lp_files.h"
#include "store/process_values.h"
#include "store/settings.h"
#include "store/store_error.h"
#include "store/texto_curto.h"

namespace store {
namespace {

bool existe(const std::string& caminho) { return platform::findCaseInsensitive(caminho).has_value(); }

std::uint16_t diaDe(double data) { return static_cast<std::uint16_t>(std::clamp(std::floor(data), 0.0, 65535.0)); }

}  // namespace

TArquivoLP::TArquivoLP() : diretorio_(DiretorioLP) {}

TArquivoLP::~TArquivoLP() = default;

void TArquivoLP::DefineDiretorio(std::string_view diretorio) { diretorio_ = ComBarraFinal(std::string(diretorio)); }

void TArquivoLP::DefineAtivo(std::string_view ativo) { ativo_ = MinusculasAscii(ativo); }

void TArquivoLP::DefineIndexador(std::string_view indexador) { indexador_ = MinusculasAscii(indexador); }

std::string TArquivoLP::caminhoDe(const std::string& nome) const {
  // No extension passed: ".lp" is added by its own rule below, not for a name without any ".".
  std::string caminho = CompletaNomeComDiretorio(nome, "", diretorio_);
  // Only the file name counts: a folder may hold ".lp" of its own.
  if (platform::windowsFileName(caminho).find(".lp") == std::string::npos) caminho += ".lp";
  return caminho;
}

void TArquivoLP::AbreSerie() {
  if (ativo_.empty()) throw EStoreError("Ativo não especificado");
  const std::string caminho = caminhoDe(ativo_);
  if (!existe(caminho)) throw EStoreError("Arquivo " + caminho + " inexistente");
  std::string caminhoDoIndexador;
  if (!indexador_.empty()) {
    caminhoDoIndexador = caminhoDe(indexador_);
    if (!existe(caminhoDoIndexador)) throw EStoreError("Indexador " + caminhoDoIndexador + " inexistente");
  }

  ParametrosDaSerie parametros;
  parametros.Arquivo = caminho;
  parametros.ArquivoIndexador = caminhoDoIndexador;
  parametros.NumDias = MaxRecs > 0 ? MaxRecs : ContaRegistrosLP(caminho);
  parametros.Periodicidade = SerieSemanal ? kSemanal : kDiaria;
  parametros.UsaIndexador = !indexador_.empty();
  parametros.TiraFeriados = TiraFeriados;
  parametros.DividePeloIndexador = DividePeloIndexador;

  serie_.reset();
  posicao_ = 0;
  auto serie = std::make_unique<TSerieLP>("", parametros);
  serie->Carrega();
  switch (serie->UltimaFalha()) {
    case TFalhaDeCarga::IndexacaoFalhou:
      // Its items are neither indexed nor folded: reading them would mislead.
      throw EStoreError("Não foi possível indexar a série " + CodigoDoAtivo(ativo_) + " pelo indexador " +
                        CodigoDoAtivo(indexador_) + ": " + serie->ErroUltimaOperacao());
    case TFalhaDeCarga::ErroDeLeitura: throw EStoreError(serie->ErroUltimaOperacao());
    default: break;
  }
  serie_ = std::move(serie);
  if (serie_->NumItens() > 0) posicao_ = 1;
}

void TArquivoLP::DefinePosicao(int posicao) {
  if (posicao == posicao_) return;
  if (!serie_) {
    posicao_ = 0;
    return;
  }
  if (posicao < 1) throw EStoreError("Posicao deve ser >= 1");
  if (posicao > serie_->NumItens()) throw EStoreError("Leitura após final do arquivo");
  posicao_ = posicao;
}

void TArquivoLP::DefineData(double data) {
  if (!serie_) return;
  const int posicao = serie_->IndiceDoDia(diaDe(data));
  if (posicao > 0) DefinePosicao(posicao);
}

const TRegistroDia& TArquivoLP::itemAtual() const {
  if (const TRegistroDia* item = serie_ ? serie_->Item(posicao_) : nullptr) return *item;
  if (!serie_ && ativo_.empty()) throw EStoreError("Nenhum ativo especificado");
  throw EStoreError("Erro na abertura do arquivo " + ativo_);
}

double TArquivoLP::valor(float TRegistroDia::*campo) const {
  const TRegistroDia& item = itemAtual();
  return item.Valido ? item.*campo : 0;
}

double TArquivoLP::Data() const {
  if (!serie_) return 0;
  const TRegistroDia& item = itemAtual();
  return item.Valido ? item.Data : 0;
}

double TArquivoLP::Fechamento() const { return valor(&TRegistroDia::Fechamento); }
double TArquivoLP::Abertura() const { return valor(&TRegistroDia::Abertura); }
double TArquivoLP::Maximo() const { return valor(&TRegistroDia::Maximo); }
double TArquivoLP::Minimo() const { return valor(&TRegistroDia::Minimo); }
double TArquivoLP::Volume() const { return valor(&TRegistroDia::Volume); }
double TArquivoLP::NumNeg() const { return valor(&TRegistroDia::NumNeg); }

std::string CodigoDoAtivo(std::string_view ativo) {
  const std::string nome = platform::windowsFileName(ativo);
  return MaiusculasAscii(nome.substr(0, nome.find('.')));
}

}  // namespace store
