/*
 * Serves one service name over a Unix stream socket. listen claims the socket path and replaces an
 * old socket only when nothing answers on it. step accepts the waiting connections and then serves
 * every client, and serve turns incoming frames into handler calls. Clients are numbered from 1 in
 * clients_. initiated_ records which clients have passed the Initiate exchange, so any order sent
 * before it ends the connection. Handler callbacks may send to, terminate or drop clients while a
 * frame loop is running. For that reason the loops iterate over copied keys and look the client up
 * again after each frame.
 */
#include "terminal/dde/local_dde_server.h"

#include <errno.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/file.h"

namespace terminal {
namespace {

sockaddr_un socketAddress(const std::filesystem::path& path) {
  // Zero-initialising the struct leaves the bytes after the copied path at zero, which ends the
  // path name.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.native().size());
  return address;
}

// Whether a server answers on the socket.
bool answers(const std::filesystem::path& path) {
  // Non-blocking, so the probe never waits: the connect either succeeds or fails at once.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  const auto address = socketAddress(path);
  // A server too busy to take the connection is still there.
  const bool connected =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EAGAIN;
  close(fd);
  return connected;
}

}  // namespace

LocalDdeServer::LocalDdeServer(std::string service, Handler& handler, PeerUser peerUser)
    : service_(std::move(service)), handler_(handler), peerUser_(std::move(peerUser)) {}

LocalDdeServer::~LocalDdeServer() {
  // Cleared directly rather than through drop, so the handler gets no onEnd for clients still
  // connected when the server goes away.
  clients_.clear();
  if (listenFd_ >= 0) {
    close(listenFd_);
    unlink(path_.c_str());
  }
}

bool LocalDdeServer::listen(const std::filesystem::path& folder, std::string& error) {
  if (!serviceSocketPath(folder, service_, path_)) {
    error = "Nome de serviço inválido: " + service_;
    return false;
  }
  if (!prepareSocketFolder(folder, error)) return false;
  struct stat st {};
  // lstat does not follow links, so a symbolic link at the path counts as "not a socket" and is
  // refused rather than replaced.
  if (lstat(path_.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) {
      error = path_.string() + " existe e não é uma conexão";
      return false;
    }
    if (answers(path_)) {
      error = "O serviço " + service_ + " já está sendo servido em " + path_.string();
      return false;
    }
    // Only reached when the socket exists and nobody answers on it, so bind below can reuse the
    // name.
    unlink(path_.c_str());
  }
  // Non-blocking so that the accept loop in step ends as soon as no connection is waiting.
  listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  const auto address = socketAddress(path_);
  if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listenFd_, 64) != 0) {
    error = "Não foi possível servir " + path_.string() + ": " + platform::systemReason(errno);
    return false;
  }
  return true;
}

// The listening socket comes first when there is one, then the client sockets in client-number
// order, ready for a poll loop.
std::vector<int> LocalDdeServer::descriptors() const {
  std::vector<int> fds;
  if (listenFd_ >= 0) fds.push_back(listenFd_);
  for (const auto& [client, s] : clients_) fds.push_back(s->fd());
  return fds;
}

void LocalDdeServer::step(std::string& log) {
  for (;;) {
    // The loop ends when accept4 fails, which happens when no connection is waiting or when listen
    // never succeeded and the descriptor is -1.
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) break;
    auto s = std::make_unique<FramedSocket>(fd);
    std::string error;
    if (!checkPeer(fd, peerUser_, error)) {
      log += service_ + ": conexão recusada: " + error + "\n";
      continue;
    }
    // Pre-increment makes the first client 1, and numbers are not reused while the server lives.
    clients_[++last_] = std::move(s);
  }
  // The keys are copied first because serve may drop clients, and erasing from clients_ during
  // iteration would break the loop.
  std::vector<Client> all;
  for (const auto& [client, s] : clients_) all.push_back(client);
  for (Client c : all) serve(c, log);
}

void LocalDdeServer::serve(Client client, std::string& log) {
  auto i = clients_.find(client);
  if (i == clients_.end()) return;
  if (i->second->overflowed()) {
    // Shifting by 20 shows the byte limit in mebibytes: for instance, 16777216 bytes prints as 16.
    log += service_ + ": o cliente não lê o que recebe (mais de " + std::to_string(kMaxWaitingOutput >> 20) +
           " MB à espera); conexão encerrada\n";
    drop(client);
    return;
  }
  // Even if the flush or the receive reports the connection closed, the frames already buffered
  // are still dispatched before the client is dropped.
  bool open = i->second->flush() && i->second->receive();
  Frame f;
  for (;;) {
    const auto r = i->second->next(f);
    if (r == FrameReader::Result::NeedMore) break;
    if (r == FrameReader::Result::Broken) {
      log += service_ + ": quadro inválido; conexão encerrada\n";
      open = false;
      break;
    }
    if (f.type == FrameType::Terminate) {
      i->second->send({FrameType::Terminate, 0, 0, {}, {}});
      open = false;
      break;
    }
    if (f.type == FrameType::Initiate) {
      if (!handler_.onInitiate(*this, client, f.item)) {
        i->second->send({FrameType::Terminate, 0, 0, {}, {}});
        open = false;
        break;
      }
      initiated_[client] = true;
    } else if (!initiated_[client]) {
      log += service_ + ": ordem antes do início da conversa; conexão encerrada\n";
      open = false;
      break;
    } else if (f.type == FrameType::Advise || f.type == FrameType::Request || f.type == FrameType::Unadvise) {
      handler_.onOrder(*this, client, f.type, f.format, f.item);
      // An unadvise is always answered with a positive acknowledgement, after the handler has seen
      // it. Other frame types from the server's peer are ignored.
      if (f.type == FrameType::Unadvise) acknowledge(client, f.item, true);
    }
    // The handler may have called terminate, which drops the client, so the iterator has to be
    // fetched again before the next frame.
    i = clients_.find(client);
    if (i == clients_.end()) return;
  }
  if (!open) drop(client);
}

void LocalDdeServer::drop(Client client) {
  // onEnd is called only for conversations that were initiated, including those the handler itself
  // ended with terminate.
  if (initiated_[client]) handler_.onEnd(*this, client);
  initiated_.erase(client);
  clients_.erase(client);
}

void LocalDdeServer::sendData(Client client, std::uint16_t format, std::string_view item, std::string_view data,
                              bool ackWanted) {
  // Sending to a client that is gone is silently ignored.
  if (const auto i = clients_.find(client); i != clients_.end())
    i->second->send(
        {FrameType::Data, format, ackWanted ? kFlagAckWanted : std::uint16_t{0}, std::string(item), std::string(data)});
}

void LocalDdeServer::acknowledge(Client client, std::string_view item, bool positive) {
  if (const auto i = clients_.find(client); i != clients_.end())
    i->second->send({FrameType::Ack, 0, positive ? kFlagPositive : std::uint16_t{0}, std::string(item), {}});
}

void LocalDdeServer::terminate(Client client) {
  if (const auto i = clients_.find(client); i != clients_.end()) {
    i->second->send({FrameType::Terminate, 0, 0, {}, {}});
    // Flushed at once because drop removes the socket straight after, and no later step would
    // write the frame.
    i->second->flush();
  }
  drop(client);
}

}  // namespace terminal
