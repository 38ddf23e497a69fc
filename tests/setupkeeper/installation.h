#pragma once
// A small installation of the terminal: hidden files, nested and empty folders,
// links to a folder and to nothing, several modes and fixed times.
#include <filesystem>

namespace lptest {

void writeInstallation(const std::filesystem::path& root);
// Sets a file's or link's modification time, in seconds since 1970 and nanoseconds.
void setTime(const std::filesystem::path& path, long long seconds, long nanoseconds = 0);

}  // namespace lptest
