#pragma once
// Settings of an LP program: values under its registry key ChaveDoPrograma,
// switches from the profile section "ZODE", and the start-up that fills the
// process-wide values of process_values.h.
#include <string>
#include <string_view>

namespace store {

// "Software\Quorvel\" followed by the executable's file name up to its first ".".
// Raises EStoreError when that name is empty (the program cannot start).
std::string programKeyFor(std::string_view executable);

// Registry values under ChaveDoPrograma. Reads give the empty text or the default
// when the key or value is missing or of another type; writes create the key and
// answer false, with the reason in `error`, when the value could not be stored.
std::string LeTextoRegistro(std::string_view name);
bool GravaTextoRegistro(std::string_view name, std::string_view text, std::string& error);
// Stored as the 8 bytes of the double, binary value type.
double LeRealRegistro(std::string_view name, double fallback);
bool GravaRealRegistro(std::string_view name, double value, std::string& error);

// Profile section "ZODE". A non-empty value sets `flag` to whether it is "TRUE"
// in any letter case; an empty or missing value leaves it alone.
void LeChavePerfil(std::string_view key, bool& flag);
std::string LeTextoPerfil(std::string_view key);

// A bare name gets `extension` when it has no "." and `directory` in front; a name
// holding "/" is a path and keeps its folder; a Windows path from an old file is
// reduced to its file name first.
std::string CompletaNomeComDiretorio(std::string_view name, std::string_view extension, std::string_view directory);

// Where a program keeps its LP directory: the registry value DiretorioSeriesLP
// (lpsheet, lpforge, lpbulk) or the ZODE profile value of that name (lpcharts).
enum class LpDirectorySource { Registry, Profile };

// Called by every LP program before its main window: ChaveDoPrograma from argv[0],
// DiretorioLP, VirgulaDecimal, the month labels and today's day number.
void InicializaPrograma(std::string_view argv0, LpDirectorySource source);

// The LP folder the user chose: this program's DiretorioLP, else the profile's
// ZODE value DiretorioSeriesLP, which `lptool use-directory` sets for every
// program. Empty when neither is set.
std::string chosenLpDirectory();

// A directory text with "/" at its end; an empty one stays empty.
std::string withTrailingSlash(std::string directory);

// Sets DiretorioLP and stores it in the registry; false, with the reason in
// `error`, when it was not stored.
bool setLpDirectory(std::string_view directory, std::string& error);

}  // namespace store
