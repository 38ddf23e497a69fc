#pragma once
// What the DDE client needs from a transport: conversations with a service and
// topic, orders sent on them, and data, acknowledgements and ends coming back.
// Nothing waits except waitFor, which closing a conversation uses.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace terminal {

inline constexpr std::uint16_t kFormatText = 1;
inline constexpr std::uint16_t kFormatXlTable = 0xC100;  // the number the transport gives "XlTable"

// A conversation as the transport knows it; 0 is none.
using ConversationHandle = std::uint32_t;

class DdeTransportEvents {
 public:
  virtual ~DdeTransportEvents() = default;
  // `ackRequested`: the server asks for an acknowledgement.
  virtual void onData(ConversationHandle conversation, std::string_view item, std::uint16_t format,
                      std::string_view data, bool ackRequested) = 0;
  virtual void onAck(ConversationHandle conversation, std::string_view item, bool positive) = 0;
  // The server ended the conversation or went away.
  virtual void onTerminate(ConversationHandle conversation) = 0;
};

class DdeTransport {
 public:
  enum class Event { Ack, Terminate };

  virtual ~DdeTransport() = default;
  void setEvents(DdeTransportEvents* events) { events_ = events; }

  // Whether a conversation with this service can exist at all.
  virtual bool acceptsService(std::string_view /*service*/) const { return true; }
  // 0 when there is no conversation: `error` empty when no server answers for
  // the service, else why the conversation was refused.
  virtual ConversationHandle connect(std::string_view service, std::string_view topic, std::string& error) = 0;
  virtual void advise(ConversationHandle conversation, std::uint16_t format, std::string_view item) = 0;
  virtual void request(ConversationHandle conversation, std::uint16_t format, std::string_view item) = 0;
  // An empty item: every item of the conversation.
  virtual void unadvise(ConversationHandle conversation, std::uint16_t format, std::string_view item) = 0;
  virtual void acknowledge(ConversationHandle conversation, std::string_view item, bool positive) = 0;
  virtual void terminate(ConversationHandle conversation) = 0;

  // Descriptors to watch for input (empty for transports that need none).
  virtual std::vector<int> descriptors() const = 0;
  // Handles what has arrived, without waiting.
  virtual void step() = 0;
  // Handles arrivals for at most `milliseconds` until `event` comes on the
  // conversation; whether it came.
  virtual bool waitFor(ConversationHandle conversation, Event event, int milliseconds) = 0;

 protected:
  DdeTransportEvents* events() const { return events_; }

 private:
  DdeTransportEvents* events_ = nullptr;
};

}  // namespace terminal
