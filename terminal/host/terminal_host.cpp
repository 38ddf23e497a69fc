/*
 * Builds and runs the terminal's live side: it owns the assets, formulas, quote-server variables
 * and the links that feed them, and routes the internal message queue to whoever listens. The
 * constructor registers how each stored asset class is read back and how each feed kind creates an
 * asset for an unknown code; IdDoCodigo and EnderecoDoTexto find or create assets on demand
 * through those factories. pump advances the simulated link and the transport, then alternates
 * packet dispatch with queue draining, and tick posts minute and date changes.
 */
#include "terminal/host/terminal_host.h"

#include <algorithm>
#include <array>

#include "platform/clock.h"
#include "platform/paths.h"
#include "store/calendar.h"
#include "store/process_values.h"
#include "store/series/imsg_queue.h"
#include "store/series/stream.h"
#include "store/series/text_field.h"
#include "store/store_error.h"
#include "terminal/assets/ativo_calculado.h"
#include "terminal/assets/layouts.h"
#include "terminal/assets/terminal_clock.h"
#include "terminal/assets/terminal_codes.h"
#include "terminal/broadcast/ativo_bc.h"
#include "terminal/dde/ativo_momento.h"
#include "terminal/dde/feed_assets.h"
#include "terminal/formulas/ativo_formula.h"
#include "terminal/formulas/w_formula.h"
#include "terminal/host/wex_imsg_dispatcher.h"
#include "terminal/indicators/ativo_indicadores.h"
#include "terminal/portfolio/ativo_carteira.h"
#include "terminal/simulator/simulated_broadcast_link.h"

namespace terminal {
namespace {

// Each packet posts a few notifications at most; far below the ring's 1000.
constexpr int kPacketsPerBatch = 128;

// "ABC  " gives "ABC"; an empty or all-space text gives "".
std::string trimRight(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::filesystem::path dataFile(const std::filesystem::path& dir, const char* name) {
  return platform::resolveCaseInsensitive(dir / name);
}

// The day as CodificaData encodes it, compared by tick to detect a new date.
std::uint16_t todayNumber() {
  const auto now = platform::now();
  return store::CodificaData(static_cast<std::uint16_t>(now.day), static_cast<std::uint16_t>(now.month),
                             static_cast<std::uint16_t>(now.year));
}

}  // namespace

TerminalHost::TerminalHost(std::filesystem::path dataDir, std::unique_ptr<DdeTransport> transport,
                           std::function<void(const std::string&)> diagnostic)
    : dataDir_(std::move(dataDir)), transport_(std::move(transport)), diagnostic_(std::move(diagnostic)) {
  link_ = std::make_unique<SimulatedBroadcastLink>();
  // Order matters: the DdeManager refers to the transport already moved in, and vars_ to the
  // DdeManager.
  dde_ = std::make_unique<DdeManager>(*transport_, diagnostic_);
  vars_ = std::make_unique<TDDEVarCollection>(*dde_);
  formulas_ = std::make_unique<TWFormColl>(this);
  minute_ = clockMinute(minuteOffset);
  day_ = todayNumber();

  registerClass("TAtivo", [](store::Stream& s, TerminalHost&) { return std::make_unique<TAtivo>(s); });
  registerClass("TAtivoCalculado",
                [](store::Stream& s, TerminalHost&) { return std::make_unique<TAtivoCalculado>(s); });
  registerClass("TAtivoMomento",
                [](store::Stream& s, TerminalHost& h) { return std::make_unique<TAtivoMomento>(s, h.dde()); });
  registerClass(std::string(TAtivoIndicadores::kClassName),
                [](store::Stream& s, TerminalHost& h) { return std::make_unique<TAtivoIndicadores>(s, h); });
  registerClass(std::string(TAtivoFormula::kClassName),
                [](store::Stream& s, TerminalHost& h) { return std::make_unique<TAtivoFormula>(s, h); });
  registerClass(std::string(TAtivoCarteira::kClassName),
                [](store::Stream& s, TerminalHost& h) { return std::make_unique<TAtivoCarteira>(s, h); });
  registerStreamClass<TAtivoMeca>();
  registerStreamClass<TAtivoReuters>();
  registerStreamClass<TAtivoCMA>();
  registerStreamClass<TAtivoTIBLink>();
  registerStreamClass<TAtivoKapiti>();
  registerStreamClass<TAtivoBC2>();
  registerStreamClass<TAtivoComStock>();
  registerStreamClass<TAtivoFutureSource>();
  // These six kinds share one factory; the captured kind selects the vendor.
  for (int kind : {2, 3, 4, 5, 6, 8})
    registerFeedKind(kind, [kind](TerminalHost& h, std::string_view code) {
      return vendorFeedAsset(kind, h.feed.variant, code, h.aliases(), h.dde());
    });
  registerClass(std::string(TAtivoBC::kClassName), [](store::Stream& s, TerminalHost& h) {
    return std::make_unique<TAtivoBC>(s, h.broadcast(), h.tabela());
  });
  for (int kind : {0, 7})
    registerFeedKind(kind, [](TerminalHost& h, std::string_view code) -> std::unique_ptr<TAtivo> {
      // The table writes "*" where asset codes have "$".
      std::string key(code);
      // Only the first '$' is replaced; a key missing from the table, or whose entry is not a
      // BroadcastAssetItem, yields no asset.
      if (const auto dollar = key.find('$'); dollar != std::string::npos) key[dollar] = '*';
      const auto* item = dynamic_cast<const BroadcastAssetItem*>(h.tabela().find(key));
      if (!item) return nullptr;
      return std::make_unique<TAtivoBC>(code, item->InteiroDoItem(), item->campo(0), item->campo(1),
                                        unpackDecimal(item->campo(2)), h.broadcast(), h.tabela());
    });
  registerFeedKind(1, [](TerminalHost& h, std::string_view code) -> std::unique_ptr<TAtivo> {
    AliasRecord r;
    if (!h.aliases().find(code, r)) return nullptr;
    return std::make_unique<TAtivoMomento>(code, r.text(AliasRecord::kServidor, 16), h.dde());
  });
  std::string error;
  // A failed load is reported through the diagnostic and construction goes on.
  if (!dataDir_.empty() && !loadAddressTable(error)) diagnostic(error);
}

TerminalHost::~TerminalHost() {
  // Formulas and assets first: they read the variables and leave the
  // conversations they subscribed to.
  formulas_.reset();
  // Each owned asset leaves the collection before owned_ destroys it; vars_ then goes before the
  // DdeManager it refers to.
  for (auto& [id, asset] : owned_) ativos_.Remove(asset.get());
  owned_.clear();
  vars_.reset();
  dde_.reset();
  link_.reset();
}

bool TerminalHost::validCode(std::string_view code) {
  // Valid codes have 1 to kMaxName characters, each an ASCII letter, digit, '$', '*', '&' or '_';
  // "PETR 4" fails on its space.
  if (code.empty() || code.size() > store::TWObject::kMaxName) return false;
  return std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' || c == '*' ||
           c == '&' || c == '_';
  });
}

TAtivo* TerminalHost::adiciona(std::unique_ptr<TAtivo> asset) {
  // When any check fails the unique_ptr destroys the asset and the caller gets null.
  if (!asset || !validCode(asset->Nome()) || !ativos_.Adiciona(asset.get())) return nullptr;
  TAtivo* a = asset.get();
  owned_[a->Id()] = std::move(asset);
  byId_.put(a->Id(), a);
  for (std::uint16_t code : a->listensTo()) listen(code, a);
  // Setup runs last, once the asset is found by Id and already receives the codes it listens to.
  a->Setup();
  return a;
}

void TerminalHost::remove(TAtivo* asset) {
  ativos_.Remove(asset);
  byId_.put(asset->Id(), nullptr);
  unlisten(asset);
  // Erased last because this destroys the asset; the pointer is dead afterwards.
  owned_.erase(asset->Id());
}

TAtivo* TerminalHost::findAsset(std::string_view code) const {
  return static_cast<TAtivo*>(ativos_.findName(trimRight(code)));
}

std::uint16_t TerminalHost::IdDoCodigo(std::string_view text) {
  std::string code = trimRight(text);
  if (!validCode(code)) return 0;
  // For feed kind 0, "AB*C" is looked up as "AB$C"; only the first '*' changes.
  if (feed.kind == 0)
    if (const auto star = code.find('*'); star != std::string::npos) code[star] = '$';
  if (auto* a = static_cast<TAtivo*>(ativos_.findName(code))) {
    a->marcaEmUso();
    return a->Id();
  }
  // An unknown code goes to the feed's factory; 0 when the code is invalid or no asset can be
  // made.
  TAtivo* a = adiciona(createFeedAsset(code));
  return a ? a->Id() : 0;
}

std::uint32_t TerminalHost::EnderecoDoTexto(std::string_view text) {
  // At most 20 characters are read; the code is up to 15 before the dot and the field name up to
  // 15 after it, so a 17-character text with no dot is cut to 15.
  const std::string t = trimRight(text.substr(0, 20));
  const auto dot = t.find('.');
  const std::string code = t.substr(0, std::min<std::size_t>(dot, 15));
  const std::string name = dot == std::string::npos ? std::string() : t.substr(dot + 1, 15);
  const std::uint16_t id = IdDoCodigo(code);
  const TAtivo* a = id ? ativo(id) : nullptr;
  if (!a) return 0;
  int field = 0;
  if (dot == std::string::npos) {
    field = a->CampoPadrao();
  } else {
    field = IndiceDoNomeDeCampo(name, a->Layout());
    // A name the layout does not know is tried as a special field of the asset.
    if (field == 0) field = a->CampoEspecial(name);
  }
  if (field == 0) return 0;
  // Asset 3, field 7 gives 0x00030007, that is 196615.
  return (std::uint32_t{id} << 16) | static_cast<std::uint16_t>(field);
}

void TerminalHost::registerFeedKind(int kind, FeedFactory create) { feedKinds_[kind] = std::move(create); }

void TerminalHost::writeAsset(store::Stream& stream, const TAtivo& asset) const {
  assetClasses_.write(stream, asset.className(), asset, asset.Nome());
}

std::unique_ptr<TAtivo> TerminalHost::createFeedAsset(std::string_view code) {
  // The high bit of the kind is ignored; an unregistered kind gives null, which adiciona rejects.
  const auto f = feedKinds_.find(feed.kind & 0x7F);
  return f == feedKinds_.end() ? nullptr : f->second(*this, code);
}

const AliasFile& TerminalHost::aliases() {
  if (!aliasesLoaded_) {
    // The flag is set before loading, so a failed load is reported once and not retried.
    aliasesLoaded_ = true;
    std::string error;
    if (!dataDir_.empty() && !aliases_.load(dataFile(dataDir_, "VORAlias.DAT"), error)) diagnostic(error);
  }
  return aliases_;
}

bool TerminalHost::loadAddressTable(std::string& error) {
  return tabela_.loadFile(dataFile(dataDir_, "VORTabEnd.txt"), error);
}

void TerminalHost::addListener(TWexIMsgDispacher* listener) { listeners_.push_back(listener); }

void TerminalHost::removeListener(TWexIMsgDispacher* listener) { std::erase(listeners_, listener); }

void TerminalHost::listen(std::uint16_t code, store::TWObject* object) {
  auto& list = byCode_[code];
  // Null objects are ignored and an object already listening to the code is not added twice.
  if (object && std::find(list.begin(), list.end(), object) == list.end()) list.push_back(object);
}

void TerminalHost::unlisten(store::TWObject* object) {
  for (auto& [code, list] : byCode_) std::erase(list, object);
}

int TerminalHost::drainQueue() {
  int delivered = 0;
  for (std::uint32_t message = 0; store::IMsgQueue().take(message); ++delivered) {
    const std::uint16_t code = store::messageCode(message);
    // Lost conversations reach the variables first, then every message is offered to the formula
    // collection, which keeps only its three codes.
    if (code == imsg::ConversationLost) vars_->DistribuiMensagem(message);
    formulas_->DistribuiMensagem(message);
    if (const auto i = byCode_.find(code); i != byCode_.end() && !i->second.empty()) {
      const auto objects = i->second;  // a handler may stop listening
      for (store::TWObject* o : objects) o->TrataIMsg(message);
    }
    // Copied so a dispatcher added or removed during delivery does not disturb the loop; one
    // removed by an earlier delivery is skipped by the check below.
    const auto listeners = listeners_;
    for (const TWexIMsgDispacher* l : listeners)
      if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) l->deliver(message);
  }
  return delivered;
}

int TerminalHost::pump() {
  // Messages posted by the link step are delivered before the transport runs and orders go out.
  link_->step();
  drainQueue();
  transport_->step();
  dde_->sendOrders();
  int handed = 0;
  // Notifications go out between batches, so a burst never fills the ring.
  do {
    // dispatch reports how many packets it handed on, summed into the return value; the loop runs
    // once even with nothing pending.
    handed += dde_->dispatch(kPacketsPerBatch);
    drainQueue();
  } while (dde_->pendingPackets() > 0);
  return handed;
}

void TerminalHost::tick() {
  const int minute = clockMinute(minuteOffset);
  if (minute != minute_) {
    minute_ = minute;
    // Posted only on a change of minute, compared with the value the constructor or the previous
    // tick stored.
    store::IMsgQueue().post(store::makeMessage(store::imsg::MinuteChanged, 0));
  }
  const std::uint16_t today = todayNumber();
  if (today != day_) {
    day_ = today;
    // The store's idea of today is updated before DateChanged is posted, so handlers see the new
    // date.
    store::updateToday();
    store::IMsgQueue().post(store::makeMessage(store::imsg::DateChanged, 0));
  }
}

}  // namespace terminal
