// lptool: look into LP files from the command line, and write the sample data.
#include <QCommandLineParser>
#include <QCoreApplication>

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "platform/usage_error.h"
#include "platform/widgets/command_line_help.h"
#include "platform/widgets/qt_translation.h"
#include "store/settings.h"
#include "tools/lptool/fetch_command.h"
#include "tools/lptool/formula_command.h"
#include "tools/lptool/indicator_command.h"
#include "tools/lptool/lp_directory_setup.h"
#include "tools/lptool/lp_inspection.h"
#include "tools/lptool/quote_commands.h"
#include "tools/lptool/sample_data.h"
#include "tools/lptool/series_transfer_commands.h"

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;

int fail(const std::string& error) {
  std::cerr << "lptool: " << error << "\n";
  return kFailure;
}

struct Switches {
  bool force = false;
  bool noHeader = false;
  bool nominal = false;
  bool fetchOptions = false;  // --dir, --server or --timeout
};

// The commands that take two paths.
bool takesTwoPaths(const std::string& command) { return command == "export" || command == "import"; }

int run(const std::string& command, const std::string& argument, const std::string& second, const Switches& switches) {
  std::string error;
  if (command == "export") return lptool::exportSeriesFile(argument, second, switches.nominal, error) ? 0 : fail(error);
  if (command == "import") return lptool::importSeriesFile(argument, second, std::cout, error) ? 0 : fail(error);
  if (command == "info") return lptool::printInfo(argument, std::cout, error) ? 0 : fail(error);
  if (command == "dump") return lptool::printDump(argument, !switches.noHeader, std::cout, error) ? 0 : fail(error);
  if (command == "summary") return lptool::printSummary(argument, std::cout, error) ? 0 : fail(error);
  if (command == "use-directory")
    return lptool::useDirectoryWhereUnset(argument, switches.force, std::cout, error) ? 0 : fail(error);
  if (command == "sample") {
    if (!lptool::writeSampleData(argument, switches.force, error)) return fail(error);
    std::cout << "Dados de exemplo gravados em " << argument << "\n";
    return 0;
  }
  if (command == "check") {
    std::vector<std::string> problems;
    if (!lptool::checkFile(argument, problems, error)) return fail(error);
    for (const auto& p : problems) std::cout << argument << ": " << p << "\n";
    if (problems.empty()) std::cout << argument << ": ok\n";
    return problems.empty() ? 0 : kFailure;
  }
  std::cerr << "lptool: comando desconhecido: " << command << " (veja --help)\n";
  return kUsage;
}

// An option given to a command it means nothing to is a mistake worth saying.
bool optionFits(const std::string& command, const Switches& switches) {
  const bool known = command == "info" || command == "dump" || command == "check" || command == "sample" ||
                     command == "summary" || command == "use-directory" || takesTwoPaths(command);
  if (known && switches.force && command != "sample" && command != "use-directory") {
    std::cerr << "lptool: --force vale só para sample e use-directory (veja --help)\n";
    return false;
  }
  if (known && switches.noHeader && command != "dump") {
    std::cerr << "lptool: --no-header vale só para dump (veja --help)\n";
    return false;
  }
  if (known && switches.nominal && command != "export") {
    std::cerr << "lptool: --nominal vale só para export (veja --help)\n";
    return false;
  }
  if (known && switches.fetchOptions) {
    std::cerr << "lptool: --dir, --server e --timeout valem só para fetch (veja --help)\n";
    return false;
  }
  return true;
}

int fetch(const QCommandLineParser& parser, const QStringList& names, const QCommandLineOption& dir,
          const QCommandLineOption& server, const QCommandLineOption& timeout, const char* argv0) {
  if (parser.isSet("force") || parser.isSet("no-header") || parser.isSet("nominal")) {
    std::cerr << "lptool: fetch não aceita --force, --no-header nem --nominal (veja --help)\n";
    return kUsage;
  }
  lptool::FetchRequest request;
  for (const QString& name : names) request.names.push_back(name.toStdString());
  if (parser.isSet(dir)) request.directory = parser.value(dir).toStdString();
  request.server = parser.value(server).toStdString();
  try {
    if (parser.isSet(timeout)) {
      bool ok = false;
      const uint seconds = parser.value(timeout).toUInt(&ok);
      if (!ok)
        throw platform::UsageError("--timeout precisa de um número de segundos: " +
                                   parser.value(timeout).toStdString());
      request.stallSeconds = seconds;
    }
    lptool::completeFetchRequest(request);
  } catch (const platform::UsageError& e) {
    std::cerr << "lptool: " << e.what() << " (veja --help)\n";
    return kUsage;
  }
  try {
    store::InicializaPrograma(argv0, store::LpDirectorySource::Registry);
    return lptool::fetchLpFiles(request, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("lptool");
  QCoreApplication::setApplicationVersion(LP_VERSION);
  platform::installQtTranslation(app);
  // Commands with options of their own parse their own arguments.
  if (argc > 1 && lptool::isQuoteCommand(argv[1])) {
    store::InicializaPrograma(argv[0], store::LpDirectorySource::Registry);
    return lptool::runQuoteCommand(std::vector<std::string>(argv, argv + argc));
  }
  if (argc > 1 && std::string(argv[1]) == "indicator") {
    store::InicializaPrograma(argv[0], store::LpDirectorySource::Registry);
    return lptool::runIndicatorCommand(std::vector<std::string>(argv, argv + argc));
  }
  if (argc > 1 && std::string(argv[1]) == "formula") {
    store::InicializaPrograma(argv[0], store::LpDirectorySource::Registry);
    return lptool::runFormulaCommand(std::vector<std::string>(argv, argv + argc));
  }

  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Ferramenta de linha de comando para arquivos LP.\n\n"
      "Comandos:\n"
      "  info ARQUIVO          cabeçalho, registros, primeiro e último dia, ajustes e eventos\n"
      "  dump ARQUIVO          um registro por linha, separado por tabulações, após uma linha\n"
      "                        com os nomes das colunas (--no-header a omite)\n"
      "  check ARQUIVO         verifica o arquivo e seu arquivo de eventos (ARQUIVOx);\n"
      "                        código de saída 0 só quando está íntegro\n"
      "  sample PASTA          grava os dados de exemplo; não substitui arquivos que já estão\n"
      "                        na pasta, a não ser com --force\n"
      "  summary PASTA         uma linha por arquivo LP da pasta\n"
      "  use-directory PASTA   aponta os programas para a pasta (que deve existir) onde ainda\n"
      "                        não há diretório de LPs; com --force, em todos\n"
      "  export ARQUIVO SAIDA  exporta a série como o LPForge: SAIDA terminada em .xls recebe uma\n"
      "                        planilha BIFF2, em .xlsx uma planilha XLSX (datas e casas decimais\n"
      "                        formatadas), qualquer outra o texto e seu arquivo de eventos (.prt);\n"
      "                        --nominal exporta os valores nominais\n"
      "  import TEXTO ARQUIVO  cria (ou substitui) o arquivo LP a partir do texto e do arquivo\n"
      "                        de eventos ao lado dele\n"
      "  fetch NOME...         baixa do servidor, na ordem, os arquivos LP que faltam na pasta\n"
      "                        (--dir, senão a opção DirLPs ou a pasta de LPs escolhida), com o\n"
      "                        login e o proxy da janela de\n"
      "                        download; um nome sem \".\" ganha \".LP\". Escreve, por nome, o nome,\n"
      "                        uma tabulação e baixado, existente ou falhou; código de saída 0 só\n"
      "                        quando todos estão na pasta ao fim\n"
      "  quote-server          simula os servidores de cotações (lptool quote-server --help)\n"
      "  quotes ARG...         assina cotações e mostra seus valores (lptool quotes --help)\n"
      "  indicator CLASSE ARQUIVO  um indicador técnico sobre o arquivo LP, um dia por linha\n"
      "                        (lptool indicator --help)\n"
      "  formula EXPRESSAO     interpreta e calcula uma fórmula (lptool formula --help)");

  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption force("force", "sample e use-directory: substitui o que já existe");
  const QCommandLineOption noHeader("no-header", "dump: sem a linha com os nomes das colunas");
  parser.addOption(force);
  const QCommandLineOption nominal("nominal", "export: valores nominais (com os eventos aplicados de volta)");
  parser.addOption(noHeader);
  parser.addOption(nominal);
  const QCommandLineOption dir("dir", "fetch: a pasta dos arquivos LP", "PASTA");
  const QCommandLineOption server("server", "fetch: o endereço http ou https em lugar de VOR\\DirLPs", "URL");
  const QCommandLineOption timeout("timeout", "fetch: segundos sem receber nada até desistir (30)", "SEGUNDOS");
  parser.addOption(dir);
  parser.addOption(server);
  parser.addOption(timeout);
  parser.addPositionalArgument("comando", "info, dump, check, sample, summary, use-directory, export, import ou fetch");
  parser.addPositionalArgument("caminho",
                               "o arquivo LP ou a pasta (export e import: os dois arquivos; fetch: os nomes)");
  // parse() rather than process(): an unknown option is a usage error like an unknown command.
  if (!parser.parse(QCoreApplication::arguments())) {
    std::cerr << "lptool: " << parser.errorText().toStdString() << " (veja --help)\n";
    return kUsage;
  }
  if (parser.isSet(help) || parser.isSet("help-all")) {
    std::cout << platform::commandLineHelp(parser).toStdString();
    return 0;
  }
  if (parser.isSet(version)) {
    std::cout << "lptool " LP_VERSION "\n";
    return 0;
  }

  const QStringList args = parser.positionalArguments();
  if (!args.isEmpty() && args[0] == "fetch") return fetch(parser, args.mid(1), dir, server, timeout, argv[0]);
  const bool twoPaths = !args.isEmpty() && takesTwoPaths(args[0].toStdString());
  if (args.size() != (twoPaths ? 3 : 2)) {
    std::cerr << (twoPaths ? "lptool: informe o comando e dois caminhos (veja --help)\n"
                           : "lptool: informe um comando e um caminho (veja --help)\n");
    return kUsage;
  }
  const Switches switches{parser.isSet(force), parser.isSet(noHeader), parser.isSet(nominal),
                          parser.isSet(dir) || parser.isSet(server) || parser.isSet(timeout)};
  if (!optionFits(args[0].toStdString(), switches)) return kUsage;
  try {
    store::InicializaPrograma(argv[0], store::LpDirectorySource::Registry);
    return run(args[0].toStdString(), args[1].toStdString(), twoPaths ? args[2].toStdString() : std::string(),
               switches);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}
