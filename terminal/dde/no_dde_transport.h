#pragma once
// A transport with no quote servers behind it: every conversation is refused.
// For commands that hold a terminal host only for its formulas or indicators.
#include "terminal/dde/dde_transport.h"

namespace terminal {

class NoDdeTransport final : public DdeTransport {
 public:
  ConversationHandle connect(std::string_view, std::string_view, std::string& error) override {
    error.clear();
    return 0;
  }
  void advise(ConversationHandle, std::uint16_t, std::string_view) override {}
  void request(ConversationHandle, std::uint16_t, std::string_view) override {}
  void unadvise(ConversationHandle, std::uint16_t, std::string_view) override {}
  void acknowledge(ConversationHandle, std::string_view, bool) override {}
  void terminate(ConversationHandle) override {}
  std::vector<int> descriptors() const override { return {}; }
  void step() override {}
  bool waitFor(ConversationHandle, Event, int) override { return true; }
};

}  // namespace terminal
