#include "store/lp_files.h"

#include "platform/file.h"
#include "platform/paths.h"
#include "store/arquivo_de_serie.h"
#include "store/process_values.h"
#include "store/settings.h"
#include "store/short_text.h"

namespace store {
namespace {

constexpr std::size_t kMaximoNomeDaSerie = 40;

// The record of that day, read from the asset's file.
int readDay(const std::string& ativo, std::uint16_t dia, TRegistroLP& registro) {
  TArquivoDeSerie arquivo;
  arquivo.AbreArquivo(CompletaNomeLP(ativo), TArquivoDeSerie::Access::ReadOnly);
  if (!arquivo.Aberto) return kLpNoFile;
  arquivo.SeekDia(dia);
  const bool achou = arquivo.LeRegistroCompleto(registro) && registro.Data == dia;
  arquivo.FechaArquivo();
  return achou ? kLpOk : kLpNoDay;
}

}  // namespace

int ContaRegistrosLP(const std::string& path) {
  platform::File arquivo;
  const auto achado = platform::findCaseInsensitive(path);
  if (!arquivo.open(achado ? *achado : std::filesystem::path(path), platform::OpenMode::Read)) return 0;
  const auto tamanho = arquivo.size();
  return tamanho < 0 || tamanho > kMaxFileSize ? 0 : recordCountForSize(tamanho);
}

std::string NomeDaSerie(const std::string& path) {
  const std::string nome = platform::windowsFileName(path);
  return firstCharacters(nome.substr(0, nome.find('.')), kMaximoNomeDaSerie);
}

std::string CompletaNomeLP(const std::string& nome) { return CompletaNomeComDiretorio(nome, ".LP", DiretorioLP); }

int ValorLPDoDia(const std::string& ativo, std::uint16_t dia, int campo, double& valor) {
  TRegistroLP r;
  const int resultado = readDay(ativo, dia, r);
  if (resultado != kLpOk) return resultado;
  switch (campo) {
    case 1: valor = r.Fechamento; break;
    case 2: valor = r.Abertura; break;
    case 3: valor = r.Maximo; break;
    case 4: valor = r.Minimo; break;
    case 5: valor = r.Volume; break;
    case 6: valor = r.Medio; break;
    case 7: valor = r.NumNeg; break;
    case 8: valor = r.Data; break;
    default: break;
  }
  return kLpOk;
}

int ValoresLPDoDia(const std::string& ativo, std::uint16_t dia, double& abertura, double& maximo, double& minimo,
                   double& fechamento, double& numNeg, double& volume) {
  TRegistroLP r;
  const int resultado = readDay(ativo, dia, r);
  if (resultado != kLpOk) return resultado;
  abertura = r.Abertura;
  maximo = r.Maximo;
  minimo = r.Minimo;
  fechamento = r.Fechamento;
  numNeg = r.NumNeg;
  volume = r.Volume;
  return kLpOk;
}

}  // namespace store
