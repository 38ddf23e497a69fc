/*
 * Creates a new LP file: the magic number in an otherwise zeroed header, then one record dated
 * today, written as one buffer into a file opened with O_EXCL. A failed write or close unlinks the
 * partial file. When a file named like the path plus "x" (matched without regard to case) is
 * found, it is rewritten empty.
 */
#include "editor/new_series.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file.h"
#include "platform/paths.h"
#include "store/little_endian.h"
#include "store/lp_records.h"

namespace store::editor {

bool createNewSeries(const std::string& path, std::uint16_t today, std::string& error) {
  // Zero-initialized, so every header byte other than the magic number stays 0.
  unsigned char bytes[kHeaderSize + kRecordSize] = {};
  writeLe16(kMagicNumber, bytes);
  TRegistroLP day;
  day.Data = today;
  encodeRecord(day, bytes + kHeaderSize);
  int fd = -1;
  // Retried on EINTR; O_EXCL makes an existing file fail with EEXIST instead of being replaced.
  do fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error = (errno == EEXIST ? "Arquivo " + path + " já existe"
                             : "Erro na criação de " + path + ": " + platform::systemReason(errno));
    return false;
  }
  std::size_t written = 0;
  while (written < sizeof bytes) {
    const auto n = ::write(fd, bytes + written, sizeof bytes - written);
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 makes no progress and is reported as ENOSPC.
    if (n <= 0) {
      error = "Erro na gravação de " + path + ": " + platform::systemReason(n < 0 ? errno : ENOSPC);
      ::close(fd);
      ::unlink(path.c_str());
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) {
    error = "Erro na gravação de " + path + ": " + platform::systemReason(errno);
    ::unlink(path.c_str());
    return false;
  }
  // Runs only after the new file is complete, so its failure message says the file was created.
  if (const auto stale = platform::findCaseInsensitive(path + "x")) {
    std::string reason;
    if (!platform::writeFileAtomically(*stale, {}, reason)) {
      error = "O arquivo " + path +
              " foi criado, mas o arquivo de eventos antigo ao lado dele não foi esvaziado: " + reason;
      return false;
    }
  }
  return true;
}

}  // namespace store::editor
