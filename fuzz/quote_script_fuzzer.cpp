// Feeds arbitrary text to the simulator's script reader, the broadcast packet
// file reader and the socket frame reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "terminal/dde/dde_frame.h"
#include "terminal/simulator/quote_script.h"
#include "terminal/simulator/simulated_broadcast_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<terminal::ScriptPacket> packets;
  std::string error;
  // A refusal must come with a message: returning false while leaving the error empty aborts.
  if (!terminal::parseQuoteScript(text, packets, error) && error.empty()) std::abort();
  terminal::PacketTable table;
  if (!terminal::parsePacketFile(text, table, error) && error.empty()) std::abort();
  terminal::FrameReader reader;
  reader.append(text);
  terminal::Frame frame;
  // Each frame read must round-trip: encoded and fed to a fresh reader, it comes back as one equal
  // frame. The loop ends at the first result other than Frame.
  while (reader.next(frame) == terminal::FrameReader::Result::Frame) {
    terminal::FrameReader again;
    again.append(terminal::encodeFrame(frame));
    terminal::Frame copy;
    if (again.next(copy) != terminal::FrameReader::Result::Frame || !(copy == frame)) std::abort();
  }
  return 0;
}
