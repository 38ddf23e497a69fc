// Feeds arbitrary text packets to every text-reading subscriber of the quote
// servers (the server's assets, Meca, Reuters, CMA, the vendors read as plain
// fields, and a variable): the first byte picks the receiver, the rest is the
// packet. Nothing may read or write outside the values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/series/imsg_queue.h"
#include "terminal/dde/ativo_momento.h"
#include "terminal/dde/feed_assets.h"
#include "terminal/host/terminal_host.h"
#include "tests/support/fake_dde_transport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace terminal;
  if (size == 0) return 0;
  {
    auto transport = std::make_unique<FakeDdeTransport>();
    FakeDdeTransport& fake = *transport;
    for (const char* service :
         {"servidor|cotacao", "wms|_cot", "reuter|idn", "twsvr|quotes", "bc|ativo", "profdde|live"}) {
      const std::string s = service;
      fake.servers.insert({s.substr(0, s.find('|')), s.substr(s.find('|') + 1)});
    }
    TerminalHost host("", std::move(transport));
    DdeManager& dde = host.dde();
    std::vector<DdeFeedAsset*> feeds;
    host.adiciona(std::make_unique<TAtivoMomento>("M", "M", dde));
    for (auto* a :
         {static_cast<DdeFeedAsset*>(host.adiciona(std::make_unique<TAtivoMeca>("MECA", "MECA", dde))),
          static_cast<DdeFeedAsset*>(host.adiciona(std::make_unique<TAtivoReuters>("R", "R", dde))),
          static_cast<DdeFeedAsset*>(host.adiciona(std::make_unique<TAtivoCMA>("C", 1, "C", data[0] % 12, dde))),
          static_cast<DdeFeedAsset*>(host.adiciona(std::make_unique<TAtivoBC2>("B", "B", dde))),
          static_cast<DdeFeedAsset*>(host.adiciona(std::make_unique<TAtivoFutureSource>("F", dde)))})
      feeds.push_back(a);
    host.ddeVars().CadastraVarDDE("SERVIDOR|COTACAO!V");
    host.pump();
    static const char* kItems[] = {
        "M", "MECA.ALL", "R,[6,18,56,12,13,21,19,22,25,42,70,32]", "C001C", "B", "F,Last", "F,Name", "V"};
    const std::string packet(reinterpret_cast<const char*>(data) + 1, size - 1);
    const char* item = kItems[data[0] % 8];
    for (const auto& w : dde.conversations()) fake.deliver(w->server(), item, kFormatText, packet);
    fake.deliver(1, item, kFormatText, packet);  // twice: the second sees the first's values
    host.pump();
    for (const auto* a : feeds)
      for (int i = 0; i <= a->NumValores() + 1; ++i) a->TextoDoCampo(i);
  }
  store::IMsgQueue().clear();
  return 0;
}
