#pragma once
// A transport for tests: servers are the service and topic pairs a test lists;
// every order is recorded; the test delivers data and ends as it likes.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "terminal/dde/dde_transport.h"

namespace terminal {

class FakeDdeTransport : public DdeTransport {
 public:
  struct Order {
    std::string kind;  // "advise", "request", "unadvise", "ack+", "ack-", "terminate"
    ConversationHandle conversation = 0;
    std::uint16_t format = 0;
    std::string item;
    friend bool operator==(const Order&, const Order&) = default;
  };

  // Pairs in lower case answer a connect.
  std::set<std::pair<std::string, std::string>> servers;
  std::vector<Order> orders;
  // Why a connect to a pair not listed is refused; empty: nobody answers.
  std::string refusal;
  int attempts = 0;  // connects tried
  // Answers waitFor with true (a server that acknowledges and terminates).
  bool answersWaits = true;

  ConversationHandle connect(std::string_view service, std::string_view topic, std::string& error) override;
  void advise(ConversationHandle c, std::uint16_t format, std::string_view item) override;
  void request(ConversationHandle c, std::uint16_t format, std::string_view item) override;
  void unadvise(ConversationHandle c, std::uint16_t format, std::string_view item) override;
  void acknowledge(ConversationHandle c, std::string_view item, bool positive) override;
  void terminate(ConversationHandle c) override;
  std::vector<int> descriptors() const override { return {}; }
  void step() override {}
  bool waitFor(ConversationHandle, Event, int) override { return answersWaits; }

  // Delivery as from the server.
  void deliver(ConversationHandle c, std::string_view item, std::uint16_t format, std::string_view data,
               bool ackRequested = false);
  void serverEnds(ConversationHandle c);
  int connects() const { return next_ - 1; }

 private:
  ConversationHandle next_ = 1;
};

}  // namespace terminal
