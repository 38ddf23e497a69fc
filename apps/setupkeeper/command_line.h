#pragma once
// The backup without a window:
//   setupkeeper --no-window [--source PASTA] [--today DD/MM/AAAA]
// runs the start-up steps (or with --source the copy of that folder) and prints
// the backup folder when the whole copy is done.
#include <QStringList>

#include <ostream>

namespace setupkeeper {

inline constexpr int kExitFailure = 1;  // nothing found, or the copy failed or stopped
inline constexpr int kExitUsage = 2;    // bad arguments

// `arguments` as the process got them (the program's name first).
int runCommandLine(const QStringList& arguments, std::ostream& out, std::ostream& messages);

}  // namespace setupkeeper
