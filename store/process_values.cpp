#include "store/process_values.h"

namespace store {

std::string DiretorioLP;
std::string ChaveDoPrograma;
std::uint16_t Hoje = 0;
bool HojeDiaUtil = false;
bool VirgulaDecimal = false;
std::array<std::string, 12> RotulosDosMeses = {"Ja", "Fv", "Mr", "Ab", "Ma", "Jn",
                                               "Jl", "Ag", "St", "Ou", "Nv", "Dz"};

}  // namespace store
