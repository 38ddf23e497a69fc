#pragma once
// Free functions that open an LP file by asset name and fetch one day.
// Each call opens and closes the file anew, for reading only.
#include <cstdint>
#include <string>

namespace store {

// (size - 1000) / 32 truncated toward zero; negative below 969 bytes; 0 when it does not open.
int ContaRegistrosLP(const std::string& path);
// The file name without its directory, cut before its first ".", at most 40 characters.
std::string NomeDaSerie(const std::string& path);
// A bare name gets DiretorioLP in front and ".LP" when its file name has no "."; a
// Windows path from an old file is reduced to its file name first; a path with "/"
// is kept. Never cut.
std::string CompletaNomeLP(const std::string& name);

// Results of ValorLPDoDia and ValoresLPDoDia.
enum LpResult : int { kLpOk = 0, kLpNoFile = 1, kLpNoDay = 2 };

// Field codes: 1 Fechamento, 2 Abertura, 3 Maximo, 4 Minimo, 5 Volume, 6 Medio,
// 7 NumNeg, 8 Data; any other code stores nothing and answers 0.
// The out values are left untouched unless the answer is kLpOk.
int ValorLPDoDia(const std::string& assetName, std::uint16_t day, int fieldCode, double& value);
int ValoresLPDoDia(const std::string& assetName, std::uint16_t day, double& abertura, double& maximo, double& minimo,
                   double& fechamento, double& numNeg, double& volume);

}  // namespace store
