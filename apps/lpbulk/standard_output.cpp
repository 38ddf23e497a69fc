#include "apps/lpbulk/standard_output.h"

#include <cerrno>
#include <cstdio>

#include "platform/file.h"

namespace lpbulk {

bool StandardOutput::write(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0) return true;
  error_ = std::string("Erro na gravação da saída padrão: ") + platform::systemReason(errno);
  return false;
}

}  // namespace lpbulk
