/*
 * Feeds an asset from the quote server's text packets. Setup orders an advise and a request for
 * the item and registers the asset as that item's sink; each packet's fields then overwrite the
 * stored values by position. The item is saved after the TAtivo form as a fixed field of kMaxItem
 * + 1 bytes.
 */
#include "terminal/dde/ativo_momento.h"

#include <array>

#include "store/series/imsg_queue.h"
#include "store/series/stream.h"
#include "store/series/text_field.h"
#include "store/short_text.h"
#include "terminal/dde/packet_text.h"

namespace terminal {
namespace {

constexpr int kValues = 24;
constexpr int kTimeField = 22;
constexpr const char* kService = "SERVIDOR";
constexpr const char* kTopic = "COTACAO";

}  // namespace

TAtivoMomento::TAtivoMomento(std::string_view code, std::string_view item, DdeManager& dde)
    : TAtivo(code, kValues, 4), dde_(dde), item_(store::firstCharacters(item, kMaxItem)) {
  setSubtype(subtype::Momento);
}

TAtivoMomento::TAtivoMomento(store::Stream& stream, DdeManager& dde) : TAtivo(stream), dde_(dde) {
  setSubtype(subtype::Momento);
  std::array<unsigned char, kMaxItem + 1> field{};
  stream.readOrThrow(field.data(), field.size(), "item do ativo " + Nome());
  item_ = store::decodeTextField(field.data(), kMaxItem, "item");
}

TAtivoMomento::~TAtivoMomento() { dde_.unsubscribe(this); }

void TAtivoMomento::Store(store::Stream& stream) const {
  TAtivo::Store(stream);
  std::array<unsigned char, kMaxItem + 1> field{};
  store::encodeTextField(item_, kMaxItem, field.data(), "item");
  stream.writeOrThrow(field.data(), field.size(), "item do ativo " + Nome());
}

void TAtivoMomento::Setup() {
  TAtivo::Setup();
  TDDEClientWindow* w = dde_.Assinar(kService, kTopic, kFormatText, item_);
  dde_.Pedir(kService, kTopic, kFormatText, item_);
  // Registers once even if Setup runs again, and only when a conversation exists; Assina only
  // repeats the orders.
  if (w && !subscribed_) {
    dde_.subscribe(w, item_, this);
    subscribed_ = true;
  }
}

void TAtivoMomento::Assina() {
  dde_.Assinar(kService, kTopic, kFormatText, item_);
  dde_.Pedir(kService, kTopic, kFormatText, item_);
}

void TAtivoMomento::TrataDados(CurrentPacket& packet) {
  // Starts true while no data has come, so the first packet always posts a change.
  bool changed = !TemDados();
  int i = 0;
  forEachPacketField(packet.text, kValues, [&](std::string_view field) {
    ++i;
    auto x = fieldNumber(field);
    // An unreadable field keeps its old value but still uses up its position.
    if (!x) return;
    // Field 22 is stored times 100, e.g. 1530 as 153000.
    if (i == kTimeField) *x *= 100;
    if (*x != storedValue(i)) {
      setStoredValue(i, *x);
      changed = true;
    }
  });
  if (changed) PoeIMsg(store::imsg::AssetChanged);
  setTemDados(true);
}

}  // namespace terminal
