/*
 * Wraps a TSerieLP so that a caller can read one series item by item through properties. The
 * setters keep the asset and indexer names in lower case but also remember them as given, and
 * existingFile builds the paths from those given names. AbreSerie must run after the setters: it
 * resolves both files, loads the series and puts the cursor on item 1. Posicao and Data then move
 * the cursor, and each value getter reads the current item through currentItem, answering 0 where
 * Valido is 0.
 */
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

std::uint16_t dayNumberOf(double dateTime) {
  // Drops the time of day and clamps the result to the day-number range: 45123.75 gives 45123, and
  // a negative date gives 0.
  return static_cast<std::uint16_t>(std::clamp(std::floor(dateTime), 0.0, 65535.0));
}

}  // namespace

// The directory is copied here, so later changes to DiretorioLP never reach an object that already
// exists.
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

std::string TArquivoLP::pathOf(const std::string& name) const {
  // No extension passed: ".lp" is added by its own rule below, not for a name without any ".".
  std::string path = CompletaNomeComDiretorio(name, "", diretorio_);
  // Only the file name counts: a folder may hold ".lp" of its own.
  if (toLowerAscii(platform::windowsFileName(path)).find(".lp") == std::string::npos) path += ".lp";
  return path;
}

// The file a name stands for; raises "<role> <path> inexistente", saying so when
// the name is a folder (which would otherwise show up only as "<folder>.lp").
std::string TArquivoLP::existingFile(const std::string& name, const char* role) const {
  const std::string path = pathOf(name);
  if (const auto found = platform::findFileIgnoringCase(path)) return found->string();
  std::string reason;
  const std::string given = CompletaNomeComDiretorio(name, "", diretorio_);
  std::error_code ec;
  // given differs from path only when ".lp" was appended, so this reports a folder that was named
  // without an extension.
  if (given != path && std::filesystem::is_directory(given, ec)) reason = ": " + given + " é uma pasta";
  throw EStoreError(std::string(role) + " " + path + " inexistente" + reason);
}

void TArquivoLP::AbreSerie() {
  if (ativo_.empty()) throw EStoreError("Ativo não especificado");
  const std::string path = existingFile(assetAsGiven_, "Arquivo");
  const std::string indexerPath = indexador_.empty() ? std::string() : existingFile(indexerAsGiven_, "Indexador");

  ParametrosDaSerie parameters;
  parameters.Arquivo = path;
  parameters.ArquivoIndexador = indexerPath;
  // A MaxRecs of 0 or less takes the count from the file's size, which is negative for a file
  // under 969 bytes.
  parameters.NumDias = MaxRecs > 0 ? MaxRecs : ContaRegistrosLP(path);
  parameters.Periodicidade = SerieSemanal ? kWeekly : kDaily;
  parameters.UsaIndexador = !indexador_.empty();
  parameters.TiraFeriados = TiraFeriados;
  parameters.DividePeloIndexador = DividePeloIndexador;

  // The old series is dropped before loading, so a load that throws leaves no series and Posicao
  // at 0.
  serie_.reset();
  posicao_ = 0;
  auto series = std::make_unique<TSerieLP>("", parameters);
  series->Carrega();
  // Any other outcome keeps the loaded series, which may hold no items.
  switch (series->lastFailure()) {
    case LoadFailure::IndexingFailed:
      // Its items are neither indexed nor folded: reading them would mislead.
      throw EStoreError("Não foi possível indexar a série " + assetCodeOfName(ativo_) + " pelo indexador " +
                        assetCodeOfName(indexador_) + ": " + series->errorText());
    case LoadFailure::ReadError: throw EStoreError(series->errorText());
    default: break;
  }
  serie_ = std::move(series);
  // An empty series leaves Posicao at 0.
  if (serie_->NumItens() > 0) posicao_ = 1;
}

void TArquivoLP::setPosicao(int posicao) {
  // Asking for the current position returns at once, even when it is out of range or there is no
  // series.
  if (posicao == posicao_) return;
  // Without a series, any position asked for is ignored and Posicao becomes 0.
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
  // A result of 0 or less means there is no item to move to, so the cursor stays where it is.
  const int position = serie_->IndiceDoDia(dayNumberOf(data));
  if (position > 0) setPosicao(position);
}

const TRegistroDia& TArquivoLP::currentItem() const {
  // An item comes back only when there is a series and it accepts the current position; otherwise
  // the message depends on whether an asset was ever named.
  if (const TRegistroDia* item = serie_ ? serie_->Item(posicao_) : nullptr) return *item;
  if (!serie_ && ativo_.empty()) throw EStoreError("Nenhum ativo especificado");
  throw EStoreError("Erro na abertura do arquivo " + ativo_);
}

double TArquivoLP::valueOf(float TRegistroDia::*field) const {
  const TRegistroDia& item = currentItem();
  // An item without a quote reads as 0 for every value.
  return item.Valido ? item.*field : 0;
}

double TArquivoLP::Data() const {
  // Unlike the value getters, Data answers 0 without a series instead of raising.
  if (!serie_) return 0;
  const TRegistroDia& item = currentItem();
  return item.Valido ? item.Data : 0;
}

double TArquivoLP::Fechamento() const { return valueOf(&TRegistroDia::Fechamento); }
double TArquivoLP::Abertura() const { return valueOf(&TRegistroDia::Abertura); }
double TArquivoLP::Maximo() const { return valueOf(&TRegistroDia::Maximo); }
double TArquivoLP::Minimo() const { return valueOf(&TRegistroDia::Minimo); }
double TArquivoLP::Volume() const { return valueOf(&TRegistroDia::Volume); }
double TArquivoLP::NumNeg() const { return valueOf(&TRegistroDia::NumNeg); }

std::string assetCodeOfName(std::string_view ativo) {
  const std::string name = platform::windowsFileName(ativo);
  // "petr4.lp" gives "PETR4", and "a.b.lp" gives "A".
  return toUpperAscii(name.substr(0, name.find('.')));
}

}  // namespace store
