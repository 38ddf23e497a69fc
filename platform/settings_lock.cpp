#include "platform/settings_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

#include "platform/file.h"
#include "platform/paths.h"

namespace platform {

SettingsLock::SettingsLock() {
  // Taken only to write settings: the folder is made here, not when one is read.
  if (!makeConfigDir(error_)) return;
  const auto file = configDir() / "settings.lock";
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error_ = "Erro na abertura do arquivo " + file.string() + ": " + systemReason(errno);
    return;
  }
  int rc;
  do rc = ::flock(fd, LOCK_EX);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    error_ = "Erro ao travar o arquivo " + file.string() + ": " + systemReason(errno);
    ::close(fd);
    return;
  }
  fd_ = fd;
}

SettingsLock::~SettingsLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace platform
