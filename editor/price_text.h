#pragma once
// The editor's texts of prices, days and typed numbers. Every text uses the
// program's separators (store/formatters.h): the user's unless a program fixed them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/number_text.h"

namespace store::editor {

// Decimals by magnitude, right-aligned in `width`; scientific with four
// significant digits and a three-digit signed exponent below 0.01 (5.000E-003)
// and above 1000000 (1.500E+006, where the width is ignored); "0" for zero.
std::string FormataPreco(int width, double x);
// How FormataPreco writes `x`.
platform::Notation priceNotation(double x);
// The same appended to `out`, with the decimal point given (the grid draws
// thousands of these).
void appendPrice(std::string& out, int width, double x, char decimalPoint);

// dd/mm/yyyy; day 0 gives "**/**/****".
std::string TextoDoDia(std::uint16_t day);
void appendDayText(std::string& out, std::uint16_t day);

// The largest magnitude a short real holds, (2 - 2^-23) x 2^126.
extern const float kLargestShortReal;

// A real typed by the user or read from a file: optional sign, digits with the
// program's decimal separator, an optional exponent; blanks around allowed.
// With `grouping`, the thousands separator may stand between groups of three
// digits of the integer part. Refuses "inf", "nan", hex and anything beyond the
// short real's range. The single nearest the text.
std::optional<float> parseUserReal(std::string_view text, bool grouping = false);
// The same with a double result, for event inputs (any finite value).
std::optional<double> parseUserDouble(std::string_view text);

// The shortest text that reads back through parseUserDouble to exactly `value`.
std::string shortestUserText(double value);

// Text without the blanks around it.
std::string_view trimmed(std::string_view text);

}  // namespace store::editor
