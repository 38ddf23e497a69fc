// lpbulk: the window, or with arguments the same export from the command line.
#include <QApplication>
#include <QCoreApplication>

#include <iostream>

#include "apps/lpbulk/command_line.h"
#include "apps/lpbulk/form_lp_bulk_export.h"
#include "apps/lpbulk/standard_output.h"
#include "platform/dialogs.h"
#include "platform/display.h"
#include "platform/widgets/command_line_help.h"
#include "platform/widgets/qt_dialogs.h"
#include "platform/widgets/qt_translation.h"
#include "store/settings.h"

namespace {

// Runs without a window. If initialization fails, the message goes to stderr and the exit code is
// kExitFailure. Output is marked as a terminal or not, and StandardOutput converts the table's
// bytes only for a terminal.
int commandLine(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  platform::installQtTranslation(app);  // Qt's usage lines and option errors
  try {
    store::InicializaPrograma(argv[0], store::LpDirectorySource::Registry);
  } catch (const std::exception& e) {
    std::cerr << "lpbulk: " << e.what() << "\n";
    return lpbulk::kExitFailure;
  }
  lpbulk::StandardOutput out(platform::isTerminal(std::cout));
  return lpbulk::runCommandLine(QCoreApplication::arguments(), out, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  // Any argument at all selects the command line, so "lpbulk --help" never opens the window.
  if (argc > 1) return commandLine(argc, argv);
  // With no display the window cannot open, and the process exits with the usage code.
  if (!platform::windowCanOpen()) {
    std::cerr << platform::noDisplayMessage("lpbulk") << "\n";
    return lpbulk::kExitUsage;
  }
  QApplication app(argc, argv);
  platform::installQtPlatform(app);
  try {
    // Initialization for the window reports a failure in a dialog instead of on stderr.
    store::InicializaPrograma(argv[0], store::LpDirectorySource::Registry);
  } catch (const std::exception& e) {
    platform::dialogs().showMessage(platform::MessageKind::Error, "lpbulk", e.what());
    return 1;
  }
  lpbulk::TFormLPBulkExport form;
  form.show();
  return app.exec();
}
