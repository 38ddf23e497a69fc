#pragma once
// Windows-1252 is the byte encoding of every text file the suite shares with the
// original programs; the rest of the code works in UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 to Windows-1252. Returns nullopt when some character has no Windows-1252
// byte (or the input is not valid UTF-8); `offending` then receives that character.
std::optional<std::string> utf8ToCp1252(std::string_view utf8, std::string* offending = nullptr);

// Windows-1252 to UTF-8. The five bytes the code page leaves undefined map to the
// C1 controls of the same value, so every byte string round-trips.
std::string cp1252ToUtf8(std::string_view bytes);

// UTF-8 text upper-cased as the Windows-1252 code page does it: a character
// whose capital the code page holds takes that capital; every other one (µ, ß,
// characters outside the code page, malformed bytes) stays as it is.
std::string upperCaseCp1252(std::string_view utf8);

bool fitsCp1252(std::string_view utf8);
// Well-formed UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool isUtf8(std::string_view bytes);

}  // namespace platform
