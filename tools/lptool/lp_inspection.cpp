#include "tools/lptool/lp_inspection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/case_fold.h"
#include "platform/file.h"
#include "platform/number_text.h"
#include "store/arquivo_de_serie.h"
#include "store/day_number_text.h"
#include "store/little_endian.h"
#include "store/lp_files.h"
#include "store/short_real.h"

namespace lptool {
namespace {

constexpr std::string_view kEventKinds = "FDBSJdGCRVAr";

// The shortest plain decimal that reads back to the same single ("1000000", not "1e+06").
std::string valueText(float v) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

std::string dateText(std::uint16_t day) { return day == 0 ? "-" : store::dayNumberText(day); }

// Opens the file for reading and takes its records, and its header and events when
// asked; the file is closed again, the object keeping what was read.
bool readFile(const std::filesystem::path& file, bool withHeader, store::TArquivoDeSerie& lp,
              std::vector<store::TRegistroLP>& records, std::string& error) {
  lp.AbreArquivo(file.string(), store::TArquivoDeSerie::Access::ReadOnly);
  const bool ok = lp.Aberto && (!withHeader || lp.LoadHeader()) && lp.readRecords(1, lp.NumRegistros, records) >= 0;
  if (!ok) error = lp.errorText();
  lp.FechaArquivo();
  return ok;
}

}  // namespace

bool printInfo(const std::filesystem::path& file, std::ostream& out, std::string& error) {
  store::TArquivoDeSerie lp;
  std::vector<store::TRegistroLP> records;
  if (!readFile(file, true, lp, records, error)) return false;
  const unsigned char* header = lp.header();
  out << "Arquivo:        " << lp.NomeArquivo << "\n"
      << "Registros:      " << lp.NumRegistros << "\n"
      << "Primeiro dia:   " << (records.empty() ? "-" : dateText(records.front().Data)) << "\n"
      << "Último dia:     " << (records.empty() ? "-" : dateText(records.back().Data)) << "\n"
      << "Ajusta volume:  " << (header[store::kAdjustVolumeOffset] ? "sim" : "não") << "\n"
      << "Ajusta preços:  " << (header[store::kAdjustPricesOffset] ? "sim" : "não") << "\n"
      << "Eventos:        " << lp.eventCount() << " (no cabeçalho: " << int(header[store::kEventCountOffset]) << ")\n";
  int index = 0;
  for (const auto& e : lp.events())
    out << "  " << ++index << "\t" << static_cast<char>(e.Tipo) << "\t" << dateText(e.Data) << "\t"
        << platform::formatShortest(store::shortRealToFactor(e.Fator)) << "\n";
  return true;
}

bool printDump(const std::filesystem::path& file, std::ostream& out, std::string& error) {
  store::TArquivoDeSerie lp;
  std::vector<store::TRegistroLP> records;
  if (!readFile(file, false, lp, records, error)) return false;
  std::string line;
  for (const auto& r : records) {
    line = dateText(r.Data);
    line += '\t' + std::to_string(r.Data);
    for (const float v : {r.Abertura, r.Maximo, r.Minimo, r.Fechamento, r.Medio, r.Volume}) line += '\t' + valueText(v);
    line += '\t' + std::to_string(r.NumNeg) + '\n';
    out << line;
  }
  return true;
}

bool checkFile(const std::filesystem::path& file, std::vector<std::string>& problems, std::string& error) {
  // The size and the mark first, from the file itself: the reader below refuses what they rule out.
  platform::File in;
  unsigned char magic[2];
  const std::int64_t size = in.open(file, platform::OpenMode::Read) ? in.size() : -1;
  if (size < 0) {
    error = in.errorText();
    return false;
  }
  const std::string sizeText = "tamanho " + std::to_string(size);
  if (size < store::kHeaderSize) {
    problems.push_back(sizeText + " menor que o cabeçalho de 1000 bytes");
    return true;
  }
  if (size > store::kMaxFileSize) {
    problems.push_back(sizeText + " maior que o máximo de um arquivo LP (" + std::to_string(store::kMaxFileSize) +
                       " bytes)");
    return true;
  }
  if (!in.readExact(magic, sizeof magic)) {
    error = in.errorText();
    return false;
  }
  in.close();
  if (store::readLe16(magic) != store::kMagicNumber) problems.push_back("número mágico ausente");
  if ((size - store::kHeaderSize) % store::kRecordSize != 0) problems.push_back(sizeText + " não é 1000 + 32 x n");
  if (!problems.empty()) return true;

  store::TArquivoDeSerie lp;
  std::vector<store::TRegistroLP> records;
  if (!readFile(file, true, lp, records, error)) return false;
  for (std::size_t i = 1; i < records.size(); ++i)
    if (records[i].Data <= records[i - 1].Data)
      problems.push_back("registro " + std::to_string(i + 1) + " (" + dateText(records[i].Data) +
                         ") não vem depois do anterior (" + dateText(records[i - 1].Data) + ")");
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto& r = records[i];
    for (const float v : {r.Abertura, r.Maximo, r.Minimo, r.Fechamento, r.Medio, r.Volume})
      if (!std::isfinite(v) || v < 0) {
        problems.push_back("registro " + std::to_string(i + 1) + " tem valor inválido");
        break;
      }
  }
  const int declared = lp.header()[store::kEventCountOffset];
  if (declared > store::kHeaderEventSlots)
    problems.push_back("cabeçalho declara " + std::to_string(declared) + " eventos (máximo 120)");
  int index = 0;
  for (const auto& e : lp.events()) {
    ++index;
    const double factor = store::shortRealToFactor(e.Fator);
    if (kEventKinds.find(static_cast<char>(e.Tipo)) == std::string_view::npos)
      problems.push_back("evento " + std::to_string(index) + " de tipo desconhecido (" + std::to_string(e.Tipo) + ")");
    if (e.Data == 0) problems.push_back("evento " + std::to_string(index) + " sem data");
    if (!std::isfinite(factor) || std::fabs(factor) <= 1e-10)
      problems.push_back("evento " + std::to_string(index) + " com fator inválido");
  }
  return true;
}

bool printSummary(const std::filesystem::path& directory, std::ostream& out, std::string& error) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec))
    if (platform::equalsIgnoreCase(entry.path().extension().string(), ".LP")) files.push_back(entry.path());
  if (ec) {
    error = "Erro na leitura da pasta " + directory.string() + ": " + ec.message();
    return false;
  }
  std::sort(files.begin(), files.end());
  out << "Série\tRegistros\tPrimeiro dia\tÚltimo dia\tEventos\n";
  for (const auto& file : files) {
    store::TArquivoDeSerie lp;
    lp.AbreArquivo(file.string(), store::TArquivoDeSerie::Access::ReadOnly);
    if (!lp.Aberto) {
      out << file.filename().string() << "\t(não abre: " << lp.errorText() << ")\n";
      continue;
    }
    // A count of 0 would hide an overflow file that could not be read.
    const std::string events = lp.LoadHeader() ? std::to_string(lp.eventCount()) : "? (" + lp.errorText() + ")";
    const std::uint16_t first = lp.NumRegistros > 0 ? lp.DiaDoRegistro(1) : 0;
    out << store::NomeDaSerie(file.string()) << '\t' << lp.NumRegistros << '\t' << dateText(first) << '\t'
        << dateText(lp.DataUltimaAtualizacao()) << '\t' << events << '\n';
    lp.FechaArquivo();
  }
  return true;
}

}  // namespace lptool
