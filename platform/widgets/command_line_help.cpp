/*
 * Runs a command-line program in one shared frame. answerCommandLine parses the arguments and
 * answers help, version or a parse error itself; otherwise runCommand calls the program's body and
 * turns its exceptions into one "program: text" line on `messages` and an exit status.
 * runCommandLine chains the two in that order. A success becomes status 0 only after the answer
 * stream has been flushed and is still good; otherwise the failed write gives kCommandFailure.
 */
#include "platform/widgets/command_line_help.h"

#include <unistd.h>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <iostream>
#include <stdexcept>

#include "platform/usage_error.h"

namespace platform {
namespace {

constexpr const char* kAnswerNotWritten = "Erro na gravação da saída padrão";

// An answer that could not be written (a closed or full standard output) is a failure.
int answered(const CommandLine& line) {
  // Flushing first makes a buffered write that fails set the stream's state before it is tested.
  line.out.flush();
  if (line.out) return 0;
  line.messages << line.program << ": " << kAnswerNotWritten << "\n";
  return kCommandFailure;
}

}  // namespace

QString commandLineHelp(const QCommandLineParser& parser, const QString& command) {
  QString text = parser.helpText();
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.isEmpty()) return text;
  const QString& startedAs = arguments.constFirst();
  // Only a match before the first newline, in the usage line, is replaced, so the same path inside
  // an option's description stays. For example, started as "/b/bin/lpx" with command "merge",
  // "Usage: /b/bin/lpx [options]" becomes "Usage: lpx merge [options]".
  const qsizetype firstLineEnd = text.indexOf('\n');
  const qsizetype at = text.indexOf(startedAs);
  if (at >= 0 && (firstLineEnd < 0 || at < firstLineEnd)) {
    const QString name = QFileInfo(startedAs).fileName();
    text.replace(at, startedAs.size(), command.isEmpty() ? name : name + ' ' + command);
  }
  return text;
}

bool isTerminal(const std::ostream& stream) {
  // Only the three standard streams have a known file descriptor; any other stream, such as a
  // string stream, counts as no terminal.
  if (&stream == &std::cout) return ::isatty(STDOUT_FILENO) == 1;
  if (&stream == &std::cerr || &stream == &std::clog) return ::isatty(STDERR_FILENO) == 1;
  return false;
}

void checkAnswerWritten(const std::ostream& out) {
  if (!out) throw std::runtime_error(kAnswerNotWritten);
}

std::optional<int> answerCommandLine(QCommandLineParser& parser, const QStringList& arguments,
                                     const CommandLine& line) {
  QStringList parsed = arguments;
  // The sub-command is at index 1 and is dropped so the parser sees only the program and its
  // options; with the program name alone nothing is removed.
  if (!line.command.isEmpty() && parsed.size() > 1) parsed.removeAt(1);
  if (!parser.parse(parsed)) {
    line.messages << line.program << ": " << parser.errorText().toStdString() << " (veja --help)\n";
    return kCommandUsage;
  }
  if (parser.isSet("help") || parser.isSet("help-all")) {
    line.out << commandLineHelp(parser, line.command).toStdString();
    return answered(line);
  }
  if (parser.isSet("version")) {
    line.out << line.program << " " LP_VERSION "\n";
    return answered(line);
  }
  return std::nullopt;
}

int runCommand(const CommandLine& line, const std::function<int()>& run) {
  try {
    const int status = run();
    // A non-zero status passes through as it is; only a success is turned into a failure when its
    // answer could not be written.
    return status == 0 ? answered(line) : status;
  } catch (const UsageError& e) {
    line.messages << line.program << ": " << e.what() << "\n";
    return kCommandUsage;
  } catch (const std::exception& e) {
    line.messages << line.program << ": " << e.what() << "\n";
    return kCommandFailure;
  }
}

int runCommandLine(QCommandLineParser& parser, const QStringList& arguments, const CommandLine& line,
                   const std::function<int()>& run) {
  if (const auto done = answerCommandLine(parser, arguments, line)) return *done;
  return runCommand(line, run);
}

}  // namespace platform
