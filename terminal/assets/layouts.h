#pragma once
// The eight quote layouts: per layout the names and display formats of its
// fields, and where the twelve logical quantities sit among them.
#include <array>
#include <cstdint>
#include <string_view>

namespace terminal {

inline constexpr int kMaxFields = 24;
inline constexpr int kLayouts = 8;

// Display format of a field.
enum FieldFormat : int { NotAvailable = 0, Price = 1, Time = 2, SignedChange = 3, Abbreviated = 4 };

// Logical fields, 1-based as the layouts number them.
namespace logical {
inline constexpr int Ultimo = 1, Abertura = 2, FechamentoAnterior = 3, Maximo = 4, Minimo = 5, Medio = 6, Volume = 7,
                     Negocios = 8, MelhorVenda = 9, MelhorCompra = 10, Variacao = 11, Hora = 12;
}

struct LayoutField {
  std::string_view name;  // empty: no such field
  int format = NotAvailable;
};

bool validLayout(int layout);
// Field i (1-based) of a layout; an empty field outside the layout or the range.
LayoutField layoutField(int layout, int field);
// The field index of logical field k (1-12) in the layout; 0 when it has none.
int logicalFieldIndex(int layout, int k);

// The name, cut to 6 characters, compared without regard to case with the
// layout's field names in index order: 1-24, or 0 when none matches.
int IndiceDoNomeDeCampo(std::string_view name, int layout);

}  // namespace terminal
