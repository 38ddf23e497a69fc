/*
 * Keeps the listeners as plain pointers in join order. Each arriving packet goes to those that
 * follow its asset number and whose four packets include it.
 */
#include "terminal/broadcast/broadcast_link.h"

#include <algorithm>

namespace terminal {

void BroadcastLink::join(BroadcastListener* listener) { listeners_.push_back(listener); }

void BroadcastLink::leave(BroadcastListener* listener) { std::erase(listeners_, listener); }

std::vector<BroadcastListener*> BroadcastLink::listenersOf(int assetNumber) const {
  std::vector<BroadcastListener*> out;
  for (BroadcastListener* l : listeners_)
    if (l->numero() == assetNumber) out.push_back(l);
  return out;
}

void BroadcastLink::handOut(int assetNumber, int packetNumber, std::string bytes) {
  // Stored before any listener runs, since TrataDados reads it back through packet(); item 8 takes
  // packets 8 to 11.
  packet_ = std::move(bytes);
  for (BroadcastListener* l : listenersOf(assetNumber))
    if (packetNumber >= l->item() && packetNumber <= l->item() + 3) l->TrataDados(packetNumber);
}

}  // namespace terminal
