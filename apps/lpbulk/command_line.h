#pragma once
// The export without a window:
//   lpbulk --from DD/MM/YYYY --to DD/MM/YYYY [--dir DIR] [--fields MAX,MIN,FECH,NNEG,VOL]
//          [--assets-file FILE] --output FILE|- [ASSET...]
// It writes the bytes the window would write for the same inputs, and changes no setting.
#include <QStringList>

#include <ostream>

#include "apps/lpbulk/table_output.h"

namespace lpbulk {

inline constexpr int kExitFailure = 1;  // the export failed
inline constexpr int kExitUsage = 2;    // bad arguments

// `arguments` as the process got them (the program's name first). The table goes
// to `standardOutput` for "--output -", as do --help and --version; messages go to
// `messages`. The default directory is the store's DiretorioLP.
int runCommandLine(const QStringList& arguments, TableOutput& standardOutput, std::ostream& messages);

}  // namespace lpbulk
