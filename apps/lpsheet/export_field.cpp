/*
 * Maps between the fixed codes and names of kExportFields by linear search, and reads one field of
 * a series' current item by its code.
 */
#include "apps/lpsheet/export_field.h"

#include "store/series/arquivo_lp.h"

namespace lpsheet {

int fieldCode(std::string_view name) {
  for (const ExportField& field : kExportFields)
    if (field.name == name) return field.code;
  return 0;
}

std::string_view fieldName(int code) {
  for (const ExportField& field : kExportFields)
    if (field.code == code) return field.name;
  return {};
}

// Codes 1 to 6 follow kExportFields; any other code, 0 included, reads as 0.
double FieldValue(const store::TArquivoLP& component, int code) {
  switch (code) {
    case 1: return component.Fechamento();
    case 2: return component.Abertura();
    case 3: return component.Maximo();
    case 4: return component.Minimo();
    case 5: return component.Volume();
    case 6: return component.NumNeg();
    default: return 0;
  }
}

}  // namespace lpsheet
