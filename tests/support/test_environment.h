#pragma once
#include <filesystem>

namespace lptest {

// Pins what a test must never take from the machine, before any Qt object
// exists: QT_QPA_PLATFORM=offscreen, a private HOME and XDG_CONFIG_HOME, LANG=C,
// a fixed time zone, and a private current directory.
void pinEnvironment();

// The private folder made by pinEnvironment(); removed when the process ends.
const std::filesystem::path& sessionDir();

}  // namespace lptest
