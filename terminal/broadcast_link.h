#pragma once
// The terminal's own broadcast feed as its assets see it: request frames go
// out, packets come back into the current packet buffer and are handed to the
// assets they belong to; the link also fills best offers, maturity and book.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace terminal {

class TAtivoBC;

// Request frame: 0xFC, letter, the two asset-number bytes, the item byte, "00", 0xFF.
using RequestFrame = std::array<unsigned char, 8>;
RequestFrame makeFrame(char letter, std::uint8_t numberHigh, std::uint8_t numberLow, std::uint8_t item);
// Whether the link may send it: an asset number of 1 to 9999 and an item below 25.
bool frameAllowed(const RequestFrame& frame);

// Broadcast packets shorter than this are ignored.
inline constexpr std::size_t kMinPacketSize = 26;

class BroadcastLink {
 public:
  virtual ~BroadcastLink() = default;

  // False when the frame is refused (nothing is sent).
  virtual bool send(const RequestFrame& frame) = 0;
  // Hands what arrived to the assets; whether anything did.
  virtual bool step() = 0;

  // Value lists in scientific notation instead of each value's decimals.
  bool scientificTexts = false;

  // The packet being handed out; position 0 is its first byte.
  const std::string& packet() const { return packet_; }

  // The assets of the feed (TBCAtCol).
  void join(TAtivoBC* asset);
  void leave(TAtivoBC* asset);
  const std::vector<TAtivoBC*>& assets() const { return assets_; }

 protected:
  // Fills the current packet and calls TrataDados of every asset it belongs to.
  void handOut(int assetNumber, int packetNumber, std::string bytes);
  std::vector<TAtivoBC*> assetsNumbered(int assetNumber) const;

 private:
  std::string packet_;
  std::vector<TAtivoBC*> assets_;
};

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
