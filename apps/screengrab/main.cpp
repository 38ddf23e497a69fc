// screengrab: captures a rectangle of the screen to the clipboard and saves it;
// with options, writes a given rectangle of the screen without a window.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <iostream>
#include <memory>

#include "apps/screengrab/command_line.h"
#include "apps/screengrab/form_screengrab.h"
#include "apps/screengrab/screen_source.h"
#include "platform/display.h"
#include "platform/widgets/qt_dialogs.h"
#include "platform/widgets/qt_translation.h"

namespace {

int commandLine(int argc, char** argv) {
  // A display is needed only for the grab; help, version and argument errors do without.
  const bool display = platform::windowCanOpen();
  std::unique_ptr<QCoreApplication> app;
  if (display)
    app = std::make_unique<QGuiApplication>(argc, argv);
  else
    app = std::make_unique<QCoreApplication>(argc, argv);
  platform::installQtTranslation(*app);  // Qt's usage lines and option errors
  const screengrab::ScreenSource screen = screengrab::grabPrimaryScreen;
  return screengrab::runCommandLine(QCoreApplication::arguments(), std::cout, std::cerr, display ? &screen : nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return commandLine(argc, argv);
  if (!platform::windowCanOpen()) {
    std::cerr << platform::noDisplayMessage("screengrab") << "\n";
    return screengrab::kExitUsage;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName("screengrab");
  platform::installQtPlatform(app);
  screengrab::TFormScreengrab form(screengrab::grabPrimaryScreen);
  form.show();
  return app.exec();
}
