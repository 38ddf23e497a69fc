#include "apps/lpbulk/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/file.h"
#include "platform/text_codec.h"

namespace lpbulk {

bool StandardOutput::write(std::string_view bytes) {
  // Windows-1252 is one byte a character, so each piece converts on its own.
  return toTerminal_ ? put(platform::cp1252ToUtf8(bytes)) : put(bytes);
}

bool StandardOutput::writeText(std::string_view text) { return put(text); }

bool StandardOutput::put(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0) return true;
  error_ = std::string("Erro na gravação da saída padrão: ") + platform::systemReason(errno);
  return false;
}

}  // namespace lpbulk
