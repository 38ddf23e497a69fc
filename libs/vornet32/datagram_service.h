#pragma once
// One process's membership of a datagram group: the receiving socket joined to
// the group, the thread that moves each datagram of ours into the ring, and the
// sends. Start, stop, send and read may be called from any thread.
#include <pthread.h>
#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "libs/vornet32/datagram_ring.h"
#include "libs/vornet32/wire_format.h"

namespace vornet {

// What a send answers, in the codes the library's callers know.
enum SendResult : std::uint8_t {
  kSent = 0x00,
  kIllegalBufferLength = 0x01,
  kNoCallName = 0x14,
  kSystemError = 0x40,
};

class DatagramService {
 public:
  DatagramService() = default;
  ~DatagramService();
  DatagramService(const DatagramService&) = delete;
  DatagramService& operator=(const DatagramService&) = delete;

  // Joins the group under `name` and starts receiving; while active, stops first.
  // False when the group cannot be joined (no route leads to it): then the
  // service is inactive and an earlier name still serves the sends.
  bool start(const GroupName& name);
  // Wakes and joins the receiver, leaves the group; the ring and the name stay.
  void stop();
  // Only in the process that started it: a forked child has no receiver.
  bool active() const;
  // Sends to the last name started with, also after stop().
  SendResult send(const std::uint8_t* data, std::size_t size);
  // See DatagramRing::take.
  std::size_t read(std::uint8_t* buffer) { return ring_.take(buffer); }
  // How many datagrams wait to be read.
  std::size_t waiting() { return ring_.waiting(); }

  // The name of the last successful start (spaces before any).
  GroupName name() const;
  // Why the last start failed; empty after a success.
  const std::string& errorText() const { return error_; }

 private:
  bool openReceiver(std::string& error);
  bool openSender(std::string& error);
  void closeReceiver();
  static void* receive(void* service);

  std::mutex lifecycle_;  // start and stop, one at a time
  std::atomic<bool> active_ = false;
  std::atomic<pid_t> owner_ = 0;  // the process whose thread receives
  int receiveSocket_ = -1;
  int wakeEvent_ = -1;
  GroupName receiveName_{};
  // A plain thread handle: a forked child can drop it without joining the parent's thread.
  pthread_t receiver_{};
  std::string error_;

  mutable std::mutex sendState_;  // the name and the sending socket
  bool named_ = false;
  GroupName name_{};
  int sendSocket_ = -1;

  DatagramRing ring_;
};

}  // namespace vornet
