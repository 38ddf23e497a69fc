#include "apps/lpbulk/standard_output.h"

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/file.h"
#include "platform/text_codec.h"

namespace lpbulk {

bool StandardOutput::isTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool StandardOutput::write(std::string_view bytes) {
  // Windows-1252 is one byte a character, so each piece converts on its own.
  const std::string utf8 = toTerminal_ ? platform::cp1252ToUtf8(bytes) : std::string();
  const std::string_view out = toTerminal_ ? std::string_view(utf8) : bytes;
  if (std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0) return true;
  error_ = std::string("Erro na gravação da saída padrão: ") + platform::systemReason(errno);
  return false;
}

}  // namespace lpbulk
