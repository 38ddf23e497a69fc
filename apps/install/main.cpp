// install (packaged as lplogin): the login window, or with arguments the same
// from the command line.
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

#include <iostream>
#include <string>

#include "apps/install/command_line.h"
#include "apps/install/form_zovevidaras.h"
#include "platform/display.h"
#include "platform/widgets/qt_dialogs.h"
#include "platform/widgets/qt_translation.h"

int main(int argc, char** argv) {
  // The name it was started by: install in the build folder, lplogin installed.
  const std::string program = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString();
  if (argc > 1) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromStdString(program));
    QCoreApplication::setApplicationVersion(LP_VERSION);
    platform::installQtTranslation(app);
    return install::runCommandLine(QCoreApplication::arguments(), std::cout, std::cerr);
  }
  if (!platform::windowCanOpen()) {
    std::cerr << platform::noDisplayMessage(program) << "\n";
    return install::kExitUsage;
  }
  QApplication app(argc, argv);
  platform::installQtPlatform(app);
  install::TFormZovevidaras form;
  QObject::connect(&form, &install::TFormZovevidaras::finished, &app, &QApplication::quit, Qt::QueuedConnection);
  form.show();
  return app.exec();
}
