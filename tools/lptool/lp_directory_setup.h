#pragma once
// Points every place the programs read their LP directory from at one folder,
// where the user has not set one yet (or everywhere, when asked to replace).
#include <filesystem>
#include <ostream>
#include <string>

namespace lptool {

// Sets DiretorioSeriesLP of each LP program, the profile's ZODE value and
// zode.ini's Diretorios/LPs when they are empty (all of them with `replace`),
// and copies the folder's FERIADOS.DAT into the configuration folder when there
// is none. Says what it changed and what it left alone. False, changing nothing,
// for a folder that does not exist or cannot be listed; false when a setting
// could not be stored.
bool useDirectoryWhereUnset(const std::filesystem::path& directory, bool replace, std::ostream& out,
                            std::string& error);

}  // namespace lptool
