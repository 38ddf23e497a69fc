#include "store/series/arquivo_lp.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "store/lp_files.h"
#include "store/process_values.h"
#include "store/settings.h"
#include "store/short_text.h"
#include "store/store_error.h"

namespace store {
namespace {

std::uint16_t diaDe(double data) { return static_cast<std::uint16_t>(std::clamp(std::floor(data), 0.0, 65535.0)); }

}  // namespace

TArquivoLP::TArquivoLP() : diretorio_(DiretorioLP) {}

TArquivoLP::~TArquivoLP() = default;

void TArquivoLP::setDiretorio(std::string_view diretorio) { diretorio_ = withTrailingSlash(std::string(diretorio)); }

void TArquivoLP::setAtivo(std::string_view ativo) {
  ativo_ = toLowerAscii(ativo);
  assetAsGiven_ = ativo;
}

void TArquivoLP::setIndexador(std::string_view indexador) {
  indexador_ = toLowerAscii(indexador);
  indexerAsGiven_ = indexador;
}

std::string TArquivoLP::pathOf(const std::string& nome) const {
  // No extension passed: ".lp" is added by its own rule below, not for a name without any ".".
  std::string caminho = CompletaNomeComDiretorio(nome, "", diretorio_);
  // Only the file name counts: a folder may hold ".lp" of its own.
  if (toLowerAscii(platform::windowsFileName(caminho)).find(".lp") == std::string::npos) caminho += ".lp";
  return caminho;
}

// The file a name stands for; raises "<papel> <path> inexistente", saying so when
// the name is a folder (which would otherwise show up only as "<folder>.lp").
std::string TArquivoLP::existingFile(const std::string& nome, const char* papel) const {
  const std::string caminho = pathOf(nome);
  if (const auto achado = platform::findFileIgnoringCase(caminho)) return achado->string();
  std::string motivo;
  const std::string dado = CompletaNomeComDiretorio(nome, "", diretorio_);
  std::error_code ec;
  if (dado != caminho && std::filesystem::is_directory(dado, ec)) motivo = ": " + dado + " é uma pasta";
  throw EStoreError(std::string(papel) + " " + caminho + " inexistente" + motivo);
}

void TArquivoLP::AbreSerie() {
  if (ativo_.empty()) throw EStoreError("Ativo não especificado");
  const std::string caminho = existingFile(assetAsGiven_, "Arquivo");
  const std::string caminhoDoIndexador =
      indexador_.empty() ? std::string() : existingFile(indexerAsGiven_, "Indexador");

  ParametrosDaSerie parametros;
  parametros.Arquivo = caminho;
  parametros.ArquivoIndexador = caminhoDoIndexador;
  parametros.NumDias = MaxRecs > 0 ? MaxRecs : ContaRegistrosLP(caminho);
  parametros.Periodicidade = SerieSemanal ? kWeekly : kDaily;
  parametros.UsaIndexador = !indexador_.empty();
  parametros.TiraFeriados = TiraFeriados;
  parametros.DividePeloIndexador = DividePeloIndexador;

  serie_.reset();
  posicao_ = 0;
  auto serie = std::make_unique<TSerieLP>("", parametros);
  serie->Carrega();
  switch (serie->lastFailure()) {
    case LoadFailure::IndexingFailed:
      // Its items are neither indexed nor folded: reading them would mislead.
      throw EStoreError("Não foi possível indexar a série " + assetCodeOfName(ativo_) + " pelo indexador " +
                        assetCodeOfName(indexador_) + ": " + serie->errorText());
    case LoadFailure::ReadError: throw EStoreError(serie->errorText());
    default: break;
  }
  serie_ = std::move(serie);
  if (serie_->NumItens() > 0) posicao_ = 1;
}

void TArquivoLP::setPosicao(int posicao) {
  if (posicao == posicao_) return;
  if (!serie_) {
    posicao_ = 0;
    return;
  }
  if (posicao < 1) throw EStoreError("Posicao deve ser >= 1");
  if (posicao > serie_->NumItens()) throw EStoreError("Leitura após final do arquivo");
  posicao_ = posicao;
}

void TArquivoLP::setData(double data) {
  if (!serie_) return;
  const int posicao = serie_->IndiceDoDia(diaDe(data));
  if (posicao > 0) setPosicao(posicao);
}

const TRegistroDia& TArquivoLP::currentItem() const {
  if (const TRegistroDia* item = serie_ ? serie_->Item(posicao_) : nullptr) return *item;
  if (!serie_ && ativo_.empty()) throw EStoreError("Nenhum ativo especificado");
  throw EStoreError("Erro na abertura do arquivo " + ativo_);
}

double TArquivoLP::valor(float TRegistroDia::*campo) const {
  const TRegistroDia& item = currentItem();
  return item.Valido ? item.*campo : 0;
}

double TArquivoLP::Data() const {
  if (!serie_) return 0;
  const TRegistroDia& item = currentItem();
  return item.Valido ? item.Data : 0;
}

double TArquivoLP::Fechamento() const { return valor(&TRegistroDia::Fechamento); }
double TArquivoLP::Abertura() const { return valor(&TRegistroDia::Abertura); }
double TArquivoLP::Maximo() const { return valor(&TRegistroDia::Maximo); }
double TArquivoLP::Minimo() const { return valor(&TRegistroDia::Minimo); }
double TArquivoLP::Volume() const { return valor(&TRegistroDia::Volume); }
double TArquivoLP::NumNeg() const { return valor(&TRegistroDia::NumNeg); }

std::string assetCodeOfName(std::string_view ativo) {
  const std::string nome = platform::windowsFileName(ativo);
  return toUpperAscii(nome.substr(0, nome.find('.')));
}

}  // namespace store
