#include "platform/widgets/command_line_help.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include "platform/usage_error.h"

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

int runCommandLine(QCommandLineParser& parser, const QStringList& arguments, const char* program, std::ostream& out,
                   std::ostream& messages, const std::function<int()>& run, int usageStatus) {
  if (!parser.parse(arguments)) {
    messages << program << ": " << parser.errorText().toStdString() << " (veja --help)\n";
    return usageStatus;
  }
  // An answer that could not be written (a closed or full standard output) is a failure.
  if (parser.isSet("help") || parser.isSet("help-all")) {
    out << commandLineHelp(parser).toStdString() << std::flush;
    return out ? 0 : 1;
  }
  if (parser.isSet("version")) {
    out << program << " " LP_VERSION "\n" << std::flush;
    return out ? 0 : 1;
  }
  try {
    return run();
  } catch (const UsageError& e) {
    messages << program << ": " << e.what() << "\n";
    return usageStatus;
  }
}

}  // namespace platform
