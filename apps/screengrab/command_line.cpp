/*
 * Writes one rectangle of the screen to a file without opening a window. runCommandLine sets up
 * the options and help text, then hands the parser to platform::runCommandLine with capture as the
 * action. capture checks every argument first and throws UsageError for any bad one, so argument
 * mistakes are reported even when there is no display. Once the arguments are valid, a missing
 * display, a failed grab, a rectangle off the screen or a failed write each print a message and
 * return kExitFailure.
 */
#include "apps/screengrab/command_line.h"

#include <QCommandLineParser>

#include <string>

#include "apps/screengrab/image_format.h"
#include "apps/screengrab/picture_file.h"
#include "platform/usage_error.h"
#include "platform/widgets/command_line_help.h"

namespace screengrab {
namespace {

using platform::UsageError;

// ok starts false unless there are exactly four parts, and toInt clears it at the first part that
// is not an integer, which ends the loop. For example "10,20,0,5" parses but throws because the
// width is 0. Negative X or Y pass here and are rejected later by the screen check.
QRect rectOption(const QString& text) {
  const QStringList parts = text.split(',');
  int values[4] = {};
  bool ok = parts.size() == 4;
  for (int i = 0; ok && i < 4; ++i) values[i] = parts[i].toInt(&ok);
  if (!ok) throw UsageError("--rect: \"" + text.toStdString() + "\" não são quatro inteiros X,Y,W,H");
  if (values[2] < 1 || values[3] < 1) throw UsageError("--rect: largura e altura precisam ser de pelo menos 1 ponto");
  return QRect(values[0], values[1], values[2], values[3]);
}

std::string rectText(const QRect& rect) {
  return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + "," + std::to_string(rect.width()) + "," +
         std::to_string(rect.height());
}

int capture(const QCommandLineParser& parser, std::ostream& messages, const ScreenSource* screen) {
  // Missing options are reported before stray arguments and before any value is parsed.
  for (const char* required : {"rect", "output"})
    if (!parser.isSet(required)) throw UsageError(std::string("falta --") + required + " (veja --help)");
  if (!parser.positionalArguments().isEmpty())
    throw UsageError("argumento inesperado \"" + parser.positionalArguments().first().toStdString() + "\"");
  const QRect rect = rectOption(parser.value("rect"));
  const std::string output = parser.value("output").toStdString();
  // The extension is checked before the display, so a bad name is a usage error even without a
  // screen.
  const auto format = formatOfFileName(output);
  if (!format) throw UsageError("--output: " + std::string(kInvalidExtension));
  // A null source means no display, which counts as a failure and not as a usage error.
  if (!screen) {
    messages << "screengrab: não há tela para capturar (DISPLAY e WAYLAND_DISPLAY vazios)\n";
    return kExitFailure;
  }
  const QImage shot = (*screen)();
  if (shot.isNull()) {
    messages << "screengrab: não foi possível capturar a tela\n";
    return kExitFailure;
  }
  // The whole rectangle must lie inside the grabbed picture. For example, 1900,0,100,100 on a
  // 1920x1080 shot fails because it reaches column 1999.
  if (!shot.rect().contains(rect)) {
    messages << "screengrab: o retângulo " << rectText(rect) << " não está dentro da tela (" << shot.width() << "x"
             << shot.height() << ")\n";
    return kExitFailure;
  }
  std::string error;
  if (!writePicture(shot.copy(rect), output, *format, error)) {
    messages << "screengrab: " << error << "\n";
    return kExitFailure;
  }
  messages << "screengrab: " << rectText(rect) << " gravado em " << output << "\n";
  return 0;
}

}  // namespace

int runCommandLine(const QStringList& arguments, std::ostream& out, std::ostream& messages,
                   const ScreenSource* screen) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QString::fromUtf8("Sem argumentos abre a janela de captura. Com --rect e --output grava aquele retângulo\n"
                        "da tela, sem janela nem mouse, em GIF, BMP ou JPEG conforme o nome do arquivo\n"
                        "(\".gif\", \".bmp\" ou \".jp\"); a área de transferência não muda."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOptions({
      {"rect", QString::fromUtf8("Retângulo da tela: coluna, linha, largura e altura em pontos."), "X,Y,W,H"},
      {"output", QString::fromUtf8("Arquivo de saída (.gif, .bmp ou .jpg)."), "arquivo"},
  });
  // The lambda holds parser and screen by reference, so it is only valid while this call runs.
  return platform::runCommandLine(parser, arguments, {"screengrab", out, messages},
                                  [&] { return capture(parser, messages, screen); });
}

}  // namespace screengrab
