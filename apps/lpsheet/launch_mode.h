#pragma once
// How the program runs, from its arguments (the program's path first, never counted):
// any option of the command line runs it without a window; otherwise an argument
// that holds "AUTO" in any letter case repeats the last export unattended; else
// any other argument that looks like an option goes to the command line, which
// refuses it; else the wizard opens. "--options" alone opens the terminal's
// options window instead.
#include <QStringList>
#include <QStringView>

namespace lpsheet {

enum class LaunchMode { Window, Automatic, CommandLine, Options };

LaunchMode launchModeOf(const QStringList& arguments);

// The series files a wizard's command line names: the arguments after the
// program's path that are no switch.
QStringList seriesArguments(const QStringList& arguments);

// Whether some argument after the program's path, in upper case, contains `word`.
bool ParamPresent(const QStringList& arguments, QStringView word);

}  // namespace lpsheet
