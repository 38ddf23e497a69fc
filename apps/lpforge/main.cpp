// lpforge: the LP file editor.
#include <QApplication>
#include <QCommandLineParser>

#include <iostream>

#include "apps/lpforge/tf_edita_lps.h"
#include "platform/dialogs.h"
#include "platform/display.h"
#include "platform/widgets/command_line_help.h"
#include "platform/widgets/qt_dialogs.h"
#include "platform/widgets/qt_translation.h"
#include "store/settings.h"

namespace {

// The editor has no command line of its own; lptool moves a series to and from text.
constexpr const char* kWithoutWindow =
    "sem janela, use lptool export ARQUIVO.LP SAIDA e lptool import TEXTO ARQUIVO.LP";

}  // namespace

int main(int argc, char** argv) {
  // --help and --version need no display.
  {
    // A plain core application, in its own scope, reads the arguments with no display at hand and
    // is gone before the GUI application is made.
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName("lpforge");
    QCoreApplication::setApplicationVersion(LP_VERSION);
    platform::installQtTranslation(core);  // Qt's usage lines and option errors
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString::fromUtf8("Editor de séries históricas de preços de Longo Prazo (*.LP); ") +
        QString::fromUtf8(kWithoutWindow) + ".");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("ARQUIVO.LP", "a série a abrir", "[ARQUIVO.LP]");
    // A returned code (help, version or an option error) ends the program with it; otherwise the
    // window follows.
    if (const auto done =
            platform::answerCommandLine(parser, QCoreApplication::arguments(), {"lpforge", std::cout, std::cerr}))
      return *done;
  }
  if (!platform::windowCanOpen()) {
    std::cerr << platform::noDisplayMessage("lpforge", kWithoutWindow) << "\n";
    // Exit code 2 when no window can open, after saying how to work without one.
    return 2;
  }
  QApplication app(argc, argv);
  platform::installQtPlatform(app);
  try {
    store::InicializaPrograma(argv[0], store::LpDirectorySource::Registry);
  } catch (const std::exception& e) {
    platform::dialogs().showMessage(platform::MessageKind::Error, "lpforge", e.what());
    // A failed start is shown in a dialog and ends with exit code 1.
    return 1;
  }
  lpforge::TFEditaLPs window;
  window.show();
  const QStringList arguments = QCoreApplication::arguments();
  // Only the first argument is opened; any others are ignored.
  if (arguments.size() > 1) window.openArgument(arguments[1].toStdString());
  return app.exec();
}
