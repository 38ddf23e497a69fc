#pragma once
// The frame every program's command line runs in, so that help, version, usage
// errors and a failed write of the answer read the same in all of them.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <ostream>

class QCommandLineParser;

namespace platform {

inline constexpr int kCommandFailure = 1;  // the run failed
inline constexpr int kCommandUsage = 2;    // arguments it cannot run with

// Who runs, and where it writes. Each message is one line, "program: text".
struct CommandLine {
  const char* program;     // starts each message; --version answers "program VERSION"
  std::ostream& out;       // the answer: help, version and what the run prints
  std::ostream& messages;  // errors and notes
  QString command = {};    // a sub-command: second in the arguments, named in the help's usage line
};

// The parser's help with the program's file name in the usage line, where Qt
// puts the path it was started by (a build folder, in the man pages), and
// `command` after the name.
QString commandLineHelp(const QCommandLineParser& parser, const QString& command = {});

// Whether a person reads `stream` there: std::cout or std::cerr on a terminal.
bool isTerminal(const std::ostream& stream);

// Throws the error of a failed write of the answer when `out` has failed.
void checkAnswerWritten(const std::ostream& out);

// The first half of the frame, for a parser with the help and version options:
// parses `arguments` (the program first, then the command when there is one).
// nullopt to go on; else the exit status: help or version answered, or a parse
// error said (kCommandUsage).
std::optional<int> answerCommandLine(QCommandLineParser& parser, const QStringList& arguments, const CommandLine& line);

// The second half: what `run` returns, except that a UsageError out of it is
// said and gives kCommandUsage, any other exception is said and gives
// kCommandFailure, and so does a success whose answer could not be written.
int runCommand(const CommandLine& line, const std::function<int()>& run);

// Both halves: `run` reads the parser.
int runCommandLine(QCommandLineParser& parser, const QStringList& arguments, const CommandLine& line,
                   const std::function<int()>& run);

}  // namespace platform
