#pragma once
// What the commands with options of their own share: the program's command-line
// frame, with help that names the command, and the usage exit.
#include <QCommandLineParser>
#include <optional>
#include <string>
#include <vector>

#include "platform/widgets/command_line_help.h"

namespace lptool {

using platform::kCommandFailure;
using platform::kCommandUsage;

// Says the text on standard error with a pointer to the help; the usage status.
int usage(const std::string& text);
// `arguments` starts with the program's name and the command. nullopt to go on,
// else the exit status (help or version printed, or bad options).
std::optional<int> parse(QCommandLineParser& parser, const std::vector<std::string>& arguments);

}  // namespace lptool
