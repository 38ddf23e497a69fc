// Feeds arbitrary packets to a broadcast asset: the first byte picks the
// layout and which of the asset's four packets it is, the rest is the packet.
// Then every value, special field and text is read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/series/imsg_queue.h"
#include "terminal/assets/tab_end.h"
#include "terminal/broadcast/ativo_bc.h"

namespace {

class Link : public terminal::BroadcastLink {
 public:
  bool send(const terminal::RequestFrame& frame) override { return terminal::frameAllowed(frame); }
  bool step() override { return false; }
  void give(int number, int packet, std::string bytes) { handOut(number, packet, std::move(bytes)); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  {
    Link link;
    terminal::AddressTable table;
    table.loadText("V|BRK|0|0|0|1|0|1|X\n");
    terminal::TAtivoBC asset("ABCD4", data[0] & 0x10 ? 2 : 1, 0x12, 0x34, 7, link, table);
    const std::string packet(reinterpret_cast<const char*>(data) + 1, size - 1);
    link.give(1234, 7 + (data[0] & 3), packet);
    link.give(1234, 7 + ((data[0] >> 2) & 3), packet);
    for (int i = 0; i <= 215; ++i) {
      asset.Valor(i);
      asset.TextoEspecial(i);
      if (i <= 24) asset.TextoDoCampo(i);
    }
    asset.TextoDosValores();
    asset.TextoSemDados();
    asset.CampoEspecial(std::string(reinterpret_cast<const char*>(data) + 1, std::min<size_t>(size - 1, 20)));
    if (asset.textoData().size() > 5) std::abort();
  }
  store::IMsgQueue().clear();
  return 0;
}
