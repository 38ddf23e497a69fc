#pragma once
// The client side of the quote servers' conversations: one conversation per
// service and topic, advise and request orders queued for the transport, data
// packets queued and then handed to whoever subscribed to that conversation and
// item.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "terminal/dde/dde_transport.h"
#include "terminal/dde/xl_table_parser.h"

namespace terminal {

class TDDEClientWindow;

// The packet being handed out; the subscribers read it.
struct CurrentPacket {
  TDDEClientWindow* window = nullptr;
  std::string item;
  std::uint16_t format = 0;
  std::string text;                     // for text packets
  std::optional<TxlTableParser> table;  // for XlTable packets
};

class PacketSink {
 public:
  virtual ~PacketSink() = default;
  virtual void TrataDados(CurrentPacket& packet) = 0;
};

// A ring of N entries; a full ring hands its oldest entry to Processa.
template <typename T, int N>
class TQueue {
 public:
  virtual ~TQueue() = default;  // a derived queue empties itself while it still can
  void add(T entry) {
    slots_[write_] = std::move(entry);
    write_ = (write_ + 1) % N;
    if (write_ == read_) take();
  }
  void Esvazia() {
    while (read_ != write_) take();
  }
  int pending() const { return (write_ - read_ + N) % N; }

 protected:
  virtual void Processa(T& /*entry*/) {}

 private:
  void take() {
    T entry = std::move(slots_[read_]);
    read_ = (read_ + 1) % N;
    Processa(entry);
  }
  std::vector<T> slots_ = std::vector<T>(N);
  int write_ = 0;
  int read_ = 0;
};

struct TDDECliMsgObj {
  enum Kind : std::uint16_t { Advise = 1, Request = 2 };
  std::uint16_t kind = 0;
  std::uint16_t format = 0;
  TDDEClientWindow* window = nullptr;
  std::string item;
};

class DdeManager;

class TDDECliOutMsgQueue : public TQueue<TDDECliMsgObj, 2000> {
 public:
  explicit TDDECliOutMsgQueue(DdeManager& manager) : manager_(manager) {}
  ~TDDECliOutMsgQueue() override { Esvazia(); }

 protected:
  void Processa(TDDECliMsgObj& order) override;

 private:
  DdeManager& manager_;
};

// One conversation. There is no window: the transport carries it.
class TDDEClientWindow {
 public:
  static constexpr std::uint16_t kInitiating = 992, kWaiting = 1000;

  const std::string& service() const { return service_; }
  const std::string& topic() const { return topic_; }
  ConversationHandle server() const { return server_; }
  std::uint16_t state() const { return state_; }
  bool tried() const { return tried_; }
  // The number notification 12 carries.
  std::uint16_t number() const { return number_; }

 private:
  friend class DdeManager;
  friend class TDDECliOutMsgQueue;
  std::string service_;
  std::string topic_;
  ConversationHandle server_ = 0;
  std::uint16_t state_ = 0;
  bool tried_ = false;
  std::uint16_t number_ = 0;
};

class DdeManager : private DdeTransportEvents {
 public:
  // `diagnostic` receives texts meant for the screen (may be empty).
  DdeManager(DdeTransport& transport, std::function<void(const std::string&)> diagnostic);
  ~DdeManager() override;
  DdeManager(const DdeManager&) = delete;
  DdeManager& operator=(const DdeManager&) = delete;

  // The conversation of the pair (case ignored), opened when there is none;
  // nullptr only for a service name no conversation can have.
  TDDEClientWindow* Conversa(std::string_view service, std::string_view topic);
  TDDEClientWindow* Assinar(std::string_view service, std::string_view topic, std::uint16_t format,
                            std::string_view item);
  TDDEClientWindow* Pedir(std::string_view service, std::string_view topic, std::uint16_t format,
                          std::string_view item);

  // Packets of the conversation and item (case ignored) go to the sink.
  void subscribe(TDDEClientWindow* window, std::string_view item, PacketSink* sink);
  void unsubscribe(PacketSink* sink);

  // Hands the queued orders to the transport.
  void sendOrders() { orders_.Esvazia(); }
  // Hands up to `maximum` queued packets to their subscribers; how many.
  int dispatch(int maximum);
  int pendingPackets() const { return static_cast<int>(incoming_.size()); }
  // Ends every conversation (unadvise, terminate), as closing does.
  void closeAll();

  const std::vector<std::unique_ptr<TDDEClientWindow>>& conversations() const { return conversations_; }
  DdeTransport& transport() { return transport_; }

 private:
  friend class TDDECliOutMsgQueue;
  void initiate(TDDEClientWindow& w);
  void close(TDDEClientWindow& w);
  TDDEClientWindow* byServer(ConversationHandle c) const;
  void onData(ConversationHandle c, std::string_view item, std::uint16_t format, std::string_view data,
              bool ackRequested) override;
  void onAck(ConversationHandle c, std::string_view item, bool positive) override;
  void onTerminate(ConversationHandle c) override;

  DdeTransport& transport_;
  std::function<void(const std::string&)> diagnostic_;
  std::vector<std::unique_ptr<TDDEClientWindow>> conversations_;
  std::map<ConversationHandle, TDDEClientWindow*> byHandle_;
  std::deque<CurrentPacket> incoming_;
  TDDECliOutMsgQueue orders_{*this};
  // The conversation's number and the item folded to lower case.
  void sinkKey(const TDDEClientWindow* window, std::string_view item, std::string& key) const;
  std::unordered_map<std::string, std::vector<PacketSink*>> sinks_;
  std::unordered_multimap<PacketSink*, std::string> sinkKeys_;
  std::string lookupKey_;             // reused: no allocation per packet
  std::vector<PacketSink*> handing_;  // the sinks of the packet being handed out
  std::uint16_t lastNumber_ = 0;
};

// The advice of the first warning box.
inline constexpr const char* kAdviceText = "Verifique se o programa do fornecedor de cotações está em execução.";

}  // namespace terminal
