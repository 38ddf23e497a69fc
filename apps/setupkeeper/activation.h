#pragma once
// What the program does when it starts: find the installation through the
// terminal's settings, else in its default folder, else ask the user.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace setupkeeper {

struct Activation {
  enum class Step { Copy, AskUser, Fail };
  Step step = Step::Fail;
  std::filesystem::path source;  // Copy: the installation
  std::filesystem::path backup;  // the day's backup folder
  std::string error;             // Fail: why nothing can be copied
  // Settings passed over on the way (a "dirini" that names no folder here).
  std::vector<std::string> notes;
};

Activation planActivation(const platform::LocalDateTime& today);

}  // namespace setupkeeper
