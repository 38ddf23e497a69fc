#pragma once
// Conversations over the per-user sockets of the local quote servers: one
// connection per conversation, to the socket named after the service.
#include <filesystem>
#include <map>
#include <memory>

#include "terminal/dde/dde_transport.h"
#include "terminal/dde/local_socket.h"

namespace terminal {

class LocalDdeTransport : public DdeTransport {
 public:
  explicit LocalDdeTransport(std::filesystem::path folder, PeerUser peerUser = {});
  ~LocalDdeTransport() override;

  bool acceptsService(std::string_view service) const override;
  ConversationHandle connect(std::string_view service, std::string_view topic, std::string& error) override;
  void advise(ConversationHandle c, std::uint16_t format, std::string_view item) override;
  void request(ConversationHandle c, std::uint16_t format, std::string_view item) override;
  void unadvise(ConversationHandle c, std::uint16_t format, std::string_view item) override;
  void acknowledge(ConversationHandle c, std::string_view item, bool positive) override;
  void terminate(ConversationHandle c) override;
  std::vector<int> descriptors() const override;
  void step() override;
  bool waitFor(ConversationHandle c, Event event, int milliseconds) override;

 private:
  struct Conversation {
    std::unique_ptr<FramedSocket> socket;
    int acks = 0;
    bool endedHere = false;  // we sent our terminate
  };
  void send(ConversationHandle c, FrameType type, std::uint16_t format, std::uint16_t flags, std::string_view item);
  // Reads the conversation's frames; false when it ended.
  bool serve(ConversationHandle c);

  std::filesystem::path folder_;
  PeerUser peerUser_;
  std::map<ConversationHandle, Conversation> conversations_;
  ConversationHandle last_ = 0;
};

}  // namespace terminal
