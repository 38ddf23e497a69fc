/*
 * Opens an asset's LP file by name for one-off lookups. readDay opens the file read-only, seeks
 * the day, reads one full record and closes it again. ValorLPDoDia and ValoresLPDoDia then copy
 * fields out of that record. ContaRegistrosLP derives a record count from the file size alone, and
 * NomeDaSerie and CompletaNomeLP turn paths into series names and names into paths.
 */
#include "store/lp_files.h"

#include "platform/file.h"
#include "platform/paths.h"
#include "store/arquivo_de_serie.h"
#include "store/process_values.h"
#include "store/settings.h"
#include "store/short_text.h"

namespace store {
namespace {

constexpr std::size_t kMaxSeriesName = 40;

// The record of that day, read from the asset's file.
int readDay(const std::string& assetName, std::uint16_t day, TRegistroLP& record) {
  TArquivoDeSerie file;
  file.AbreArquivo(CompletaNomeLP(assetName), TArquivoDeSerie::Access::ReadOnly);
  if (!file.Aberto) return kLpNoFile;
  file.SeekDia(day);
  // The record is accepted only when its own Data equals the day asked for; a failed read or a
  // record of any other date gives kLpNoDay.
  const bool found = file.LeRegistroCompleto(record) && record.Data == day;
  file.FechaArquivo();
  return found ? kLpOk : kLpNoDay;
}

}  // namespace

int ContaRegistrosLP(const std::string& path) {
  platform::File file;
  const auto found = platform::findCaseInsensitive(path);
  // When no case-insensitive match is found, the path as given is tried.
  if (!file.open(found ? *found : std::filesystem::path(path), platform::OpenMode::Read)) return 0;
  const auto fileSize = file.size();
  // A negative size or one past kMaxFileSize counts as 0 records; a file of 1000 + 3 * 32 = 1096
  // bytes gives 3.
  return fileSize < 0 || fileSize > kMaxFileSize ? 0 : recordCountForSize(fileSize);
}

std::string NomeDaSerie(const std::string& path) {
  const std::string name = platform::windowsFileName(path);
  return firstCharacters(name.substr(0, name.find('.')), kMaxSeriesName);
}

std::string CompletaNomeLP(const std::string& name) { return CompletaNomeComDiretorio(name, ".LP", DiretorioLP); }

int ValorLPDoDia(const std::string& assetName, std::uint16_t day, int fieldCode, double& value) {
  TRegistroLP r;
  const int result = readDay(assetName, day, r);
  if (result != kLpOk) return result;
  switch (fieldCode) {
    case 1: value = r.Fechamento; break;
    case 2: value = r.Abertura; break;
    case 3: value = r.Maximo; break;
    case 4: value = r.Minimo; break;
    case 5: value = r.Volume; break;
    case 6: value = r.Medio; break;
    case 7: value = r.NumNeg; break;
    case 8: value = r.Data; break;
    // An unknown code leaves value untouched yet still answers kLpOk.
    default: break;
  }
  return kLpOk;
}

int ValoresLPDoDia(const std::string& assetName, std::uint16_t day, double& abertura, double& maximo, double& minimo,
                   double& fechamento, double& numNeg, double& volume) {
  TRegistroLP r;
  const int result = readDay(assetName, day, r);
  if (result != kLpOk) return result;
  abertura = r.Abertura;
  maximo = r.Maximo;
  minimo = r.Minimo;
  fechamento = r.Fechamento;
  numNeg = r.NumNeg;
  volume = r.Volume;
  return kLpOk;
}

}  // namespace store
