#pragma once
// The chart without a window:
//   lpcharts [--base media|DD/MM/YYYY] [--periods N] [--weekly] [--keep-holidays]
//            [--indexer FILE] [--png FILE] [--size WxH] [--csv FILE]
//            (--mch FILE | SERIES...)
// The series come as the dialog gives them; the chart is drawn by the same
// builder as the window's and written only once the whole drawing succeeded.
#include <QStringList>

#include <ostream>

namespace lpcharts {

inline constexpr int kExitFailure = 1;  // the drawing or a write failed
inline constexpr int kExitUsage = 2;    // bad arguments

// `arguments` as the process got them (the program's name first); a QApplication
// must exist. Values for "--csv -", help and version go to `standardOutput`,
// messages to `messages`.
int runCommandLine(const QStringList& arguments, std::ostream& standardOutput, std::ostream& messages);

}  // namespace lpcharts
