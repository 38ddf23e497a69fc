#pragma once
// Stands in for the vendors' quote servers on the local sockets: either every
// service and topic of the vendor table, sending new quotes in each feed's
// format, or the services of a script, sending its packets.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "terminal/dde/local_dde_server.h"
#include "terminal/simulator/quote_script.h"

namespace terminal {

// How a vendor's packets look.
enum class PacketStyle { Momento, Meca, Reuters, Cma, XlTable, Fields };

struct VendorService {
  const char* service;
  std::vector<const char*> topics;
  PacketStyle style;
};
const std::vector<VendorService>& vendorServices();

// A packet of the style for the item, the `round`-th quote of its walk.
std::string generatedPacket(PacketStyle style, const std::string& item, int round);

class QuoteSimulator : private LocalDdeServer::Handler {
 public:
  // Without a script: the vendor table.
  QuoteSimulator(std::filesystem::path folder, std::vector<ScriptPacket> script, bool scripted, PeerUser peerUser = {});
  ~QuoteSimulator() override;

  // Opens every service's socket; false with the reason.
  bool start(std::string& error);
  std::vector<int> descriptors() const;
  // Serves what arrived and sends what is due; `quotesDue` asks the generated
  // mode for a new round of quotes. Problems go to `log`.
  void step(bool quotesDue, std::string& log);
  // Script packets not yet sent.
  std::size_t pendingPackets() const { return script_.size() - nextPacket_; }

 private:
  struct Conversation {
    LocalDdeServer* server;
    std::string topic;
    std::set<std::string> advised;  // folded items
    std::map<std::string, std::uint16_t> formats;
  };
  using Key = std::pair<LocalDdeServer*, LocalDdeServer::Client>;

  bool onInitiate(LocalDdeServer& server, LocalDdeServer::Client client, const std::string& topic) override;
  void onOrder(LocalDdeServer& server, LocalDdeServer::Client client, FrameType type, std::uint16_t format,
               const std::string& item) override;
  void onEnd(LocalDdeServer& server, LocalDdeServer::Client client) override;
  void sendScript();
  const VendorService* vendorOf(const LocalDdeServer& server) const;
  void sendGenerated(const Key& key, const std::string& item);

  std::filesystem::path folder_;
  std::vector<ScriptPacket> script_;
  bool scripted_;
  PeerUser peerUser_;
  std::vector<std::unique_ptr<LocalDdeServer>> servers_;
  std::map<Key, Conversation> conversations_;
  std::map<Key, std::set<std::string>> requested_;  // items asked once, waiting for a script packet
  std::size_t nextPacket_ = 0;
  int round_ = 0;
};

}  // namespace terminal
