#pragma once
// Base64 with the standard alphabet and "=" padding, no line breaks: the form of
// the login lines and of the passwords kept in the settings, which the terminal
// and the news client read as they are.
#include <string>
#include <string_view>

namespace net {

std::string Base64Encode(std::string_view text);
// Groups of four characters; a character outside the alphabet ("=" included)
// counts as 63, and its top bit is ignored. A final group of two or three
// characters decodes as if it were padded; a lone last character gives nothing.
std::string Base64Decode(std::string_view text);

}  // namespace net
