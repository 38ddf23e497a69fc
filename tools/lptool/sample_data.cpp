#include "tools/lptool/sample_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "platform/file.h"
#include "platform/paths.h"
#include "store/calendar.h"
#include "store/little_endian.h"
#include "store/lp_records.h"
#include "store/process_values.h"
#include "tools/lptool/sample_quote_tables.h"

namespace lptool {
namespace {

using store::CodificaData;

struct AssetPlan {
  const char* code;
  int firstYear;
  double firstPrice;
  double dailyVolatility;
  double baseVolume;
  bool isIndex;
};

// Ten assets and one index; codes are made up.
constexpr AssetPlan kAssets[] = {
    {"ABCD4", 2008, 24.50, 0.021, 3.5e7, false}, {"WXYZ3", 2008, 11.20, 0.024, 1.2e7, false},
    {"MNOP3", 2009, 7.80, 0.027, 6.0e6, false},  {"QRST4", 2008, 42.00, 0.018, 2.1e7, false},
    {"EFGH3", 2012, 15.30, 0.023, 4.4e6, false}, {"IJKL11", 2010, 98.00, 0.009, 9.0e5, false},
    {"UVWX3", 2008, 3.15, 0.031, 8.0e6, false},  {"BCDE5", 2011, 19.90, 0.020, 1.5e7, false},
    {"FGHI3", 2008, 54.00, 0.017, 7.5e6, false}, {"JKLM4", 2014, 8.60, 0.026, 5.2e6, false},
    {"IQVL", 2008, 63500.0, 0.014, 4.0e9, true},
};

// Fixed-date market holidays; the last years also go to FERIADOS.DAT (it holds 100).
constexpr int kHolidayDates[][2] = {{1, 1}, {21, 4}, {1, 5}, {7, 9}, {12, 10}, {2, 11}, {15, 11}, {25, 12}};

std::set<std::uint16_t> holidaysOfYears(int from, int to) {
  std::set<std::uint16_t> days;
  for (int year = from; year <= to; ++year)
    for (const auto& [day, month] : kHolidayDates)
      days.insert(CodificaData(static_cast<std::uint16_t>(day), static_cast<std::uint16_t>(month),
                               static_cast<std::uint16_t>(year)));
  return days;
}

// Standard normal from the generator's raw output, so the series do not depend on
// the library's distribution code.
double normal(std::mt19937& rng) {
  const double u1 = (static_cast<double>(rng()) + 1.0) / 4294967297.0;
  const double u2 = static_cast<double>(rng()) / 4294967296.0;
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
}

std::vector<store::TRegistroLP> priceHistory(const AssetPlan& plan, std::uint16_t first, std::uint16_t last,
                                             const std::set<std::uint16_t>& holidays, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<store::TRegistroLP> records;
  double close = plan.firstPrice;
  for (std::uint32_t d = first; d <= last; ++d) {
    const auto day = static_cast<std::uint16_t>(d);
    if (!store::DiaUtil(day) || holidays.count(day)) continue;
    const double open = close * (1.0 + 0.25 * plan.dailyVolatility * normal(rng));
    close = open * std::exp(plan.dailyVolatility * normal(rng) + 0.0002);
    const double high = std::max(open, close) * (1.0 + plan.dailyVolatility * std::fabs(normal(rng)) * 0.5);
    const double low = std::min(open, close) * (1.0 - plan.dailyVolatility * std::fabs(normal(rng)) * 0.5);
    store::TRegistroLP r;
    r.Data = day;
    r.Abertura = static_cast<float>(open);
    r.Fechamento = static_cast<float>(close);
    r.Maximo = static_cast<float>(high);
    r.Minimo = static_cast<float>(low);
    r.Medio = static_cast<float>((high + low + 2 * close) / 4);
    r.Volume = static_cast<float>(plan.baseVolume * std::exp(0.4 * normal(rng)));
    r.NumNeg =
        plan.isIndex ? 0 : static_cast<std::uint16_t>(std::clamp(r.Volume / plan.baseVolume * 3000.0, 1.0, 65535.0));
    records.push_back(r);
  }
  return records;
}

struct Event {
  std::uint16_t day;
  char kind;
  double factor;
};

// A split and a dividend for every share; a monthly income for the fund, so its
// list outgrows the header's 120 slots and needs the overflow file.
std::vector<Event> eventsFor(const AssetPlan& plan, const std::vector<store::TRegistroLP>& records) {
  std::vector<Event> events;
  if (plan.isIndex || records.size() < 600) return events;
  if (std::string_view(plan.code) == "IJKL11") {
    std::uint16_t lastMonth = 0;
    for (std::size_t i = 20; i < records.size(); ++i) {
      const auto month = store::PrimeiroDiaUtilDoMes(records[i].Data);
      if (month == lastMonth) continue;
      lastMonth = month;
      // Income between 0.5% and 0.9% of the price, month by month.
      const double price = records[i].Fechamento;
      const double income = price * (0.005 + 0.0005 * static_cast<double>(events.size() % 9));
      events.push_back({records[i].Data, 'r', price / (price - income)});
    }
    return events;
  }
  const auto& splitDay = records[records.size() / 3];
  events.push_back({splitDay.Data, 'd', 2.0});
  const auto& dividendDay = records[records.size() * 2 / 3];
  const double price = dividendDay.Fechamento;
  events.push_back({dividendDay.Data, 'D', price / (price - price * 0.03)});
  return events;
}

// The file as the store's writer leaves it after CriaArquivo, the records,
// AddEvento and AplicaEvento for each event, and SaveHeader; built in memory so
// that it reaches the disk whole.
struct AssetFiles {
  std::string lp;
  std::string overflow;  // the whole events list; empty when the header holds it
};

AssetFiles assetBytes(const std::vector<store::TRegistroLP>& records, const std::vector<Event>& events) {
  std::string lp(store::kHeaderSize + records.size() * store::kRecordSize, '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(lp.data());
  store::writeLe16(store::kMagicNumber, bytes);
  // Prices are adjusted by every event; volumes are left as traded.
  bytes[store::kAdjustVolumeOffset] = 0;
  bytes[store::kAdjustPricesOffset] = 1;
  unsigned char* first = bytes + store::kHeaderSize;
  for (std::size_t i = 0; i < records.size(); ++i) store::encodeRecord(records[i], first + i * store::kRecordSize);

  std::vector<store::TEvento> list;
  for (const auto& e : events) {
    list.push_back({static_cast<std::uint8_t>(e.kind), e.day, store::factorToShortReal(e.factor)});
    // Each event divides the history up to its day, as the editor does when the
    // event is entered; the values go through their stored form each time.
    for (std::size_t i = 0; i < records.size(); ++i) {
      unsigned char* at = first + i * store::kRecordSize;
      auto r = store::decodeRecord(at);
      if (r.Data > e.day) break;
      for (float* v : {&r.Maximo, &r.Minimo, &r.Medio, &r.Fechamento, &r.Abertura})
        *v = static_cast<float>(static_cast<double>(*v) / e.factor);
      store::encodeRecord(r, at);
    }
  }
  const auto inHeader = std::min<std::size_t>(list.size(), store::kHeaderEventSlots);
  bytes[store::kEventCountOffset] = static_cast<unsigned char>(inHeader);
  for (std::size_t k = 0; k < inHeader; ++k)
    store::encodeEvent(list[k], bytes + store::kEventsOffset + k * store::kEventSize);

  AssetFiles files{std::move(lp), std::string(list.size() * store::kEventSize, '\0')};
  for (std::size_t k = 0; k < list.size(); ++k)
    store::encodeEvent(list[k], reinterpret_cast<unsigned char*>(files.overflow.data()) + k * store::kEventSize);
  return files;
}

// The events overflow file goes first: a run cut between the two leaves the old
// history with the new list, whose older entries it already holds, rather than
// new prices adjusted by events missing from an old list.
bool writeAsset(const std::filesystem::path& file, const AssetFiles& files, std::string& error) {
  const auto overflow = platform::findCaseInsensitive(file.string() + "x");
  // A list the header holds needs no overflow file, but one already there would
  // replace the header's list at the next read: it gets the list too.
  if (files.overflow.size() > store::kHeaderEventSlots * std::size_t{store::kEventSize} || overflow) {
    if (!platform::writeFileAtomically(overflow.value_or(file.string() + "x"), files.overflow, error)) return false;
  }
  return platform::writeFileAtomically(file, files.lp, error);
}

std::vector<std::filesystem::path> existingFiles(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> found;
  for (const auto& plan : kAssets)
    if (auto file = platform::findCaseInsensitive(directory / (std::string(plan.code) + ".LP")))
      found.push_back(std::move(*file));
  if (auto holidays = platform::findCaseInsensitive(directory / "FERIADOS.DAT")) found.push_back(std::move(*holidays));
  for (const char* name : {kAliasFileName, kAddressTableName})
    if (auto table = platform::findCaseInsensitive(directory / name)) found.push_back(std::move(*table));
  return found;
}

}  // namespace

bool writeSampleData(const std::filesystem::path& directory, bool replace, std::string& error) {
  if (!replace) {
    const auto existing = existingFiles(directory);
    if (!existing.empty()) {
      error = "A pasta " + directory.string() + " já tem arquivos que os dados de exemplo substituiriam:";
      for (const auto& file : existing) error += " " + file.filename().string();
      error += " (--force substitui)";
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) {
    error = "Erro na criação da pasta " + directory.string() + ": " + platform::systemReason(ec.value());
    return false;
  }
  const std::uint16_t last = store::DiaUtilAnterior(static_cast<std::uint16_t>(store::Hoje - 1));
  std::uint16_t d, m, lastYear;
  store::DecodificaData(last, d, m, lastYear);
  const auto holidays = holidaysOfYears(2008, lastYear);

  unsigned seed = 1;
  for (const auto& plan : kAssets) {
    const auto first = CodificaData(2, 1, static_cast<std::uint16_t>(plan.firstYear));
    const auto records = priceHistory(plan, first, last, holidays, seed++);
    const auto name = directory / (std::string(plan.code) + ".LP");
    const auto file = platform::findCaseInsensitive(name).value_or(name);
    if (!writeAsset(file, assetBytes(records, eventsFor(plan, records)), error)) return false;
  }

  // FERIADOS.DAT: one day number a line, the 100 most recent holidays up to this year.
  std::vector<std::uint16_t> recent(holidays.begin(), holidays.end());
  if (recent.size() > 100) recent.erase(recent.begin(), recent.end() - 100);
  std::string text;
  for (const auto day : recent) text += std::to_string(day) + "\r\n";
  const auto holidaysFile =
      platform::findCaseInsensitive(directory / "FERIADOS.DAT").value_or(directory / "FERIADOS.DAT");
  if (!platform::writeFileAtomically(holidaysFile, text, error)) return false;
  std::vector<std::string> codes;
  for (const auto& plan : kAssets) codes.emplace_back(plan.code);
  return writeSampleQuoteTables(directory, codes, error);
}

}  // namespace lptool
