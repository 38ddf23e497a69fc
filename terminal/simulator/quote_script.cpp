/*
 * Parses the simulator's packet script into ScriptPackets. forEachLine hands each line to a lambda
 * that splits off four bar-separated fields and keeps the rest, bars included, as the data. The
 * data is then decoded as escaped text or as hex, according to the format word. The first line
 * that fails stops the walk and sets error.
 */
#include "terminal/simulator/quote_script.h"

#include "platform/case_fold.h"
#include "terminal/assets/text_lines.h"
#include "terminal/dde/dde_transport.h"

namespace terminal {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Appends the decoded bytes to out. It fails at a trailing backslash, an unknown escape, or a \x
// without two hex digits; "\x1F" appends the byte 1 * 16 + 15 = 31.
bool unescape(std::string_view text, std::string& out, std::string& error) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) {
      error = "\"\\\" no fim do texto";
      return false;
    }
    switch (text[i]) {
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case '0': out += '\0'; break;
      case '\\': out += '\\'; break;
      case 'x': {
        const int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) {
          error = "\"\\x\" sem dois dígitos hexadecimais";
          return false;
        }
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits just used; the loop's ++i then moves past the second.
        i += 2;
        break;
      }
      default: error = std::string("escape desconhecido \"\\") + text[i] + "\""; return false;
    }
  }
  return true;
}

}  // namespace

// Appends to bytes as pairs complete: "0A 1b" gives the bytes 10 and 27. A blank inside a pair
// fails, and an odd digit count fails at the end; bytes already appended remain.
bool parseHex(std::string_view text, std::string& bytes) {
  int high = -1;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (high >= 0) return false;  // a blank inside a pair
      continue;
    }
    const int d = hexDigit(c);
    if (d < 0) return false;
    if (high < 0) {
      high = d;
    } else {
      bytes += static_cast<char>(high * 16 + d);
      high = -1;
    }
  }
  return high < 0;
}

bool parseQuoteScript(std::string_view text, std::vector<ScriptPacket>& packets, std::string& error) {
  return forEachLine(text, [&](int lineNumber, std::string_view line) {
    // Only a "#" in the first column makes a comment.
    if (line.empty() || line.front() == '#') return true;
    const auto fail = [&](const std::string& why) {
      error = "linha " + std::to_string(lineNumber) + ": " + why;
      return false;
    };
    std::string_view fields[4];
    for (auto& f : fields) {
      const auto bar = line.find('|');
      if (bar == std::string_view::npos) return fail("esperados SERVIÇO|TÓPICO|ITEM|FORMATO|DADOS");
      f = line.substr(0, bar);
      // Only four bars are consumed, so the data may itself contain "|".
      line.remove_prefix(bar + 1);
    }
    ScriptPacket p{std::string(fields[0]), std::string(fields[1]), std::string(fields[2]), 0, {}};
    if (p.service.empty() || p.topic.empty() || p.item.empty())
      return fail("serviço, tópico e item não podem ser vazios");
    std::string why;
    if (platform::equalsIgnoreCase(fields[3], "text")) {
      p.format = kFormatText;
      if (!unescape(line, p.data, why)) return fail(why);
    } else {
      // Format words are matched without regard to case; any word other than "text" and "xltable"
      // gets kFormatRefused.
      p.format = platform::equalsIgnoreCase(fields[3], "xltable") ? kFormatXlTable : kFormatRefused;
      if (!parseHex(line, p.data)) return fail("dados hexadecimais inválidos");
    }
    // Packets are added as they parse, so after a failure the earlier lines remain in packets.
    packets.push_back(std::move(p));
    return true;
  });
}

}  // namespace terminal
