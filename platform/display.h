#pragma once
// Whether a program may open a window here, decided before any Qt GUI object
// exists: Qt aborts the process when its platform finds no display.
#include <string>
#include <string_view>

namespace platform {

// The variables Qt's choice of platform depends on; an unset one is empty.
struct DisplayEnvironment {
  std::string qpaPlatform;     // QT_QPA_PLATFORM: a ';'-separated list of platforms to try
  std::string display;         // DISPLAY, for xcb
  std::string waylandDisplay;  // WAYLAND_DISPLAY, for wayland

  static DisplayEnvironment current();
};

// True when the chosen platform needs no display (offscreen, minimal, ...) or
// the display it needs is named.
bool windowCanOpen(const DisplayEnvironment& environment = DisplayEnvironment::current());

// The one line a program prints when it needs a window and cannot open one;
// `withoutWindow` says what to use instead, by default the program's --help.
std::string noDisplayMessage(std::string_view program, std::string_view withoutWindow = {});

}  // namespace platform
