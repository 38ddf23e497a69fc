/*
 * Parses, stores and searches the address table. Each "A|" or "V|" text line becomes an alias or
 * broadcast-asset item. AddressTable keeps the items in a vector sorted by case-folded code, so
 * add, findExact and findPrefix use binary search, while byNumber scans. find follows alias
 * targets through findExact until it reaches an item that is not an alias, giving up on cycles and
 * long chains. Asset numbers and first packet numbers are kept as packed-decimal bytes.
 */
#include "terminal/assets/tab_end.h"

#include <algorithm>

#include <optional>
#include "platform/case_fold.h"
#include "platform/file.h"
#include "platform/number_text.h"
#include "store/calendar.h"
#include "terminal/assets/text_lines.h"

namespace terminal {
namespace {

// This bounds the length of the alias chains that find will follow.
constexpr int kMaxAliasSteps = 16;

// The result always has at least one piece, so t[0] exists even for empty text. For example,
// "A|x|" gives "A", "x" and "".
std::vector<std::string_view> splitBars(std::string_view text) {
  std::vector<std::string_view> out;
  for (;;) {
    const auto bar = text.find('|');
    out.push_back(text.substr(0, bar));
    if (bar == std::string_view::npos) return out;
    text.remove_prefix(bar + 1);
  }
}

std::optional<std::int64_t> number(std::string_view token) { return platform::parseInt(token); }

// An unparsable or out-of-range day becomes 0 instead of rejecting the line.
std::uint16_t dayOr0(std::string_view token) {
  const auto n = number(token);
  return n && *n >= 0 && *n <= 0xFFFF ? static_cast<std::uint16_t>(*n) : 0;
}

// The case-folded sort key; every comparison in the table goes through it, so codes that differ
// only in case count as one.
std::string key(std::string_view code) { return platform::foldCase(code); }

}  // namespace

// The tens digit goes in the high nibble and the ones digit in the low nibble, so 47 gives 0x47.
// Only the last two digits are kept, so 147 also packs as 0x47.
std::uint8_t packDecimal(int value) { return static_cast<std::uint8_t>(((value / 10) % 10) << 4 | (value % 10)); }

int unpackDecimal(std::uint8_t byte) {
  const int high = byte >> 4, low = byte & 0x0F;
  // A nibble of 10 reads as 0, so 0xA5 gives 5.
  return (high == 10 ? 0 : high) * 10 + (low == 10 ? 0 : low);
}

TVORTabEndItem::TVORTabEndItem(std::string_view code) { setCodigo(code); }

// Codes are bytes (the table's text is not read as UTF-8), cut like the original's fields.
void TVORTabEndItem::setCodigo(std::string_view code) { codigo_ = std::string(code.substr(0, kMaxItemCode)); }

double TVORTabEndItem::PrimeiraData() const { return store::DataParaDateTime(primeiro_); }
double TVORTabEndItem::SegundaData() const { return store::DataParaDateTime(segundo_); }

std::string TTEIAliasAtivo::TextoDoItem() const {
  // The second day goes out before the first, in the order CarregaDeTexto reads them back.
  return "A|" + codigo() + "|" + std::to_string(segundoDia()) + "|" + std::to_string(primeiroDia()) + "|" + alvo_ +
         "|" + std::to_string(flags());
}

bool TTEIAliasAtivo::CarregaDeTexto(std::string_view text) {
  const auto t = splitBars(text);
  // Any line with fewer than five pieces is rejected.
  if (t[0] != "A" || t.size() < 5) return false;
  setCodigo(t[1]);
  setDias(dayOr0(t[3]), dayOr0(t[2]));
  alvo_ = std::string(t[4].substr(0, kMaxItemCode));
  // The flags field is optional; a missing or out-of-range value leaves the flags unchanged.
  if (t.size() > 5)
    if (const auto f = number(t[5]); f && *f >= 0 && *f <= 0xFFFF) setFlags(static_cast<std::uint16_t>(*f));
  // A line with an empty code is rejected, even though its fields were already set.
  return !codigo().empty();
}

std::string BroadcastAssetItem::TextoDoItem() const {
  return "V|" + codigo() + "|" + std::to_string(segundoDia()) + "|" + std::to_string(primeiroDia()) + "|" +
         std::to_string(flags()) + "|" + std::to_string(numeroDoAtivo()) + "|" +
         std::to_string(unpackDecimal(campo(2))) + "|" + std::to_string(layout_) + "|" + mercado_;
}

bool BroadcastAssetItem::CarregaDeTexto(std::string_view text) {
  const auto t = splitBars(text);
  if (t[0] != "V" || t.size() < 8) return false;
  const auto flags = number(t[4]), asset = number(t[5]), item = number(t[6]), layout = number(t[7]);
  // All four numbers are checked before anything is stored, so a rejected line leaves the item
  // untouched. The accepted ranges are asset 1-9999, item 0-24, layout 1-8, and flags within 16
  // bits.
  if (!flags || *flags < 0 || *flags > 0xFFFF || !asset || *asset < 1 || *asset > 9999 || !item || *item < 0 ||
      *item >= 25 || !layout || *layout < 1 || *layout > 8)
    return false;
  setCodigo(t[1]);
  setDias(dayOr0(t[3]), dayOr0(t[2]));
  setFlags(static_cast<std::uint16_t>(*flags));
  // The asset number splits into hundreds and remainder, so 1234 packs into 0x12 and 0x34.
  // numeroDoAtivo joins these back as 12*100+34.
  setCampo(0, packDecimal(static_cast<int>(*asset / 100)));
  setCampo(1, packDecimal(static_cast<int>(*asset % 100)));
  setCampo(2, packDecimal(static_cast<int>(*item)));
  layout_ = static_cast<int>(*layout);
  // The market is one letter or digit; anything else is no market.
  const char m = t.size() > 8 && !t[8].empty() ? t[8][0] : '\0';
  const bool alnum = (m >= 'A' && m <= 'Z') || (m >= 'a' && m <= 'z') || (m >= '0' && m <= '9');
  mercado_ = alnum ? std::string(1, m) : std::string();
  return !codigo().empty();
}

std::uint16_t BroadcastAssetItem::numeroDoAtivo() const {
  return static_cast<std::uint16_t>(unpackDecimal(campo(0)) * 100 + unpackDecimal(campo(1)));
}

void AddressTable::add(std::unique_ptr<TVORTabEndItem> item) {
  const std::string k = key(item->codigo());
  const auto place = std::lower_bound(items_.begin(), items_.end(), k,
                                      [](const auto& i, const std::string& w) { return key(i->codigo()) < w; });
  // A same-code item is replaced in place and any other is inserted at its sorted position, so the
  // vector stays sorted with no duplicate codes.
  if (place != items_.end() && key((*place)->codigo()) == k)
    *place = std::move(item);
  else
    items_.insert(place, std::move(item));
}

void AddressTable::loadText(std::string_view text) {
  // The old items are dropped first, so loading replaces the table rather than merging into it.
  items_.clear();
  forEachLine(text, [this](int, std::string_view line) {
    std::unique_ptr<TVORTabEndItem> item;
    if (line.starts_with("A|"))
      item = std::make_unique<TTEIAliasAtivo>();
    else if (line.starts_with("V|"))
      item = std::make_unique<BroadcastAssetItem>();
    // Lines of other kinds and lines rejected by CarregaDeTexto are skipped; returning true keeps
    // the scan going to the last line.
    if (item && item->CarregaDeTexto(line)) add(std::move(item));
    return true;
  });
}

bool AddressTable::loadFile(const std::string& path, std::string& error) {
  std::string bytes;
  if (!platform::readFileIfPresent(path, bytes, error)) return false;
  // A missing file reaches here with empty text, which clears the table.
  loadText(bytes);
  return true;
}

const TVORTabEndItem* AddressTable::findExact(std::string_view code) const {
  // The query is cut to kMaxItemCode, as stored codes are, so a longer query finds the item of its
  // first 12 characters.
  const std::string k = key(code.substr(0, kMaxItemCode));
  const auto place = std::lower_bound(items_.begin(), items_.end(), k,
                                      [](const auto& i, const std::string& w) { return key(i->codigo()) < w; });
  return place != items_.end() && key((*place)->codigo()) == k ? place->get() : nullptr;
}

const TVORTabEndItem* AddressTable::find(std::string_view code) const {
  std::vector<std::string> seen;
  const TVORTabEndItem* item = findExact(code);
  for (int step = 0; item; ++step) {
    const auto* alias = dynamic_cast<const TTEIAliasAtivo*>(item);
    if (!alias) return item;
    if (step == kMaxAliasSteps) return nullptr;
    const std::string k = key(alias->codigo());
    // Meeting an alias code a second time means a cycle, for example A to B to A, and ends the
    // search with nullptr.
    if (std::find(seen.begin(), seen.end(), k) != seen.end()) return nullptr;
    seen.push_back(k);
    // The target is looked up without alias following; this loop does the chaining, and a missing
    // target leaves item null and ends it.
    item = findExact(alias->alvo());
  }
  return nullptr;
}

const TVORTabEndItem* AddressTable::findPrefix(std::string& text, int& position) const {
  const std::string k = key(text);
  const auto place = std::lower_bound(items_.begin(), items_.end(), k,
                                      [](const auto& i, const std::string& w) { return key(i->codigo()) < w; });
  // The position is the insertion point even when nothing matches.
  position = static_cast<int>(place - items_.begin());
  // Only the first code not less than the text needs checking, because codes starting with the
  // text sort together, right from that point.
  if (place == items_.end() || !key((*place)->codigo()).starts_with(k)) return nullptr;
  // The text becomes the stored code, with its own case and full length.
  text = (*place)->codigo();
  return place->get();
}

const TVORTabEndItem* AddressTable::at(int position) const {
  return position >= 0 && position < count() ? items_[static_cast<std::size_t>(position)].get() : nullptr;
}

const TVORTabEndItemAtivo* AddressTable::byNumber(std::uint16_t number) const {
  // This is a linear scan because the vector is sorted by code, not by number; the first item with
  // the number wins.
  for (const auto& item : items_)
    if (const auto* a = dynamic_cast<const BroadcastAssetItem*>(item.get()); a && a->numeroDoAtivo() == number)
      return a;
  return nullptr;
}

std::string AddressTable::numberText(std::uint16_t number) const {
  const auto* item = byNumber(number);
  // The code is followed directly by the market letter, so "ABC" with market "X" gives "ABCX". An
  // unknown number 57 gives "57".
  return item ? item->codigo() + item->TextoSecundario() : std::to_string(number);
}

}  // namespace terminal
