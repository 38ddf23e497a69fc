#pragma once
// install --user LOGIN (--password-stdin | --password-fd N): what Ok does,
// without the window. The password is never taken from the command line,
// where other users could read it.
#include <QStringList>

#include <ostream>

namespace install {

inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// `arguments` as QCoreApplication gives them: the program first, whose file
// name starts the messages (install in the build folder, lplogin installed).
int runCommandLine(const QStringList& arguments, std::ostream& out, std::ostream& err);

}  // namespace install
