/*
 * Quote assets whose values arrive through DdeManager. DdeFeedAsset advises, requests and
 * subscribes each item in Setup, takes packets in TrataDados, and stores numbers through poeValor,
 * which reports only real changes. Each vendor class supplies its item names and its packet
 * parsing in leValores, and persists its own fields after TAtivo's, in the same order in Store and
 * in the stream constructor. vendorFeedAsset picks the class from a kind number, a variant letter
 * and the alias record of the code.
 */
#include "terminal/dde/feed_assets.h"

#include <array>
#include <cmath>
#include <cstring>

#include "platform/case_fold.h"
#include "platform/number_text.h"
#include "platform/text_codec.h"
#include "store/little_endian.h"
#include "store/series/imsg_queue.h"
#include "store/series/stream.h"
#include "store/series/text_field.h"
#include "store/short_text.h"
#include "store/store_error.h"
#include "terminal/assets/alias_file.h"
#include "terminal/dde/packet_text.h"

namespace terminal {
namespace {

constexpr std::size_t kMaxSymbol = 20;

// A length-prefixed text of `width` characters in the stream.
std::string readText(store::Stream& s, int width, const std::string& what) {
  // Exactly width+1 bytes are read whatever the length of the text, so the stream stays aligned
  // with the fixed record layout.
  std::vector<unsigned char> field(static_cast<std::size_t>(width) + 1);
  s.readOrThrow(field.data(), field.size(), what);
  return store::decodeTextField(field.data(), width, what);
}

void writeText(store::Stream& s, std::string_view text, int width, const std::string& what) {
  std::vector<unsigned char> field(static_cast<std::size_t>(width) + 1);
  store::encodeTextField(text, width, field.data(), what);
  s.writeOrThrow(field.data(), field.size(), what);
}

std::int32_t readInt(store::Stream& s, const std::string& what) {
  std::array<unsigned char, 4> b{};
  s.readOrThrow(b.data(), b.size(), what);
  return static_cast<std::int32_t>(store::readLe32(b.data()));
}

void writeInt(store::Stream& s, std::int32_t value, const std::string& what) {
  std::array<unsigned char, 4> b{};
  store::writeLe32(static_cast<std::uint32_t>(value), b.data());
  s.writeOrThrow(b.data(), b.size(), what);
}

std::uint16_t readWord(store::Stream& s, const std::string& what) {
  std::array<unsigned char, 2> b{};
  s.readOrThrow(b.data(), b.size(), what);
  return store::readLe16(b.data());
}

void writeWord(store::Stream& s, std::uint16_t value, const std::string& what) {
  std::array<unsigned char, 2> b{};
  store::writeLe16(value, b.data());
  s.writeOrThrow(b.data(), b.size(), what);
}

// A zero-terminated text in a field of `width` bytes; without a zero, the whole field.
std::string readZeroText(store::Stream& s, std::size_t width, const std::string& what) {
  std::string field(width, '\0');
  s.readOrThrow(field.data(), width, what);
  // The field is cut at its first zero byte; with no zero the whole field is kept. It is then
  // converted from cp1252 to UTF-8.
  return platform::cp1252ToUtf8(field.substr(0, field.find('\0')));
}

void writeZeroText(store::Stream& s, std::string_view text, std::size_t width, const std::string& what) {
  const auto bytes = platform::utf8ToCp1252(text);
  // The cp1252 bytes must be strictly shorter than the field, so at least one zero byte follows
  // them: width 21 holds up to 20 bytes. Text that cannot be converted also throws.
  if (!bytes || bytes->size() >= width) throw store::EStoreError("O campo " + what + " não pode ser gravado");
  std::string field(width, '\0');
  std::memcpy(field.data(), bytes->data(), bytes->size());
  s.writeOrThrow(field.data(), width, what);
}

// Indexed by TIBLink level minus one, by ComStock server 0..3, and by FutureSource value number
// minus one, respectively.
constexpr std::array<const char*, 5> kTibLinkLevels = {",N1", ",N2", ",N3", ",N4", ",N5"};
constexpr std::array<const char*, 4> kComStockServers = {"$CHARTS$!TA_SRV", "$DELAYED$!TA_SRV",
                                                         "$INTERNATIONAL$!TA_SRV", "$TA_SRV$!TA_SRV"};
constexpr std::array<const char*, 15> kFutureSourceFields = {"Last",      "TTime",   "High",    "Low",     "OldSettle",
                                                             "Open",      "Bid",     "Ask",     "Volume",  "PercentChg",
                                                             "NewSettle", "BidSize", "AskSize", "OpenInt", "Name"};

// Layout 1 keeps volume in value 15 and trades in value 10. Layout 2 keeps volume in value 10 and
// reports no trades. Every other layout gives 0.
double textFeedVolume(const TAtivo& a) {
  return a.Layout() == 1 ? a.storedValue(15) : a.Layout() == 2 ? a.storedValue(10) : 0;
}
double textFeedTrades(const TAtivo& a) { return a.Layout() == 1 ? a.storedValue(10) : 0; }

}  // namespace

DdeFeedAsset::DdeFeedAsset(std::string_view code, int values, int layout, std::uint8_t subtype, DdeManager& dde)
    : TAtivo(code, values, layout), dde_(dde) {
  setSubtype(subtype);
}

DdeFeedAsset::DdeFeedAsset(store::Stream& stream, std::uint8_t subtype, DdeManager& dde) : TAtivo(stream), dde_(dde) {
  setSubtype(subtype);
}

// Drops every subscription so the manager never hands a packet to the destroyed asset.
DdeFeedAsset::~DdeFeedAsset() { dde_.unsubscribe(this); }

void DdeFeedAsset::Setup() {
  TAtivo::Setup();
  // Every item is advised and requested. The first conversation found becomes window_, and an item
  // is subscribed only when a conversation exists for it.
  for (const auto& item : items()) {
    TDDEClientWindow* w = dde_.Assinar(service(), topic(), format(), item);
    dde_.Pedir(service(), topic(), format(), item);
    if (w && !window_) window_ = w;
    if (w) dde_.subscribe(w, item, this);
  }
}

// Clears all subscriptions and the kept window before rerunning Setup, so that changed symbols or
// parameters subscribe their new items. The setters rely on this after updating their fields.
void DdeFeedAsset::resubscribe() {
  dde_.unsubscribe(this);
  window_ = nullptr;
  Setup();
}

// Sends advise and request again for each item without touching the subscriptions.
void DdeFeedAsset::Assina() {
  for (const auto& item : items()) {
    dde_.Assinar(service(), topic(), format(), item);
    dde_.Pedir(service(), topic(), format(), item);
  }
}

void DdeFeedAsset::TrataDados(CurrentPacket& packet) {
  const bool changed = leValores(packet);
  // A change, or the first packet of all, posts AssetChanged; after that the asset counts as
  // having data.
  if (changed || !TemDados()) PoeIMsg(store::imsg::AssetChanged);
  setTemDados(true);
}

bool DdeFeedAsset::poeValor(int i, std::optional<double> x) {
  // Returns true only when a number exists, its index lies in 1..NumValores and it differs from
  // the stored value.
  if (!x || i < 1 || i > NumValores() || *x == storedValue(i)) return false;
  setStoredValue(i, *x);
  return true;
}

bool DdeFeedAsset::leCampos(std::string_view text, int first, std::size_t fields) {
  bool changed = false;
  int i = first;
  // Field n of the packet goes to value first+n, in order.
  for (const auto field : packetFields(text, fields)) changed |= poeValor(i++, fieldNumber(field));
  return changed;
}

bool DdeFeedAsset::leCelulas(CurrentPacket& packet) {
  if (!packet.table) return false;
  bool changed = false;
  int i = 1;
  // The first 12 cells go to values 1..12. A Skip cell still uses up its value number.
  for (const auto* cell = packet.table->Primeira(); cell && i <= 12; cell = packet.table->Proxima(), ++i)
    if (cell->type != TxlTableParser::Skip) changed |= poeValor(i, TxlTableParser::numero(*cell));
  return changed;
}

// Meca.

TAtivoMeca::TAtivoMeca(std::string_view code, std::string_view symbol, DdeManager& dde)
    : DdeFeedAsset(code, 18, 5, subtype::Meca, dde), simbolo_(store::firstCharacters(symbol, 15)) {}

TAtivoMeca::TAtivoMeca(store::Stream& stream, DdeManager& dde)
    : DdeFeedAsset(stream, subtype::Meca, dde), simbolo_(readText(stream, 15, "código Meca")) {}

void TAtivoMeca::Store(store::Stream& stream) const {
  TAtivo::Store(stream);
  writeText(stream, simbolo_, 15, "código Meca");
}

void TAtivoMeca::setSimbolo(std::string_view symbol) {
  simbolo_ = store::firstCharacters(symbol, 15);
  resubscribe();
}

bool TAtivoMeca::leValores(CurrentPacket& packet) {
  // The first packet decides the form for good. If it splits into at most 17 fields, the asset
  // switches to 14 values and layout 6.
  if (primeiro_) {
    primeiro_ = false;
    // A short first packet means the short form, for good.
    if (packetFields(packet.text, 19).size() <= 17) {
      curto_ = true;
      resizeValues(14);
      setLayout(6);
    }
  }
  const auto fields = packetFields(packet.text, curto_ ? 15 : 19);
  bool changed = false;
  // Field 0 is skipped, and field k goes to value k. In the long form, field 5 is divided by 100
  // and truncated, so 12345 becomes 123.
  for (std::size_t k = 1; k < fields.size(); ++k) {
    auto x = fieldNumber(fields[k]);
    if (x && !curto_ && k == 5) *x = std::trunc(*x / 100);
    changed |= poeValor(static_cast<int>(k), x);
  }
  return changed;
}

// Reuters.

TAtivoReuters::TAtivoReuters(std::string_view code, std::string_view symbol, DdeManager& dde)
    : DdeFeedAsset(code, 12, 7, subtype::Reuters, dde), simbolo_(store::firstCharacters(symbol, kMaxSymbol)) {}

TAtivoReuters::TAtivoReuters(store::Stream& stream, DdeManager& dde)
    : DdeFeedAsset(stream, subtype::Reuters, dde), simbolo_(readZeroText(stream, 21, "símbolo Reuters")) {}

void TAtivoReuters::Store(store::Stream& stream) const {
  TAtivo::Store(stream);
  writeZeroText(stream, simbolo_, 21, "símbolo Reuters");
}

void TAtivoReuters::setSimbolo(std::string_view symbol) {
  simbolo_ = store::firstCharacters(symbol, kMaxSymbol);
  resubscribe();
}

std::vector<std::string> TAtivoReuters::items() const {
  // The item is the symbol followed by a fixed list of field codes; a symbol ending in '=' uses
  // the other list.
  return {simbolo_ + (simbolo_.ends_with('=') ? ",[25,5,114,203,204,60,57,22,25,42,70,43]"
                                              : ",[6,18,56,12,13,21,19,22,25,42,70,32]")};
}

bool TAtivoReuters::leValores(CurrentPacket& packet) {
  bool changed = false;
  int i = 1;
  for (const auto field : packetFields(packet.text, 12)) {
    std::string f(field);
    // Colons are removed from the second field before parsing, so "10:35" is read as 1035.
    if (i == 2) std::erase(f, ':');
    changed |= poeValor(i++, fieldNumber(f));
  }
  return changed;
}

// CMA.

TAtivoCMA::TAtivoCMA(std::string_view code, std::int32_t mercado, std::string_view symbol, std::int32_t decimais,
                     DdeManager& dde)
    : DdeFeedAsset(code, 12, 7, subtype::Cma, dde),
      mercado_(mercado),
      simbolo_(store::firstCharacters(symbol, kMaxSymbol)),
      decimais_(decimais) {}

TAtivoCMA::TAtivoCMA(store::Stream& stream, DdeManager& dde) : DdeFeedAsset(stream, subtype::Cma, dde) {
  // The order here, market, symbol, then decimals, matches Store.
  mercado_ = readInt(stream, "mercado CMA");
  simbolo_ = readText(stream, 20, "símbolo CMA");
  decimais_ = readInt(stream, "decimais CMA");
}

void TAtivoCMA::Store(store::Stream& stream) const {
  TAtivo::Store(stream);
  writeInt(stream, mercado_, "mercado CMA");
  writeText(stream, simbolo_, 20, "símbolo CMA");
  writeInt(stream, decimais_, "decimais CMA");
}

void TAtivoCMA::setParametros(std::int32_t mercado, std::string_view symbol, std::int32_t decimais) {
  mercado_ = mercado;
  simbolo_ = store::firstCharacters(symbol, kMaxSymbol);
  decimais_ = decimais;
  resubscribe();
}

std::vector<std::string> TAtivoCMA::items() const {
  std::string market = std::to_string(mercado_);
  // The market becomes exactly three characters: 7 gives "007" and 1234 gives "123". With market 7
  // and symbol "ABC" the item is "C007ABC".
  market = market.size() < 3 ? std::string(3 - market.size(), '0') + market : market.substr(0, 3);
  return {"C" + market + simbolo_};
}

bool TAtivoCMA::leValores(CurrentPacket& packet) {
  // Decimals that do not form a power of ten leave prices as they come.
  const double divisor = decimais_ >= 0 && decimais_ <= 10 ? std::pow(10.0, decimais_) : 1.0;
  std::string_view text = packet.text;
  // The text is cut at its first NUL, and the scan starts at index 1, skipping the first byte.
  text = text.substr(0, text.find('\0'));
  bool changed = false;
  // Bytes from 176 up are tags, and the bytes below 176 that follow a tag make up its value,
  // keeping only digits, signs and points. A low byte found where a tag is expected is skipped.
  for (std::size_t at = 1; at < text.size();) {
    const auto tag = static_cast<unsigned char>(text[at++]);
    if (tag < 176) continue;
    std::string digits;
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 176) {
      const char c = text[at++];
      if (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')) digits += c;
    }
    int i = 0;
    bool price = false;
    // Each known tag names one value number and whether that value is a price; tags 188 and 211
    // both fill value 11. The value of an unknown tag is read and then dropped.
    switch (tag) {
      case 192: i = 1, price = true; break;
      case 212: i = 2; break;
      case 177: i = 3; break;
      case 198: i = 4, price = true; break;
      case 199: i = 5, price = true; break;
      case 202: i = 6, price = true; break;
      case 200: i = 7, price = true; break;
      case 196: i = 8, price = true; break;
      case 197: i = 9, price = true; break;
      case 210: i = 10; break;
      case 188:
      case 211: i = 11, price = true; break;
      case 176: i = 12; break;
      default: continue;
    }
    auto x = platform::parseDouble(digits);
    // Value 2 is multiplied by 100, and price values are divided by the decimal divisor.
    if (x && i == 2) *x *= 100;
    if (x && price) *x /= divisor;
    changed |= poeValor(i, x);
  }
  return changed;
}

// TIBLink.

TAtivoTIBLink::TAtivoTIBLink(std::string_view code, std::string_view symbol, int level, DdeManager& dde)
    : DdeFeedAsset(code, 12, 7, subtype::TibLink, dde), simbolo_(store::firstCharacters(symbol, 30)), nivel_(level) {}

TAtivoTIBLink::TAtivoTIBLink(store::Stream& stream, DdeManager& dde) : DdeFeedAsset(stream, subtype::TibLink, dde) {
  simbolo_ = readText(stream, 55, "símbolo TIBLink");
  nivel_ = readInt(stream, "nível TIBLink");
  // A level outside 1..5 is refused on load. The following integer is read and discarded, while
  // Store always writes 1 there.
  if (nivel_ < 1 || nivel_ > 5) throw store::EStoreError("Ativo " + Nome() + " com nível TIBLink inválido");
  readInt(stream, "registro TIBLink");
}

void TAtivoTIBLink::Store(store::Stream& stream) const {
  TAtivo::Store(stream);
  writeText(stream, simbolo_, 55, "símbolo TIBLink");
  writeInt(stream, nivel_, "nível TIBLink");
  writeInt(stream, 1, "registro TIBLink");
}

bool TAtivoTIBLink::setSimbolo(std::string_view symbol, int level) {
  // A level outside 1..5 is refused before anything changes, so the item is never built from an
  // out-of-range index.
  if (level < 1 || level > 5) return false;
  simbolo_ = store::firstCharacters(symbol, 30);
  nivel_ = level;
  resubscribe();
  return true;
}

std::vector<std::string> TAtivoTIBLink::items() const {
  // Symbol "ABC" at level 3 gives "ABC,N3".
  return {simbolo_ + kTibLinkLevels[static_cast<std::size_t>(nivel_ - 1)]};
}

// Kapiti.

TAtivoKapiti::TAtivoKapiti(std::string_view code, std::string_view symbol, std::string_view source, DdeManager& dde)
    : DdeFeedAsset(code, 12, 7, subtype::Kapiti, dde),
      simbolo_(store::firstCharacters(symbol, kMaxSymbol)),
      fonte_(source) {}

TAtivoKapiti::TAtivoKapiti(store::Stream& stream, DdeManager& dde) : DdeFeedAsset(stream, subtype::Kapiti, dde) {
  readInt(stream, "registro Kapiti");
  simbolo_ = readText(stream, 20, "símbolo Kapiti");
  fonte_ = readText(stream, 3, "fonte Kapiti");
  // 35 bytes after the source are read and ignored; Store writes zeros there.
  std::array<unsigned char, 60 - 21 - 4> spare{};
  stream.readOrThrow(spare.data(), spare.size(), "registro Kapiti");
}

void TAtivoKapiti::Store(store::Stream& stream) const {
  TAtivo::Store(stream);
  writeInt(stream, 1, "registro Kapiti");
  writeText(stream, simbolo_, 20, "símbolo Kapiti");
  writeText(stream, fonte_, 3, "fonte Kapiti");
  const std::array<unsigned char, 60 - 21 - 4> spare{};
  stream.writeOrThrow(spare.data(), spare.size(), "registro Kapiti");
}

void TAtivoKapiti::setSimbolo(std::string_view symbol, std::string_view source) {
  simbolo_ = store::firstCharacters(symbol, kMaxSymbol);
  fonte_ = store::firstCharacters(source, 3);
  resubscribe();
}

std::vector<std::string> TAtivoKapiti::items() const {
  // The item is "A" and the symbol followed by a fixed list of field names.
  return {"A" + simbolo_ +
          ",1,12,ULTIMO,HORA,VAR,MAXIMO,MINIMO,FECHAMENTO,ABERTURA,VENDA,COMPRA,NUM_NEG,MEDIO,Q_TOTAL,X"};
}

// BC2, ComStock and FutureSource.

TAtivoBC2::TAtivoBC2(std::string_view code, std::string_view subscription, DdeManager& dde)
    : DdeFeedAsset(code, 31, 1, subtype::Bc2, dde), assinatura_(store::firstCharacters(subscription, 20)) {}

TAtivoBC2::TAtivoBC2(store::Stream& stream, DdeManager& dde)
    : DdeFeedAsset(stream, subtype::Bc2, dde), assinatura_(readText(stream, 20, "assinatura BC")) {}

void TAtivoBC2::Store(store::Stream& stream) const {
  TAtivo::Store(stream);
  writeText(stream, assinatura_, 20, "assinatura BC");
}

void TAtivoBC2::setAssinatura(std::string_view subscription) {
  assinatura_ = store::firstCharacters(subscription, 20);
  resubscribe();
}

double TAtivoBC2::VolumeDoDia() const { return textFeedVolume(*this); }
double TAtivoBC2::NegociosDoDia() const { return textFeedTrades(*this); }

// The symbol is the first 15 characters of the code, and a server outside 0..3 falls back to 0.
TAtivoComStock::TAtivoComStock(std::string_view code, int server, DdeManager& dde)
    : DdeFeedAsset(code, 15, 1, subtype::ComStock, dde),
      simbolo_(store::firstCharacters(code, 15)),
      servidor_(server >= 0 && server <= 3 ? server : 0) {}

TAtivoComStock::TAtivoComStock(store::Stream& stream, DdeManager& dde) : DdeFeedAsset(stream, subtype::ComStock, dde) {
  simbolo_ = readText(stream, 15, "código ComStock");
  // The 16-bit word is read and ignored (Store writes 3). A server byte above 3 makes the record
  // invalid.
  readWord(stream, "registro ComStock");
  std::uint8_t server = 0;
  stream.readOrThrow(&server, 1, "servidor ComStock");
  if (server > 3) throw store::EStoreError("Ativo " + Nome() + " com servidor ComStock inválido");
  servidor_ = server;
}

void TAtivoComStock::Store(store::Stream& stream) const {
  TAtivo::Store(stream);
  writeText(stream, simbolo_, 15, "código ComStock");
  writeWord(stream, 3, "registro ComStock");
  const auto server = static_cast<std::uint8_t>(servidor_);
  stream.writeOrThrow(&server, 1, "servidor ComStock");
}

void TAtivoComStock::setSimbolo(std::string_view symbol) {
  simbolo_ = store::firstCharacters(symbol, 15);
  resubscribe();
}

void TAtivoComStock::setServidor(int server) {
  servidor_ = server >= 0 && server <= 3 ? server : 0;
  resubscribe();
}

// The server number selects the service name, which is itself the "$...$!TA_SRV" pair.
std::string TAtivoComStock::service() const { return kComStockServers[static_cast<std::size_t>(servidor_)]; }

std::vector<std::string> TAtivoComStock::items() const {
  // A single LIVEQUOTE item with a fixed list of field numbers, with the symbol in single quotes.
  return {"LIVEQUOTE;1006,1018,1012,1013,1021,1019,1022,1025,1077,1178,1070,1031,1031,1032,1064;1003='" + simbolo_ +
          "'"};
}

double TAtivoComStock::VolumeDoDia() const { return textFeedVolume(*this); }
double TAtivoComStock::NegociosDoDia() const { return textFeedTrades(*this); }

TAtivoFutureSource::TAtivoFutureSource(std::string_view code, DdeManager& dde)
    : DdeFeedAsset(code, 16, 2, subtype::FutureSource, dde), simbolo_(store::firstCharacters(code, 15)) {}

TAtivoFutureSource::TAtivoFutureSource(store::Stream& stream, DdeManager& dde)
    : DdeFeedAsset(stream, subtype::FutureSource, dde) {
  simbolo_ = readText(stream, 15, "código FutureSource");
  readWord(stream, "registro FutureSource");
}

void TAtivoFutureSource::Store(store::Stream& stream) const {
  TAtivo::Store(stream);
  writeText(stream, simbolo_, 15, "código FutureSource");
  writeWord(stream, 1, "registro FutureSource");
}

void TAtivoFutureSource::setSimbolo(std::string_view symbol) {
  simbolo_ = store::firstCharacters(symbol, 15);
  resubscribe();
}

std::vector<std::string> TAtivoFutureSource::items() const {
  std::vector<std::string> out;
  // One item per field name, such as "XYZ,Last" and "XYZ,High", so every packet carries a single
  // field.
  for (const char* name : kFutureSourceFields) out.push_back(simbolo_ + "," + name);
  return out;
}

bool TAtivoFutureSource::leValores(CurrentPacket& packet) {
  // The text after the item's last comma names the field, matched regardless of case, and field k
  // fills value k+1. "XYZ,High" fills value 3. An item with no comma or with an unknown name
  // changes nothing.
  const auto comma = packet.item.rfind(',');
  if (comma == std::string::npos) return false;
  const std::string name = packet.item.substr(comma + 1);
  for (std::size_t k = 0; k < kFutureSourceFields.size(); ++k)
    if (platform::equalsIgnoreCase(name, kFutureSourceFields[k])) {
      const auto fields = packetFields(packet.text, 1);
      return !fields.empty() && poeValor(static_cast<int>(k + 1), fieldNumber(fields[0]));
    }
  return false;
}

double TAtivoFutureSource::VolumeDoDia() const { return textFeedVolume(*this); }
double TAtivoFutureSource::NegociosDoDia() const { return textFeedTrades(*this); }

std::unique_ptr<TAtivo> vendorFeedAsset(int kind, char variant, std::string_view code, const AliasFile& aliases,
                                        DdeManager& dde) {
  // Kind 8 needs no alias record: the subscription is the code with each '$' turned into '*'.
  // Kinds 2..6 need a record for the code, and every other kind gives nullptr.
  if (kind == 8) {
    std::string name(code);
    for (char& c : name)
      if (c == '$') c = '*';
    return std::make_unique<TAtivoBC2>(code, name, dde);
  }
  AliasRecord r;
  if (kind < 2 || kind > 6 || !aliases.find(code, r)) return nullptr;
  switch (kind) {
    case 2: return std::make_unique<TAtivoMeca>(code, r.text(AliasRecord::kMeca, 16), dde);
    case 3: return std::make_unique<TAtivoReuters>(code, r.text(AliasRecord::kReuters, 16), dde);
    case 4:
      return std::make_unique<TAtivoCMA>(code, r.integer(AliasRecord::kCmaMercado), r.text(AliasRecord::kCma, 16),
                                         r.integer(AliasRecord::kCmaDecimais), dde);
    case 5: {
      std::string symbol;
      // Variants B and R take the symbol and the level from the record, C takes the symbol with
      // level 5, and any other variant leaves the symbol empty, which gives nullptr.
      int level = 5;
      if (variant == 'B') {
        symbol = r.text(AliasRecord::kTibLinkB, 31), level = r.byte(AliasRecord::kNivelTibLinkB);
      } else if (variant == 'C') {
        symbol = r.text(AliasRecord::kTibLinkC, 31);
      } else if (variant == 'R') {
        symbol = r.text(AliasRecord::kTibLinkR, 31), level = r.byte(AliasRecord::kNivelTibLinkR);
      }
      if (symbol.empty() || level < 1 || level > 5) return nullptr;
      return std::make_unique<TAtivoTIBLink>(code, symbol, level, dde);
    }
    default: {
      // Variants C and R choose the record field and the source "CMA" or "REU"; every other
      // variant uses the BRD field and source.
      const bool cma = variant == 'C', reu = variant == 'R';
      const std::string symbol = r.text(cma   ? AliasRecord::kKapitiCma
                                        : reu ? AliasRecord::kKapitiReu
                                              : AliasRecord::kKapitiBrd,
                                        21);
      if (symbol.empty()) return nullptr;
      return std::make_unique<TAtivoKapiti>(code, symbol, cma ? "CMA" : reu ? "REU" : "BRD", dde);
    }
  }
}

}  // namespace terminal
