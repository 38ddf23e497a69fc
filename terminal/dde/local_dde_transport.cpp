/*
 * The client side of the framed local-socket protocol. connect finds the service's socket under
 * the folder, checks the peer's user and sends Initiate with the topic. It returns a handle
 * numbered from 1; 0 means failure. Orders go out through send as item-only frames, which are
 * dropped for unknown conversations or ones ended locally. step and waitFor drive serve, which
 * turns incoming Ack and Data frames into event callbacks. serve removes a conversation once its
 * socket closes, and calls onTerminate only when the far side ended it.
 */
#include "terminal/dde/local_dde_transport.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "platform/file.h"

namespace terminal {

LocalDdeTransport::LocalDdeTransport(std::filesystem::path folder, PeerUser peerUser)
    : folder_(std::move(folder)), peerUser_(std::move(peerUser)) {}

LocalDdeTransport::~LocalDdeTransport() = default;

// Only checks that the name maps to a socket path; it does not check whether a server is running.
bool LocalDdeTransport::acceptsService(std::string_view service) const {
  std::filesystem::path path;
  return serviceSocketPath(folder_, service, path);
}

ConversationHandle LocalDdeTransport::connect(std::string_view service, std::string_view topic, std::string& error) {
  std::filesystem::path path;
  if (!serviceSocketPath(folder_, service, path)) {
    error = "nome de serviço inválido: " + std::string(service);
    return 0;
  }
  if (!prepareSocketFolder(folder_, error)) return 0;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    error = platform::systemReason(errno);
    return 0;
  }
  auto s = std::make_unique<FramedSocket>(fd);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.native().size());
  // A local connect completes at once or fails at once: nothing to wait for.
  // No socket, one a server left behind, or a server too busy to take the
  // connection all count as no server.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno == ENOENT || errno == ECONNREFUSED || errno == EAGAIN)
      error.clear();
    else
      error = path.string() + ": " + platform::systemReason(errno);
    return 0;
  }
  if (!checkPeer(fd, peerUser_, error)) {
    error = path.string() + ": " + error;
    return 0;
  }
  // Numbering starts at 1, so 0 stays free to mean failure.
  const ConversationHandle c = ++last_;
  conversations_[c].socket = std::move(s);
  // Initiate is sent without waiting for the reply; a refusal arrives later as Terminate, which
  // serve reports through onTerminate.
  send(c, FrameType::Initiate, 0, 0, topic);
  return c;
}

void LocalDdeTransport::send(ConversationHandle c, FrameType type, std::uint16_t format, std::uint16_t flags,
                             std::string_view item) {
  const auto i = conversations_.find(c);
  // Once terminate has run, later orders on the handle are dropped instead of being sent after the
  // Terminate frame.
  if (i == conversations_.end() || i->second.endedHere) return;
  i->second.socket->send({type, format, flags, std::string(item), {}});
}

void LocalDdeTransport::advise(ConversationHandle c, std::uint16_t format, std::string_view item) {
  send(c, FrameType::Advise, format, 0, item);
}

void LocalDdeTransport::request(ConversationHandle c, std::uint16_t format, std::string_view item) {
  send(c, FrameType::Request, format, 0, item);
}

void LocalDdeTransport::unadvise(ConversationHandle c, std::uint16_t format, std::string_view item) {
  send(c, FrameType::Unadvise, format, 0, item);
}

void LocalDdeTransport::acknowledge(ConversationHandle c, std::string_view item, bool positive) {
  send(c, FrameType::Ack, 0, positive ? kFlagPositive : 0, item);
}

void LocalDdeTransport::terminate(ConversationHandle c) {
  const auto i = conversations_.find(c);
  if (i == conversations_.end() || i->second.endedHere) return;
  i->second.socket->send({FrameType::Terminate, 0, 0, {}, {}});
  // The conversation is kept until the peer's reply closes it in serve, and this flag stops serve
  // from reporting onTerminate for an end that was asked for here.
  i->second.endedHere = true;
}

std::vector<int> LocalDdeTransport::descriptors() const {
  std::vector<int> fds;
  for (const auto& [c, conversation] : conversations_) fds.push_back(conversation.socket->fd());
  return fds;
}

// Returns whether the conversation is still open after the buffered frames have been handled.
bool LocalDdeTransport::serve(ConversationHandle c) {
  auto i = conversations_.find(c);
  if (i == conversations_.end()) return false;
  FramedSocket& s = *i->second.socket;
  bool open = s.flush() && s.receive();
  Frame f;
  for (;;) {
    const auto r = s.next(f);
    if (r == FrameReader::Result::NeedMore) break;
    if (r == FrameReader::Result::Broken || f.type == FrameType::Terminate) {
      open = false;
      break;
    }
    if (f.type == FrameType::Ack) {
      // Counted before the callback so that waitFor sees the acknowledgement even when no events
      // receiver is set.
      ++i->second.acks;
      if (events()) events()->onAck(c, f.item, f.flags & kFlagPositive);
    } else if (f.type == FrameType::Data && events()) {
      events()->onData(c, f.item, f.format, f.data, f.flags & kFlagAckWanted);
    }
    // A handler may have ended the conversation.
    i = conversations_.find(c);
    // A callback may have called terminate or otherwise removed the conversation, so it is looked
    // up again before the next frame.
    if (i == conversations_.end()) return false;
  }
  if (open) return true;
  const bool endedHere = i->second.endedHere;
  conversations_.erase(i);
  if (!endedHere && events()) events()->onTerminate(c);
  return false;
}

void LocalDdeTransport::step() {
  std::vector<ConversationHandle> handles;
  for (const auto& [c, conversation] : conversations_) handles.push_back(c);
  for (ConversationHandle c : handles) serve(c);
}

// Terminate succeeds only once the conversation is gone, and Ack succeeds once the acknowledgement
// count rises above its value at entry. Anything else gives false when time runs out. With 0
// milliseconds, serve runs once and the call returns false at the first time check.
bool LocalDdeTransport::waitFor(ConversationHandle c, Event event, int milliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  auto i = conversations_.find(c);
  if (i == conversations_.end()) return event == Event::Terminate;
  const int acks = i->second.acks;
  for (;;) {
    if (!serve(c)) return event == Event::Terminate;
    i = conversations_.find(c);
    // i is valid here because serve returned true, so the conversation still exists.
    if (event == Event::Ack && i->second.acks > acks) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return false;
    // Waits only for input; output still pending is written by the flush in the next serve.
    pollfd p{i->second.socket->fd(), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left));
  }
}

}  // namespace terminal
