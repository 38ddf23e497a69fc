/*
 * Builds LP series files byte by byte for the tests and reads them back. lpDay and pricedDay make
 * records. lpBytes lays out a header holding the magic number, an event count, up to
 * kHeaderEventSlots events and two adjust flags, then appends the encoded records and any trailing
 * bytes. writeLp writes those bytes and, when there are more events than the header holds, a
 * second overflow file with every event. readLp parses the same layout, reading events from the
 * overflow file when it exists. The PrintTo overloads let gtest show records and events in failure
 * messages.
 */
#include "tests/store/lp_fixture.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "store/little_endian.h"

namespace lptest {

using store::TRegistroLP;

// Medio is not a parameter: it is always the midpoint of high and low.
TRegistroLP lpDay(std::uint16_t day, float open, float high, float low, float close, float volume,
                  std::uint16_t trades) {
  TRegistroLP r;
  r.Data = day;
  r.NumNeg = trades;
  r.Abertura = open;
  r.Maximo = high;
  r.Minimo = low;
  r.Fechamento = close;
  r.Medio = (high + low) / 2;
  r.Volume = volume;
  return r;
}

namespace {

// Derives every field from the day number so that records differ and can be told apart. Day 36526
// gets a close near 3652.6, open 3651.6, high 3654.6, low 3650.6, volume 3652600 and 526 trades.
TRegistroLP pricedDay(std::uint16_t day) {
  const float close = static_cast<float>(day) / 10;
  return lpDay(day, close - 1, close + 2, close - 2, close, static_cast<float>(day) * 100,
               static_cast<std::uint16_t>(day % 1000));
}

}  // namespace

std::vector<TRegistroLP> lpDays(std::initializer_list<std::uint16_t> dates) {
  std::vector<TRegistroLP> days;
  for (const auto d : dates) days.push_back(pricedDay(d));
  return days;
}

std::vector<TRegistroLP> lpDayRange(std::uint16_t first, int count) {
  std::vector<TRegistroLP> days;
  // first + k is cast to uint16_t, so a range that goes past 65535 wraps.
  for (int k = 0; k < count; ++k) days.push_back(pricedDay(static_cast<std::uint16_t>(first + k)));
  return days;
}

std::vector<std::uint16_t> datesOf(const std::vector<TRegistroLP>& records) {
  std::vector<std::uint16_t> dates;
  for (const auto& r : records) dates.push_back(r.Data);
  return dates;
}

namespace {

// Encodes one event into a buffer of kEventSize bytes, with the kind narrowed to a byte and the
// factor converted by factorToShortReal.
std::string eventBytes(const LpEvent& e) {
  std::string b(store::kEventSize, '\0');
  store::encodeEvent({static_cast<std::uint8_t>(e.kind), e.day, store::factorToShortReal(e.factor)},
                     reinterpret_cast<unsigned char*>(b.data()));
  return b;
}

}  // namespace

std::string lpBytes(const LpContent& content) {
  std::string bytes(store::kHeaderSize, '\0');
  store::writeLe16(store::kMagicNumber, reinterpret_cast<unsigned char*>(bytes.data()));
  // Events beyond the header slots are left out of the header, and the count byte stores only the
  // number written there.
  const std::size_t inHeader = std::min<std::size_t>(content.events.size(), store::kHeaderEventSlots);
  bytes[store::kEventCountOffset] = static_cast<char>(inHeader);
  for (std::size_t k = 0; k < inHeader; ++k)
    bytes.replace(store::kEventsOffset + k * store::kEventSize, store::kEventSize, eventBytes(content.events[k]));
  bytes[store::kAdjustVolumeOffset] = content.adjustVolume ? 1 : 0;
  bytes[store::kAdjustPricesOffset] = content.adjustPrices ? 1 : 0;
  for (const auto& r : content.records) {
    std::string record(store::kRecordSize, '\0');
    store::encodeRecord(r, reinterpret_cast<unsigned char*>(record.data()));
    bytes += record;
  }
  // Trailing bytes let tests add a partial record or other junk after the records.
  return bytes + content.trailing;
}

// The overflow file is the file's own name with "x" appended, so ABCD4.LP goes with ABCD4.LPx.
std::filesystem::path overflowPath(const std::filesystem::path& file) { return file.string() + "x"; }

std::filesystem::path writeLp(const std::filesystem::path& file, const LpContent& content) {
  writeBytes(file, lpBytes(content));
  // The overflow file repeats every event, including those already in the header.
  if (content.events.size() > static_cast<std::size_t>(store::kHeaderEventSlots)) {
    std::string overflow;
    for (const auto& e : content.events) overflow += eventBytes(e);
    writeBytes(overflowPath(file), overflow);
  }
  return file;
}

// Throws if the file is shorter than a header. Records are decoded while a whole one fits, and a
// partial tail is skipped.
LpFile readLp(const std::filesystem::path& file) {
  LpFile lp;
  lp.bytes = readBytes(file);
  if (lp.bytes.size() < static_cast<std::size_t>(store::kHeaderSize))
    throw std::runtime_error(file.string() + " is shorter than an LP header");
  const auto* b = reinterpret_cast<const unsigned char*>(lp.bytes.data());
  for (std::size_t at = store::kHeaderSize; at + store::kRecordSize <= lp.bytes.size(); at += store::kRecordSize)
    lp.records.push_back(store::decodeRecord(b + at));
  lp.headerEventCount = b[store::kEventCountOffset];
  lp.adjustVolume = b[store::kAdjustVolumeOffset] != 0;
  lp.adjustPrices = b[store::kAdjustPricesOffset] != 0;
  lp.hasOverflow = std::filesystem::exists(overflowPath(file));
  // When the overflow file exists, events come only from it and the header slots are ignored.
  if (lp.hasOverflow) {
    const std::string overflow = readBytes(overflowPath(file));
    const auto* o = reinterpret_cast<const unsigned char*>(overflow.data());
    for (std::size_t at = 0; at + store::kEventSize <= overflow.size(); at += store::kEventSize)
      lp.events.push_back(store::decodeEvent(o + at));
  } else {
    // The count byte is capped at the slot count, so a larger count never reads past the event
    // area.
    for (int k = 0; k < std::min(lp.headerEventCount, store::kHeaderEventSlots); ++k)
      lp.events.push_back(store::decodeEvent(b + store::kEventsOffset + k * store::kEventSize));
  }
  return lp;
}

// Throws if the file cannot be opened; otherwise it returns the whole file unchanged, since it is
// opened in binary mode.
std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  // An existing file is truncated, and a failed write throws after the attempt.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

bool mentions(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace lptest

namespace store {

// Placed in namespace store so that gtest finds these printers through argument-dependent lookup.
void PrintTo(const TRegistroLP& r, std::ostream* os) {
  *os << "{dia " << r.Data << ", neg " << r.NumNeg << ", A " << r.Abertura << ", H " << r.Maximo << ", L " << r.Minimo
      << ", C " << r.Fechamento << ", M " << r.Medio << ", V " << r.Volume << "}";
}

// Tipo is shown as a character, and the factor is converted back to a double for reading.
void PrintTo(const TEvento& e, std::ostream* os) {
  *os << "{'" << static_cast<char>(e.Tipo) << "', dia " << e.Data << ", fator " << shortRealToFactor(e.Fator) << "}";
}

}  // namespace store
