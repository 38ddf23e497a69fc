#pragma once
// The help text of a command line, as the user and the man pages should read it.
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>

class QCommandLineParser;

namespace platform {

// The parser's help with the program's file name in the usage line, where Qt
// puts the path it was started by (a build folder, in the man pages).
QString commandLineHelp(const QCommandLineParser& parser);

// The frame of a command line whose parser has the help and version options:
// parses `arguments`, answers --help and --version on `out` (1 when that write
// fails), else returns what `run` returns. A parse error, or a UsageError out of `run`, is one line
// "program: text" on `messages` and gives `usageStatus`.
int runCommandLine(QCommandLineParser& parser, const QStringList& arguments, const char* program, std::ostream& out,
                   std::ostream& messages, const std::function<int()>& run, int usageStatus = 2);

}  // namespace platform
