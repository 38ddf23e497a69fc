// lpcharts: the multichart window, drawing the series files it is given; with
// options it draws the chart without a window and writes it as a PNG image or as text.
#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "apps/lpcharts/command_line.h"
#include "apps/lpcharts/form_multi_chart_lp.h"
#include "platform/dialogs.h"
#include "platform/display.h"
#include "platform/widgets/qt_dialogs.h"
#include "platform/widgets/qt_translation.h"
#include "store/settings.h"

namespace {

int commandLine(int argc, char** argv) {
  if (!platform::windowCanOpen()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  platform::installQtTranslation(app);  // Qt's usage lines and option errors
  try {
    store::InicializaPrograma(argv[0], store::LpDirectorySource::Profile);
  } catch (const std::exception& e) {
    std::cerr << "lpcharts: " << e.what() << "\n";
    return lpcharts::kExitFailure;
  }
  return lpcharts::runCommandLine(QCoreApplication::arguments(), std::cout, std::cerr);
}

int window(int argc, char** argv) {
  if (!platform::windowCanOpen()) {
    std::cerr << platform::noDisplayMessage("lpcharts") << "\n";
    return lpcharts::kExitUsage;
  }
  QApplication app(argc, argv);
  platform::installQtPlatform(app);
  try {
    store::InicializaPrograma(argv[0], store::LpDirectorySource::Profile);
  } catch (const std::exception& e) {
    platform::dialogs().showMessage(platform::MessageKind::Error, "lpcharts", e.what());
    return lpcharts::kExitFailure;
  }
  lpcharts::TFormMultiChartLP form;
  form.show();
  const std::vector<std::string> series(argv + 1, argv + argc);
  if (!series.empty()) form.openSeries(series);
  return app.exec();
}

// Only file names, as the file manager passes them: the window draws them.
bool onlyFiles(int argc, char** argv) {
  return std::all_of(argv + 1, argv + argc, [](const char* argument) { return argument[0] != '-'; });
}

}  // namespace

int main(int argc, char** argv) {
  return argc > 1 && !onlyFiles(argc, argv) ? commandLine(argc, argv) : window(argc, argv);
}
