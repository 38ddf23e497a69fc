/*
 * Turns the lpsheet command line into one export with no window. runCommandLine declares the
 * options, then, inside the callback given to platform::runCommandLine, checks --format and
 * --output, builds a SheetExportRequest with requestOf and writes it with exportTo. The request
 * starts from the wizard's defaults and takes its series either from a --mch list or from
 * positional arguments; then each option that is set overrides what the list gave. Bad input
 * raises UsageError out of that callback, and a success sends one writtenLine to the messages
 * stream.
 */
#include "apps/lpsheet/command_line.h"

#include <QCommandLineParser>

#include <algorithm>
#include <string>
#include <string_view>

#include "apps/lpsheet/export_field.h"
#include "apps/lpsheet/export_metastock.h"
#include "apps/lpsheet/export_request.h"
#include "apps/lpsheet/export_xls.h"
#include "apps/multiserie/multichart_list_file.h"
#include "platform/clock.h"
#include "platform/number_text.h"
#include "platform/text_codec.h"
#include "platform/usage_error.h"
#include "platform/widgets/command_line_help.h"
#include "store/calendar.h"
#include "store/full_date.h"
#include "store/process_values.h"
#include "xls/xls_file.h"
#include "xls/xlsx_file.h"

namespace lpsheet {
namespace {

// The upper bound both for --bars and for a list's periods; it is the same 10000 that the help
// text and the error message quote.
constexpr int kMaxBars = 10000;

using platform::UsageError;

enum class Format { Xls, Xlsx, Metastock };

// Every name the parser knows, help and version ones included, so that isCommandLineOption can
// tell lpsheet options from other arguments. A new option must be added here as well as in
// addOptions.
const QStringList& optionNames() {
  static const QStringList names{"format",   "output", "bars", "weekly",  "remove-holidays",
                                 "indexer",  "fields", "mch",  "today",   "help",
                                 "help-all", "h",      "?",    "version", "v"};
  return names;
}

void addOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(QString::fromUtf8(
      "Exporta séries LP para uma planilha Excel (BIFF2 ou XLSX) ou um arquivo Metastock ASCII,\ncomo o "
      "assistente do programa, sem abrir janela e sem alterar as escolhas guardadas.\n"
      "Sem opções, a palavra AUTO repete a última exportação do assistente no diretório atual.\n"
      "Com --options, sozinha, abre só a janela \"Opções do Wex\"."));
  parser.addHelpOption();
  parser.addVersionOption();
  // Options that have a third entry take a value; weekly and remove-holidays are plain switches
  // that are only tested with isSet.
  parser.addOptions({
      {"format",
       QString::fromUtf8("Formato: xls (BIFF2), xlsx (Office Open XML, com datas e casas decimais formatadas) "
                         "ou metastock."),
       "formato"},
      {"output", QString::fromUtf8("Arquivo de saída; \"-\" manda o texto Metastock à saída padrão."), "arquivo"},
      {"bars", QString::fromUtf8("Número de barras, de 1 a 10000 (padrão: 1, ou o da lista --mch)."), "n"},
      {"weekly", QString::fromUtf8("Barras semanais (padrão: diárias).")},
      {"remove-holidays", QString::fromUtf8("Tira os feriados e dias sem cotação.")},
      {"indexer", QString::fromUtf8("Série LP do indexador: as séries ficam indexadas."), "arquivo"},
      {"fields",
       QString::fromUtf8("Campos da planilha, separados por vírgulas, na ordem das colunas: "
                         "Fechamento, Abertura, Máximo, Minimo, Volume, Negócios "
                         "(padrão: Fechamento)."),
       "campos"},
      {"mch",
       QString::fromUtf8("Lista de séries (.MCH) com o indexador e as opções; as opções dadas "
                         "aqui prevalecem sobre as da lista."),
       "arquivo"},
      {"today", QString::fromUtf8("Data tomada como hoje (DD/MM/AAAA)."), "data"},
  });
  parser.addPositionalArgument("series", QString::fromUtf8("Arquivos de séries LP."), "[SERIE...]");
}

// Matched case-insensitively, so "XLSX" is accepted; the error quotes the value as it was given.
// It is only called after --format was checked as set.
Format formatOption(const QCommandLineParser& parser) {
  const QString format = parser.value("format").toLower();
  if (format == "xls") return Format::Xls;
  if (format == "xlsx") return Format::Xlsx;
  if (format == "metastock") return Format::Metastock;
  throw UsageError("--format: formato desconhecido \"" + parser.value("format").toStdString() +
                   "\" (use xls, xlsx ou metastock)");
}

// A parse failure, 0 or 10001 all raise; for example, "250" gives 250.
int barsOption(const QString& text) {
  const auto bars = platform::parseInt(text.toStdString());
  if (!bars || *bars < 1 || *bars > kMaxBars)
    throw UsageError("--bars: \"" + text.toStdString() + "\" não é um número de 1 a 10000");
  return static_cast<int>(*bars);
}

// An empty --fields gives no codes, which checkRequest later refuses. Names must match exactly
// after the split on commas, so "Fechamento, Volume" fails on the blank before Volume, and a
// trailing comma fails on the empty name.
std::vector<int> fieldsOption(const QString& text) {
  std::vector<int> codes;
  if (text.isEmpty()) return codes;
  for (const QString& name : text.split(',')) {
    const int code = fieldCode(name.toStdString());
    if (code == 0)
      throw UsageError("--fields: campo desconhecido \"" + name.toStdString() +
                       "\" (os campos são Fechamento, Abertura, Máximo, Minimo, Volume e Negócios)");
    codes.push_back(code);
  }
  return codes;
}

// Pins the clock, so that the store's "today" and the automatic names follow.
void todayOption(const std::string& text) {
  const auto date = store::parseFullDate(text);
  if (!date) throw UsageError("--today: data inválida \"" + text + "\" (" + store::kFullDateForm + ")");
  // From here on, every clock read returns that date at noon; the other fields stay as
  // LocalDateTime is default-built.
  platform::setClockSource([date = *date] {
    platform::LocalDateTime now;
    now.year = date.year;
    now.month = date.month;
    now.day = date.day;
    now.hour = 12;
    return now;
  });
  store::updateToday();
}

// The series and options of a list file, as the wizard takes them from the dialog.
void takeList(const std::string& file, SheetExportRequest& request) {
  const auto list = multiserie::loadMultichartList(file, multiserie::ProgramBuild::Lpsheet, store::DiretorioLP);
  request.series = list.series;
  // A list that names an indexer but is not marked as indexed exports its series unindexed.
  request.indexer = list.indexed ? list.indexer : std::string();
  // A list's periods are forced into 1..10000: 0 becomes 1 and 20000 becomes 10000, where the same
  // values given to --bars would be refused.
  request.bars = std::clamp<int>(list.periods, 1, kMaxBars);
  request.periodicity = list.weekly ? kWeekly : kDaily;
  request.removeHolidays = list.removeHolidays;
}

// The order matters: the series source is read first, then each option that is set replaces the
// list's value, so --bars 5 beats the list's periods.
SheetExportRequest requestOf(const QCommandLineParser& parser) {
  SheetExportRequest request;
  // This default column stays when --fields is absent; a list never changes it.
  request.fieldCodes = {fieldCode("Fechamento")};
  if (parser.isSet("mch")) {
    // Mixing the two sources is refused rather than merged.
    if (!parser.positionalArguments().isEmpty())
      throw UsageError("dê as séries pela lista --mch ou na linha de comando, não pelas duas");
    takeList(parser.value("mch").toStdString(), request);
  } else {
    for (const QString& path : parser.positionalArguments()) request.series.push_back(path.toStdString());
    if (request.series.empty()) throw UsageError("nenhuma série: dê os arquivos LP ou --mch (veja --help)");
  }
  if (parser.isSet("bars")) request.bars = barsOption(parser.value("bars"));
  if (parser.isSet("weekly")) request.periodicity = kWeekly;
  if (parser.isSet("remove-holidays")) request.removeHolidays = true;
  if (parser.isSet("indexer")) request.indexer = parser.value("indexer").toStdString();
  if (parser.isSet("fields")) request.fieldCodes = fieldsOption(parser.value("fields"));
  // The date is pinned before the next line reads store::Hoje, so request.today carries the
  // --today date.
  if (parser.isSet("today")) todayOption(parser.value("today").toStdString());
  request.today = store::Hoje;
  return request;
}

// What was written, for the line after a success.
std::string exportTo(Format format, const std::string& output, const SheetExportRequest& request,
                     std::ostream& standardOutput, bool terminalOutput) {
  // The workbook branches count rows, the two heading rows included; the Metastock branches count
  // quote lines.
  if (format == Format::Xls) {
    xls::TXlsFile book;
    const int rows = ExportXLS(request, book);
    book.SaveToFile(output);
    return writtenLine(true, rows, "em " + output);
  }
  if (format == Format::Xlsx) {
    xls::XlsxFile book(platform::userSeparators().shortDate);
    const int rows = ExportXLSX(request, book);
    book.saveToFile(output);
    return writtenLine(true, rows, "em " + output);
  }
  // Metastock dates use the user's date separator between month, day and year.
  const char dateSeparator = platform::userSeparators().date;
  // A named file goes through exportMetastockFile, which replaces it only when the whole export
  // succeeds; "-" streams to standard output instead.
  if (output != "-") return writtenLine(false, exportMetastockFile(request, dateSeparator, output), "em " + output);
  const int quotes = writeMetastock(request, dateSeparator, [&](std::string_view bytes) {
    // A terminal gets the Windows-1252 bytes converted to UTF-8 so that accents show; any other
    // destination gets the bytes unchanged.
    const std::string shown = terminalOutput ? platform::cp1252ToUtf8(bytes) : std::string(bytes);
    platform::checkAnswerWritten(standardOutput.write(shown.data(), static_cast<std::streamsize>(shown.size())));
  });
  // The stream state is checked after every piece and once more after the final flush.
  platform::checkAnswerWritten(standardOutput.flush());
  return writtenLine(false, quotes, "na saída padrão");
}

}  // namespace

// "--bars=5" reduces to "bars" and gives true, and so does "-h". A lone "-" is too short and
// "--bogus" is not listed, so both give false. A single dash also accepts long names, so "-format"
// gives true.
bool isCommandLineOption(QStringView argument) {
  if (argument.size() < 2 || argument[0] != u'-') return false;
  QStringView name = argument.mid(argument.startsWith(u"--") ? 2 : 1);
  if (const auto equals = name.indexOf(u'='); equals >= 0) name = name.left(equals);
  return optionNames().contains(name.toString());
}

// Only a count of 1 is singular: writtenLine(true, 1, "em a.xls") gives "1 linha gravada em
// a.xls", while 0 takes the plural.
std::string writtenLine(bool workbook, int count, const std::string& where) {
  if (workbook) return std::to_string(count) + (count == 1 ? " linha gravada " : " linhas gravadas ") + where;
  return std::to_string(count) + (count == 1 ? " cotação gravada " : " cotações gravadas ") + where;
}

int runCommandLine(const QStringList& arguments, std::ostream& standardOutput, std::ostream& messages,
                   bool terminalOutput) {
  QCommandLineParser parser;
  addOptions(parser);
  return platform::runCommandLine(parser, arguments, {"lpsheet", standardOutput, messages}, [&] {
    // Checked before anything else, so a missing option fails before the format is parsed or any
    // series is read.
    for (const char* required : {"format", "output"})
      if (!parser.isSet(required)) throw UsageError(std::string("falta --") + required + " (veja --help)");
    const Format format = formatOption(parser);
    const std::string output = parser.value("output").toStdString();
    // Only Metastock text can go to standard output; a workbook with "-" is refused before any
    // series loads.
    if (format != Format::Metastock && output == "-") throw UsageError("--output: a planilha precisa de um arquivo");
    // requestOf runs only after the format and output checks pass, so a --today pin happens just
    // before the export.
    const std::string written = exportTo(format, output, requestOf(parser), standardOutput, terminalOutput);
    messages << "lpsheet: " << written << "\n";
    return 0;
  });
}

}  // namespace lpsheet
