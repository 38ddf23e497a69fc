// Reads arbitrary bytes as a "vorsrv.lst": every server has a host of at most
// 100 characters without the field separator, and a line of the text gave it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/zun_hosts_rec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto servers = net::parseServerList(text);
  std::size_t lines = 1;
  for (const char c : text) lines += c == '\n';
  if (servers.size() > lines) std::abort();
  for (const auto& server : servers) {
    std::size_t characters = 0;
    for (const char c : server.host) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (characters > net::kMaxHostLength || server.host.find('|') != std::string::npos) std::abort();
  }
  return 0;
}
