#pragma once
// Corporate events: the twelve kinds and their factors, the commands that
// record, apply and undo them in an open LP file, and the event list file.
// Every command writes the header with the new list before it divides any
// record, so a failure never leaves records divided by an event the file does
// not list.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/arquivo_de_serie.h"

namespace store::editor {

struct EventKind {
  char letter;
  std::string_view name;  // the kind combo's item
};
inline constexpr std::array<EventKind, 12> kEventKinds = {{
    {'F', "Fator"},
    {'D', "Dividendo"},
    {'B', "Bonificação"},
    {'S', "Subscrição"},
    {'J', "Juros"},
    {'d', "Desdobramento"},
    {'G', "Grupamento"},
    {'C', "Cisão"},
    {'R', "Restituição"},
    {'V', "Ajuste Volume"},
    {'A', "Amortização"},
    {'r', "Rendimento"},
}};
// Index of a kind letter in kEventKinds; -1 for any other character.
int eventKindIndex(char letter);

// Factors this small (and anything not finite) are refused.
inline constexpr double kSmallestFactor = 1E-10;

// The factor of one kind from its inputs, as typed (the new-event dialog's
// page, in the order of its controls): F, d, V the value; G its reciprocal; B
// 1 + percentage / 100; S current price, subscription price and percentage
// in the page's order (subscription price first); the others current price
// and cash per share.
struct FactorResult {
  std::optional<double> factor;
  int badInput = -1;  // the input to correct, when refused
  std::string message;
};
FactorResult eventFactor(char kind, const std::vector<std::string>& inputs);

// Flags by kind: V divides volumes only, every other kind prices only.
void setFlagsFor(TArquivoDeSerie& file, char kind);

// A new event from the main window: records it (V with factor 1.0, so that
// volume adjustments stay out of the nominal factor), writes the header, then
// divides the records up to the day by the stored factor.
bool applyNewEvent(TArquivoDeSerie& file, char kind, std::uint16_t day, double factor, std::string& error);
// An event inserted at `position` (1..count + 1) of the list window, recorded
// with its factor as computed; with `apply`, also divides the records.
bool insertEvent(TArquivoDeSerie& file, int position, char kind, std::uint16_t day, double factor, bool apply,
                 std::string& error);
// Removes entry `position`; with `undo`, first multiplies back what it divided
// (volumes for V, prices otherwise). A failed undo keeps the entry.
bool deleteEvent(TArquivoDeSerie& file, int position, bool undo, std::string& error);

// The event list file: one price factor a line, as a date in the user's short
// date format and a number.
struct ListedEvent {
  std::uint16_t day = 0;
  double factor = 0;
};
bool parseEventList(std::string_view text, std::vector<ListedEvent>& events, std::string& error);
// Reads the file and applies each event as kind F; false, with nothing applied,
// when the file cannot be read, a line is wrong or the list has no room.
bool loadEventList(TArquivoDeSerie& file, const std::string& listFile, int& applied, std::string& error);

// The list window's grid: row 0 the titles, then one row per entry, then an
// empty row; four cells each.
std::vector<std::array<std::string, 4>> eventRows(const TArquivoDeSerie& file);
// The list export's bytes: every grid row joined by ";", CR LF.
std::string eventListExport(const TArquivoDeSerie& file);
// A stored factor as the list shows it: single precision, up to 15 significant digits.
std::string eventFactorText(double storedFactor);

}  // namespace store::editor
