#pragma once
// Values every LP program holds once for the whole process, set at start before
// its main window exists (see settings.h, InicializaPrograma).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace store {

// The LP directory: empty or ending with "/". Bare asset names complete against it.
extern std::string DiretorioLP;
// "Software\Quorvel\" followed by the program's name.
extern std::string ChaveDoPrograma;
// Today's day number and whether it is a business day.
extern std::uint16_t Hoje;
extern bool HojeDiaUtil;
// True when the user's decimal separator is a comma (series text dumps use it).
extern bool VirgulaDecimal;
// Month labels, January first: "Ja", "Fv", ... or the market letters F, G, H, ...
extern std::array<std::string, 12> monthLabels;
inline constexpr std::array<std::string_view, 12> kDefaultMonthLabels = {"Ja", "Fv", "Mr", "Ab", "Ma", "Jn",
                                                                         "Jl", "Ag", "St", "Ou", "Nv", "Dz"};

}  // namespace store
