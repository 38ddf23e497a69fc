/*
 * Sorts the program's arguments into a launch mode and picks out the series file names. Every scan
 * starts at index 1, so the program's path never counts.
 */
#include "apps/lpsheet/launch_mode.h"

#include "apps/lpsheet/command_line.h"

namespace lpsheet {

bool ParamPresent(const QStringList& arguments, QStringView word) {
  for (qsizetype i = 1; i < arguments.size(); ++i)
    if (arguments[i].toUpper().contains(word)) return true;
  return false;
}

QStringList seriesArguments(const QStringList& arguments) {
  QStringList series;
  for (qsizetype i = 1; i < arguments.size(); ++i)
    if (!arguments[i].startsWith('-')) series << arguments[i];
  return series;
}

LaunchMode launchModeOf(const QStringList& arguments) {
  // Only the exact two-argument form opens the options window; "--options" next to other arguments
  // goes through the later checks instead.
  if (arguments.size() == 2 && arguments[1] == u"--options") return LaunchMode::Options;
  for (qsizetype i = 1; i < arguments.size(); ++i)
    if (isCommandLineOption(arguments[i])) return LaunchMode::CommandLine;
  if (ParamPresent(arguments, u"AUTO")) return LaunchMode::Automatic;
  // An option we do not know is refused by the command line, not ignored by a window.
  for (qsizetype i = 1; i < arguments.size(); ++i)
    if (arguments[i].size() > 1 && arguments[i].startsWith(u'-')) return LaunchMode::CommandLine;
  // A lone "-" reaches this line and opens the wizard, although seriesArguments drops it as a
  // switch.
  return LaunchMode::Window;
}

}  // namespace lpsheet
