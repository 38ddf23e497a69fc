// setupkeeper: copies the terminal's installation into the day's backup folder,
// in its window or, with options, without one.
#include <QApplication>
#include <QCoreApplication>

#include <iostream>

#include "apps/setupkeeper/command_line.h"
#include "apps/setupkeeper/f_main.h"
#include "platform/display.h"
#include "platform/widgets/qt_dialogs.h"
#include "platform/widgets/qt_translation.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    QCoreApplication app(argc, argv);
    platform::installQtTranslation(app);  // Qt's usage lines and option errors
    return setupkeeper::runCommandLine(QCoreApplication::arguments(), std::cout, std::cerr);
  }
  if (!platform::windowCanOpen()) {
    std::cerr << platform::noDisplayMessage("setupkeeper") << "\n";
    return setupkeeper::kExitUsage;
  }
  QApplication app(argc, argv);
  platform::installQtPlatform(app);
  setupkeeper::TfMain form;
  form.show();
  return app.exec();
}
