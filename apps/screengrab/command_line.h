#pragma once
// A capture without a window or the mouse:
//   screengrab --rect X,Y,W,H --output ARQUIVO
// grabs that rectangle of the screen and writes it by the same format rules as
// the window; the clipboard is left alone.
#include <QStringList>

#include <ostream>

#include "apps/screengrab/screen_source.h"

namespace screengrab {

inline constexpr int kExitFailure = 1;  // no display, a rectangle off the screen, a failed write
inline constexpr int kExitUsage = 2;    // bad arguments

// `arguments` as the process got them (the program's name first); `screen` is
// null when there is no display to grab.
int runCommandLine(const QStringList& arguments, std::ostream& out, std::ostream& messages, const ScreenSource* screen);

}  // namespace screengrab
