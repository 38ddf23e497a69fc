/*
 * Decodes the feed's packed-decimal packets into an asset's fifteen values and answers computed,
 * best-offer and book fields from them. Construction joins the link, and the code form also sends
 * the '?' requests. The link then calls TrataDados once per packet. The header (k 0) sets the
 * scale exponent and the name text, and packets 1 to 3 carry the values placed by kLayout1 or
 * kLayout2. Valor scales the stored raw numbers on the way out, and the first read of an offer or
 * book field sends its '!' or '*' request. Changes go out as AssetChanged, but only once the
 * header has arrived.
 */
#include "terminal/broadcast/ativo_bc.h"

#include <algorithm>
#include <cmath>

#include "platform/case_fold.h"
#include "platform/number_text.h"
#include "store/formatters.h"
#include "store/series/imsg_queue.h"
#include "store/short_text.h"
#include "terminal/assets/layouts.h"
#include "terminal/assets/tab_end.h"
#include "terminal/assets/terminal_codes.h"

namespace terminal {
namespace {

// Where one value travels: packet is its place k among the asset's four packets (1 to 3, as the
// header carries none), offset counts bytes after the packet's first six, length counts bytes.
struct Place {
  int packet = 0;  // 0: the layout has no such value
  int offset = 0;
  int length = 0;
};

// Where each value travels, per layout (1 stocks, 2 futures and options).
constexpr Place kLayout1[TAtivoBC::kValues] = {{1, 10, 3}, {2, 1, 2}, {1, 7, 3},  {2, 3, 3},  {2, 6, 3},
                                               {2, 16, 3}, {3, 1, 3}, {1, 13, 3}, {1, 16, 3}, {2, 11, 3},
                                               {2, 9, 2},  {3, 4, 3}, {3, 9, 2},  {3, 7, 2},  {2, 14, 2}};
constexpr Place kLayout2[TAtivoBC::kValues] = {{1, 10, 3}, {2, 1, 2}, {1, 7, 3},  {2, 3, 3},  {2, 6, 3},
                                               {2, 16, 3}, {3, 1, 3}, {1, 13, 3}, {1, 16, 3}, {2, 9, 3},
                                               {2, 12, 3}, {0, 0, 0}, {0, 0, 0},  {0, 0, 0},  {2, 12, 3}};

// One character per nibble: 0 to 9 as digits, 10 and 11 as '0', 12 '+', 13 '-', 14 '.', 15 a
// blank; e.g. byte 0xE5 reads ".5".
constexpr std::string_view kNibbles = "012345678900+-. ";
constexpr std::string_view kOfferColumns[] = {"QOC", "NOC", "OC", "OV", "NOV", "QOV"};
constexpr std::string_view kBookColumns[] = {"LCC", "LQC", "LPC", "LCV", "LQV", "LPV"};
constexpr std::string_view kBookTexts[] = {"LCCS", "LCVS"};

// Two characters per byte, high nibble first, starting at offset + 6; stops at 12 characters or at
// the buffer's end, e.g. bytes 0x00 0x12 0x3F give "00123 ".
std::string unpack(const std::string& buffer, int offset, int length) {
  std::string text;
  for (int b = 0; b < length && text.size() < 12; ++b) {
    const std::size_t at = static_cast<std::size_t>(offset + 6 + b);
    if (at >= buffer.size()) break;
    const auto byte = static_cast<unsigned char>(buffer[at]);
    text += kNibbles[byte >> 4];
    text += kNibbles[byte & 0x0F];
  }
  return text;
}

// An all-blank or empty text gives an empty string.
std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A quote text for the value lists: "," for "." when the user wants it, "+" for a leading blank.
std::string listText(double x, int decimals, bool scientific) {
  if (scientific) return quoteNumberText(store::FormataCientifico(x));
  return quoteNumberText(trimmed(platform::formatFixed(x, decimals, 15)));
}

}  // namespace

// The code form subscribes at once through Assina; the stream form leaves that to a later Assina
// or Resubscribe.
TAtivoBC::TAtivoBC(std::string_view code, int layout, std::uint8_t numberHigh, std::uint8_t numberLow, int item,
                   BroadcastLink& link, const AddressTable& table)
    : TAtivo(code, kValues, layout),
      link_(link),
      table_(table),
      high_(numberHigh),
      low_(numberLow),
      item_(item),
      livro_(this) {
  setValorCalculado();
  setSubtype(subtype::Broadcast);
  // Book fills from the link post the same AssetChanged as decoded values.
  livro_.onChange = [this] { mudou(); };
  link_.join(this);
  Assina();
}

TAtivoBC::TAtivoBC(store::Stream& stream, BroadcastLink& link, const AddressTable& table)
    : TAtivo(stream), link_(link), table_(table), livro_(this) {
  setValorCalculado();
  setSubtype(subtype::Broadcast);
  std::string code = Nome();
  // find stops at the first match, so only the first '$' becomes '*'.
  if (const auto dollar = code.find('$'); dollar != std::string::npos) code[dollar] = '*';
  const auto* found = dynamic_cast<const TVORTabEndItemAtivo*>(table_.find(code));
  if (found) {
    // campo(2) is packed decimal, so it is unpacked to a plain packet number; a layout validLayout
    // refuses leaves the stream's one in place.
    high_ = found->campo(0), low_ = found->campo(1), item_ = unpackDecimal(found->campo(2));
    if (validLayout(found->InteiroDoItem())) setLayout(found->InteiroDoItem());
  } else {
    // 100 lies past packItem's 0 to 99, so pede sends no frame, and high_ and low_ stay 0, giving
    // numero() 0.
    item_ = 100;
  }
  livro_.onChange = [this] { mudou(); };
  link_.join(this);
}

TAtivoBC::~TAtivoBC() { link_.leave(this); }

// e.g. bytes 0x12 and 0x34 give 12 * 100 + 34 = 1234.
int TAtivoBC::numero() const { return unpackDecimal(high_) * 100 + unpackDecimal(low_); }

std::vector<std::uint16_t> TAtivoBC::listensTo() const { return {imsg::Resubscribe}; }

void TAtivoBC::mudou() {
  if (cabecalho_) PoeIMsg(store::imsg::AssetChanged);
}

void TAtivoBC::pede(char letter, int item) const {
  // A refused frame goes unsaid; the next notification 28 asks again.
  if (const auto packed = packItem(item)) link_.send(makeFrame(letter, high_, low_, *packed));
}

// Sends '!' at most once; only a Resubscribe message repeats it. The flag is mutable so const
// field readers can trigger the request.
void TAtivoBC::pedeOfertas() const {
  if (ofertasPedidas_) return;
  ofertasPedidas_ = true;
  pede('!', item_);
}

void TAtivoBC::pedeLivro() const {
  if (livro_.pedido) return;
  livro_.pedido = true;
  pede('*', item_);
}

// Asks only for the packets item_ to item_ + 3 not yet counted as received, so answered packets
// are not asked again on Resubscribe.
void TAtivoBC::Assina() {
  for (int k = 0; k < 4; ++k)
    if (!recebido_[static_cast<std::size_t>(k)]) pede('?', item_ + k);
}

void TAtivoBC::TrataIMsg(std::uint32_t message) {
  if (store::messageCode(message) != imsg::Resubscribe) return;
  Assina();
  if (ofertasPedidas_) pede('!', item_);
  if (livro_.pedido) pede('*', item_);
}

// k is the packet's place among the asset's four: 0 header, 1 trades; numbers outside item_ to
// item_ + 3 are dropped.
void TAtivoBC::TrataDados(int packetNumber) {
  const std::string& p = link_.packet();
  // Packets of at least 26 bytes keep byte 25, the highest index read below, inside the buffer.
  if (p.size() < kMinPacketSize) return;
  const int k = packetNumber - item_;
  if (k < 0 || k > 3) return;
  const auto byte = [&](int i) { return static_cast<unsigned char>(p[static_cast<std::size_t>(i)]); };
  if (k == 2 && Layout() == 1) {
    // Low nibble 12, 13 or 14 picks 1e9, 1e3 or 1e6, anything else 1; only packet 2 of layout 1
    // sets it.
    const int nibble = byte(25) & 0x0F;
    fatorVolume_ = nibble == 12 ? 1e9 : nibble == 13 ? 1e3 : nibble == 14 ? 1e6 : 1.0;
  }
  if (k == 0) {
    // High nibble 4 marks an exponent byte: e.g. 0x4A gives 0x0A & 7 = 2, bit 0x08 set, so -2 and
    // escala_ 0.01.
    if ((byte(25) >> 4) == 4) {
      expoente_ = byte(25) & 0x07;
      if (byte(25) & 0x08) expoente_ = -expoente_;
      escala_ = std::pow(10.0, expoente_);
    }
    recebido_[0] = true;
    cabecalho_ = true;
    // The name text starts at byte 7: 18 characters in layout 1, 10 otherwise.
    setTextoEspecialAtivo(p.substr(7, Layout() == 1 ? 18 : 10));
  }
  if (k == 1) {
    // High nibble of byte 13; other values leave the trend as it was.
    switch (byte(13) >> 4) {
      case 11: setTendencia(0); break;
      case 12: setTendencia(1); break;
      case 13: setTendencia(-1); break;
      case 14: setTendencia(2); break;
      default: break;
    }
    contaAtualizacao();
  }
  bool changed = false, lastChanged = false, offersChanged = false;
  const Place* places = Layout() == 1 ? kLayout1 : kLayout2;
  // Layouts above 2 decode no values at all.
  for (int i = 1; i <= kValues && Layout() <= 2; ++i) {
    const Place& at = places[i - 1];
    // Each value is read only from its own packet; the header (k 0) and places with packet 0 never
    // match.
    if (at.packet != k || at.packet == 0) continue;
    std::string text = unpack(p, at.offset, at.length);
    std::optional<double> x;
    // Value 3 loses its first character; a '.' second marks a date, e.g. " .1503" stores 0 and
    // data_ "15/03".
    if (i == 3) {
      text[0] = ' ';
      if (text.size() > 1 && text[1] == '.') {
        x = 0.0;
        data_ = text.substr(2, 2) + "/" + text.substr(4, 2);
      } else {
        x = platform::parseDouble(trimmed(text));
        data_.clear();
      }
    } else {
      // Leading zeros become blanks except one before a '.': "000123" reads 123, "000.50" reads "
      // 0.50".
      for (std::size_t j = 0; j + 1 < text.size() && text[j] == '0' && text[j + 1] != '.'; ++j) text[j] = ' ';
      x = platform::parseDouble(trimmed(text));
    }
    // An unreadable value stores 0, a change only if it held something else.
    if (!x) {
      changed |= storedValue(i) != 0;
      setStoredValue(i, 0);
      continue;
    }
    // Only the trades packet tracks which values moved, for the TradesPacket decision below.
    if (k == 1 && *x != storedValue(i)) {
      if (i == 1) lastChanged = true;
      if (i == 8 || i == 9) offersChanged = true;
    }
    // The first non-zero value 6 fixes the decimals for good: "12.340" gives 3, "1234" gives 0.
    if (decimais_ == -1 && i == 6 && *x != 0) {
      const std::string t = trimmed(text);
      const auto dot = t.find('.');
      decimais_ = dot == std::string::npos ? 0 : static_cast<int>(t.size() - dot - 1);
    }
    // A packet counts as received only once it brings a non-zero value, so Assina keeps asking for
    // all-zero ones.
    if (k >= 1 && *x != 0) recebido_[static_cast<std::size_t>(k)] = true;
    if (*x != storedValue(i)) {
      setStoredValue(i, *x);
      changed = true;
    }
  }
  // Data counts as present only when packets 1, 2 and 3 have all counted as received.
  setTemDados(recebido_[1] && recebido_[2] && recebido_[3]);
  if (changed && cabecalho_) PoeIMsg(store::imsg::AssetChanged);
  // Each trades packet posts TradesPacket unless offers 8 or 9 moved while last price 1 did not.
  if (k == 1 && !(!lastChanged && offersChanged)) PoeIMsg(imsg::TradesPacket);
}

// Raw values come out scaled: stored 1234 with escala_ 0.01 reads 12.34; in layout 1 values 13 and
// 14 are multiplied by 1000 and 15 by fatorVolume_.
double TAtivoBC::Valor(int field) const {
  if (field > kValues) return ValorEspecial(field);
  const double x = storedValue(field);
  switch (field) {
    case 1:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 12: return x * escala_;
    case 13:
    case 14: return Layout() == 1 ? x * 1000 : x;
    case 15: return Layout() == 1 ? x * fatorVolume_ : x;
    default: return x;
  }
}

double TAtivoBC::VolumeDoDia() const {
  return Layout() == 1 ? storedValue(15) * fatorVolume_ : Layout() == 2 ? storedValue(10) : 0;
}

double TAtivoBC::NegociosDoDia() const { return Layout() == 1 ? storedValue(10) : 0; }

double TAtivoBC::calculado(int field) const {
  const double last = storedValue(1), close = storedValue(6), high = storedValue(4), low = storedValue(5);
  // A zero on either side gives 0. Differences are scaled and percentages are not: last 1050,
  // close 1000, escala_ 0.01 give 0.5; high 1100 over close 1000 gives 10.
  const auto difference = [&](double a, double b) { return a == 0 || b == 0 ? 0.0 : (a - b) * escala_; };
  const auto percent = [&](double a, double b) { return a == 0 || b == 0 ? 0.0 : (a - b) / b * 100; };
  switch (field) {
    case 151: return difference(last, close);
    case 152: return difference(high, close);
    case 153: return difference(low, close);
    // Field 154 passes value 3 as stored, unscaled.
    case 154: return storedValue(3);
    case 155: return percent(high, close);
    case 156: return percent(low, close);
    case 157: return difference(last, storedValue(12));
    case 158: return vencimento_;
    default: return 0;
  }
}

// Exact names match case-sensitively, while column names ignore case and end in a level 1 to 5:
// "NOV3" is column 4, level 2, so 100 + 5 + 12 = 117; "LPV2" gives 172; "LCVS4" gives 208. Naming
// an offer or book text field sends its request.
int TAtivoBC::CampoEspecial(std::string_view name) const {
  const std::string n = store::firstCharacters(name, 15);
  if (n.size() <= 2) return 0;
  static constexpr std::pair<std::string_view, int> kExact[] = {{"VARPTS", 151}, {"MAXPTS", 152}, {"MINPTS", 153},
                                                                {"VARPCT", 154}, {"MAXPCT", 155}, {"MINPCT", 156},
                                                                {"VARAJU", 157}, {"VENC", 158},   {"ESPEC", 200}};
  for (const auto& [text, field] : kExact)
    if (n == text) return field;
  const char level = n.back();
  if (level < '1' || level > '5') return 0;
  const int l = level - '1';
  const std::string rest = n.substr(0, n.size() - 1);
  for (int c = 0; c < 6; ++c)
    if (platform::equalsIgnoreCase(rest, kOfferColumns[c])) {
      pedeOfertas();
      return 100 + c + 1 + 6 * l;
    }
  for (int c = 0; c < 6; ++c)
    if (platform::equalsIgnoreCase(rest, kBookColumns[c])) return 160 + c + 1 + 6 * l;
  for (int c = 0; c < 2; ++c)
    if (platform::equalsIgnoreCase(rest, kBookTexts[c])) {
      pedeLivro();
      return 200 + c + 1 + 2 * l;
    }
  return 0;
}

double TAtivoBC::ValorEspecial(int field) const {
  if (field >= 101 && field <= 130) {
    pedeOfertas();
    // Offers sit column by column: field 117 gives column 16 % 6 = 4, level 16 / 6 = 2, slot 4 * 5
    // + 2 = 22.
    const int column = (field - 101) % 6, level = (field - 101) / 6;
    return ofertas_[static_cast<std::size_t>(column * 5 + level)];
  }
  if (field >= 151 && field <= 158) return calculado(field);
  if (field >= 161 && field <= 190) {
    pedeLivro();
    // Columns 0 to 2 are the buy side, 3 to 5 sell; field 172 is sell level 1, column 5 % 3 = 2,
    // the price.
    const int level = (field - 161) / 6, column = (field - 161) % 6;
    const TOfertaDoLivro& e =
        column < 3 ? livro_.compra[static_cast<std::size_t>(level)] : livro_.venda[static_cast<std::size_t>(level)];
    switch (column % 3) {
      case 0: return e.corretora;
      case 1: return static_cast<double>(e.quantidade);
      default: return e.preco;
    }
  }
  return 0;
}

std::string TAtivoBC::TextoEspecial(int field) const {
  if (field >= 201 && field <= 210) {
    pedeLivro();
    // Even offsets are buy, odd sell: field 208 gives a = 7, sell level 3; the broker's low 16
    // bits are looked up in the address table.
    const int a = field - 201;
    const auto level = static_cast<std::size_t>(a / 2);
    const TOfertaDoLivro& e = a % 2 == 0 ? livro_.compra[level] : livro_.venda[level];
    return table_.numberText(static_cast<std::uint16_t>(e.corretora & 0xFFFF));
  }
  return TAtivo::TextoEspecial(field);
}

std::string TAtivoBC::valueText(int i) const {
  // Prices use the decimals seen, values 3 and 12 use 4, others 0; before any are seen prices use
  // 4.
  int decimals = 0;
  if (i == 1 || (i >= 4 && i <= 9)) decimals = decimais_;
  if (i == 3 || i == 12) decimals = 4;
  if (decimals < 0) decimals = 4;
  return listText(Valor(i), decimals, link_.scientificTexts);
}

std::string TAtivoBC::TextoDosValores() const {
  std::string out = Nome();
  for (int i = 1; i <= kValues; ++i) out += "\t" + valueText(i);
  return out;
}

std::string TAtivoBC::TextoSemDados() const {
  std::string out = Nome();
  // Level by level, the six columns of each level, with 4 decimals.
  for (int level = 0; level < 5; ++level)
    for (int column = 0; column < 6; ++column)
      out += "\t" + listText(ofertas_[static_cast<std::size_t>(column * 5 + level)], 4, link_.scientificTexts);
  return out;
}

std::string TAtivoBC::TextoDoPreco(double x) const {
  if (decimais_ == -1 || Fracionario()) return TAtivo::TextoDoPreco(x);
  // The raw decimals plus the scale's shift: decimais_ 2 and expoente_ -2 give 4 decimals; a
  // negative count becomes 0.
  return platform::formatFixed(x, std::max(decimais_ - expoente_, 0), 8);
}

}  // namespace terminal
