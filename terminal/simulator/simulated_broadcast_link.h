#pragma once
// A broadcast feed for trying the terminal without one: it answers request
// frames from a table of packets or with generated ones.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/broadcast/broadcast_link.h"

namespace terminal {

// Packets by asset number and packet number.
using PacketTable = std::map<std::pair<int, int>, std::string>;
// Lines "ASSET PACKET HEX", numbers in decimal; blank lines and "#" lines
// skipped. False with the line and the reason.
bool parsePacketFile(std::string_view text, PacketTable& packets, std::string& error);

// Answers "?" frames from a packet table, or with generated packets when the
// table has none for the request; "!" and "*" fill the best offers and the
// book with generated values. Answers go out at the next step.
class SimulatedBroadcastLink : public BroadcastLink {
 public:
  explicit SimulatedBroadcastLink(PacketTable packets = {}, bool generate = true);

  bool send(const RequestFrame& frame) override;
  bool step() override;
  const std::vector<RequestFrame>& sent() const { return sent_; }

 private:
  PacketTable packets_;
  bool generate_;
  std::vector<RequestFrame> sent_;
  std::vector<RequestFrame> pending_;
  int round_ = 0;
};

// A generated packet of the feed for an asset number, a packet's place among
// the asset's four (0 header, 1 trades, 2, 3) and the layout.
std::string generatedBroadcastPacket(int assetNumber, int k, int layout, int round);

}  // namespace terminal
