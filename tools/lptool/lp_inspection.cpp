#include "lp_inspection.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/file.h"
#include "platform/number_text.h"
#include "store/arquivo_de_serie.h"
#include "store/calendar.h"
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

std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string dateText(std::uint16_t day) {
  if (day == 0) return "-";
  std::uint16_t d, m, y;
  store::DecodificaData(day, d, m, y);
  return twoDigits(d) + "/" + twoDigits(m) + "/" + std::to_string(y);
}

bool openForReading(const std::filesystem::path& file, store::TArquivoDeSerie& lp, std::string& error) {
  lp.AbreArquivo(file.string(), store::TArquivoDeSerie::Acesso::SomenteLeitura);
  if (lp.Aberto) return true;
  error = lp.ErroUltimaOperacao().empty() ? "Erro na abertura do arquivo " + file.string()
                                          : lp.ErroUltimaOperacao();
  return false;
}

bool readAll(store::TArquivoDeSerie& lp, std::vector<store::TRegistroLP>& records, std::string& error) {
  if (lp.NumRegistros == 0) return true;
  if (lp.LeRegistros(1, lp.NumRegistros, records) >= 0) return true;
  error = lp.ErroUltimaOperacao();
  return false;
}

}  // namespace

bool printInfo(const std::filesystem::path& file, std::ostream& out, std::string& error) {
  store::TArquivoDeSerie lp;
  if (!openForReading(file, lp, error)) return false;
  std::vector<store::TRegistroLP> records;
  const bool headerRead = lp.LoadHeader();
  if (!headerRead || !readAll(lp, records, error)) {
    if (!headerRead) error = lp.ErroUltimaOperacao();
    lp.FechaArquivo();
    return false;
  }
  const unsigned char* header = lp.Cabecalho();
  out << "Arquivo:        " << lp.NomeArquivo << "\n"
      << "Registros:      " << lp.NumRegistros << "\n"
      << "Primeiro dia:   " << (records.empty() ? "-" : dateText(records.front().Data)) << "\n"
      << "Último dia:     " << (records.empty() ? "-" : dateText(records.back().Data)) << "\n"
      << "Ajusta volume:  " << (header[998] ? "sim" : "não") << "\n"
      << "Ajusta preços:  " << (header[999] ? "sim" : "não") << "\n"
      << "Eventos:        " << lp.NumEventos() << " (no cabeçalho: " << int(header[2]) << ")\n";
  int index = 0;
  for (const auto& e : lp.Eventos())
    out << "  " << ++index << "\t" << static_cast<char>(e.Tipo) << "\t" << dateText(e.Data) << "\t"
        << platform::formatShortest(store::ShortRealParaFator(e.Fator)) << "\n";
  lp.FechaArquivo();
  return true;
}

bool printDump(const std::filesystem::path& file, std::ostream& out, std::string& error) {
  store::TArquivoDeSerie lp;
  if (!openForReading(file, lp, error)) return false;
  std::vector<store::TRegistroLP> records;
  const bool ok = readAll(lp, records, error);
  lp.FechaArquivo();
  if (!ok) return false;
  std::string line;
  for (const auto& r : records) {
    line = dateText(r.Data);
    line += '\t' + std::to_string(r.Data);
    for (const float v : {r.Abertura, r.Maximo, r.Minimo, r.Fechamento, r.Medio, r.Volume})
      line += '\t' + valueText(v);
    line += '\t' + std::to_string(r.NumNeg) + '\n';
    out << line;
  }
  return true;
}

bool checkFile(const std::filesystem::path& file, std::vector<std::string>& problems, std::string& error) {
  std::string bytes;
  if (!platform::readWholeFile(file, bytes, &error)) return false;
  if (bytes.size() < static_cast<std::size_t>(store::kTamanhoCabecalho)) {
    problems.push_back("tamanho " + std::to_string(bytes.size()) + " menor que o cabeçalho de 1000 bytes");
    return true;
  }
  if (static_cast<unsigned char>(bytes[0]) != 0x39 || static_cast<unsigned char>(bytes[1]) != 0x30)
    problems.push_back("número mágico ausente");
  if ((bytes.size() - store::kTamanhoCabecalho) % store::kTamanhoRegistro != 0)
    problems.push_back("tamanho " + std::to_string(bytes.size()) + " não é 1000 + 32 x n");
  if (!problems.empty()) return true;

  store::TArquivoDeSerie lp;
  if (!openForReading(file, lp, error)) return false;
  std::vector<store::TRegistroLP> records;
  const bool ok = lp.LoadHeader() && readAll(lp, records, error);
  if (!ok) {
    if (error.empty()) error = lp.ErroUltimaOperacao();
    lp.FechaArquivo();
    return false;
  }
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
  if (lp.Cabecalho()[2] > store::kEventosNoCabecalho)
    problems.push_back("cabeçalho declara " + std::to_string(lp.Cabecalho()[2]) + " eventos (máximo 120)");
  int index = 0;
  for (const auto& e : lp.Eventos()) {
    ++index;
    const double factor = store::ShortRealParaFator(e.Fator);
    if (kEventKinds.find(static_cast<char>(e.Tipo)) == std::string_view::npos)
      problems.push_back("evento " + std::to_string(index) + " de tipo desconhecido (" + std::to_string(e.Tipo) + ")");
    if (e.Data == 0) problems.push_back("evento " + std::to_string(index) + " sem data");
    if (!std::isfinite(factor) || std::fabs(factor) <= 1e-10)
      problems.push_back("evento " + std::to_string(index) + " com fator inválido");
  }
  lp.FechaArquivo();
  return true;
}

bool printSummary(const std::filesystem::path& directory, std::ostream& out, std::string& error) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    auto ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    if (ext == ".LP") files.push_back(entry.path());
  }
  if (ec) {
    error = "Erro na leitura da pasta " + directory.string() + ": " + ec.message();
    return false;
  }
  std::sort(files.begin(), files.end());
  out << "Série\tRegistros\tPrimeiro dia\tÚltimo dia\tEventos\n";
  for (const auto& file : files) {
    store::TArquivoDeSerie lp;
    lp.AbreArquivo(file.string(), store::TArquivoDeSerie::Acesso::SomenteLeitura);
    if (!lp.Aberto) {
      out << file.filename().string() << "\t(não abre)\n";
      continue;
    }
    lp.LoadHeader();
    const std::uint16_t first = lp.NumRegistros > 0 ? lp.DiaDoRegistro(1) : 0;
    out << store::NomeDaSerie(file.string()) << '\t' << lp.NumRegistros << '\t' << dateText(first) << '\t'
        << dateText(lp.DataUltimaAtualizacao()) << '\t' << lp.NumEventos() << '\n';
    lp.FechaArquivo();
  }
  return true;
}

}  // namespace lptool
