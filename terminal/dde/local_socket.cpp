/*
 * Finds and checks the per-user folder of the service sockets, maps a service name to its socket
 * path, and checks that the peer of a connection runs as this process's user. It also moves frames
 * through a non-blocking socket. FramedSocket::send encodes a frame onto out_, whose front up to
 * sent_ is already written, and flush writes as much as the peer takes. receive drains everything
 * readable into the reader, and next hands out whole frames from it. Once broken_ is set, send
 * does nothing and flush and receive report failure; an overflow also drops the waiting output.
 */
#include "terminal/dde/local_socket.h"

#include <errno.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/case_fold.h"
#include "platform/file.h"

namespace terminal {

std::filesystem::path defaultSocketFolder() {
  // A set but empty XDG_RUNTIME_DIR counts as unset. The fallback folder carries the effective
  // user id in its name, so each user gets its own folder.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    return std::filesystem::path(runtime) / "quorvel-dde";
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  // When the temporary folder cannot be found, /tmp is used rather than failing.
  if (ec) temp = "/tmp";
  return temp / ("quorvel-dde-" + std::to_string(geteuid()));
}

bool prepareSocketFolder(const std::filesystem::path& folder, std::string& error) {
  // An existing folder is not an error here; the checks below decide whether it can be used. The
  // mode given to mkdir is still reduced by the umask.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "Não foi possível criar a pasta " + folder.string() + ": " + platform::systemReason(errno);
    return false;
  }
  struct stat st {};
  // lstat does not follow a symbolic link, so a link in place of the folder is reported as not a
  // folder.
  if (lstat(folder.c_str(), &st) != 0) {
    error = "Pasta " + folder.string() + ": " + platform::systemReason(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    error = "A pasta de conexões " + folder.string() + " não é uma pasta";
    return false;
  }
  if (st.st_uid != geteuid()) {
    error = "A pasta de conexões " + folder.string() + " pertence a outro usuário";
    return false;
  }
  // Any permission bit for group or others refuses the folder: mode 0750 fails, 0700 passes.
  if ((st.st_mode & 077) != 0) {
    error = "A pasta de conexões " + folder.string() + " está aberta a outros usuários";
    return false;
  }
  return true;
}

bool serviceSocketPath(const std::filesystem::path& folder, std::string_view service, std::filesystem::path& path) {
  // Such names would leave the folder or end the path early.
  if (service.empty() || service == "." || service == ".." || service.find('/') != std::string_view::npos ||
      service.find('\0') != std::string_view::npos)
    return false;
  // Case is folded, so service names that differ only in case reach the same socket.
  path = folder / platform::foldCase(service);
  // The path and its terminating NUL must fit in sun_path, so a path of exactly sizeof(sun_path)
  // bytes is refused.
  return path.native().size() < sizeof(sockaddr_un{}.sun_path);
}

std::optional<uid_t> socketPeerUser(int fd) {
  struct ucred cred {};
  socklen_t size = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0) return std::nullopt;
  return cred.uid;
}

bool checkPeer(int fd, const PeerUser& peerUser, std::string& error) {
  // A supplied PeerUser replaces the SO_PEERCRED lookup.
  const auto uid = peerUser ? peerUser(fd) : socketPeerUser(fd);
  if (!uid) {
    error = "não foi possível saber o usuário do outro lado da conexão";
    return false;
  }
  if (*uid != geteuid()) {
    error = "a conexão é de outro usuário (" + std::to_string(*uid) + ")";
    return false;
  }
  return true;
}

FramedSocket::~FramedSocket() {
  if (fd_ >= 0) close(fd_);
}

void FramedSocket::send(const Frame& frame) {
  if (broken_) return;
  const std::string bytes = encodeFrame(frame);
  // The limit counts only the unwritten bytes plus the new frame.
  if (waitingOutput() + bytes.size() > kMaxWaitingOutput) {
    overflowed_ = broken_ = true;
    // Swapping with an empty string releases the buffer's memory, which clear would keep.
    std::string().swap(out_);
    sent_ = 0;
    return;
  }
  // Written bytes leave the front only when they are at least half the buffer,
  // so a long backlog costs no more than copying it once.
  if (sent_ > 0 && sent_ >= out_.size() / 2) {
    out_.erase(0, sent_);
    sent_ = 0;
  }
  out_ += bytes;
  // The frame is written at once as far as the peer takes it; the rest waits for a later flush.
  flush();
}

bool FramedSocket::flush() {
  while (sent_ < out_.size() && !broken_) {
    // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE. MSG_DONTWAIT keeps the
    // call from blocking.
    const ssize_t n = ::send(fd_, out_.data() + sent_, out_.size() - sent_, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent_ += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The peer takes no more for now. This is not a failure; the rest stays in out_.
      return true;
    } else {
      // A zero return or any other error breaks the connection.
      broken_ = true;
    }
  }
  // Once everything is written, the buffer is emptied so sent_ starts again from zero.
  if (sent_ == out_.size()) {
    out_.clear();
    sent_ = 0;
  }
  return !broken_;
}

bool FramedSocket::receive() {
  // Each recv takes up to 64 KiB. The loop runs until the socket would block, so one call drains
  // all that has arrived.
  char buffer[65536];
  for (;;) {
    const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      reader_.append(std::string_view(buffer, static_cast<std::size_t>(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return !broken_;
    // A return of 0 is the end of the stream; like any other error, it breaks the connection.
    broken_ = true;
    return false;
  }
}

}  // namespace terminal
