#include "platform/text_codec.h"

#include <array>
#include <cstdint>

namespace platform {
namespace {

// Code points of bytes 0x80-0x9F; the undefined ones keep their C1 value.
constexpr std::array<char32_t, 32> kHighTable = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t codePointOfByte(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F) return kHighTable[b - 0x80];
  return b;
}

std::optional<unsigned char> byteOfCodePoint(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (std::size_t i = 0; i < kHighTable.size(); ++i)
    if (kHighTable[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at `pos`; returns its length, 0 when malformed.
std::size_t decodeUtf8(std::string_view s, std::size_t pos, char32_t& cp) {
  const auto lead = static_cast<unsigned char>(s[pos]);
  std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || pos + len > s.size()) return 0;
  cp = len == 1 ? lead : len == 2 ? (lead & 0x1F) : len == 3 ? (lead & 0x0F) : (lead & 0x07);
  for (std::size_t i = 1; i < len; ++i) {
    const auto c = static_cast<unsigned char>(s[pos + i]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Calls `each(piece, cp)` for every character of `utf8` in order, with its
// bytes and code point; a malformed byte comes alone, without a code point.
// False when `each` answered false, which stops the walk.
template <class Each>
bool walkUtf8(std::string_view utf8, Each each) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t cp = 0;
    const std::size_t len = decodeUtf8(utf8, pos, cp);
    const std::string_view piece = utf8.substr(pos, len == 0 ? 1 : len);
    if (!each(piece, len == 0 ? std::nullopt : std::optional<char32_t>(cp))) return false;
    pos += piece.size();
  }
  return true;
}

// The code page's capital of a character, or the character when it has none there.
char32_t capitalInCp1252(char32_t cp) {
  if ((cp >= U'a' && cp <= U'z') || (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)) return cp - 0x20;
  switch (cp) {
    case 0x0161: return 0x0160;  // s with caron
    case 0x0153: return 0x0152;  // oe
    case 0x017E: return 0x017D;  // z with caron
    case 0x00FF: return 0x0178;  // y with diaeresis
    default: return cp;
  }
}

}  // namespace

std::optional<std::string> utf8ToCp1252(std::string_view utf8, std::string* offending) {
  std::string out;
  out.reserve(utf8.size());
  const bool whole = walkUtf8(utf8, [&](std::string_view piece, std::optional<char32_t> cp) {
    const auto byte = cp ? byteOfCodePoint(*cp) : std::nullopt;
    if (!byte) {
      if (offending) *offending = std::string(piece);
      return false;
    }
    out += static_cast<char>(*byte);
    return true;
  });
  if (!whole) return std::nullopt;
  return out;
}

std::string cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (const char c : bytes) appendUtf8(out, codePointOfByte(static_cast<unsigned char>(c)));
  return out;
}

std::string upperCaseCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  walkUtf8(utf8, [&](std::string_view piece, std::optional<char32_t> cp) {
    const char32_t capital = cp ? capitalInCp1252(*cp) : 0;
    if (cp && capital != *cp)
      appendUtf8(out, capital);
    else
      out.append(piece);
    return true;
  });
  return out;
}

bool fitsCp1252(std::string_view utf8) { return utf8ToCp1252(utf8).has_value(); }

bool isUtf8(std::string_view bytes) {
  return walkUtf8(bytes, [](std::string_view, std::optional<char32_t> cp) { return cp.has_value(); });
}

}  // namespace platform
