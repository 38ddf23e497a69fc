/*
 * Writes a double in general notation with at most 15 significant digits through std::to_chars,
 * which ignores the process locale.
 */
#include "platform/general_number.h"

#include <array>
#include <charconv>

namespace platform {

std::string formatGeneral15(double value) {
  std::array<char, 32> buffer{};
  const auto end =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 15).ptr;
  return std::string(buffer.data(), end);
}

}  // namespace platform
