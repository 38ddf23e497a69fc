#include "apps/lpbulk/command_line.h"

#include <QCommandLineParser>

#include <string>
#include <vector>

#include "apps/lpbulk/asset_code.h"
#include "apps/lpbulk/bulk_export.h"
#include "apps/lpbulk/export_report.h"
#include "platform/file.h"
#include "platform/usage_error.h"
#include "store/full_date.h"
#include "store/process_values.h"

namespace lpbulk {
namespace {

using platform::UsageError;

std::uint16_t dayOption(const QCommandLineParser& parser, const QString& name) {
  const std::string text = parser.value(name).toStdString();
  const auto date = store::parseFullDate(text);
  if (!date)
    throw UsageError("--" + name.toStdString() + ": data inválida \"" + text + "\" (" + store::kFullDateForm + ")");
  return date->dayNumber;
}

std::vector<ValueItem> fieldsOption(const QCommandLineParser& parser) {
  if (!parser.isSet("fields")) return {ValueItem::Maximo, ValueItem::Minimo, ValueItem::Fechamento};
  const QString text = parser.value("fields");
  std::vector<ValueItem> items;
  if (text.trimmed().isEmpty()) return items;  // no item checked
  for (const QString& name : text.split(',')) {
    const auto item = itemFromName(name.trimmed().toStdString());
    if (!item)
      throw UsageError("--fields: campo desconhecido \"" + name.trimmed().toStdString() +
                       "\" (os campos são MAX, MIN, FECH, NNEG e VOL)");
    items.push_back(*item);
  }
  return items;
}

std::vector<std::string> assetListFile(const std::string& file) {
  std::string bytes;
  std::string error;
  if (!platform::readWholeFile(file, bytes, &error)) throw UsageError("--assets-file: " + error);
  auto lines = assetListLines(bytes);
  if (!lines) throw UsageError("--assets-file: " + file + " não está em UTF-8");
  return std::move(*lines);
}

BulkExportRequest requestOf(const QCommandLineParser& parser) {
  for (const char* required : {"from", "to", "output"})
    if (!parser.isSet(required)) throw UsageError(std::string("falta --") + required + " (veja --help)");
  BulkExportRequest request;
  request.firstDay = dayOption(parser, "from");
  request.lastDay = dayOption(parser, "to");
  request.items = fieldsOption(parser);
  request.lpDirectory = parser.isSet("dir") ? parser.value("dir").toStdString() : store::DiretorioLP;
  if (parser.isSet("assets-file")) request.assetLines = assetListFile(parser.value("assets-file").toStdString());
  for (const QString& asset : parser.positionalArguments()) request.assetLines.push_back(asset.toStdString());
  return request;
}

int exportTo(const std::string& output, const BulkExportRequest& request, TableOutput& standardOutput,
             std::ostream& messages) {
  BulkExportSummary summary;
  std::string error;
  const bool done = output == "-" ? writeBulkTable(request, standardOutput, summary, error)
                                  : exportBulkTable(request, output, summary, error);
  if (!done) {
    messages << "lpbulk: " << error << "\n";
    return kExitFailure;
  }
  if (!summary.assetsWithoutFile.empty()) messages << "lpbulk: " << reportLine(summary) << "\n";
  return 0;
}

}  // namespace

int runCommandLine(const QStringList& arguments, TableOutput& standardOutput, std::ostream& messages) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QString::fromUtf8("Exporta valores de uma lista de ativos, um dia útil por linha, para uma tabela de texto\n"
                        "separada por tabulações (Windows-1252, CR LF), como a janela do programa.\n"
                        "Os códigos do --assets-file vêm antes dos dados na linha de comando."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  parser.addOptions({
      {"from", QString::fromUtf8("Primeiro dia (DD/MM/AAAA)."), "data"},
      {"to", QString::fromUtf8("Último dia (DD/MM/AAAA)."), "data"},
      {"dir", QString::fromUtf8("Diretório dos arquivos LP (padrão: o do programa)."), "dir"},
      {"fields",
       QString::fromUtf8("Campos, separados por vírgulas: MAX, MIN, FECH, NNEG, VOL "
                         "(padrão: MAX,MIN,FECH; vazio: nenhum)."),
       "campos"},
      {"assets-file", QString::fromUtf8("Arquivo com um código de ativo por linha (UTF-8)."), "arquivo"},
      {"output", QString::fromUtf8("Arquivo de saída; \"-\" para a saída padrão."), "arquivo"},
  });
  parser.addPositionalArgument("ativos", QString::fromUtf8("Códigos de ativos."), "[ATIVO...]");

  if (!parser.parse(arguments)) {
    messages << "lpbulk: " << parser.errorText().toStdString() << " (veja --help)\n";
    return kExitUsage;
  }
  if (parser.isSet(help) || parser.isSet("help-all"))
    return standardOutput.write(parser.helpText().toStdString()) ? 0 : kExitFailure;
  if (parser.isSet(version)) return standardOutput.write("lpbulk " LP_VERSION "\n") ? 0 : kExitFailure;
  try {
    return exportTo(parser.value("output").toStdString(), requestOf(parser), standardOutput, messages);
  } catch (const UsageError& e) {
    messages << "lpbulk: " << e.what() << "\n";
    return kExitUsage;
  }
}

}  // namespace lpbulk
