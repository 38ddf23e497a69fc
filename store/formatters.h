#pragma once
// Numbers to text for displays and exports. FormataValor, FormataAbreviado,
// FormataComSinal and FormataCientifico always write "." as decimal point;
// FormataVariacao, FormataEnxuto and FormataMilhar use the program's separators.
#include <string>

#include "platform/number_text.h"

namespace store {

// The program's separators: the user's by default; a program that wants fixed
// ones sets them at start.
struct NumberSeparators {
  char decimal = '.';
  char thousands = ',';
};
NumberSeparators programSeparators();
void setSeparators(char decimal, char thousandsSeparator);
// Back to the user's separators, read again at the next use.
void useUserSeparators();

// Decimals by magnitude in at least 6 characters; scientific in 11 characters
// above 1E8 or below 0.001 (" 1.50E+0009").
std::string FormataValor(double value);
// How FormataValor writes `value`.
platform::Notation valueNotation(double value);
// FormataValor appended to `text`, for export loops that write many cells.
void formatValueInto(std::string& text, double value);
// Decimals by magnitude, trimmed, "+" in front of values above zero.
std::string FormataVariacao(double value);
// G, M or K suffix for large values, in at least 5 characters before the suffix.
std::string FormataAbreviado(double value);
// At least 6 characters with "+" in front of values above zero.
std::string FormataComSinal(double value);
// 15 characters: " 1.234568E+0002".
std::string FormataCientifico(double value);
// Five decimals without trailing zeros ("2.5", "3").
std::string FormataEnxuto(double value);
// Integer part and a power-of-two fraction up to 128ths ("2 3/8").
std::string FormataFracao(double value);
// Two decimals with thousands separators in at least 8 characters.
std::string FormataMilhar(double value);

}  // namespace store
