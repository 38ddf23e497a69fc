// lptool: look into LP files from the command line, and write the sample data.
#include <QCommandLineParser>
#include <QCoreApplication>

#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/series_transfer.h"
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

using platform::UsageError;

// A command that failed says why through the frame.
int succeeded(bool done, const std::string& error) {
  // Returns 0 only on success, so callers can pass its value on as the exit status; a failure
  // throws with `error` as its message.
  if (!done) throw std::runtime_error(error);
  return 0;
}

// The path as one word a shell reads back unchanged.
std::string shellWord(const std::string& path) {
  // A path made only of these characters prints as it is. Any other path is single-quoted, with
  // each quote written as '\'' (close, escaped quote, reopen); for example, my dir/it's becomes
  // 'my dir/it'\''s'.
  if (path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+,") ==
      std::string::npos)
    return path;
  std::string word = "'";
  for (char c : path) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// Filled from the parser in runPositional and checked against the command by checkOptionsFit.
struct Switches {
  bool force = false;
  bool noHeader = false;
  bool nominal = false;
  bool fetchOptions = false;  // --dir, --server or --timeout
};

// The commands that take two paths.
bool takesTwoPaths(const std::string& command) { return command == "export" || command == "import"; }

// Dispatches by command name; a name matching none of these is a UsageError.
int run(const std::string& command, const std::string& argument, const std::string& second, const Switches& switches) {
  std::string error;
  if (command == "export") {
    succeeded(lptool::exportSeriesFile(argument, second, switches.nominal, error), error);
    // The exported-file message goes to standard error, and only after the export has succeeded.
    std::cerr << "lptool: " << store::editor::exportedText(second) << "\n";
    return 0;
  }
  if (command == "import") return succeeded(lptool::importSeriesFile(argument, second, std::cout, error), error);
  if (command == "info") return succeeded(lptool::printInfo(argument, std::cout, error), error);
  if (command == "dump") return succeeded(lptool::printDump(argument, !switches.noHeader, std::cout, error), error);
  if (command == "summary") return succeeded(lptool::printSummary(argument, std::cout, error), error);
  if (command == "use-directory")
    return succeeded(lptool::useDirectoryWhereUnset(argument, switches.force, std::cout, error), error);
  if (command == "sample") {
    // After the data is written, suggests use-directory with the absolute path quoted for the
    // shell, ready to paste.
    succeeded(lptool::writeSampleData(argument, switches.force, error), error);
    std::cout << "Dados de exemplo gravados em " << argument << "\n"
              << "Para que os programas usem esta pasta: lptool use-directory "
              << shellWord(std::filesystem::absolute(argument).string()) << "\n";
    return 0;
  }
  if (command == "check") {
    std::vector<std::string> problems;
    succeeded(lptool::checkFile(argument, problems, error), error);
    for (const auto& p : problems) std::cout << argument << ": " << p << "\n";
    if (problems.empty()) std::cout << argument << ": ok\n";
    // Exits with kCommandFailure when problems were found; a file that cannot be read throws
    // earlier.
    return problems.empty() ? 0 : platform::kCommandFailure;
  }
  throw UsageError("comando desconhecido: " + command + " (veja --help)");
}

// An option given to a command it means nothing to is a mistake worth saying.
void checkOptionsFit(const std::string& command, const Switches& switches) {
  // Unknown commands skip these checks, so run reports them as unknown instead of as a misplaced
  // option.
  const bool known = command == "info" || command == "dump" || command == "check" || command == "sample" ||
                     command == "summary" || command == "use-directory" || takesTwoPaths(command);
  if (!known) return;
  if (switches.force && command != "sample" && command != "use-directory")
    throw UsageError("--force vale só para sample e use-directory (veja --help)");
  if (switches.noHeader && command != "dump") throw UsageError("--no-header vale só para dump (veja --help)");
  if (switches.nominal && command != "export") throw UsageError("--nominal vale só para export (veja --help)");
  if (switches.fetchOptions) throw UsageError("--dir, --server e --timeout valem só para fetch (veja --help)");
}

// Rejects the switches meant for other commands. completeFetchRequest may throw UsageErrors, which
// get the --help hint appended.
int fetch(const QCommandLineParser& parser, const QStringList& names, const char* argv0) {
  if (parser.isSet("force") || parser.isSet("no-header") || parser.isSet("nominal"))
    throw UsageError("fetch não aceita --force, --no-header nem --nominal (veja --help)");
  lptool::FetchRequest request;
  for (const QString& name : names) request.names.push_back(name.toStdString());
  if (parser.isSet("dir")) request.directory = parser.value("dir").toStdString();
  request.server = parser.value("server").toStdString();
  try {
    if (parser.isSet("timeout")) {
      bool ok = false;
      // A value that is not an unsigned integer, for example "-5" or "abc", leaves ok false and
      // becomes a usage error.
      const uint seconds = parser.value("timeout").toUInt(&ok);
      if (!ok) throw UsageError("--timeout precisa de um número de segundos: " + parser.value("timeout").toStdString());
      request.stallSeconds = seconds;
    }
    lptool::completeFetchRequest(request);
  } catch (const UsageError& e) {
    throw UsageError(std::string(e.what()) + " (veja --help)");
  }
  // The program's settings are set up only after every argument has been checked.
  store::InicializaPrograma(argv0, store::LpDirectorySource::Registry);
  return lptool::fetchLpFiles(request, std::cout, std::cerr, platform::isTerminal(std::cerr));
}

int runPositional(const QCommandLineParser& parser, const char* argv0) {
  const QStringList args = parser.positionalArguments();
  // fetch is tested before the count rule because it takes any number of names.
  if (!args.isEmpty() && args[0] == "fetch") return fetch(parser, args.mid(1), argv0);
  const bool twoPaths = !args.isEmpty() && takesTwoPaths(args[0].toStdString());
  // export and import need three positional arguments; every other command needs two.
  if (args.size() != (twoPaths ? 3 : 2))
    throw UsageError(twoPaths ? "informe o comando e dois caminhos (veja --help)"
                              : "informe um comando e um caminho (veja --help)");
  const Switches switches{parser.isSet("force"), parser.isSet("no-header"), parser.isSet("nominal"),
                          parser.isSet("dir") || parser.isSet("server") || parser.isSet("timeout")};
  checkOptionsFit(args[0].toStdString(), switches);
  // Set up after checkOptionsFit, so an option mistake ends the run before any settings are read.
  store::InicializaPrograma(argv0, store::LpDirectorySource::Registry);
  return run(args[0].toStdString(), args[1].toStdString(), twoPaths ? args[2].toStdString() : std::string(), switches);
}

// The commands with options of their own, which parse their own arguments.
using CommandWithOptions = int (*)(const std::vector<std::string>& arguments);

// These commands bypass the shared parser below; every other name returns nullptr.
CommandWithOptions commandWithOptions(const std::string& name) {
  if (lptool::isQuoteCommand(name)) return lptool::runQuoteCommand;
  if (name == "indicator") return lptool::runIndicatorCommand;
  if (name == "formula") return lptool::runFormulaCommand;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("lptool");
  QCoreApplication::setApplicationVersion(LP_VERSION);
  platform::installQtTranslation(app);
  const platform::CommandLine line{"lptool", std::cout, std::cerr};
  // Chosen by argv[1] before QCommandLineParser sees the line. The command receives the whole
  // argv, program name and command name included, as its header requires.
  if (const auto command = argc > 1 ? commandWithOptions(argv[1]) : nullptr)
    return platform::runCommand(line, [&] {
      // Here initialization comes before the command parses its own arguments, unlike the
      // positional path.
      store::InicializaPrograma(argv[0], store::LpDirectorySource::Registry);
      return command(std::vector<std::string>(argv, argv + argc));
    });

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
      "                        login e o proxy da janela de download; um nome sem \".\" ganha\n"
      "                        \".LP\". Escreve, por nome, o nome,\n"
      "                        uma tabulação e baixado, existente ou falhou; código de saída 0 só\n"
      "                        quando todos estão na pasta ao fim\n"
      "  quote-server          simula os servidores de cotações (lptool quote-server --help)\n"
      "  quotes ARG...         assina cotações e mostra seus valores (lptool quotes --help)\n"
      "  indicator CLASSE ARQUIVO  um indicador técnico sobre o arquivo LP, um dia por linha\n"
      "                        (lptool indicator --help)\n"
      "  formula EXPRESSAO     interpreta e calcula uma fórmula (lptool formula --help)");

  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOptions({
      {"force", "sample e use-directory: substitui o que já existe"},
      {"no-header", "dump: sem a linha com os nomes das colunas"},
      {"nominal", "export: valores nominais (com os eventos aplicados de volta)"},
      {"dir", "fetch: a pasta dos arquivos LP", "PASTA"},
      {"server", "fetch: o endereço http ou https em lugar de VOR\\DirLPs", "URL"},
      {"timeout", "fetch: segundos sem receber nada, ou sem receber 1 KB, até desistir (30)", "SEGUNDOS"},
  });
  parser.addPositionalArgument("comando", "um dos comandos acima");
  parser.addPositionalArgument("caminho",
                               "o arquivo LP ou a pasta (export e import: os dois arquivos; fetch: os nomes)");
  // The positional commands run inside runCommandLine, which receives the parser, Qt's view of the
  // arguments and the output streams.
  return platform::runCommandLine(parser, QCoreApplication::arguments(), line,
                                  [&] { return runPositional(parser, argv[0]); });
}
