/*
 * Checks an events pair in three steps, each answering with its own message: the overflow file
 * must hold whole 7-byte entries, must begin with the header's counted entries byte for byte, and
 * the header's count must equal the overflow count capped at kHeaderEventSlots.
 */
#include "store/events_pair.h"

#include <algorithm>

#include "store/lp_records.h"

namespace store {

std::string eventsPairDisagreement(const unsigned char* header, std::string_view overflow,
                                   const std::string& overflowName) {
  if (overflow.size() % kEventSize != 0)
    return overflowName + " tem " + std::to_string(overflow.size()) +
           " bytes, que n\u00e3o formam eventos inteiros de 7 bytes: grava\u00e7\u00e3o interrompida";
  const auto count = static_cast<int>(overflow.size() / kEventSize);
  // Capping the stored count keeps the comparison inside the header's event slots.
  const int inHeader = std::min<int>(header[kEventCountOffset], kHeaderEventSlots);
  const auto* entries = reinterpret_cast<const unsigned char*>(overflow.data());
  if (count < inHeader || !std::equal(entries, entries + inHeader * kEventSize, header + kEventsOffset))
    return overflowName + " n\u00e3o come\u00e7a com os " + std::to_string(inHeader) +
           " eventos do cabe\u00e7alho: est\u00e1 velho ou incompleto";
  // Overflow files with more entries than the slots agree when the header is full; fewer must
  // match exactly.
  if (const int expected = std::min(count, kHeaderEventSlots); inHeader != expected)
    return overflowName + " tem " + std::to_string(count) + " eventos e o cabe\u00e7alho " + std::to_string(inHeader) +
           " (deveria ter " + std::to_string(expected) +
           "): os dois arquivos n\u00e3o s\u00e3o da mesma grava\u00e7\u00e3o";
  return {};
}

}  // namespace store
