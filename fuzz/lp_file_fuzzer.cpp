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

#include "store/arquivo_de_serie.h"
#include "store/little_endian.h"
#include "store/lp_files.h"

namespace {

// A private folder for the files of every run, removed when the process ends.
class Pasta {
 public:
  Pasta() {
    std::string modelo = (std::filesystem::temp_directory_path() / "lp_file_fuzzer-XXXXXX").string();
    if (!mkdtemp(modelo.data())) std::abort();
    caminho_ = modelo;
  }
  ~Pasta() {
    std::error_code ec;
    std::filesystem::remove_all(caminho_, ec);
  }
  const std::filesystem::path& caminho() const { return caminho_; }

 private:
  std::filesystem::path caminho_;
};

const std::filesystem::path& pasta() {
  static const Pasta p;
  return p.caminho();
}

void grava(const std::filesystem::path& arquivo, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t opcoes = data[0];
  const bool comExtras = (opcoes & 1) != 0;
  std::size_t tamanhoExtras = comExtras ? store::readLe16(data + 1) : 0;
  data += 3;
  size -= 3;
  if (tamanhoExtras > size) tamanhoExtras = size;
  const std::size_t tamanhoLP = size - tamanhoExtras;

  std::vector<std::uint8_t> bytesLP(data, data + tamanhoLP);
  if ((opcoes & 2) != 0 && !bytesLP.empty()) {
    const std::size_t h = std::min<std::size_t>({std::size_t{bytesLP[0]} * 4, store::kHeaderSize, bytesLP.size() - 1});
    std::vector<std::uint8_t> expandido(bytesLP.begin() + 1, bytesLP.begin() + 1 + h);
    expandido.resize(store::kHeaderSize);
    expandido.insert(expandido.end(), bytesLP.begin() + 1 + h, bytesLP.end());
    bytesLP = std::move(expandido);
  }
  if ((opcoes & 4) != 0 && bytesLP.size() >= 2) store::writeLe16(store::kMagicNumber, bytesLP.data());

  const auto caminho = pasta() / "FUZZ.LP";
  const auto extras = pasta() / "FUZZ.LPx";
  grava(caminho, bytesLP.data(), bytesLP.size());
  std::filesystem::remove(extras);
  if (comExtras) grava(extras, data + tamanhoLP, tamanhoExtras);

  store::TArquivoDeSerie lp;
  lp.AbreArquivo(caminho.string(), store::TArquivoDeSerie::Access::ReadOnly);
  const bool abriu = lp.Aberto;
  if (abriu) {
    lp.LoadHeader();
    lp.PegaFatorDeNominalizacao(0);
    for (const auto& evento : lp.events()) lp.PegaFatorDeNominalizacao(evento.Data);
    lp.DataUltimoEvento();
    lp.DataUltimaAtualizacao();

    std::vector<store::TRegistroLP> registros;
    const int n = lp.readRecords(1, lp.NumRegistros, registros);
    std::vector<std::uint16_t> dias = {0, 1, 36526, 65535};
    for (int k = 0; k < n; k += 1 + n / 8) dias.push_back(registros[k].Data);
    for (const auto dia : dias) {
      const int achado = lp.SeekDia(dia);
      store::TRegistroLP r;
      if (achado > 0 && (!lp.LeRegistroCompleto(r) || r.Data != dia)) std::abort();
    }
    lp.FechaArquivo();
  }

  const int contados = store::ContaRegistrosLP(caminho.string());
  if (abriu && contados != lp.NumRegistros) std::abort();
  double valor = 0;
  const std::uint16_t primeiroDia = bytesLP.size() > 1001 ? store::readLe16(bytesLP.data() + 1000) : 1;
  store::ValorLPDoDia(caminho.string(), primeiroDia, 1, valor);
  return 0;
}
