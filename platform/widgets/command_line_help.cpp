#include "platform/widgets/command_line_help.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace platform {

QString commandLineHelp(const QCommandLineParser& parser) {
  QString text = parser.helpText();
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.isEmpty()) return text;
  const QString& startedAs = arguments.constFirst();
  const qsizetype firstLineEnd = text.indexOf('\n');
  const qsizetype at = text.indexOf(startedAs);
  if (at >= 0 && (firstLineEnd < 0 || at < firstLineEnd))
    text.replace(at, startedAs.size(), QFileInfo(startedAs).fileName());
  return text;
}

}  // namespace platform
