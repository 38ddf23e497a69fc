// Feeds arbitrary bytes to the download's body check as a server's answer, in
// two pieces split where the first byte says, and checks that what it accepts
// is a whole LP file that the reader opens with every record.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/run_folder.h"
#include "net/lp_body_check.h"
#include "store/arquivo_de_serie.h"
#include "store/little_endian.h"
#include "store/lp_records.h"

using fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t split = std::size_t{data[0]} * 8;
  const auto* body = reinterpret_cast<const char*>(data + 1);
  const std::size_t length = size - 1;

  net::LpBodyCheck whole;
  whole.add(body, length);
  net::LpBodyCheck pieces;
  const std::size_t first = split < length ? split : length;
  pieces.add(body, first);
  pieces.add(body + first, length - first);
  check(pieces.size() == static_cast<std::int64_t>(length));
  const std::string refusal = whole.refusal();
  check(refusal == pieces.refusal());
  pieces.reset();
  check(pieces.size() == 0 && !pieces.refusal().empty());
  if (!refusal.empty()) return 0;

  const auto* bytes = reinterpret_cast<const unsigned char*>(body);
  check(length >= store::kHeaderSize && (length - store::kHeaderSize) % store::kRecordSize == 0);
  check(store::readLe16(bytes) == store::kMagicNumber && bytes[store::kEventCountOffset] <= store::kHeaderEventSlots);
  const auto path = fuzzing::runFolder("lp_body_fuzzer") / "BODY.LP";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(body, static_cast<std::streamsize>(length));
  }
  store::TArquivoDeSerie lp;
  lp.AbreArquivo(path.string(), store::TArquivoDeSerie::Access::ReadOnly);
  check(lp.Aberto && lp.LoadHeader());
  check(lp.NumRegistros == static_cast<int>((length - store::kHeaderSize) / store::kRecordSize));
  check(lp.eventCount() == bytes[store::kEventCountOffset]);
  lp.FechaArquivo();
  return 0;
}
