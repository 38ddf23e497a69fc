#pragma once
// The help text of a command line, as the user and the man pages should read it.
#include <QString>

class QCommandLineParser;

namespace platform {

// The parser's help with the program's file name in the usage line, where Qt
// puts the path it was started by (a build folder, in the man pages).
QString commandLineHelp(const QCommandLineParser& parser);

}  // namespace platform
