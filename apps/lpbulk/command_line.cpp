/*
 * Turns the process arguments into a BulkExportRequest and runs the same export the window runs,
 * then writes one report line to `messages`. Each option helper checks its own input and throws
 * UsageError on bad input. requestOf calls them in a fixed order: required options, the two dates,
 * the fields, the directory, the asset file, then the positional codes. exportTo sends the table
 * to standard output or replaces a file. AnswerBuffer sends the frame's help and version text
 * through the same TableOutput as the table, so both reach the same place.
 */
#include "apps/lpbulk/command_line.h"

#include <QCommandLineParser>

#include <algorithm>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "apps/lpbulk/asset_code.h"
#include "apps/lpbulk/bulk_export.h"
#include "apps/lpbulk/export_report.h"
#include "apps/lpbulk/lp_folder.h"
#include "platform/file.h"
#include "platform/usage_error.h"
#include "platform/widgets/command_line_help.h"
#include "store/full_date.h"
#include "store/process_values.h"

namespace lpbulk {
namespace {

using platform::UsageError;

// The value must parse as a full date. If it does not, the UsageError names the option, the text
// as typed and the expected form. The result is the date's day number.
std::uint16_t dayOption(const QCommandLineParser& parser, const QString& name) {
  const std::string text = parser.value(name).toStdString();
  const auto date = store::parseFullDate(text);
  if (!date)
    throw UsageError("--" + name.toStdString() + ": data inválida \"" + text + "\" (" + store::kFullDateForm + ")");
  return date->dayNumber;
}

// An absent option gives the three default items. A set but blank option gives none. Otherwise
// each comma-separated name, trimmed, must name an item, and items keep the typed order, so "FECH,
// MAX" yields Fechamento then Maximo.
std::vector<ValueItem> fieldsOption(const QCommandLineParser& parser) {
  if (!parser.isSet("fields")) return {ValueItem::Maximo, ValueItem::Minimo, ValueItem::Fechamento};
  const QString text = parser.value("fields");
  std::vector<ValueItem> items;
  if (text.trimmed().isEmpty()) return items;  // no item checked
  for (const QString& name : text.split(',')) {
    const std::string typed = name.trimmed().toStdString();
    const auto item = itemFromName(typed);
    if (!item)
      throw UsageError("--fields: campo desconhecido \"" + typed + "\" (os campos são MAX, MIN, FECH, NNEG e VOL)");
    // The columns follow the window's fixed order, so a second mention could not mean a second column.
    if (std::find(items.begin(), items.end(), *item) != items.end())
      throw UsageError("--fields: campo repetido \"" + typed + "\"");
    items.push_back(*item);
  }
  return items;
}

// Looks for any Unicode Cc character anywhere in the text, such as a tab or a NUL.
bool hasControlCharacter(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// A control character inside a code would shift the columns of the header (a
// tab) or cut it (a NUL); around the code they are trimmed like blanks.
void checkCode(const QString& line, const std::string& where) {
  // Only the code that assetCode takes from the line is tested, so control characters in the rest
  // of the line pass. The message quotes the trimmed line.
  if (hasControlCharacter(QString::fromStdString(assetCode(line.toStdString()))))
    throw UsageError(where + ": o código \"" + line.trimmed().toStdString() +
                     "\" tem um caractere de controle (tabulação, NUL...)");
}

// assetListLines gives no value when the bytes are not UTF-8. Each line is checked with its
// 1-based number and the file name for the message. The lines are returned as typed, not as
// completed codes.
std::vector<std::string> assetListFile(const std::string& file) {
  std::string bytes;
  std::string error;
  if (!platform::readWholeFile(file, bytes, error)) throw UsageError("--assets-file: " + error);
  const auto lines = assetListLines(bytes);
  if (!lines) throw UsageError("--assets-file: " + file + " não está em UTF-8");
  int number = 0;
  for (const std::string& line : *lines)
    checkCode(QString::fromStdString(line), "--assets-file: linha " + std::to_string(++number) + " de " + file);
  return *lines;
}

// Without --dir the program's DiretorioLP is checked instead, and the message then suggests --dir.
// Any folder problem throws here, before anything is written.
std::string directoryOption(const QCommandLineParser& parser) {
  const bool given = parser.isSet("dir");
  const std::string directory = given ? parser.value("dir").toStdString() : store::DiretorioLP;
  const LpFolderCheck check = checkLpFolder(directory);
  if (check.problem.empty()) return directory;
  const std::string what = given ? "--dir: " + check.folder : "a pasta de LPs do programa, " + check.folder + ",";
  throw UsageError(what + " " + check.problem + (given ? "" : " (dê a pasta com --dir)"));
}

// The required options are tested first, so a missing --to is reported before a bad --from. Equal
// dates are accepted and give a one-day range.
BulkExportRequest requestOf(const QCommandLineParser& parser) {
  for (const char* required : {"from", "to", "output"})
    if (!parser.isSet(required)) throw UsageError(std::string("falta --") + required + " (veja --help)");
  BulkExportRequest request;
  request.firstDay = dayOption(parser, "from");
  request.lastDay = dayOption(parser, "to");
  // The window exports the first day of a reversed range; typed here, it is a mistake.
  if (request.lastDay < request.firstDay)
    throw UsageError("--to " + parser.value("to").toStdString() + " é anterior a --from " +
                     parser.value("from").toStdString());
  request.items = fieldsOption(parser);
  request.lpDirectory = directoryOption(parser);
  // Codes from the file are stored before the positional ones, which sets their column order as
  // the help text says.
  if (parser.isSet("assets-file")) request.assetLines = assetListFile(parser.value("assets-file").toStdString());
  int position = 0;
  for (const QString& asset : parser.positionalArguments()) {
    checkCode(asset, "ativo " + std::to_string(++position) + " da linha de comando");
    request.assetLines.push_back(asset.toStdString());
  }
  return request;
}

// "-" selects writeBulkTable onto standardOutput. Any other name goes to exportBulkTable, which
// replaces that file. Neither is given a progress callback. A failure becomes runtime_error
// carrying the export's reason. Success returns 0.
int exportTo(const std::string& output, const BulkExportRequest& request, TableOutput& standardOutput,
             std::ostream& messages) {
  BulkExportSummary summary;
  std::string error;
  const bool toStandardOutput = output == "-";
  const bool done = toStandardOutput ? writeBulkTable(request, standardOutput, summary, error)
                                     : exportBulkTable(request, output, summary, error);
  if (!done) throw std::runtime_error(error);
  messages << "lpbulk: " << reportLine(summary, toStandardOutput ? "na saída padrão" : "em " + output) << "\n";
  return 0;
}

// The frame's answers (the help, the version) reach the table's output as text.
class AnswerBuffer : public std::streambuf {
 public:
  explicit AnswerBuffer(TableOutput& output) : output_(output) {}

 protected:
  // Returns the full size on success and 0 on failure, so a failed write puts the ostream into a
  // bad state.
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    return output_.writeText(std::string_view(text, static_cast<std::size_t>(size))) ? size : 0;
  }
  // Single characters arrive here. An eof argument is not data and is answered with not_eof.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char one = traits_type::to_char_type(c);
    return xsputn(&one, 1) == 1 ? c : traits_type::eof();
  }

 private:
  TableOutput& output_;
};

}  // namespace

int runCommandLine(const QStringList& arguments, TableOutput& standardOutput, std::ostream& messages) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QString::fromUtf8("Exporta valores de uma lista de ativos, um dia útil por linha, para uma tabela de texto\n"
                        "separada por tabulações (Windows-1252, CR LF), como a janela do programa.\n"
                        "Os códigos do --assets-file vêm antes dos dados na linha de comando."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOptions({
      {"from", QString::fromUtf8("Primeiro dia (DD/MM/AAAA)."), "data"},
      {"to", QString::fromUtf8("Último dia (DD/MM/AAAA), não anterior ao primeiro."), "data"},
      {"dir", QString::fromUtf8("Diretório dos arquivos LP (padrão: o do programa); precisa existir."), "dir"},
      {"fields",
       QString::fromUtf8("Campos, separados por vírgulas: MAX, MIN, FECH, NNEG, VOL "
                         "(padrão: MAX,MIN,FECH; vazio: nenhum). As colunas seguem sempre esta "
                         "ordem, como na janela, qualquer que seja a ordem dada; um campo repetido é recusado."),
       "campos"},
      {"assets-file", QString::fromUtf8("Arquivo com um código de ativo por linha (UTF-8)."), "arquivo"},
      {"output", QString::fromUtf8("Arquivo de saída; \"-\" para a saída padrão."), "arquivo"},
  });
  parser.addPositionalArgument("ativos", QString::fromUtf8("Códigos de ativos."), "[ATIVO...]");

  // The help and version answers go through this stream, while messages keep their own stream.
  AnswerBuffer answerBuffer(standardOutput);
  std::ostream answers(&answerBuffer);
  // The request is built inside the callback, so both its UsageErrors and the export's
  // runtime_error are thrown from the function handed to platform::runCommandLine.
  return platform::runCommandLine(parser, arguments, {"lpbulk", answers, messages}, [&] {
    return exportTo(parser.value("output").toStdString(), requestOf(parser), standardOutput, messages);
  });
}

}  // namespace lpbulk
