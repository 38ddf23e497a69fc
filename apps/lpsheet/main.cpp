// lpsheet: the export wizard; with the word AUTO it repeats the last export
// unattended, and with options it runs an export from the command line.
#include <QApplication>
#include <QCoreApplication>

#include <cstdlib>
#include <iostream>

#include "apps/lpsheet/automatic_dialogs.h"
#include "apps/lpsheet/command_line.h"
#include "apps/lpsheet/form_lps2xls.h"
#include "apps/lpsheet/launch_mode.h"
#include "net/program_options.h"
#include "net/widgets/form_download_lp.h"
#include "net/widgets/form_wex_options.h"
#include "platform/dialogs.h"
#include "platform/display.h"
#include "platform/widgets/command_line_help.h"
#include "platform/widgets/qt_dialogs.h"
#include "platform/widgets/qt_translation.h"
#include "store/formatters.h"
#include "store/settings.h"

namespace {

QStringList argumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

// Every number the program writes takes "." as its decimal point.
void startProgram(const char* argv0) {
  store::InicializaPrograma(argv0, store::LpDirectorySource::Registry);
  store::setSeparators('.', ',');
}

int commandLine(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  platform::installQtTranslation(app);  // Qt's usage lines and option errors
  try {
    startProgram(argv[0]);
  } catch (const std::exception& e) {
    std::cerr << "lpsheet: " << e.what() << "\n";
    return lpsheet::kExitFailure;
  }
  return lpsheet::runCommandLine(QCoreApplication::arguments(), std::cout, std::cerr, platform::isTerminal(std::cout));
}

// Run from a scheduler there may be no display and nobody to close a message box.
int automatic(int argc, char** argv) {
  if (!platform::windowCanOpen()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  static lpsheet::AutomaticDialogs messages(std::cerr);
  platform::setDialogs(&messages);
  try {
    startProgram(argv[0]);
  } catch (const std::exception& e) {
    std::cerr << "lpsheet: " << e.what() << "\n";
    return lpsheet::kExitFailure;
  }
  lpsheet::TFormLPs2XLS form(true);
  form.show();
  return app.exec();
}

// The wizard, or with --options the terminal's options window alone.
int window(int argc, char** argv, bool optionsOnly) {
  if (!platform::windowCanOpen()) {
    std::cerr << platform::noDisplayMessage("lpsheet") << "\n";
    return lpsheet::kExitUsage;
  }
  QApplication app(argc, argv);
  platform::installQtPlatform(app);
  if (optionsOnly) {
    net::TFormWexOptions options(net::TNqProgramOptions::instance());
    options.show();
    return app.exec();
  }
  try {
    startProgram(argv[0]);
  } catch (const std::exception& e) {
    platform::dialogs().showMessage(platform::MessageKind::Error, "lpsheet", e.what());
    return lpsheet::kExitFailure;
  }
  // Missing series files are fetched in the background, one window each; the
  // list outlives the event loop so that running transfers end cleanly.
  net::TLPDownloaderList downloads([] { return std::make_unique<net::TFormDownloadLP>(); });
  downloads.install();
  lpsheet::TFormLPs2XLS form;
  form.show();
  form.openWithSeries(lpsheet::seriesArguments(QCoreApplication::arguments()));
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  switch (lpsheet::launchModeOf(argumentsOf(argc, argv))) {
    case lpsheet::LaunchMode::CommandLine: return commandLine(argc, argv);
    case lpsheet::LaunchMode::Automatic: return automatic(argc, argv);
    case lpsheet::LaunchMode::Options: return window(argc, argv, true);
    case lpsheet::LaunchMode::Window: break;
  }
  return window(argc, argv, false);
}
