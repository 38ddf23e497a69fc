// Loading a 30-year daily series (about 7,800 business days) daily, weekly and
// indexed, against a raw span read of every file each load touches. Counters
// are input records per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "store/arquivo_de_serie.h"
#include "store/calendar.h"
#include "store/series/parametros_da_serie.h"
#include "store/series/serie_lp.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kDiasUteis = 7800;

// The series and its indexer, written once per process in a private folder.
class Arquivos {
 public:
  Arquivos() : pasta_("series_load_bench_") {
    std::vector<store::TRegistroLP> serie, indexador;
    int diaUtil = 0;
    for (std::uint16_t dia = store::CodificaData(2, 1, 1990); diaUtil < kDiasUteis; ++dia) {
      if (!store::DiaUtil(dia)) continue;
      // About ten holidays a year.
      if (++diaUtil % 25 == 0) continue;
      const float preco = 10.0f + static_cast<float>(diaUtil % 400) / 16;
      serie.push_back(lptest::lpDay(dia, preco - 0.25f, preco + 0.5f, preco - 0.5f, preco, 1.0e6f + diaUtil,
                                    static_cast<std::uint16_t>(diaUtil)));
      indexador.push_back(lptest::lpDay(dia, 1, 1.5f, 0.5f, 1.0f + static_cast<float>(diaUtil) / 1000));
    }
    registrosDaSerie_ = static_cast<int>(serie.size());
    registrosDoIndexador_ = static_cast<int>(indexador.size());
    serie_ = lptest::writeLp(pasta_ / "ABCD4.LP", lptest::LpContent(serie)).string();
    indexador_ = lptest::writeLp(pasta_ / "IGPM.LP", lptest::LpContent(indexador)).string();
  }
  lptest::TempDir pasta_;
  std::string serie_;
  std::string indexador_;
  int registrosDaSerie_ = 0;
  int registrosDoIndexador_ = 0;
};

const Arquivos& arquivos() {
  static const Arquivos a;
  return a;
}

void leTudo(const std::string& caminho, std::vector<unsigned char>& bytes) {
  store::TArquivoDeSerie lp;
  lp.AbreArquivo(caminho, store::TArquivoDeSerie::Access::ReadOnly);
  if (!lp.Aberto || lp.readRawRecords(1, lp.NumRegistros, bytes) != lp.NumRegistros)
    throw std::runtime_error(lp.errorText());
  lp.FechaArquivo();
}

void BM_LeituraBrutaDaSerie(benchmark::State& state) {
  const auto& a = arquivos();
  std::vector<unsigned char> bytes;
  for (auto _ : state) {
    leTudo(a.serie_, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * a.registrosDaSerie_);
}
BENCHMARK(BM_LeituraBrutaDaSerie);

void BM_LeituraBrutaDaSerieEDoIndexador(benchmark::State& state) {
  const auto& a = arquivos();
  std::vector<unsigned char> bytes;
  for (auto _ : state) {
    leTudo(a.serie_, bytes);
    leTudo(a.indexador_, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * (a.registrosDaSerie_ + a.registrosDoIndexador_));
}
BENCHMARK(BM_LeituraBrutaDaSerieEDoIndexador);

// The store's own decoding of the same span: what any load has to pay at least.
void BM_LeituraDecodificadaDaSerie(benchmark::State& state) {
  const auto& a = arquivos();
  std::vector<store::TRegistroDia> registros;
  for (auto _ : state) {
    store::TArquivoDeSerie lp;
    lp.AbreArquivo(a.serie_, store::TArquivoDeSerie::Access::ReadOnly);
    if (lp.readDayRecords(1, lp.NumRegistros, registros) != a.registrosDaSerie_) {
      state.SkipWithError(lp.errorText().c_str());
      return;
    }
    lp.FechaArquivo();
    benchmark::DoNotOptimize(registros.data());
  }
  state.SetItemsProcessed(state.iterations() * a.registrosDaSerie_);
}
BENCHMARK(BM_LeituraDecodificadaDaSerie);

void carrega(benchmark::State& state, const store::ParametrosDaSerie& p, int registrosLidos) {
  for (auto _ : state) {
    store::TSerieLP serie("", p);
    if (!serie.Carrega() || serie.NumItens() == 0) {
      state.SkipWithError(serie.errorText().c_str());
      return;
    }
    benchmark::DoNotOptimize(serie.Item(serie.NumItens()));
    serie.Libera();
  }
  state.SetItemsProcessed(state.iterations() * registrosLidos);
}

void BM_CarregaDiaria(benchmark::State& state) {
  const auto& a = arquivos();
  store::ParametrosDaSerie p;
  p.Arquivo = a.serie_;
  p.NumDias = kDiasUteis;
  carrega(state, p, a.registrosDaSerie_);
}
BENCHMARK(BM_CarregaDiaria);

void BM_CarregaSemanal(benchmark::State& state) {
  const auto& a = arquivos();
  store::ParametrosDaSerie p;
  p.Arquivo = a.serie_;
  p.NumDias = kDiasUteis / 5;
  p.Periodicidade = store::kWeekly;
  carrega(state, p, a.registrosDaSerie_);
}
BENCHMARK(BM_CarregaSemanal);

void BM_CarregaIndexada(benchmark::State& state) {
  const auto& a = arquivos();
  store::ParametrosDaSerie p;
  p.Arquivo = a.serie_;
  p.ArquivoIndexador = a.indexador_;
  p.UsaIndexador = true;
  p.NumDias = kDiasUteis;
  carrega(state, p, a.registrosDaSerie_ + a.registrosDoIndexador_);
}
BENCHMARK(BM_CarregaIndexada);

}  // namespace

int main(int argc, char** argv) {
  return lpbench::runWithRatios(
      argc, argv,
      {{"daily load / decoded span read", "BM_CarregaDiaria", "BM_LeituraDecodificadaDaSerie"},
       {"weekly load / decoded span read", "BM_CarregaSemanal", "BM_LeituraDecodificadaDaSerie"},
       {"indexed load / decoded span read", "BM_CarregaIndexada", "BM_LeituraDecodificadaDaSerie"},
       {"indexed load / raw read of both files", "BM_CarregaIndexada", "BM_LeituraBrutaDaSerieEDoIndexador"},
       {"decoded span read / raw read", "BM_LeituraDecodificadaDaSerie", "BM_LeituraBrutaDaSerie"}});
}
