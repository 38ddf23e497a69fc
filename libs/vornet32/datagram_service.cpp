#include "libs/vornet32/datagram_service.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace vornet {
namespace {

sockaddr_in groupAddress() {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(kGroupPort);
  inet_pton(AF_INET, kGroupAddress, &address.sin_addr);
  return address;
}

// The interface the system routes the group to: none given, the kernel picks it.
ip_mreqn membership() {
  ip_mreqn request{};
  request.imr_multiaddr = groupAddress().sin_addr;
  request.imr_address.s_addr = htonl(INADDR_ANY);
  request.imr_ifindex = 0;
  return request;
}

std::string failure(const char* what) {
  return std::string("vornet32: ") + what + " (" + kGroupAddress + ":" + std::to_string(kGroupPort) +
         "): " + std::strerror(errno);
}

void closeQuietly(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

// Blocks until a datagram or the wake event arrives; no time-out, no spinning.
void* DatagramService::receive(void* service) {
  auto& self = *static_cast<DatagramService*>(service);
  // One byte more than the largest datagram of ours, so a longer one shows as too long.
  std::array<std::uint8_t, kMaxDatagram + 1> buffer;
  pollfd watched[2] = {{self.receiveSocket_, POLLIN, 0}, {self.wakeEvent_, POLLIN, 0}};
  for (;;) {
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return nullptr;
    }
    if (watched[1].revents != 0) return nullptr;
    const ssize_t size = recv(watched[0].fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (size < 0) continue;
    if (const auto payload = payloadFor(self.receiveName_, {buffer.data(), static_cast<std::size_t>(size)}))
      self.ring_.store(*payload);
  }
}

DatagramService::~DatagramService() {
  stop();
  closeQuietly(sendSocket_);
}

bool DatagramService::start(const GroupName& name) {
  const std::lock_guard lock(lifecycle_);
  if (active_) {
    active_ = false;
    closeReceiver();
  }
  error_.clear();
  owner_ = getpid();
  if (!openSender(error_) || !openReceiver(error_)) {
    closeQuietly(receiveSocket_);
    return false;
  }
  wakeEvent_ = eventfd(0, EFD_CLOEXEC);
  if (wakeEvent_ < 0) {
    error_ = failure("eventfd");
    closeQuietly(receiveSocket_);
    return false;
  }
  receiveName_ = name;
  // The host's signals belong to its own threads, never to the receiver.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  const int failed = pthread_create(&receiver_, nullptr, &DatagramService::receive, this);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (failed != 0) {
    errno = failed;
    error_ = failure("pthread_create");
    closeQuietly(receiveSocket_);
    closeQuietly(wakeEvent_);
    return false;
  }
  {
    const std::lock_guard names(sendState_);
    name_ = name;
    named_ = true;
  }
  active_ = true;
  return true;
}

void DatagramService::stop() {
  const std::lock_guard lock(lifecycle_);
  if (!active_) return;
  active_ = false;
  closeReceiver();
}

bool DatagramService::active() const { return active_ && owner_ == getpid(); }

void DatagramService::closeReceiver() {
  if (owner_ == getpid()) {
    const std::uint64_t one = 1;
    // Fails only when the counter is full, which wakes the receiver as well.
    [[maybe_unused]] const ssize_t written = write(wakeEvent_, &one, sizeof one);
    pthread_join(receiver_, nullptr);
    const ip_mreqn request = membership();
    setsockopt(receiveSocket_, IPPROTO_IP, IP_DROP_MEMBERSHIP, &request, sizeof request);
  }
  // In a forked child the thread and the membership are the parent's: waking or
  // joining them would stop its receiver, so only our copies of the sockets go.
  closeQuietly(receiveSocket_);
  closeQuietly(wakeEvent_);
}

bool DatagramService::openReceiver(std::string& error) {
  receiveSocket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (receiveSocket_ < 0) return error = failure("socket"), false;
  const int on = 1;
  if (setsockopt(receiveSocket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) < 0)
    return error = failure("SO_REUSEADDR"), false;
  // Bound to the group, not to any address: datagrams sent to the host itself stay out.
  const sockaddr_in address = groupAddress();
  if (bind(receiveSocket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0)
    return error = failure("bind"), false;
  const ip_mreqn request = membership();
  if (setsockopt(receiveSocket_, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request) < 0)
    return error = failure("sem rota para o grupo"), false;
  return true;
}

bool DatagramService::openSender(std::string& error) {
  const std::lock_guard lock(sendState_);
  if (sendSocket_ >= 0) return true;
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return error = failure("socket"), false;
  const unsigned char ttl = kTimeToLive;
  const unsigned char loop = 1;  // the sender is a member too and gets its own datagrams
  if (setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl) < 0 ||
      setsockopt(fd, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop) < 0) {
    error = failure("IP_MULTICAST");
    close(fd);
    return false;
  }
  sendSocket_ = fd;
  return true;
}

SendResult DatagramService::send(const std::uint8_t* data, std::size_t size) {
  GroupName name;
  int fd;
  {
    const std::lock_guard lock(sendState_);
    if (!named_) return kNoCallName;
    name = name_;
    fd = sendSocket_;
  }
  if (size > kMaxPayload || (size > 0 && data == nullptr)) return kIllegalBufferLength;
  std::array<std::uint8_t, kMaxDatagram> datagram;
  const std::size_t length = encodeDatagram(name, {data, size}, datagram);
  const sockaddr_in address = groupAddress();
  const ssize_t sent =
      sendto(fd, datagram.data(), length, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  return sent == static_cast<ssize_t>(length) ? kSent : kSystemError;
}

GroupName DatagramService::name() const {
  const std::lock_guard lock(sendState_);
  if (named_) return name_;
  GroupName spaces;
  spaces.fill(' ');
  return spaces;
}

}  // namespace vornet
