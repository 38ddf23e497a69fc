/*
 * Draws the chart without a window. Options are declared, and requestOf turns the parsed arguments
 * into a ChartRequest: the series list comes from a --mch file or from the positional arguments,
 * and the other options then override it. draw checks the list, builds the chart with the window's
 * own builder and renders the PNG and the CSV into memory. Only then does writeOutputs touch any
 * file. Bad arguments raise UsageError; failures while drawing or writing raise
 * std::runtime_error.
 */
#include "apps/lpcharts/command_line.h"

#include <QChart>
#include <QCommandLineParser>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "apps/lpcharts/chart_drawing.h"
#include "apps/lpcharts/multi_chart.h"
#include "apps/multiserie/multichart_list_file.h"
#include "apps/multiserie/series_choice.h"
#include "platform/file.h"
#include "platform/number_text.h"
#include "platform/usage_error.h"
#include "platform/widgets/command_line_help.h"
#include "store/full_date.h"
#include "store/process_values.h"

namespace lpcharts {
namespace {

using platform::UsageError;

// These limits are repeated in the help texts and error messages; change them together.
constexpr int kMinPeriods = 10, kMaxPeriods = 1750, kDefaultPeriods = 200;
constexpr int kMinSide = 200, kMaxSide = 8000;
constexpr QSize kDefaultSize(1000, 700);

// An empty png or csv means that output was not asked for; a csv of "-" means standard output.
struct ChartRequest {
  multiserie::MultichartList list;
  ChartReference reference;
  std::string png;
  QSize size = kDefaultSize;
  std::string csv;
};

void addOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(
      QString::fromUtf8("Desenha os fechamentos de até 20 séries LP num gráfico, cada uma com a sua referência\n"
                        "em 100%, e grava o gráfico como imagem PNG ou os seus valores como texto, sem abrir\n"
                        "janela. Sem argumentos, abre a janela do programa."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOptions({
      {"base", QString::fromUtf8("Referência de 100%: media (padrão) ou uma data DD/MM/AAAA."), "media|data"},
      {"periods", QString::fromUtf8("Número de períodos, de 10 a 1750 (padrão: 200, ou o da lista --mch)."), "n"},
      {"weekly", QString::fromUtf8("Barras semanais (padrão: diárias).")},
      {"keep-holidays", QString::fromUtf8("Mantém os feriados e dias sem cotação (padrão: tira).")},
      {"indexer", QString::fromUtf8("Série LP do indexador: as séries ficam indexadas."), "arquivo"},
      {"png", QString::fromUtf8("Grava o gráfico nesta imagem PNG."), "arquivo"},
      {"size", QString::fromUtf8("Tamanho da imagem em pixels, cada lado de 200 a 8000 (padrão: 1000x700)."), "LxA"},
      {"csv", QString::fromUtf8("Grava os pontos do gráfico neste texto (\"-\": saída padrão)."), "arquivo"},
      {"mch",
       QString::fromUtf8("Lista de séries (.MCH) com o indexador e as opções; as opções dadas aqui "
                         "prevalecem sobre as da lista."),
       "arquivo"},
  });
  parser.addPositionalArgument("series", QString::fromUtf8("Arquivos de séries LP (de 1 a 20)."), "[SERIE...]");
}

// "200" passes; "5", "2000" and "abc" raise UsageError.
int periodsOption(const QString& text) {
  const auto periods = platform::parseInt(text.toStdString());
  if (!periods || *periods < kMinPeriods || *periods > kMaxPeriods)
    throw UsageError("--periods: \"" + text.toStdString() + "\" não é um número de 10 a 1750");
  return static_cast<int>(*periods);
}

QSize sizeOption(const QString& text) {
  // Splitting is on lowercase x only: "1200x800" gives 1200 by 800, while "1200X800", "1200" and
  // "1x2x3" fail.
  const QStringList sides = text.split(u'x');
  std::optional<std::int64_t> width, height;
  if (sides.size() == 2) {
    width = platform::parseInt(sides[0].toStdString());
    height = platform::parseInt(sides[1].toStdString());
  }
  if (!width || !height || *width < kMinSide || *width > kMaxSide || *height < kMinSide || *height > kMaxSide)
    throw UsageError("--size: \"" + text.toStdString() + "\" não é LARGURAxALTURA com lados de 200 a 8000");
  return QSize(static_cast<int>(*width), static_cast<int>(*height));
}

ChartReference referenceOption(const QString& text) {
  ChartReference reference;
  // "media" in any letter case keeps the default average reference.
  if (text.compare(u"media", Qt::CaseInsensitive) == 0) return reference;
  const std::string typed = text.toStdString();
  const auto date = store::parseFullDate(typed);
  if (!date) throw UsageError("--base: Data inválida \"" + typed + "\" (media, ou " + store::kFullDateForm + ")");
  reference.average = false;
  reference.day = date->dayNumber;
  // The typed text is kept for the value axis's title and for error messages.
  reference.text = typed;
  return reference;
}

ChartRequest requestOf(const QCommandLineParser& parser) {
  ChartRequest request;
  multiserie::MultichartList& list = request.list;
  if (parser.isSet("mch")) {
    // A --mch list and positional series are mutually exclusive.
    if (!parser.positionalArguments().isEmpty())
      throw UsageError("dê as séries pela lista --mch ou na linha de comando, não pelas duas");
    list = multiserie::loadMultichartList(parser.value("mch").toStdString(), multiserie::ProgramBuild::Lpcharts,
                                          store::DiretorioLP);
    // A list's out-of-range period count is quietly held in range (5 becomes 10), whereas an
    // out-of-range --periods is an error.
    list.periods = std::clamp<std::int32_t>(list.periods, kMinPeriods, kMaxPeriods);
  } else {
    for (const QString& path : parser.positionalArguments()) list.series.push_back(path.toStdString());
    if (list.series.empty()) throw UsageError("nenhuma série: dê os arquivos LP ou --mch (veja --help)");
    if (list.series.size() > multiserie::kMaxSeries) throw UsageError("Máximo de 20 séries por gráfico");
    // Without a list, these are the defaults: 200 periods, with holidays removed.
    list.periods = kDefaultPeriods;
    list.removeHolidays = true;
  }
  // The options are applied after the list is read, so they win over it.
  if (parser.isSet("periods")) list.periods = periodsOption(parser.value("periods"));
  if (parser.isSet("weekly")) list.weekly = true;
  if (parser.isSet("keep-holidays")) list.removeHolidays = false;
  if (parser.isSet("indexer")) {
    list.indexer = parser.value("indexer").toStdString();
    // Naming an indexer also turns indexing on.
    list.indexed = true;
  }
  if (parser.isSet("base")) request.reference = referenceOption(parser.value("base"));
  if (parser.isSet("size")) request.size = sizeOption(parser.value("size"));
  request.png = parser.value("png").toStdString();
  request.csv = parser.value("csv").toStdString();
  // At least one output is required; --csv - counts as one.
  if (request.png.empty() && request.csv.empty()) throw UsageError("dê --png ou --csv (veja --help)");
  return request;
}

std::vector<SeriesChoice> choicesOf(const multiserie::MultichartList& list) {
  std::vector<SeriesChoice> choices;
  // There is one choice per series, in list order, with its definition taken by index from the
  // list.
  for (std::size_t i = 0; i < list.series.size(); ++i)
    choices.push_back({multiserie::seriesDefinition(list, i), multiserie::seriesName(list.series[i])});
  return choices;
}

// Both files are complete in their temporary places before either replaces its target.
void writeOutputs(const ChartRequest& request, const std::string& png, const std::string& csv,
                  std::ostream& standardOutput, std::ostream& messages) {
  // Each writer holds a pointer to its bytes; png and csv are the caller's strings and outlive the
  // writers.
  std::vector<std::pair<std::unique_ptr<platform::AtomicFileWriter>, const std::string*>> writers;
  if (!request.png.empty()) writers.emplace_back(std::make_unique<platform::AtomicFileWriter>(request.png), &png);
  if (!request.csv.empty() && request.csv != "-")
    writers.emplace_back(std::make_unique<platform::AtomicFileWriter>(request.csv), &csv);
  // Every temporary file is opened and fully written before the first commit, so a failed write
  // raises before any target is replaced.
  for (auto& [writer, bytes] : writers)
    if (!writer->open() || !writer->write(*bytes)) throw std::runtime_error(writer->errorText());
  for (auto& [writer, bytes] : writers)
    if (!writer->commit()) throw std::runtime_error(writer->errorText());
  // Standard output gets the values only after every file has been committed.
  if (request.csv == "-") platform::checkAnswerWritten(standardOutput << csv << std::flush);
  // Said on the messages' stream, so that values written to standard output stay clean.
  if (!request.png.empty()) messages << "lpcharts: gráfico gravado em " << request.png << "\n";
  if (!request.csv.empty() && request.csv != "-") messages << "lpcharts: valores gravados em " << request.csv << "\n";
}

void draw(const ChartRequest& request, std::ostream& standardOutput, std::ostream& messages) {
  // The list's problems are reported before any chart is built.
  if (const auto problem = multiserie::closingProblem(request.list, multiserie::ProgramBuild::Lpcharts))
    throw std::runtime_error(problem->message);
  QChart chart;
  setUpChart(chart);
  std::string error;
  if (!drawChart(chart, choicesOf(request.list), request.reference, error)) throw std::runtime_error(error);
  std::string png;
  if (!request.png.empty()) {
    png = chartPng(chart, request.size);
    // An empty result means the PNG could not be made.
    if (png.empty()) throw std::runtime_error("Erro na criação da imagem PNG para " + request.png);
  }
  // Days become date-axis times through a DayClock in the system's zone.
  const std::string csv = request.csv.empty() ? std::string() : chartValuesText(chart, DayClock());
  writeOutputs(request, png, csv, standardOutput, messages);
}

}  // namespace

int runCommandLine(const QStringList& arguments, std::ostream& standardOutput, std::ostream& messages) {
  QCommandLineParser parser;
  addOptions(parser);
  // The callback builds the request and draws; any exception it raises is left to
  // platform::runCommandLine.
  return platform::runCommandLine(parser, arguments, {"lpcharts", standardOutput, messages}, [&] {
    draw(requestOf(parser), standardOutput, messages);
    return 0;
  });
}

}  // namespace lpcharts
