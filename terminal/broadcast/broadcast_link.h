#pragma once
// The terminal's own broadcast feed as its listeners see it: request frames go
// out, packets come back into the current packet buffer and are handed to
// whoever follows their asset number; the link also fills best offers and book.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "terminal/broadcast/request_frame.h"

namespace terminal {

class TMiniLivroDeOfertas;

// Broadcast packets shorter than this are ignored.
inline constexpr std::size_t kMinPacketSize = 26;

// Whoever follows one asset number of the feed: the broadcast asset, or a quote
// window bound to that number.
class BroadcastListener {
 public:
  virtual ~BroadcastListener() = default;

  // The asset number (1 to 9999) and the first of its four packets.
  virtual int numero() const = 0;
  virtual int item() const = 0;
  // The value layout the packets follow (1 stocks, 2 futures and options).
  virtual int packetLayout() const = 0;
  // The link's current packet is the listener's packet `packetNumber`.
  virtual void TrataDados(int packetNumber) = 0;
  // Best offers column by column (6 columns x 5 levels) and the book, which the link fills.
  virtual std::array<double, 30>& melhoresOfertas() = 0;
  virtual TMiniLivroDeOfertas& livro() = 0;
  // The link filled the best offers; the book announces itself through `mudou`.
  virtual void ofertasMudaram() = 0;
};

class BroadcastLink {
 public:
  virtual ~BroadcastLink() = default;

  // False when the frame is refused (nothing is sent).
  virtual bool send(const RequestFrame& frame) = 0;
  // Hands what arrived to the listeners; whether anything did.
  virtual bool step() = 0;

  // Value lists in scientific notation instead of each value's decimals.
  bool scientificTexts = false;

  // The packet being handed out; position 0 is its first byte.
  const std::string& packet() const { return packet_; }

  // The followers of the feed (TBCAtCol, and the quote windows).
  void join(BroadcastListener* listener);
  void leave(BroadcastListener* listener);
  const std::vector<BroadcastListener*>& listeners() const { return listeners_; }

 protected:
  // Fills the current packet and calls TrataDados of every listener it belongs to.
  void handOut(int assetNumber, int packetNumber, std::string bytes);
  std::vector<BroadcastListener*> listenersOf(int assetNumber) const;

 private:
  std::string packet_;
  std::vector<BroadcastListener*> listeners_;
};

}  // namespace terminal
