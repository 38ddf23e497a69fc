#pragma once
// Points every place the programs read their LP directory from at one folder,
// where the user has not set one yet.
#include <filesystem>
#include <ostream>
#include <string>

namespace lptool {

// Sets DiretorioSeriesLP of each LP program, the profile's ZODE value and
// zode.ini's Diretorios/LPs when they are empty, and copies the folder's
// FERIADOS.DAT into the configuration folder when there is none. Says what it
// changed and what it left alone. False when a setting could not be stored.
bool useDirectoryWhereUnset(const std::filesystem::path& directory, std::ostream& out, std::string& error);

}  // namespace lptool
