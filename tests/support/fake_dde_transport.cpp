/*
 * Implements the test DDE transport. connect accepts only the listed service and topic pairs,
 * after folding case, and hands out handles counting up from 1. The conversation calls only append
 * Orders for the test to compare. deliver and serverEnds pass server-side events to the registered
 * listener, if there is one.
 */
#include "tests/support/fake_dde_transport.h"

#include "platform/case_fold.h"

namespace terminal {

ConversationHandle FakeDdeTransport::connect(std::string_view service, std::string_view topic, std::string& error) {
  ++attempts;
  // Both names are case-folded before lookup, so "ZODE" matches a listed "zode". A refused connect
  // returns 0 and sets the error to `refusal`, while `attempts` still counts it.
  if (!servers.contains({platform::foldCase(service), platform::foldCase(topic)})) {
    error = refusal;
    return 0;
  }
  // Only accepted connects move next_, so connects() counts the successes and attempts counts
  // every try.
  return next_++;
}

void FakeDdeTransport::advise(ConversationHandle c, std::uint16_t format, std::string_view item) {
  orders.push_back({"advise", c, format, std::string(item)});
}

void FakeDdeTransport::request(ConversationHandle c, std::uint16_t format, std::string_view item) {
  orders.push_back({"request", c, format, std::string(item)});
}

void FakeDdeTransport::unadvise(ConversationHandle c, std::uint16_t format, std::string_view item) {
  orders.push_back({"unadvise", c, format, std::string(item)});
}

void FakeDdeTransport::acknowledge(ConversationHandle c, std::string_view item, bool positive) {
  orders.push_back({positive ? "ack+" : "ack-", c, 0, std::string(item)});
}

void FakeDdeTransport::terminate(ConversationHandle c) { orders.push_back({"terminate", c, 0, {}}); }

void FakeDdeTransport::deliver(ConversationHandle c, std::string_view item, std::uint16_t format, std::string_view data,
                               bool ackRequested) {
  // Without a registered listener, the delivery is dropped.
  if (events()) events()->onData(c, item, format, data, ackRequested);
}

void FakeDdeTransport::serverEnds(ConversationHandle c) {
  if (events()) events()->onTerminate(c);
}

}  // namespace terminal
