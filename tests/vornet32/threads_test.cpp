// The ring and the receiver with several threads at once; built under
// ThreadSanitizer too, where any unguarded access fails the run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "libs/vornet32/datagram_ring.h"
#include "libs/vornet32/datagram_service.h"

namespace {

// Payload of arrival `n`: n in the first 4 bytes, then n's low byte up to a length
// that varies with n, so a torn read shows as a mixed payload.
std::vector<std::uint8_t> numbered(std::uint32_t n) {
  std::vector<std::uint8_t> payload(4 + n % 797, static_cast<std::uint8_t>(n));
  std::memcpy(payload.data(), &n, 4);
  return payload;
}

TEST(Threads, RingHandsOverWholeDatagramsInOrder) {
  constexpr std::uint32_t kArrivals = 20000;
  vornet::DatagramRing ring;
  std::atomic<bool> done = false;
  std::thread writer([&] {
    for (std::uint32_t n = 1; n <= kArrivals; ++n) ring.store(numbered(n));
    done = true;
  });
  std::uint32_t last = 0;
  std::uint8_t buffer[vornet::kMaxPayload];
  for (;;) {
    const bool finished = done;
    const std::size_t size = ring.take(buffer);
    if (size == 0) {
      if (finished) break;
      std::this_thread::yield();
      continue;
    }
    std::uint32_t n;
    std::memcpy(&n, buffer, 4);
    ASSERT_GT(n, last);
    ASSERT_EQ(std::vector<std::uint8_t>(buffer, buffer + size), numbered(n));
    last = n;
  }
  writer.join();
  EXPECT_EQ(last, kArrivals);
}

TEST(Threads, ServiceSendsReadsAndRestartsAtOnce) {
  vornet::GroupName name;
  name.fill(' ');
  std::memcpy(name.data(), "FIOS", 4);
  vornet::DatagramService service;
  ASSERT_TRUE(service.start(name)) << service.errorText();

  constexpr int kSenders = 3;
  constexpr int kEach = 300;
  std::atomic<int> running = kSenders;
  std::vector<std::thread> threads;
  for (int s = 0; s < kSenders; ++s) {
    threads.emplace_back([&, s] {
      for (int k = 0; k < kEach; ++k) {
        const std::string text = std::to_string(s) + ":" + std::to_string(k);
        EXPECT_EQ(service.send(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), vornet::kSent);
      }
      --running;
    });
  }
  threads.emplace_back([&] {
    for (int i = 0; i < 20; ++i) {
      service.stop();
      EXPECT_TRUE(service.start(name));
    }
  });
  // Restarts lose what arrives in between; what does arrive keeps each sender's order.
  std::map<int, int> lastOf;
  std::uint8_t buffer[vornet::kMaxPayload];
  while (running > 0 || service.waiting() > 0) {
    const std::size_t size = service.read(buffer);
    if (size == 0) {
      std::this_thread::yield();
      continue;
    }
    const std::string text(reinterpret_cast<const char*>(buffer), size);
    const int sender = std::stoi(text.substr(0, text.find(':')));
    const int k = std::stoi(text.substr(text.find(':') + 1));
    if (lastOf.count(sender)) {
      EXPECT_GT(k, lastOf[sender]) << text;
    }
    lastOf[sender] = k;
  }
  for (auto& t : threads) t.join();
  service.stop();
}

}  // namespace
