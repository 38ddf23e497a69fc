// Feeds arbitrary bytes to the LP reader as an LP file and, optionally, as its
// events overflow file. Input layout:
//   byte 0: bit 0, an overflow file exists; bit 1, short header mode (below);
//           bit 2, the header starts with the LP mark whatever the input says
//   bytes 1-2: length of the overflow file (little-endian), taken from the end
//   the rest: the LP file, or in short header mode one byte h, then 4h bytes
//           of header zero-padded to 1000 bytes, then the records
// Short header mode lets small inputs reach the records and the events.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/run_folder.h"
#include "store/arquivo_de_serie.h"
#include "store/little_endian.h"
#include "store/lp_files.h"

namespace {

void writeFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t options = data[0];
  const bool withOverflow = (options & 1) != 0;
  std::size_t overflowSize = withOverflow ? store::readLe16(data + 1) : 0;
  data += 3;
  size -= 3;
  if (overflowSize > size) overflowSize = size;
  const std::size_t lpSize = size - overflowSize;

  std::vector<std::uint8_t> lpBytes(data, data + lpSize);
  if ((options & 2) != 0 && !lpBytes.empty()) {
    const std::size_t h = std::min<std::size_t>({std::size_t{lpBytes[0]} * 4, store::kHeaderSize, lpBytes.size() - 1});
    std::vector<std::uint8_t> expanded(lpBytes.begin() + 1, lpBytes.begin() + 1 + h);
    expanded.resize(store::kHeaderSize);
    expanded.insert(expanded.end(), lpBytes.begin() + 1 + h, lpBytes.end());
    lpBytes = std::move(expanded);
  }
  if ((options & 4) != 0 && lpBytes.size() >= 2) store::writeLe16(store::kMagicNumber, lpBytes.data());

  const auto path = fuzzing::runFolder("lp_file_fuzzer") / "FUZZ.LP";
  const auto overflowPath = fuzzing::runFolder("lp_file_fuzzer") / "FUZZ.LPx";
  writeFile(path, lpBytes.data(), lpBytes.size());
  std::filesystem::remove(overflowPath);
  if (withOverflow) writeFile(overflowPath, data + lpSize, overflowSize);

  store::TArquivoDeSerie lp;
  lp.AbreArquivo(path.string(), store::TArquivoDeSerie::Access::ReadOnly);
  const bool opened = lp.Aberto;
  if (opened) {
    lp.LoadHeader();
    lp.PegaFatorDeNominalizacao(0);
    for (const auto& event : lp.events()) lp.PegaFatorDeNominalizacao(event.Data);
    lp.DataUltimoEvento();
    lp.DataUltimaAtualizacao();

    std::vector<store::TRegistroLP> records;
    const int n = lp.readRecords(1, lp.NumRegistros, records);
    std::vector<std::uint16_t> days = {0, 1, 36526, 65535};
    for (int k = 0; k < n; k += 1 + n / 8) days.push_back(records[k].Data);
    for (const auto day : days) {
      const int found = lp.SeekDia(day);
      store::TRegistroLP r;
      if (found > 0 && (!lp.LeRegistroCompleto(r) || r.Data != day)) std::abort();
    }
    lp.FechaArquivo();
  }

  const int counted = store::ContaRegistrosLP(path.string());
  if (opened && counted != lp.NumRegistros) std::abort();
  double value = 0;
  const std::uint16_t firstDay = lpBytes.size() > 1001 ? store::readLe16(lpBytes.data() + 1000) : 1;
  store::ValorLPDoDia(path.string(), firstDay, 1, value);
  return 0;
}
