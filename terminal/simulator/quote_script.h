#pragma once
// The packet script of the quote-server simulator: one packet a line,
// "SERVICE|TOPIC|ITEM|FORMAT|DATA". ITEM "*" matches any item. FORMAT "text"
// takes DATA with the escapes \t \r \n \0 \\ \xHH; "xltable" takes hex (blanks
// allowed); any other word takes hex, sent in a format clients refuse.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace terminal {

inline constexpr std::uint16_t kFormatRefused = 0xC1FF;

struct ScriptPacket {
  std::string service;
  std::string topic;
  std::string item;
  std::uint16_t format = 0;
  std::string data;
};

// Blank lines and lines starting with "#" are skipped. False with the line
// number and the reason at the first line that does not read.
bool parseQuoteScript(std::string_view text, std::vector<ScriptPacket>& packets, std::string& error);
// Hex digits in pairs, blanks between them allowed.
bool parseHex(std::string_view text, std::string& bytes);

}  // namespace terminal
