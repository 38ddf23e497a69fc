// assetreport: the report window, or with arguments the report's PDF and new
// items from the command line.
#include <QApplication>
#include <QCoreApplication>

#include <iostream>

#include "apps/assetreport/command_line.h"
#include "apps/assetreport/form_asset_report.h"
#include "platform/display.h"
#include "platform/widgets/qt_dialogs.h"
#include "platform/widgets/qt_translation.h"

int main(int argc, char** argv) {
  if (argc > 1) {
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
  return app.exec();
}
