#pragma once
// The per-user folder of the quote-server sockets and what both ends of a
// connection share: names, the peer's user, and buffered non-blocking I/O.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/dde/dde_frame.h"

namespace terminal {

// $XDG_RUNTIME_DIR/quorvel-dde, else quorvel-dde-UID in the temporary folder.
std::filesystem::path defaultSocketFolder();
// Makes the folder (0700) when missing. False, naming it, when it is not a
// folder of this user closed to others.
bool prepareSocketFolder(const std::filesystem::path& folder, std::string& error);
// The socket of a service: its name in lower case. False for a name that
// cannot be one ("/" or NUL in it, "." or "..", empty, or too long a path).
bool serviceSocketPath(const std::filesystem::path& folder, std::string_view service, std::filesystem::path& path);

// The user at the other end of a connected socket; nothing when unknown.
// Tests replace it (they run as root and cannot be another user).
using PeerUser = std::function<std::optional<uid_t>(int fd)>;
std::optional<uid_t> socketPeerUser(int fd);
// Whether the peer is this process's user; the reason when not.
bool checkPeer(int fd, const PeerUser& peerUser, std::string& error);

// What one connection may have waiting to be sent: a peer that takes no more
// is cut off rather than let the buffer grow.
inline constexpr std::size_t kMaxWaitingOutput = 4 << 20;

// One end of a connection: frames out through a buffer, frames in through a reader.
class FramedSocket {
 public:
  explicit FramedSocket(int fd) : fd_(fd) {}
  ~FramedSocket();
  FramedSocket(const FramedSocket&) = delete;
  FramedSocket& operator=(const FramedSocket&) = delete;

  int fd() const { return fd_; }
  // A frame that would take the waiting output past kMaxWaitingOutput breaks
  // the connection instead (see overflowed).
  void send(const Frame& frame);
  // Writes what the peer takes now; false when the connection broke.
  bool flush();
  std::size_t waitingOutput() const { return out_.size() - sent_; }
  bool overflowed() const { return overflowed_; }
  // Reads what has arrived; false at the end of the stream or on an error.
  bool receive();
  FrameReader::Result next(Frame& frame) { return reader_.next(frame); }

 private:
  int fd_;
  std::string out_;
  std::size_t sent_ = 0;  // the front of out_ already written
  FrameReader reader_;
  bool broken_ = false;
  bool overflowed_ = false;
};

}  // namespace terminal
