// Loads a series from an LP file the way the spreadsheet export does (calendar,
// window, indexing, weekly bars, days without a quote removed), which the LP file
// target stops short of. Input layout:
//   byte 0: bit 0 weekly, bit 1 days without a quote removed, bit 2 indexed,
//           bit 3 divided by the indexer, bit 4 records as raw file bytes
//   byte 1: items asked for (0: as many as the file has records)
//   byte 2: h, then 4h bytes of the series' header (zero-padded, LP mark forced)
//   byte 3: records of the indexer, taken from the end of the records
//   the rest: records, 32 raw bytes each, or in compact form 4 bytes each: days
//   after the previous record, close / 4, spread, volume (a close of 0 leaves
//   the day without a quote)
// Checks: a load either succeeds or raises the store's error; a loaded series
// never has more items than asked for, its items are in ascending date order
// (Mondays when weekly, all quoted when days without a quote are removed), and
// moving to each item's date lands on that item. A weekly window may start
// mid-week: that first bar is dated by its first day and comes on top.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/run_folder.h"
#include "store/calendar.h"
#include "store/little_endian.h"
#include "store/lp_records.h"
#include "store/series/arquivo_lp.h"
#include "store/store_error.h"

namespace {

// Names the broken expectation in the crash log.
#define CHECK(ok)                                            \
  do {                                                       \
    if (!(ok)) {                                             \
      std::fprintf(stderr, "series_load_fuzzer: %s\n", #ok); \
      std::abort();                                          \
    }                                                        \
  } while (false)

using Bytes = std::vector<unsigned char>;

Bytes header(const std::uint8_t* data, std::size_t size) {
  Bytes out(data, data + std::min<std::size_t>(size, store::kHeaderSize));
  out.resize(store::kHeaderSize);
  store::writeLe16(store::kMagicNumber, out.data());
  return out;
}

// Appends `count` records read from `data`, raw or compact.
void appendRecords(Bytes& file, const std::uint8_t* data, std::size_t count, bool raw) {
  std::uint16_t day = store::CodificaData(2, 1, 2004);
  for (std::size_t i = 0; i < count; ++i) {
    if (raw) {
      file.insert(file.end(), data + i * store::kRecordSize, data + (i + 1) * store::kRecordSize);
      continue;
    }
    const std::uint8_t* c = data + i * 4;
    day = static_cast<std::uint16_t>(day + c[0]);
    store::TRegistroLP r;
    r.Data = day;
    r.Fechamento = static_cast<float>(c[1]) / 4;
    r.Maximo = r.Fechamento + static_cast<float>(c[2]) / 8;
    r.Minimo = r.Fechamento - static_cast<float>(c[2]) / 16;
    r.Abertura = (r.Maximo + r.Minimo) / 2;
    r.Medio = r.Fechamento;
    r.Volume = static_cast<float>(c[3]) * 100;
    r.NumNeg = c[3];
    file.resize(file.size() + store::kRecordSize);
    store::encodeRecord(r, file.data() + file.size() - store::kRecordSize);
  }
}

std::string write(const std::string& name, const Bytes& bytes) {
  const auto path = fuzzing::runFolder("series_load_fuzzer") / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Settings and FERIADOS.DAT come from a folder of this run, not the user's.
  setenv("XDG_CONFIG_HOME", fuzzing::runFolder("series_load_fuzzer").c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint8_t options = data[0];
  const bool raw = (options & 16) != 0;
  const int asked = data[1];
  const std::size_t headerSize = std::min<std::size_t>(std::size_t{data[2]} * 4, size - 4);
  std::size_t indexerRecords = data[3];
  data += 4;
  size -= 4;
  Bytes series = header(data, headerSize);
  data += headerSize;
  size -= headerSize;
  const std::size_t recordSize = raw ? store::kRecordSize : 4;
  const std::size_t records = size / recordSize;
  indexerRecords = std::min(indexerRecords, records);
  appendRecords(series, data, records - indexerRecords, raw);
  Bytes indexer = header(nullptr, 0);
  appendRecords(indexer, data + (records - indexerRecords) * recordSize, indexerRecords, raw);

  store::TArquivoLP lp;
  lp.setAtivo(write("serie.lp", series));
  if ((options & 4) != 0) lp.setIndexador(write("indexador.lp", indexer));
  lp.SerieSemanal = (options & 1) != 0;
  lp.TiraFeriados = (options & 2) != 0;
  lp.DividePeloIndexador = (options & 8) != 0;
  lp.MaxRecs = asked;
  try {
    lp.AbreSerie();
  } catch (const store::EStoreError&) {
    return 0;
  }

  const store::TSerieLP* loaded = lp.Serie();
  CHECK(loaded != nullptr);
  const int n = lp.NumRecs();
  // A weekly window that starts mid-week gives one more bar, for that partial week.
  CHECK(asked == 0 || n <= asked + (lp.SerieSemanal ? 1 : 0));
  for (int i = 1; i <= n; ++i) {
    const store::TRegistroDia* item = loaded->Item(i);
    CHECK(item != nullptr);
    if (i > 1) CHECK(loaded->Item(i - 1)->Data < item->Data);
    // The window may cut the first week, whose bar then starts on a later day.
    if (lp.SerieSemanal && i > 1) CHECK(store::SegundaDaSemana(item->Data) == item->Data);
    if (lp.TiraFeriados) CHECK(item->Valido);
    lp.setData(item->Data);
    CHECK(lp.Posicao() == i);
    CHECK(item->Valido ? lp.Data() == item->Data : lp.Data() == 0);
  }
  return 0;
}
