#include "apps/lpsheet/export_metastock.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "apps/lpsheet/export_error.h"
#include "apps/lpsheet/export_file.h"
#include "apps/lpsheet/export_series.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/text_codec.h"
#include "store/calendar.h"
#include "store/day_number_text.h"
#include "store/series/arquivo_lp.h"
#include "store/short_text.h"

namespace lpsheet {
namespace {

constexpr const char* kHeading = "<ticker>,<per>,<date>,<open>,<high>,<low>,<close>,<vol>,<o/i>";
constexpr const char* kLineEnd = "\r\n";
constexpr std::size_t kTickerCut = 10;
// What the sink receives at a time: large enough that a file takes few system calls.
constexpr std::size_t kPieceSize = 1 << 16;

char periodLetter(int periodicity) {
  if (periodicity == kDiario) return 'D';
  if (periodicity == kWeekly) return 'W';
  return '?';
}

// "mm/dd/yy" with the given separator.
void appendDate(std::string& out, std::uint16_t day, char separator) {
  std::uint16_t d, m, y;
  store::DecodificaData(day, d, m, y);
  out += store::twoDigits(m);
  out += separator;
  out += store::twoDigits(d);
  out += separator;
  out += store::twoDigits(y % 100);
}

// "%8.3f" with the blanks around it removed.
void appendNumber(std::string& out, double value) {
  out += ',';
  platform::appendFixed(out, value, 3);
}

std::string tickerBytes(const std::string& entry) {
  const std::string ticker = MetastockTicker(entry);
  if (ticker.find(',') != std::string::npos)
    throw ESheetExportError("O código " + ticker + " da série " + entry +
                            " contém \",\", que deslocaria as colunas do arquivo Metastock");
  std::string offending;
  auto bytes = platform::utf8ToCp1252(ticker, &offending);
  if (!bytes)
    throw ESheetExportError("O código " + ticker + " da série " + entry + " contém o caractere \"" + offending +
                            "\", que o arquivo Metastock não pode gravar");
  return *bytes;
}

}  // namespace

std::string MetastockTicker(const std::string& entry) {
  std::string ticker = store::toUpperAscii(platform::windowsFileName(entry));
  if (const auto point = ticker.find('.'); point != std::string::npos) ticker.erase(point, kTickerCut);
  return ticker;
}

void CheckMetastockRequest(const SheetExportRequest& request) {
  CheckSeriesCount(request);
  for (const std::string& entry : request.series) tickerBytes(entry);
}

int WriteMetastock(const SheetExportRequest& request, char dateSeparator, const MetastockSink& sink,
                   const ExportProgress& progress) {
  CheckMetastockRequest(request);
  progress.gauge(0);
  auto series = CreateSeries(request, request.bars + 100);

  std::string text = std::string(kHeading) + kLineEnd;
  text.reserve(kPieceSize + 256);
  const char period = periodLetter(request.periodicity);
  const int count = static_cast<int>(series.size());
  int quotes = 0;
  for (int i = 0; i < count; ++i) {
    progress.gauge(i * 100 / count);
    auto& loaded = series[static_cast<std::size_t>(i)];
    store::TArquivoLP& serie = *loaded;
    LoadSeries(serie);
    const std::string ticker = tickerBytes(request.series[static_cast<std::size_t>(i)]);
    const int records = serie.NumRecs();
    const int n = std::min(request.bars, records);
    for (int j = n - 1; j >= 0; --j) {
      serie.setPosicao(records - j);
      if (serie.Fechamento() == 0 || serie.Maximo() == 0) continue;
      text += ticker;
      text += ',';
      text += period;
      text += ',';
      appendDate(text, static_cast<std::uint16_t>(serie.Data()), dateSeparator);
      for (const double value :
           {serie.Abertura(), serie.Maximo(), serie.Minimo(), serie.Fechamento(), serie.Volume(), serie.NumNeg()})
        appendNumber(text, value);
      text += kLineEnd;
      ++quotes;
      if (text.size() >= kPieceSize) {
        sink(text);
        text.clear();
      }
    }
    loaded.reset();  // its items go before the next series loads
  }
  if (!text.empty()) sink(text);
  return quotes;
}

std::string ExportMetastock(const SheetExportRequest& request, char dateSeparator, const ExportProgress& progress) {
  std::string text;
  WriteMetastock(
      request, dateSeparator, [&](std::string_view bytes) { text += bytes; }, progress);
  return text;
}

int ExportMetastockFile(const SheetExportRequest& request, char dateSeparator, const std::filesystem::path& file,
                        const ExportProgress& progress) {
  CheckMetastockRequest(request);
  ExportFileWriter out(file);
  const int quotes = WriteMetastock(
      request, dateSeparator, [&](std::string_view bytes) { out.write(bytes); }, progress);
  out.commit();
  return quotes;
}

}  // namespace lpsheet
