// lptool: look into LP files from the command line, and write the sample data.
#include <QCommandLineParser>
#include <QCoreApplication>

#include <iostream>
#include <string>
#include <vector>

#include "platform/widgets/command_line_help.h"
#include "platform/widgets/qt_translation.h"
#include "store/settings.h"
#include "tools/lptool/lp_directory_setup.h"
#include "tools/lptool/lp_inspection.h"
#include "tools/lptool/quote_commands.h"
#include "tools/lptool/sample_data.h"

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
};

int run(const std::string& command, const std::string& argument, const Switches& switches) {
  std::string error;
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
                     command == "summary" || command == "use-directory";
  if (known && switches.force && command != "sample" && command != "use-directory") {
    std::cerr << "lptool: --force vale só para sample e use-directory (veja --help)\n";
    return false;
  }
  if (known && switches.noHeader && command != "dump") {
    std::cerr << "lptool: --no-header vale só para dump (veja --help)\n";
    return false;
  }
  return true;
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
      "  quote-server          simula os servidores de cotações (lptool quote-server --help)\n"
      "  quotes ARG...         assina cotações e mostra seus valores (lptool quotes --help)");
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption force("force", "sample e use-directory: substitui o que já existe");
  const QCommandLineOption noHeader("no-header", "dump: sem a linha com os nomes das colunas");
  parser.addOption(force);
  parser.addOption(noHeader);
  parser.addPositionalArgument("comando", "info, dump, check, sample, summary ou use-directory");
  parser.addPositionalArgument("caminho", "o arquivo LP ou a pasta");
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
  if (args.size() != 2) {
    std::cerr << "lptool: informe um comando e um caminho (veja --help)\n";
    return kUsage;
  }
  const Switches switches{parser.isSet(force), parser.isSet(noHeader)};
  if (!optionFits(args[0].toStdString(), switches)) return kUsage;
  try {
    store::InicializaPrograma(argv[0], store::LpDirectorySource::Registry);
    return run(args[0].toStdString(), args[1].toStdString(), switches);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}
