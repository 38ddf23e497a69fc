#include "store/settings.h"

#include <array>
#include <cstring>

#include "platform/case_fold.h"
#include "platform/ini_file.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "store/calendar.h"
#include "store/process_values.h"
#include "store/store_error.h"

namespace store {
namespace {

constexpr std::string_view kRaizDasChaves = "Software\\Quorvel\\";
constexpr std::string_view kSecaoDoPerfil = "ZODE";
constexpr std::string_view kValorDoDiretorio = "DiretorioSeriesLP";

// Settings kept by the Windows programs may name the maker's folders on C:.
std::string diretorioDaConfiguracao(const std::string& valor) {
  return withTrailingSlash(platform::mapMakerFolder(valor));
}

bool virgulaDecimalDoUsuario() {
  // The profile's own value decides when present (", " is not a comma); the
  // system locale only when it has none.
  const auto sDecimal = platform::readProfileString(platform::Profile::Windows, "intl", "sDecimal");
  if (sDecimal.empty()) return platform::userSeparators().decimal == ',';
  return sDecimal == ",";
}

}  // namespace

std::string programKeyFor(std::string_view executavel) {
  auto nome = platform::windowsFileName(executavel);
  nome = nome.substr(0, nome.find('.'));
  if (nome.empty()) throw EStoreError("DWexRegistry.GetVORKeyPath - AppName vazio!!");
  return std::string(kRaizDasChaves) + nome;
}

std::string LeTextoRegistro(std::string_view nome) {
  const auto chave = platform::RegistryKey::open(ChaveDoPrograma);
  if (!chave) return {};
  return chave->readString(nome).value_or(std::string{});
}

bool GravaTextoRegistro(std::string_view nome, std::string_view texto, std::string& error) {
  auto chave = platform::RegistryKey::create(ChaveDoPrograma, error);
  if (chave && chave->writeString(nome, texto)) return true;
  if (chave) error = chave->errorText();
  return false;
}

double LeRealRegistro(std::string_view nome, double padrao) {
  const auto chave = platform::RegistryKey::open(ChaveDoPrograma);
  if (!chave) return padrao;
  const auto bytes = chave->readBinary(nome);
  if (!bytes || bytes->size() != sizeof(double)) return padrao;
  double valor;
  std::memcpy(&valor, bytes->data(), sizeof valor);
  return valor;
}

bool GravaRealRegistro(std::string_view nome, double valor, std::string& error) {
  auto chave = platform::RegistryKey::create(ChaveDoPrograma, error);
  if (!chave) return false;
  std::array<char, sizeof(double)> bytes;
  std::memcpy(bytes.data(), &valor, sizeof valor);
  if (chave->writeBinary(nome, std::string_view(bytes.data(), bytes.size()))) return true;
  error = chave->errorText();
  return false;
}

void LeChavePerfil(std::string_view chave, bool& flag) {
  const auto valor = LeTextoPerfil(chave);
  if (!valor.empty()) flag = platform::equalsIgnoreCase(valor, "TRUE");
}

std::string LeTextoPerfil(std::string_view chave) {
  return platform::readProfileString(platform::Profile::Windows, kSecaoDoPerfil, chave);
}

std::string CompletaNomeComDiretorio(std::string_view nome, std::string_view extensao, std::string_view diretorio) {
  std::string caminho = platform::isWindowsPath(nome) ? platform::windowsFileName(nome) : std::string(nome);
  // Only the file name decides: folders such as ~/.local hold points too.
  const auto inicioDoArquivo = caminho.rfind('/');
  const auto arquivo = inicioDoArquivo == std::string::npos ? caminho : caminho.substr(inicioDoArquivo + 1);
  if (arquivo.find('.') == std::string::npos) caminho += extensao;
  if (platform::isPath(caminho)) return caminho;
  return withTrailingSlash(std::string(diretorio)) + caminho;
}

std::string withTrailingSlash(std::string diretorio) {
  if (!diretorio.empty() && diretorio.back() != '/') diretorio += '/';
  return diretorio;
}

void InicializaPrograma(std::string_view argv0, LpDirectorySource origem) {
  ChaveDoPrograma = programKeyFor(argv0);
  DiretorioLP = diretorioDaConfiguracao(origem == LpDirectorySource::Registry ? LeTextoRegistro(kValorDoDiretorio)
                                                                              : LeTextoPerfil(kValorDoDiretorio));
  VirgulaDecimal = virgulaDecimalDoUsuario();
  bool letrasDoMercado = false;
  LeChavePerfil("LetrasDoMercado", letrasDoMercado);
  initCalendar(letrasDoMercado);
}

bool setLpDirectory(std::string_view diretorio, std::string& error) {
  DiretorioLP = withTrailingSlash(std::string(diretorio));
  return GravaTextoRegistro(kValorDoDiretorio, DiretorioLP, error);
}

}  // namespace store
