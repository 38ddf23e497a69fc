#pragma once
// The exports without a window:
//   lpsheet --format xls|xlsx|metastock --output FILE [--bars N] [--weekly]
//           [--remove-holidays] [--indexer FILE] [--fields Fechamento,Volume,...]
//           [--today DD/MM/YYYY] (--mch FILE | SERIES...)
// They start from the wizard's defaults (1 bar, daily, "Fechamento"), never from
// its saved settings, and save none.
#include <QStringList>
#include <QStringView>

#include <ostream>
#include <string>

namespace lpsheet {

inline constexpr int kExitFailure = 1;  // the export failed
inline constexpr int kExitUsage = 2;    // bad arguments

// Whether an argument names one of the options above (or help and version).
bool isCommandLineOption(QStringView argument);

// `arguments` as the process got them (the program's name first). Metastock text
// for "--output -", help and version go to `standardOutput`; messages, and after
// a success one line with what was written, to `messages`. A terminal as standard
// output (`terminalOutput`) gets the text in UTF-8, anything else its file bytes.
int runCommandLine(const QStringList& arguments, std::ostream& standardOutput, std::ostream& messages,
                   bool terminalOutput = false);

// The line that tells what an export wrote: "N linhas gravadas em FILE" for a
// workbook (its two heading rows counted, as the wizard counts them), "N
// cotações gravadas em FILE" for Metastock text.
std::string writtenLine(bool workbook, int count, const std::string& where);

}  // namespace lpsheet
