#include "apps/lpsheet/export_field.h"

#include "store/series/arquivo_lp.h"

namespace lpsheet {

int FieldCode(std::string_view name) {
  for (const ExportField& field : kExportFields)
    if (field.name == name) return field.code;
  return 0;
}

double FieldValue(const store::TArquivoLP& serie, int code) {
  switch (code) {
    case 1: return serie.Fechamento();
    case 2: return serie.Abertura();
    case 3: return serie.Maximo();
    case 4: return serie.Minimo();
    case 5: return serie.Volume();
    case 6: return serie.NumNeg();
    default: return 0;
  }
}

}  // namespace lpsheet
