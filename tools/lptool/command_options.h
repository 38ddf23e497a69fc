#pragma once
// What the commands with options of their own share: parsing with Qt's parser,
// help that names the command, and the usage exit.
#include <QCommandLineParser>
#include <optional>
#include <string>
#include <vector>

namespace lptool {

inline constexpr int kCommandFailure = 1;
inline constexpr int kCommandUsage = 2;

// Says the text on standard error with a pointer to the help; the usage status.
int usage(const std::string& text);
// `arguments` starts with the program's name and the command. nullopt to go on,
// else the exit status (help printed, or bad options).
std::optional<int> parse(QCommandLineParser& parser, const std::vector<std::string>& arguments);

}  // namespace lptool
