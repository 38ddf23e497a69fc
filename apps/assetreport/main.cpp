// assetreport: the report window, opening the report file it is given; with
// options the report's PDF and new items from the command line.
#include <QApplication>
#include <QCoreApplication>

#include <iostream>

#include "apps/assetreport/command_line.h"
#include "apps/assetreport/form_asset_report.h"
#include "platform/display.h"
#include "platform/widgets/qt_dialogs.h"
#include "platform/widgets/qt_translation.h"

int main(int argc, char** argv) {
  // A lone file name, as the file manager passes it, opens in the window.
  const bool reportFile = argc == 2 && argv[1][0] != '-';
  if (argc > 1 && !reportFile) {
    // Pictures and PDF need Qt Gui's image code, not a display.
    QCoreApplication app(argc, argv);
    platform::installQtTranslation(app);
    return assetreport::runCommandLine(QCoreApplication::arguments(), std::cout, std::cerr);
  }
  if (!platform::windowCanOpen()) {
    std::cerr << platform::noDisplayMessage("assetreport") << "\n";
    return assetreport::kExitUsage;
  }
  QApplication app(argc, argv);
  platform::installQtPlatform(app);
  assetreport::TFormAssetReport form;
  form.show();
  if (reportFile) form.openReport(argv[1]);
  return app.exec();
}
