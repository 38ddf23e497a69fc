// Reading a 7,500-record LP file (about 30 years of trading days) three ways:
// record by record, in one span read, and as raw bytes with no decoding.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "platform/file.h"
#include "store/arquivo_de_serie.h"
#include "tests/support/temp_dir.h"

namespace {

// Item counts in every benchmark use this number, so per-record rates compare across the three
// reads.
constexpr int kRecords = 7500;

// Written once per process in a private temporary folder.
class BenchFile {
 public:
  // Writing happens in the constructor. Any failure throws with the file's error text.
  BenchFile() : folder_("lp_file_bench_"), path_((folder_ / "BENCH.LP").string()) {
    store::TArquivoDeSerie lp;
    if (!lp.CriaArquivo(path_)) throw std::runtime_error(lp.errorText());
    lp.AbreArquivo(path_);
    // Records are numbered from 1; the reads below also start at record 1.
    if (!lp.Aberto || !lp.SeekRegistro(1)) throw std::runtime_error(lp.errorText());
    for (int k = 0; k < kRecords; ++k) {
      store::TRegistroLP r;
      // Dates rise by one per record. The close cycles through 100 values from 10.0 to 22.375 (10
      // + 99/8).
      r.Data = static_cast<std::uint16_t>(30000 + k);
      r.NumNeg = static_cast<std::uint16_t>(k);
      r.Fechamento = 10.0f + static_cast<float>(k % 100) / 8;
      r.Abertura = r.Fechamento - 0.25f;
      r.Maximo = r.Fechamento + 0.5f;
      r.Minimo = r.Fechamento - 0.5f;
      r.Medio = r.Fechamento;
      r.Volume = 1.0e6f + static_cast<float>(k);
      if (!lp.EscreveRegistro(r)) throw std::runtime_error(lp.errorText());
    }
    lp.FechaArquivo();
  }
  const std::string& path() const { return path_; }

 private:
  lptest::TempDir folder_;
  std::string path_;
};

const std::string& benchFile() {
  // Written on the first call; every later benchmark reuses the same path.
  static const BenchFile file;
  return file.path();
}

void openReadOnly(store::TArquivoDeSerie& lp, benchmark::State& state) {
  lp.AbreArquivo(benchFile(), store::TArquivoDeSerie::Access::ReadOnly);
  if (!lp.Aberto) state.SkipWithError(lp.errorText().c_str());
}

void RecordByRecord(benchmark::State& state) {
  store::TArquivoDeSerie lp;
  openReadOnly(lp, state);
  for (auto _ : state) {
    // Each pass rewinds to record 1 and reads until LeRegistroCompleto fails. The count must reach
    // 7,500.
    lp.SeekRegistro(1);
    store::TRegistroLP r;
    int got = 0;
    while (lp.LeRegistroCompleto(r)) ++got;
    benchmark::DoNotOptimize(r);
    if (got != kRecords) state.SkipWithError("short read");
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(RecordByRecord);

void SpanRead(benchmark::State& state) {
  store::TArquivoDeSerie lp;
  openReadOnly(lp, state);
  std::vector<store::TRegistroLP> records;
  for (auto _ : state) {
    // The records vector is reused from pass to pass.
    if (lp.readRecords(1, kRecords, records) != kRecords) state.SkipWithError("short read");
    benchmark::DoNotOptimize(records.data());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(SpanRead);

// The floor: one read of the whole file, nothing decoded.
void RawBytes(benchmark::State& state) {
  platform::File f;
  if (!f.open(benchFile(), platform::OpenMode::Read)) state.SkipWithError(f.errorText().c_str());
  // The buffer is sized to the whole file once. Each pass seeks to 0 and reads everything in one
  // call.
  std::vector<unsigned char> bytes(static_cast<std::size_t>(f.size()));
  for (auto _ : state) {
    f.seek(0);
    if (f.read(bytes.data(), bytes.size()) != static_cast<std::int64_t>(bytes.size()))
      state.SkipWithError("short read");
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(RawBytes);

}  // namespace

int main(int argc, char** argv) {
  return lpbench::runWithRatios(argc, argv,
                                {{"record by record / span read", "RecordByRecord", "SpanRead"},
                                 {"span read / raw bytes", "SpanRead", "RawBytes"},
                                 {"record by record / raw bytes", "RecordByRecord", "RawBytes"}});
}
