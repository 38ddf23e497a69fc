// Any bytes from the link: a datagram is kept exactly when it is one of ours for
// our name, and then encoding its payload again gives the same bytes, which the
// ring hands back whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_check.h"
#include "libs/vornet32/datagram_ring.h"
#include "libs/vornet32/wire_format.h"

using fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const unsigned char kName[] = "\x04MESA";
  const vornet::GroupName name = vornet::groupName(kName);
  std::array<std::uint8_t, vornet::kMaxDatagram> header;
  vornet::encodeDatagram(name, {}, header);

  const auto payload = vornet::payloadFor(name, {data, size});
  const bool ours = size >= vornet::kHeaderSize && size <= vornet::kMaxDatagram &&
                    std::memcmp(data, header.data(), vornet::kHeaderSize) == 0;
  check(payload.has_value() == ours);
  if (!payload) return 0;

  std::array<std::uint8_t, vornet::kMaxDatagram> again;
  const std::size_t length = vornet::encodeDatagram(name, *payload, again);
  check(length == size && std::memcmp(again.data(), data, size) == 0);

  vornet::DatagramRing ring;
  ring.store(*payload);
  std::array<std::uint8_t, vornet::kMaxPayload> read;
  check(ring.take(read.data()) == payload->size());
  check(std::memcmp(read.data(), payload->data(), payload->size()) == 0);
  return 0;
}
