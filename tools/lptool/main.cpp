// lptool: look into LP files from the command line, and write the sample data.
#include <QCommandLineParser>
#include <QCoreApplication>

#include <iostream>
#include <string>
#include <vector>

#include "platform/widgets/qt_translation.h"
#include "store/settings.h"
#include "tools/lptool/lp_directory_setup.h"
#include "tools/lptool/lp_inspection.h"
#include "tools/lptool/sample_data.h"

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;

int fail(const std::string& error) {
  std::cerr << "lptool: " << error << "\n";
  return kFailure;
}

int run(const std::string& command, const std::string& argument) {
  std::string error;
  if (command == "info") return lptool::printInfo(argument, std::cout, error) ? 0 : fail(error);
  if (command == "dump") return lptool::printDump(argument, std::cout, error) ? 0 : fail(error);
  if (command == "summary") return lptool::printSummary(argument, std::cout, error) ? 0 : fail(error);
  if (command == "use-directory") return lptool::useDirectoryWhereUnset(argument, std::cout, error) ? 0 : fail(error);
  if (command == "sample") {
    if (!lptool::writeSampleData(argument, error)) return fail(error);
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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("lptool");
  QCoreApplication::setApplicationVersion(LP_VERSION);
  platform::installQtTranslation(app);

  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Ferramenta de linha de comando para arquivos LP.\n\n"
      "Comandos:\n"
      "  info ARQUIVO          cabeçalho, registros, primeiro e último dia, ajustes e eventos\n"
      "  dump ARQUIVO          um registro por linha, separado por tabulações\n"
      "  check ARQUIVO         verifica o arquivo; código de saída 0 só quando está íntegro\n"
      "  sample PASTA          grava os dados de exemplo\n"
      "  summary PASTA         uma linha por arquivo LP da pasta\n"
      "  use-directory PASTA   aponta os programas para a pasta onde ainda não há diretório de LPs");
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  parser.addPositionalArgument("comando", "info, dump, check, sample, summary ou use-directory");
  parser.addPositionalArgument("caminho", "o arquivo LP ou a pasta");
  // parse() rather than process(): an unknown option is a usage error like an unknown command.
  if (!parser.parse(QCoreApplication::arguments())) {
    std::cerr << "lptool: " << parser.errorText().toStdString() << " (veja --help)\n";
    return kUsage;
  }
  if (parser.isSet(help) || parser.isSet("help-all")) {
    std::cout << parser.helpText().toStdString();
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
  try {
    store::InicializaPrograma(argv[0], store::LpDirectorySource::Registry);
    return run(args[0].toStdString(), args[1].toStdString());
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}
