#pragma once
// The fields a workbook column can hold. The codes and names are fixed: the names
// are the texts of the wizard's field lists and of --fields.
#include <array>
#include <string_view>

namespace store {
class TArquivoLP;
}

namespace lpsheet {

struct ExportField {
  int code;
  std::string_view name;
};

inline constexpr std::array<ExportField, 6> kExportFields{{
    {1, "Fechamento"},
    {2, "Abertura"},
    {3, "Máximo"},
    {4, "Minimo"},
    {5, "Volume"},
    {6, "Negócios"},
}};

// The code of a field name, matched exactly; 0 for an unknown name.
int fieldCode(std::string_view name);
// The name of a code; empty for an unknown code.
std::string_view fieldName(int code);
// The field's value of the series' current item; 0 for code 0.
double FieldValue(const store::TArquivoLP& component, int code);

}  // namespace lpsheet
