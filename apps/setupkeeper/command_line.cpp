/*
 * Parses the options. It then either copies the folder given with --source or follows the start-up
 * plan. On success it writes the backup folder to out; notes, skipped entries and errors go to
 * messages. A missing --no-window or any positional argument throws UsageError. --today replaces
 * the clock's date in the backup folder's name.
 */
#include "apps/setupkeeper/command_line.h"

#include <QCommandLineParser>

#include <string>
#include <vector>

#include "apps/setupkeeper/activation.h"
#include "apps/setupkeeper/backup_copy.h"
#include "apps/setupkeeper/backup_paths.h"
#include "platform/usage_error.h"
#include "platform/widgets/command_line_help.h"
#include "store/full_date.h"

namespace setupkeeper {
namespace {

using platform::UsageError;

platform::LocalDateTime todayOf(const QCommandLineParser& parser) {
  // Without --today the clock's full time is used; with it only year, month and day are set and
  // the other fields keep their defaults.
  if (!parser.isSet("today")) return platform::now();
  const std::string text = parser.value("today").toStdString();
  const auto date = store::parseFullDate(text);
  // A date that does not parse is a usage error that names the expected form.
  if (!date) throw UsageError("--today: data inválida \"" + text + "\" (" + store::kFullDateForm + ")");
  platform::LocalDateTime today;
  today.year = date->year;
  today.month = date->month;
  today.day = date->day;
  return today;
}

int copy(const std::filesystem::path& source, const std::filesystem::path& backup, std::ostream& out,
         std::ostream& messages) {
  std::vector<std::filesystem::path> skipped;
  std::string error;
  const bool done = copyToBackup(source, backup, skipped, error);
  // Skipped special files are reported even when the copy then fails.
  for (const auto& path : skipped) messages << "setupkeeper: não copiado (arquivo especial): " << path.string() << "\n";
  if (!done) {
    messages << "setupkeeper: " << error << "\n";
    return kExitFailure;
  }
  // The backup folder is printed only on success, as one line on out.
  out << backup.string() << "\n";
  return 0;
}

int run(const QCommandLineParser& parser, std::ostream& out, std::ostream& messages) {
  // Checked first, so any other option given without --no-window is refused with this message.
  if (!parser.isSet("no-window")) throw UsageError("sem --no-window, o programa não aceita argumentos (veja --help)");
  if (!parser.positionalArguments().isEmpty())
    throw UsageError("argumento inesperado \"" + parser.positionalArguments().first().toStdString() + "\"");
  const platform::LocalDateTime today = todayOf(parser);
  if (parser.isSet("source")) {
    const std::string text = parser.value("source").toStdString();
    // A --source value is mapped like a dirini value, so a Windows path with no local folder fails
    // here before any copy; whether the folder exists is left to copyToBackup.
    const auto folder = localFolder(text);
    if (!folder) {
      messages << "setupkeeper: a pasta \"" << text << "\" não existe neste sistema.\n";
      return kExitFailure;
    }
    return copy(*folder, backupDirectory(today), out, messages);
  }
  // Without --source the same plan as the window's start-up is used, and its notes are printed
  // before the outcome.
  const Activation plan = planActivation(today);
  for (const auto& note : plan.notes) messages << "setupkeeper: " << note << "\n";
  switch (plan.step) {
    case Activation::Step::Copy: return copy(plan.source, plan.backup, out, messages);
    case Activation::Step::AskUser:
      messages << "setupkeeper: nenhuma instalação encontrada (nem \"" << kInstallationValue << "\" nem "
               << defaultInstallation().string() << "); dê a pasta com --source.\n";
      return kExitFailure;
    // Fail leaves the switch to print the plan's error.
    case Activation::Step::Fail: break;
  }
  messages << "setupkeeper: " << plan.error << "\n";
  return kExitFailure;
}

}  // namespace

int runCommandLine(const QStringList& arguments, std::ostream& out, std::ostream& messages) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromUtf8(
      "Copia a pasta de instalação do terminal para a pasta de backup do dia, ~/Quorvel32BKPddmmaaaa/.\n"
      "Sem argumentos abre a janela. A pasta de instalação vem do valor \"dirini\" da chave\n"
      "Software\\Quorvel\\Wex32\\CurrentVersion, senão é ~/quorvel32/."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOptions({
      {"no-window", QString::fromUtf8("Faz o backup sem janela e escreve a pasta de backup ao terminar.")},
      {"source", QString::fromUtf8("Copia esta pasta em vez da instalação encontrada."), "pasta"},
      {"today", QString::fromUtf8("Data tomada como hoje (DD/MM/AAAA)."), "data"},
  });
  // The parser, the arguments and the run lambda are handed to the platform's runner.
  return platform::runCommandLine(parser, arguments, {"setupkeeper", out, messages},
                                  [&] { return run(parser, out, messages); });
}

}  // namespace setupkeeper
