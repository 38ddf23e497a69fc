/*
 * Reads and writes the fixed 32-byte class-name field that precedes each registered object in a
 * stream, and raises the error for an unknown class name. The name is encoded into 31 characters
 * plus one end byte, so writer and reader move the same number of bytes.
 */
#include "terminal/assets/stream_class_registry.h"

#include <array>

#include "store/series/stream.h"
#include "store/series/text_field.h"
#include "store/store_error.h"

namespace terminal {
namespace {

constexpr int kClassNameWidth = 31;

}  // namespace

void writeClassName(store::Stream& stream, std::string_view name, std::string_view what) {
  std::array<unsigned char, kClassNameWidth + 1> field{};
  store::encodeTextField(name, kClassNameWidth, field.data(), "classe");
  stream.writeOrThrow(field.data(), field.size(), std::string(what));
}

std::string readClassName(store::Stream& stream, std::string_view what) {
  std::array<unsigned char, kClassNameWidth + 1> field{};
  stream.readOrThrow(field.data(), field.size(), std::string(what));
  return store::decodeTextField(field.data(), kClassNameWidth, "classe");
}

void unknownStreamClass(std::string_view what, std::string_view name) {
  std::string text = "Classe de " + std::string(what) + " desconhecida: ";
  text += name;
  throw store::EStoreError(text);
}

}  // namespace terminal
