/*
 * Runs the report without a window. runCommandLine declares the options and picks one of two
 * modes: --pdf loads a .RAE report and writes its PDF, and --add-item builds one item from the
 * item options, appends it to the report file and saves it. itemOf fills the item as the item
 * dialog would, upper-casing the same fields and storing the comment with CR LF line ends. Every
 * bad argument becomes a platform::UsageError, and parsing, help and version go through
 * platform::runCommandLine, which runs the mode-choosing lambda.
 */
#include "apps/assetreport/command_line.h"

#include <QCommandLineParser>

#include <filesystem>
#include <string>

#include "apps/assetreport/item_text.h"
#include "apps/assetreport/rae_file.h"
#include "apps/assetreport/report_pdf.h"
#include "platform/text_codec.h"
#include "platform/usage_error.h"
#include "platform/widgets/command_line_help.h"

namespace assetreport {
namespace {

using platform::UsageError;

// An option that was not given reads as an empty string, so an item option left out leaves its
// field empty.
std::string option(const QCommandLineParser& parser, const char* name) {
  return parser.value(QString::fromLatin1(name)).toStdString();
}

// Absent --trend gives -1, meaning no trend; given values must lie in -1 to kTrendCount-1, so "4"
// or "x" is a usage error.
std::int32_t trendOption(const QCommandLineParser& parser) {
  if (!parser.isSet("trend")) return kNoTrend;
  bool ok = false;
  const int trend = parser.value("trend").toInt(&ok);
  if (!ok || trend < kNoTrend || trend >= kTrendCount)
    throw UsageError("--trend: \"" + option(parser, "trend") +
                     "\" não é uma tendência (-1 nenhuma, 0 Igual, 1 Alta, 2 Baixa, 3 Indefinida)");
  return trend;
}

TItemAssetReport itemOf(const QCommandLineParser& parser) {
  TItemAssetReport item;
  // Code, support and resistance are upper-cased like the dialog's upper-case fields; the name is
  // kept as typed.
  item.CodAtivo = platform::upperCaseCp1252(option(parser, "code"));
  item.NomeAtivo = option(parser, "name");
  item.Suporte = platform::upperCaseCp1252(option(parser, "support"));
  item.Resistencia = platform::upperCaseCp1252(option(parser, "resistance"));
  item.Comentario = commentOfMemo(option(parser, "comment"));
  item.Tendencia = trendOption(parser);
  // The Windows-1252 check raises EReportError; rethrowing it as UsageError reports it as a bad
  // argument.
  try {
    checkItemTexts(item);
  } catch (const EReportError& e) {
    throw UsageError(e.what());
  }
  if (parser.isSet("picture")) {
    std::string error;
    auto picture = ReportPicture::fromImageFile(option(parser, "picture"), error);
    if (!picture) throw UsageError("--picture: " + error);
    item.Grafico = std::move(*picture);
  }
  return item;
}

int addItem(const QCommandLineParser& parser, std::ostream& messages) {
  const std::filesystem::path file = option(parser, "add-item");
  // The item is built and checked before the file is touched, so bad options leave the report file
  // as it was.
  TItemAssetReport item = itemOf(parser);
  TAssetReportDB report;
  std::error_code ec;
  // A missing file starts an empty report, so the first --add-item creates it; the reported number
  // is the new item's position, e.g. 3 when two were there.
  if (std::filesystem::exists(file, ec)) loadReport(file, report);
  report.Add(std::move(item));
  saveReport(file, report);
  messages << "assetreport: item " << report.Count() << " acrescentado a " << file.string() << "\n";
  return 0;
}

int writePdf(const QCommandLineParser& parser, std::ostream& messages) {
  const QStringList positional = parser.positionalArguments();
  // Exactly one positional argument, the .RAE report; the value of --pdf names the output.
  if (positional.size() != 1) throw UsageError("--pdf pede um relatório (.RAE) e só um");
  const std::filesystem::path output = option(parser, "pdf");
  TAssetReportDB report;
  const std::filesystem::path file = positional.front().toStdString();
  loadReport(file, report);
  writeReportPdf(report, output, reportName(file));
  // Two items per page, rounded up: 3 items give (3+1)/2 = 2 pages, 1 item gives 1.
  const std::size_t pages = (report.Count() + 1) / 2;
  messages << "assetreport: PDF gravado em " << output.string() << " (" << report.Count()
           << (report.Count() == 1 ? " item, " : " itens, ") << pages << (pages == 1 ? " página)" : " páginas)")
           << "\n";
  return 0;
}

}  // namespace

int runCommandLine(const QStringList& arguments, std::ostream& out, std::ostream& messages) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QString::fromUtf8("Relatório de análise gráfica: sem argumentos abre a janela.\n"
                        "--pdf grava o PDF de um relatório (.RAE), como \"Cria PDF\" na janela;\n"
                        "--add-item acrescenta um item a um relatório, criando-o se não existir."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOptions({
      {"pdf", QString::fromUtf8("Grava o PDF do relatório dado em ARQUIVO."), "arquivo"},
      {"add-item", QString::fromUtf8("Acrescenta um item ao relatório ARQUIVO."), "arquivo"},
      {"code", QString::fromUtf8("Código do ativo (em maiúsculas)."), "código"},
      {"name", QString::fromUtf8("Nome do ativo."), "nome"},
      {"support", QString::fromUtf8("Suporte (em maiúsculas)."), "texto"},
      {"resistance", QString::fromUtf8("Resistência (em maiúsculas)."), "texto"},
      {"trend", QString::fromUtf8("Tendência: -1 nenhuma (padrão), 0 Igual, 1 Alta, 2 Baixa, 3 Indefinida."), "n"},
      {"comment", QString::fromUtf8("Comentário; cada linha termina em CR LF."), "texto"},
      {"picture", QString::fromUtf8("Gráfico: qualquer imagem que o programa lê (BMP, PNG, JPEG...)."), "imagem"},
  });
  parser.addPositionalArgument("relatorio", QString::fromUtf8("Com --pdf: o relatório (.RAE)."), "[RELATORIO.RAE]");

  return platform::runCommandLine(parser, arguments, {"assetreport", out, messages}, [&] {
    const bool pdf = parser.isSet("pdf");
    const bool add = parser.isSet("add-item");
    // Equal flags mean both modes or neither, and both cases are refused.
    if (pdf == add) throw UsageError("dê --pdf ou --add-item (veja --help)");
    if (pdf) {
      // Item options mean nothing for --pdf, so each one given is an error rather than being
      // ignored.
      for (const char* itemOption : {"code", "name", "support", "resistance", "trend", "comment", "picture"})
        if (parser.isSet(itemOption)) throw UsageError(std::string("--") + itemOption + " só vale com --add-item");
      return writePdf(parser, messages);
    }
    // --add-item takes its report from its own value, so any positional argument here is extra.
    if (!parser.positionalArguments().isEmpty())
      throw UsageError("argumento a mais: " + parser.positionalArguments().front().toStdString());
    return addItem(parser, messages);
  });
}

}  // namespace assetreport
