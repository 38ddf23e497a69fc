/*
 * Produces the Metastock ASCII text. writeMetastock validates the request, then loads the series
 * one at a time, turns each kept bar into a comma-separated line and hands the text to a sink in
 * pieces of about 64 KiB. ExportMetastock collects those pieces into a string. exportMetastockFile
 * streams them into an ExportFileWriter that is committed only after the last piece. Tickers are
 * checked up front, so a bad list writes nothing, and again per series to get their bytes.
 */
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
  if (periodicity == kDaily) return 'D';
  if (periodicity == kWeekly) return 'W';
  return '?';
}

// "mm/dd/yy" with the given separator.
void appendDate(std::string& out, std::uint16_t day, char separator) {
  // Month comes first and the year keeps two digits: 5 March 2024 with '/' gives "03/05/24".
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
  const std::string ticker = metastockTicker(entry);
  if (ticker.find(',') != std::string::npos)
    throw ESheetExportError("O código " + ticker + " da série " + entry +
                            " contém \",\", que deslocaria as colunas do arquivo Metastock");
  std::string offending;
  // No value comes back when a character has no Windows-1252 byte; offending then holds that
  // character for the message.
  auto bytes = platform::utf8ToCp1252(ticker, &offending);
  if (!bytes)
    throw ESheetExportError("O código " + ticker + " da série " + entry + " contém o caractere \"" + offending +
                            "\", que o arquivo Metastock não pode gravar");
  return *bytes;
}

}  // namespace

std::string metastockTicker(const std::string& entry) {
  std::string ticker = store::toUpperAscii(platform::windowsFileName(entry));
  // erase takes at most 10 characters from the first ".", so "PETR4.LP" gives "PETR4", but
  // "A.123456789BC" keeps its tail and gives "ABC".
  if (const auto point = ticker.find('.'); point != std::string::npos) ticker.erase(point, kTickerCut);
  return ticker;
}

void checkMetastockRequest(const SheetExportRequest& request) {
  // Every ticker is checked before any series loads, so a bad name anywhere in the list stops the
  // export with nothing written.
  checkSeriesCount(request);
  for (const std::string& entry : request.series) tickerBytes(entry);
}

int writeMetastock(const SheetExportRequest& request, char dateSeparator, const MetastockSink& sink,
                   const ExportProgress& progress) {
  // The check is repeated here, so a direct caller gets the same refusals before the sink sees a
  // byte.
  checkMetastockRequest(request);
  progress.gauge(0);
  // Each series is created for bars + 100 records, though at most the last `bars` records are
  // written.
  auto series = createSeries(request, request.bars + 100);

  // The heading belongs to the first piece, so even an export with no quote lines sends one piece.
  std::string text = std::string(kHeading) + kLineEnd;
  // There is room for one piece plus a line, because a piece is handed on as soon as it reaches
  // kPieceSize.
  text.reserve(kPieceSize + 256);
  const char period = periodLetter(request.periodicity);
  const int count = static_cast<int>(series.size());
  int quotes = 0;
  for (int i = 0; i < count; ++i) {
    // The gauge shows the share of series started: series 3 of 10 reports 30. It never reaches 100
    // here.
    progress.gauge(i * 100 / count);
    auto& loaded = series[static_cast<std::size_t>(i)];
    store::TArquivoLP& component = *loaded;
    loadSeries(component);
    const std::string ticker = tickerBytes(request.series[static_cast<std::size_t>(i)]);
    const int records = component.NumRecs();
    // With 250 records and 100 bars, j runs from 99 down to 0 and positions 151..250 are read,
    // oldest first; with only 40 records, at most 40 lines are written.
    const int n = std::min(request.bars, records);
    for (int j = n - 1; j >= 0; --j) {
      component.setPosicao(records - j);
      // Bars with a zero close or high are skipped and not counted, so a series can write fewer
      // than n lines.
      if (component.Fechamento() == 0 || component.Maximo() == 0) continue;
      text += ticker;
      text += ',';
      text += period;
      text += ',';
      appendDate(text, static_cast<std::uint16_t>(component.Data()), dateSeparator);
      // Six values follow the date; the trade count fills the heading's last column, <o/i>.
      for (const double value : {component.Abertura(), component.Maximo(), component.Minimo(), component.Fechamento(),
                                 component.Volume(), component.NumNeg()})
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
  // The tail under kPieceSize goes out last; an empty remainder is not sent.
  if (!text.empty()) sink(text);
  return quotes;
}

std::string ExportMetastock(const SheetExportRequest& request, char dateSeparator, const ExportProgress& progress) {
  std::string text;
  // The string grows with the whole export, unlike the sink of exportMetastockFile.
  writeMetastock(
      request, dateSeparator, [&](std::string_view bytes) { text += bytes; }, progress);
  return text;
}

int exportMetastockFile(const SheetExportRequest& request, char dateSeparator, const std::filesystem::path& file,
                        const ExportProgress& progress) {
  // The request is checked before the writer is created, so a refused request never opens the
  // file.
  checkMetastockRequest(request);
  ExportFileWriter out(file);
  const int quotes = writeMetastock(
      request, dateSeparator, [&](std::string_view bytes) { out.write(bytes); }, progress);
  // Reached only when every series loaded and every write succeeded; an exception raised earlier
  // leaves the old file in place.
  out.commit();
  return quotes;
}

}  // namespace lpsheet
