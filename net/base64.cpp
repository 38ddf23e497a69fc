/*
 * Converts text to and from Base64. The encoder walks whole three-byte groups, then pads a one- or
 * two-byte tail. The decoder reads four-character groups through a 128-entry table built at
 * compile time from the same alphabet.
 */
#include "net/base64.h"

#include <array>
#include <cstdint>

namespace net {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::uint8_t, 128> decodingTable() {
  std::array<std::uint8_t, 128> table{};
  // Characters outside the alphabet, "=" among them, keep 63.
  table.fill(63);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i & 0x3F;
  return table;
}

constexpr auto kDecoding = decodingTable();

std::uint32_t sextet(char c) { return kDecoding[static_cast<unsigned char>(c) & 0x7F]; }

}  // namespace

std::string Base64Encode(std::string_view text) {
  std::string out;
  // Every started group of three gives four characters, so 4 bytes reserve 8.
  out.reserve((text.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= text.size(); i += 3) {
    const std::uint32_t bits = std::uint32_t{static_cast<unsigned char>(text[i])} << 16 |
                               std::uint32_t{static_cast<unsigned char>(text[i + 1])} << 8 |
                               static_cast<unsigned char>(text[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(bits >> shift) & 0x3F];
  }
  const std::size_t rest = text.size() - i;
  if (rest == 0) return out;
  std::uint32_t bits = std::uint32_t{static_cast<unsigned char>(text[i])} << 16;
  if (rest == 2) bits |= std::uint32_t{static_cast<unsigned char>(text[i + 1])} << 8;
  out += kAlphabet[(bits >> 18) & 0x3F];
  out += kAlphabet[(bits >> 12) & 0x3F];
  // One leftover byte gives two characters and "==", so "M" becomes "TQ=="; two leftover bytes
  // give three characters and "=".
  out += rest == 2 ? kAlphabet[(bits >> 6) & 0x3F] : '=';
  out += '=';
  return out;
}

std::string Base64Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3 + 2);
  // Stopping at i + 1 drops a lone last character, which cannot make a byte.
  for (std::size_t i = 0; i + 1 < text.size(); i += 4) {
    const std::string_view group = text.substr(i, 4);
    const char third = group.size() > 2 ? group[2] : '=';
    const char fourth = group.size() > 3 ? group[3] : '=';
    const std::uint32_t bits = sextet(group[0]) << 18 | sextet(group[1]) << 12 |
                               (group.size() > 2 ? sextet(third) << 6 : 0) | (group.size() > 3 ? sextet(fourth) : 0);
    out += static_cast<char>(bits >> 16);
    // Padding ends the group early, so "TQ==" yields only "M"; a missing third or fourth character
    // counts as padding.
    if (third != '=') out += static_cast<char>(bits >> 8);
    if (fourth != '=') out += static_cast<char>(bits);
  }
  return out;
}

}  // namespace net
