/*
 * Wraps Qt command-line parsing for lptool's commands: adds help and version, converts the
 * arguments and lets platform::answerCommandLine decide.
 */
#include "tools/lptool/command_options.h"

#include <QStringList>
#include <iostream>

namespace lptool {

int usage(const std::string& text) {
  std::cerr << "lptool: " << text << " (veja --help)\n";
  return kCommandUsage;
}

std::optional<int> parse(QCommandLineParser& parser, const std::vector<std::string>& arguments) {
  parser.addHelpOption();
  parser.addVersionOption();
  QStringList qtArguments;
  for (const std::string& argument : arguments) qtArguments << QString::fromStdString(argument);
  // Index 1 is the command, empty when absent, so the help can name it.
  return platform::answerCommandLine(parser, qtArguments, {"lptool", std::cout, std::cerr, qtArguments.value(1)});
}

}  // namespace lptool
