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

constexpr int kRegistros = 7500;

// Written once per process in a private temporary folder.
class ArquivoDeTeste {
 public:
  ArquivoDeTeste() : pasta_("lp_file_bench_"), caminho_((pasta_ / "BENCH.LP").string()) {
    store::TArquivoDeSerie lp;
    if (!lp.CriaArquivo(caminho_)) throw std::runtime_error(lp.errorText());
    lp.AbreArquivo(caminho_);
    if (!lp.Aberto || !lp.SeekRegistro(1)) throw std::runtime_error(lp.errorText());
    for (int k = 0; k < kRegistros; ++k) {
      store::TRegistroLP r;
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
  const std::string& caminho() const { return caminho_; }

 private:
  lptest::TempDir pasta_;
  std::string caminho_;
};

const std::string& arquivo() {
  static const ArquivoDeTeste teste;
  return teste.caminho();
}

void abre(store::TArquivoDeSerie& lp, benchmark::State& state) {
  lp.AbreArquivo(arquivo(), store::TArquivoDeSerie::Access::ReadOnly);
  if (!lp.Aberto) state.SkipWithError(lp.errorText().c_str());
}

void RegistroARegistro(benchmark::State& state) {
  store::TArquivoDeSerie lp;
  abre(lp, state);
  for (auto _ : state) {
    lp.SeekRegistro(1);
    store::TRegistroLP r;
    int lidos = 0;
    while (lp.LeRegistroCompleto(r)) ++lidos;
    benchmark::DoNotOptimize(r);
    if (lidos != kRegistros) state.SkipWithError("short read");
  }
  state.SetItemsProcessed(state.iterations() * kRegistros);
}
BENCHMARK(RegistroARegistro);

void LeituraEmBloco(benchmark::State& state) {
  store::TArquivoDeSerie lp;
  abre(lp, state);
  std::vector<store::TRegistroLP> registros;
  for (auto _ : state) {
    if (lp.readRecords(1, kRegistros, registros) != kRegistros) state.SkipWithError("short read");
    benchmark::DoNotOptimize(registros.data());
  }
  state.SetItemsProcessed(state.iterations() * kRegistros);
}
BENCHMARK(LeituraEmBloco);

// The floor: one read of the whole file, nothing decoded.
void BytesCrus(benchmark::State& state) {
  platform::File f;
  if (!f.open(arquivo(), platform::OpenMode::Read)) state.SkipWithError(f.errorText().c_str());
  std::vector<unsigned char> bytes(static_cast<std::size_t>(f.size()));
  for (auto _ : state) {
    f.seek(0);
    if (f.read(bytes.data(), bytes.size()) != static_cast<std::int64_t>(bytes.size()))
      state.SkipWithError("short read");
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * kRegistros);
}
BENCHMARK(BytesCrus);

}  // namespace

int main(int argc, char** argv) {
  return lpbench::runWithRatios(argc, argv,
                                {{"record by record / span read", "RegistroARegistro", "LeituraEmBloco"},
                                 {"span read / raw bytes", "LeituraEmBloco", "BytesCrus"},
                                 {"record by record / raw bytes", "RegistroARegistro", "BytesCrus"}});
}
