#pragma once
// What the terminal holds once for the whole program: the assets (owned here),
// the address table, the alias file, the feed configuration, the quote servers'
// conversations and variables, the notification listeners and the clock. Its
// pump moves packets and notifications to the objects that wait for them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/series/w_collection.h"
#include "terminal/assets/alias_file.h"
#include "terminal/assets/asset_index.h"
#include "terminal/assets/ativo.h"
#include "terminal/assets/stream_class_registry.h"
#include "terminal/assets/tab_end.h"
#include "terminal/broadcast/broadcast_link.h"
#include "terminal/dde/dde_client.h"
#include "terminal/dde/dde_vars.h"
#include "terminal/formulas/formula_host.h"
#include "terminal/indicators/indicator_host.h"
#include "terminal/portfolio/portfolio_host.h"

namespace terminal {

class TWexIMsgDispacher;
class TWFormColl;

struct FeedConfig {
  int kind = 1;        // 0-8: which feed creates assets for unknown codes
  char variant = 'B';  // vendor variant letter (TIBLink, Kapiti)
};

// The host is the one place that knows every room; the rooms below reach it
// through the small interfaces they declare.
class TerminalHost final : public FormulaHost, public IndicatorHost, public PortfolioHost {
 public:
  using StreamFactory = std::function<std::unique_ptr<TAtivo>(store::Stream&, TerminalHost&)>;
  // A feed asset for the code, or nullptr when the feed has none for it.
  using FeedFactory = std::function<std::unique_ptr<TAtivo>(TerminalHost&, std::string_view code)>;

  // `dataDir` holds "VORAlias.DAT" and "VORTabEnd.txt"; `transport` carries the
  // conversations; `diagnostic` gets the texts the original drew on the screen.
  TerminalHost(std::filesystem::path dataDir, std::unique_ptr<DdeTransport> transport,
               std::function<void(const std::string&)> diagnostic = {});
  ~TerminalHost();
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  FeedConfig feed;
  // Minutes the clock's minute of the day runs behind local time.
  int minuteOffset = 0;
  // Where formulas find the LP files they name: the program option DirLPs.
  std::string dirLPs;
  // Where portfolios write their operation logs: the program option DirMisc.
  std::string dirMisc;

  // Assets.
  store::TWCollection& ativos() { return ativos_; }
  // Code check of the collection: 1 to 15 letters, digits, "$", "*", "&" or "_".
  static bool validCode(std::string_view code);
  bool codigoAceito(std::string_view code) const override { return validCode(code); }
  std::filesystem::path DirMisc() const override { return dirMisc; }
  // Takes the asset; nullptr (and the asset freed) when its code is refused or
  // taken. Setup runs on an added asset.
  TAtivo* adiciona(std::unique_ptr<TAtivo> asset);
  void remove(TAtivo* asset);
  TAtivo* ativo(std::uint16_t id) const override { return byId_.ativo(id); }
  const AssetIndex& quotes() const override { return byId_; }
  // Find only: never creates (for windows, where typing goes).
  TAtivo* findAsset(std::string_view code) const;

  // The series that live assets follow (not owned; their owner removes them).
  store::TWCollection& series() override { return series_; }

  // Addresses: asset Id in the high half, field index in the low half.
  std::uint32_t EnderecoDoTexto(std::string_view text) override;
  std::uint16_t IdDoCodigo(std::string_view code) override;
  // Status 0 found, 1 no such asset.
  double ValorDoEndereco(std::uint32_t address, int& status) const { return byId_.ValorDoEndereco(address, status); }

  // Asset classes, by their stream name; feed kinds.
  void registerClass(const std::string& name, StreamFactory fromStream) {
    assetClasses_.add(name, std::move(fromStream));
  }
  void registerFeedKind(int kind, FeedFactory create);
  // A class whose stream constructor takes the conversations.
  template <typename Asset>
  void registerStreamClass() {
    registerClass(std::string(Asset::kClassName),
                  [](store::Stream& s, TerminalHost& h) { return std::make_unique<Asset>(s, h.dde()); });
  }
  // The class name and the asset's stream form; an unknown name raises EStoreError.
  void writeAsset(store::Stream& stream, const TAtivo& asset) const;
  std::unique_ptr<TAtivo> readAsset(store::Stream& stream) { return assetClasses_.read(stream, *this); }
  // The terminal's other stream objects (derived series, portfolios' parts),
  // each class under its stream name.
  StreamClassRegistry<store::TWObject, TerminalHost>& objectClasses() { return objectClasses_; }
  std::unique_ptr<TAtivo> createFeedAsset(std::string_view code);

  AddressTable& tabela() { return tabela_; }
  // The alias file, read at first need; nullptr for none.
  const AliasFile& aliases();
  // Reads "VORTabEnd.txt" again; false with the reason.
  bool loadAddressTable(std::string& error);
  const std::filesystem::path& dataDir() const { return dataDir_; }

  DdeTransport& transport() { return *transport_; }
  // The broadcast feed's link: a simulated one until another is set (before
  // any broadcast asset exists).
  BroadcastLink& broadcast() { return *link_; }
  void setBroadcastLink(std::unique_ptr<BroadcastLink> link) { link_ = std::move(link); }
  DdeManager& dde() { return *dde_; }
  // The program's formulas; the pump hands them notifications 1, 5 and 11.
  TWFormColl& formulas() { return *formulas_; }
  TDDEVarCollection& ddeVars() override { return *vars_; }
  std::string lpDirectory() const override { return dirLPs; }
  void diagnostic(const std::string& text) const {
    if (diagnostic_) diagnostic_(text);
  }

  // Listeners.
  void addListener(TWexIMsgDispacher* listener);
  void removeListener(TWexIMsgDispacher* listener);
  // The object's TrataIMsg gets the messages of that code.
  void listen(std::uint16_t code, store::TWObject* object);
  void unlisten(store::TWObject* object);

  // One pass: broadcast packets, arrivals of the transport, orders out, packets in, notifications
  // out until the queue is empty. The number of packets handed out.
  int pump();
  // Notifications out until the queue is empty; how many.
  int drainQueue();
  // Once a second: notification 5 when the minute of the day changed, and the
  // start of a new day (22) on the first tick after the day changed.
  void tick();
  int minuteOfDay() const override { return minute_; }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<DdeTransport> transport_;
  std::function<void(const std::string&)> diagnostic_;
  std::unique_ptr<BroadcastLink> link_;
  std::unique_ptr<DdeManager> dde_;
  std::unique_ptr<TDDEVarCollection> vars_;
  std::unique_ptr<TWFormColl> formulas_;
  store::TWCollection ativos_;
  store::TWCollection series_;
  std::unordered_map<std::uint16_t, std::unique_ptr<TAtivo>> owned_;
  AssetIndex byId_;
  AddressTable tabela_;
  AliasFile aliases_;
  bool aliasesLoaded_ = false;
  StreamClassRegistry<TAtivo, TerminalHost> assetClasses_{"ativo"};
  StreamClassRegistry<store::TWObject, TerminalHost> objectClasses_{"objeto"};
  std::map<int, FeedFactory> feedKinds_;
  std::vector<TWexIMsgDispacher*> listeners_;
  std::map<std::uint16_t, std::vector<store::TWObject*>> byCode_;
  int minute_ = -1;
  std::uint16_t day_ = 0;
};

}  // namespace terminal
