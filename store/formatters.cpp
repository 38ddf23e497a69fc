/*
 * Formats numbers for displays and exports through the platform's fixed, scientific and grouped
 * writers. The program's separators are held in one process-wide optional, filled from the user's
 * settings on first use, replaced by setSeparators and emptied by useUserSeparators. Only the
 * formatters that pass through programSeparators take them; the others keep the platform's point.
 */
#include "store/formatters.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/number_text.h"

namespace store {
namespace {

// Empty until first use, or again after useUserSeparators.
std::optional<NumberSeparators>& separatorsDefined() {
  static std::optional<NumberSeparators> separators;
  return separators;
}

// formatFixed writes "."; texts for the user carry the program's separator.
std::string withProgramComma(std::string text) {
  std::replace(text.begin(), text.end(), '.', programSeparators().decimal);
  return text;
}

}  // namespace

NumberSeparators programSeparators() {
  auto& defined = separatorsDefined();
  if (!defined) {
    // Read once: the formatters run per cell of large exports.
    const auto user = platform::userSeparators();
    defined = NumberSeparators{user.decimal, user.thousands};
  }
  return *defined;
}

void setSeparators(char decimal, char thousandsSeparator) {
  separatorsDefined() = NumberSeparators{decimal, thousandsSeparator};
}

void useUserSeparators() { separatorsDefined().reset(); }

platform::Notation valueNotation(double value) {
  const double m = std::fabs(value);
  // Zero is handled first, since its magnitude would otherwise fall below 0.001 and turn
  // scientific.
  if (value == 0) return {2, false};
  // Examples: 1234.5 gives one decimal, 0.05 six, 0.0005 scientific.
  if (m > 1e8 || m < 0.001) return {2, true};
  if (m >= 10000) return {0, false};
  if (m >= 1000) return {1, false};
  if (m >= 100) return {2, false};
  if (m >= 10) return {3, false};
  if (m < 0.1) return {6, false};
  return {4, false};
}

void formatValueInto(std::string& text, double value) {
  const platform::Notation notation = valueNotation(value);
  if (notation.scientific) return platform::appendScientific(text, value, notation.decimals, 4, 11);
  platform::appendFixed(text, value, notation.decimals, 6);
}

std::string FormataValor(double value) {
  std::string text;
  formatValueInto(text, value);
  return text;
}

std::string FormataVariacao(double value) {
  const double m = std::fabs(value);
  int decimals = 4;
  // Example: -12.3 gives one decimal, "-12.3"; zero gets no "+".
  if (m >= 100) {
    decimals = 0;
  } else if (m >= 10) {
    decimals = 1;
  } else if (m >= 1) {
    decimals = 2;
  }
  const auto text = withProgramComma(platform::formatFixed(value, decimals));
  return value > 0 ? "+" + text : text;
}

std::string FormataAbreviado(double value) {
  if (value >= 1e10) return platform::formatFixed(value / 1e9, 1, 5) + "G";
  if (value >= 1e7) return platform::formatFixed(value / 1e6, 1, 5) + "M";
  if (value >= 10000) return platform::formatFixed(value / 1000, 1, 5) + "K";
  return platform::formatFixed(value, 0, 5);
}

std::string FormataComSinal(double value) {
  const double m = std::fabs(value);
  const int decimals = m >= 1000 ? 0 : (m >= 100 ? 1 : 2);
  auto text = platform::formatFixed(value, decimals, 6);
  // Zero and NaN get no sign.
  if (!(value > 0)) return text;
  const auto first = text.find_first_not_of(' ');
  if (first == 0) return "+" + text;
  // The "+" takes the last padding blank, so the width stays: 5 gives "  5.00", then " +5.00".
  text[first - 1] = '+';
  return text;
}

std::string FormataCientifico(double value) { return platform::formatScientific(value, 6, 4, 15); }

std::string FormataEnxuto(double value) {
  const char comma = programSeparators().decimal;
  // Example: 2.5 gives "2.50000", then "2.5"; 3 gives "3.00000", then "3." and "3".
  auto text = withProgramComma(platform::formatFixed(value, 5));
  if (text.find(comma) == std::string::npos) return text;
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == comma) text.pop_back();
  return text;
}

std::string FormataFracao(double value) {
  const double whole = std::trunc(value);
  double rest = value - whole;
  int denominator = 1;
  // Doubling at most seven times keeps the denominator at 128 or below; a rest still not whole is
  // truncated.
  while (rest != std::trunc(rest) && denominator <= 64) {
    denominator *= 2;
    rest *= 2;
  }
  // Adding zero turns the -0 of values between -1 and 0 into 0.
  const auto integerPart = platform::formatFixed(whole + 0.0, 0);
  if (denominator == 1) return integerPart;
  // Example: 2.375 gives rest 0.375, doubled to 0.75, 1.5 and 3 with denominator 8, so "2 3/8".
  return integerPart + " " + platform::formatFixed(std::trunc(rest) + 0.0, 0) + "/" +
         platform::formatFixed(denominator, 0);
}

std::string FormataMilhar(double value) {
  const auto separators = programSeparators();
  return platform::formatGrouped(value, 2, separators.decimal, separators.thousands, 8);
}

}  // namespace store
