/*
 * Reads LP files through TArquivoDeSerie to describe, dump, check or list them. readFile opens a
 * file read-only, takes its records (and its header and events when asked) and closes it again, so
 * each printer works from what the object kept. Event kinds and names from the disk pass through
 * kindText or printableName, so control bytes print as \xNN escapes. checkFile tests the raw size
 * and magic number first and gives only files that pass those to the reader for order, value and
 * event checks. checkOverflowFile compares the header with the events file beside it.
 */
#include "tools/lptool/lp_inspection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/case_fold.h"
#include "platform/file.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "store/arquivo_de_serie.h"
#include "store/day_number_text.h"
#include "store/events_pair.h"
#include "store/little_endian.h"
#include "store/lp_files.h"
#include "store/short_real.h"

namespace lptool {
namespace {

// One kind letter paired with the name printed for it.
struct EventKind {
  char letter;
  const char* name;
};
// The editor's names for each kind letter.
constexpr EventKind kEventKinds[] = {
    {'F', "Fator"},       {'D', "Dividendo"},     {'B', "Bonificação"}, {'S', "Subscrição"},
    {'J', "Juros"},       {'d', "Desdobramento"}, {'G', "Grupamento"},  {'C', "Cisão"},
    {'R', "Restituição"}, {'V', "Ajuste Volume"}, {'A', "Amortização"}, {'r', "Rendimento"},
};

// Linear search of the table; nullptr for any byte not in it. checkFile relies on that to flag
// unknown kinds.
const char* kindName(std::uint8_t kind) {
  for (const auto& k : kEventKinds)
    if (static_cast<std::uint8_t>(k.letter) == kind) return k.name;
  return nullptr;
}

// A byte from the file as the terminal may show it: control and non-ASCII bytes
// as "\xNN", so that ESC or BEL from a damaged file never reach the terminal.
std::string kindText(std::uint8_t kind) {
  // Printable ASCII passes as itself; every other byte becomes four characters, for example 0x1B
  // gives "\x1b".
  if (kind >= 0x20 && kind < 0x7F) return std::string(1, static_cast<char>(kind));
  constexpr char kHex[] = "0123456789abcdef";
  return {'\\', 'x', kHex[kind >> 4], kHex[kind & 0xF]};
}

// Names from the disk may hold control bytes too; UTF-8 passes as it is.
std::string printableName(std::string_view name) {
  std::string out;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are kept, so UTF-8 sequences stay whole; only C0 controls and DEL are
    // escaped.
    out += b < 0x20 || b == 0x7F ? kindText(b) : std::string(1, c);
  }
  return out;
}

// The shortest plain decimal that reads back to the same single ("1000000", not "1e+06").
std::string valueText(float v) {
  char buffer[64];
  // Fixed notation with the shortest digits that round-trip; infinity and NaN still come out as
  // "inf" and "nan".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

// Day 0 stands for no date and prints as "-".
std::string dateText(std::uint16_t day) { return day == 0 ? "-" : store::dayNumberText(day); }

// Opens the file for reading and takes its records, and its header and events when
// asked; the file is closed again, the object keeping what was read.
bool readFile(const std::filesystem::path& file, bool withHeader, store::TArquivoDeSerie& lp,
              std::vector<store::TRegistroLP>& records, std::string& error) {
  // The file is closed on failure as well, and `error` takes the object's text whichever step
  // failed; readRecords reports success with a count of zero or more.
  lp.AbreArquivo(file.string(), store::TArquivoDeSerie::Access::ReadOnly);
  const bool ok = lp.Aberto && (!withHeader || lp.LoadHeader()) && lp.readRecords(1, lp.NumRegistros, records) >= 0;
  if (!ok) error = lp.errorText();
  lp.FechaArquivo();
  return ok;
}

// An overflow file replaces the header's list when the file is read, so the pair
// must agree.
bool checkOverflowFile(store::TArquivoDeSerie& lp, std::vector<std::string>& problems, std::string& error) {
  // The overflow file's name is the LP file's name with "x" appended, found in any letter case.
  const auto overflow = platform::findCaseInsensitive(lp.NomeArquivo + "x");
  if (!overflow) return true;
  std::string bytes;
  if (!platform::readWholeFile(*overflow, bytes, error)) return false;
  const std::string name = "arquivo de eventos " + printableName(overflow->filename().string());
  if (std::string problem = store::eventsPairDisagreement(lp.header(), bytes, name); !problem.empty())
    problems.push_back(std::move(problem));
  // bytes.size() / kEventSize counts only whole events.
  if (bytes.size() / store::kEventSize > store::kMaxEvents)
    problems.push_back(name + " tem " + std::to_string(bytes.size() / store::kEventSize) +
                       " eventos; só os primeiros 3000 são lidos");
  return true;
}

}  // namespace

bool printInfo(const std::filesystem::path& file, std::ostream& out, std::string& error) {
  store::TArquivoDeSerie lp;
  std::vector<store::TRegistroLP> records;
  if (!readFile(file, true, lp, records, error)) return false;
  // The header bytes are those readFile loaded, since it was asked for the header.
  const unsigned char* header = lp.header();
  out << "Arquivo:        " << printableName(lp.NomeArquivo) << "\n"
      << "Registros:      " << lp.NumRegistros << "\n";
  std::error_code ec;
  const auto size = std::filesystem::file_size(lp.NomeArquivo, ec);
  // recordOffset(NumRegistros + 1) is where a further record would start, so any size beyond it is
  // a partial trailing record.
  if (!ec && size > static_cast<std::uintmax_t>(store::recordOffset(lp.NumRegistros + 1)))
    out << "Bytes ignorados: " << size - static_cast<std::uintmax_t>(store::recordOffset(lp.NumRegistros + 1))
        << " no fim do arquivo (não formam um registro inteiro de 32 bytes)\n";
  out << "Primeiro dia:   " << (records.empty() ? "-" : dateText(records.front().Data)) << "\n"
      << "Último dia:     " << (records.empty() ? "-" : dateText(records.back().Data)) << "\n"
      << "Ajusta volume:  " << (header[store::kAdjustVolumeOffset] ? "sim" : "não") << "\n"
      << "Ajusta preços:  " << (header[store::kAdjustPricesOffset] ? "sim" : "não") << "\n"
      << "Eventos:        " << lp.eventCount() << " (no cabeçalho: " << int(header[store::kEventCountOffset]) << ")\n";
  if (lp.events().empty()) return true;
  out << "  nº\ttipo\tdata\tfator\n";
  std::string seen;
  int index = 0;
  for (const auto& e : lp.events()) {
    out << "  " << ++index << "\t" << kindText(e.Tipo) << "\t" << dateText(e.Data) << "\t"
        << platform::formatShortest(store::shortRealToFactor(e.Fator)) << "\n";
    // `seen` collects each kind byte once, in order of first appearance.
    if (seen.find(static_cast<char>(e.Tipo)) == std::string::npos) seen += static_cast<char>(e.Tipo);
  }
  // The letters shown, in order of first appearance.
  out << "Tipos:";
  for (const char kind : seen) {
    const char* name = kindName(static_cast<std::uint8_t>(kind));
    out << "\n  " << kindText(static_cast<std::uint8_t>(kind)) << " = " << (name ? name : "desconhecido");
  }
  out << "\n";
  return true;
}

bool printDump(const std::filesystem::path& file, bool withHeader, std::ostream& out, std::string& error) {
  store::TArquivoDeSerie lp;
  std::vector<store::TRegistroLP> records;
  // The header is not loaded here, since only the records are printed.
  if (!readFile(file, false, lp, records, error)) return false;
  if (withHeader) out << "Data\tDia\tAbertura\tMaximo\tMinimo\tFechamento\tMedio\tVolume\tNumNeg\n";
  std::string line;
  for (const auto& r : records) {
    line = dateText(r.Data);
    line += '\t' + std::to_string(r.Data);
    // Data appears twice, as date text and as the raw day number, and every value is written in
    // fixed decimal.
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
  // Size -1 marks a failed open, whose reason comes from `in`.
  const std::int64_t size = in.open(file, platform::OpenMode::Read) ? in.size() : -1;
  if (size < 0) {
    error = in.errorText();
    return false;
  }
  const std::string sizeText = "tamanho " + std::to_string(size);
  // A file too small or too large returns with that single problem, before the mark is read.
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
  // Only whole records after the header pass. With the 1000-byte header and 32-byte records named
  // in the messages, 1064 bytes passes (two records) and 1050 fails.
  if ((size - store::kHeaderSize) % store::kRecordSize != 0) problems.push_back(sizeText + " não é 1000 + 32 x n");
  // Any raw problem stops here, because the reader would refuse the file.
  if (!problems.empty()) return true;

  store::TArquivoDeSerie lp;
  std::vector<store::TRegistroLP> records;
  if (!readFile(file, true, lp, records, error)) return false;
  // Dates must strictly increase, so duplicates are reported too; records are numbered from 1 in
  // the messages.
  for (std::size_t i = 1; i < records.size(); ++i)
    if (records[i].Data <= records[i - 1].Data)
      problems.push_back("registro " + std::to_string(i + 1) + " (" + dateText(records[i].Data) +
                         ") não vem depois do anterior (" + dateText(records[i - 1].Data) + ")");
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto& r = records[i];
    // The break limits each record to one report, whatever number of its values fail.
    for (const float v : {r.Abertura, r.Maximo, r.Minimo, r.Fechamento, r.Medio, r.Volume})
      if (!std::isfinite(v) || v < 0) {
        problems.push_back("registro " + std::to_string(i + 1) + " tem valor inválido");
        break;
      }
  }
  // The header's count byte is checked against the number of event slots the header has.
  const int declared = lp.header()[store::kEventCountOffset];
  if (declared > store::kHeaderEventSlots)
    problems.push_back("cabeçalho declara " + std::to_string(declared) + " eventos (máximo 120)");
  // The overflow file can add problems; failing to read it ends the check with false.
  if (!checkOverflowFile(lp, problems, error)) return false;
  int index = 0;
  for (const auto& e : lp.events()) {
    ++index;
    const double factor = store::shortRealToFactor(e.Fator);
    if (!kindName(e.Tipo))
      problems.push_back("evento " + std::to_string(index) + " de tipo desconhecido (" + std::to_string(e.Tipo) + ")");
    if (e.Data == 0) problems.push_back("evento " + std::to_string(index) + " sem data");
    // A factor that is not finite, or whose magnitude is 1e-10 or less, counts as invalid.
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
    error = "Erro na leitura da pasta " + directory.string() + ": " + platform::systemReason(ec.value());
    return false;
  }
  // Sorted so the listing comes out in the same order whatever order the directory gives.
  std::sort(files.begin(), files.end());
  out << "Série\tRegistros\tPrimeiro dia\tÚltimo dia\tEventos\n";
  for (const auto& file : files) {
    store::TArquivoDeSerie lp;
    lp.AbreArquivo(file.string(), store::TArquivoDeSerie::Access::ReadOnly);
    if (!lp.Aberto) {
      // A file that will not open gets its own line and the listing goes on.
      out << printableName(file.filename().string()) << "\t(não abre: " << printableName(lp.errorText()) << ")\n";
      continue;
    }
    // A count of 0 would hide an overflow file that could not be read.
    const std::string events = lp.LoadHeader() ? std::to_string(lp.eventCount()) : "? (" + lp.errorText() + ")";
    // With no records the first day is 0, which prints as "-".
    const std::uint16_t first = lp.NumRegistros > 0 ? lp.DiaDoRegistro(1) : 0;
    out << printableName(store::NomeDaSerie(file.string())) << '\t' << lp.NumRegistros << '\t' << dateText(first)
        << '\t' << dateText(lp.DataUltimaAtualizacao()) << '\t' << events << '\n';
    lp.FechaArquivo();
  }
  return true;
}

}  // namespace lptool
