#include "store/arquivo_de_serie.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/paths.h"
#include "store/little_endian.h"
#include "store/store_error.h"

namespace store {
namespace {

// Records moved per read and write when inserting or deleting.
constexpr int kRegistrosPorBloco = 2048;

// Factors this small (and not-a-number) would blow the prices up: ignored.
bool fatorDesprezivel(double fator) { return !(std::fabs(fator) > 1E-10); }

std::string existenteOuDado(const std::string& path) {
  const auto achado = platform::findCaseInsensitive(path);
  return achado ? achado->string() : path;
}

// The system's reason for the file's last failure, without the path that the
// platform's own text repeats.
std::string causa(const platform::File& arquivo) {
  if (arquivo.errorNumber() != 0) return std::strerror(arquivo.errorNumber());
  // The platform's own reasons ("não é um arquivo comum") follow the path in its text.
  const std::string& texto = arquivo.errorText();
  const std::string aposCaminho = arquivo.path().string() + ": ";
  const auto em = texto.find(aposCaminho);
  return em != std::string::npos ? texto.substr(em + aposCaminho.size()) : "fim do arquivo";
}

std::string maiorQueUmArquivoLP(std::int64_t tamanho) {
  return "tamanho " + std::to_string(tamanho) + " maior que o máximo de um arquivo LP (" +
         std::to_string(kTamanhoMaximoArquivo) + " bytes)";
}

// "Os registros 1 a 57 de X foram ajustados" and its short forms.
std::string ajustados(int quantos, const std::string& arquivo) {
  if (quantos == 0) return "Nenhum registro de " + arquivo + " foi ajustado";
  if (quantos == 1) return "O registro 1 de " + arquivo + " foi ajustado";
  return "Os registros 1 a " + std::to_string(quantos) + " de " + arquivo + " foram ajustados";
}

}  // namespace

TArquivoDeSerie::TArquivoDeSerie() = default;
TArquivoDeSerie::~TArquivoDeSerie() = default;

bool TArquivoDeSerie::falha(std::string texto) {
  erro_ = std::move(texto);
  return false;
}

bool TArquivoDeSerie::exigeAberto() {
  if (arquivo_.isOpen()) return true;
  return falha(NomeArquivo.empty() ? std::string("Nenhum arquivo LP aberto") : NomeArquivo + " não está aberto");
}

int TArquivoDeSerie::registroAtual() const {
  return static_cast<int>((arquivo_.position() - kTamanhoCabecalho) / kTamanhoRegistro + 1);
}

int TArquivoDeSerie::registrosNoDisco() const { return std::max(0, RegistrosNoTamanho(arquivo_.size())); }

bool TArquivoDeSerie::alemDoFim(std::int64_t bytes) const {
  const auto tamanho = arquivo_.size();
  return tamanho >= 0 && arquivo_.position() + bytes > tamanho;
}

// Why a read of that many bytes at the position failed.
std::string TArquivoDeSerie::motivo(std::int64_t bytes) const {
  return alemDoFim(bytes) ? "fim do arquivo" : causa(arquivo_);
}

std::string TArquivoDeSerie::caminhoExtras() const { return NomeArquivo + "x"; }

void TArquivoDeSerie::AbreArquivo(const std::string& path, Acesso acesso) {
  Aberto = false;
  erro_.clear();
  if (arquivo_.isOpen()) arquivo_.close();
  const std::string real = existenteOuDado(path);
  const bool soLeitura = acesso == Acesso::SomenteLeitura;
  if (!arquivo_.open(real, soLeitura ? platform::OpenMode::Read : platform::OpenMode::ReadWrite)) {
    falha("Erro na abertura do arquivo " + real + (soLeitura ? "" : " para leitura e gravação") + ": " +
          causa(arquivo_));
    return;
  }
  const auto tamanho = arquivo_.size();
  const int n = RegistrosNoTamanho(tamanho);
  if (tamanho < 0 || n < 0 || tamanho > kTamanhoMaximoArquivo) {
    falha(real + " não é um arquivo LP: " +
          (tamanho < 0                       ? "tamanho desconhecido (" + causa(arquivo_) + ")"
           : tamanho > kTamanhoMaximoArquivo ? maiorQueUmArquivoLP(tamanho)
                                             : "tem só " + std::to_string(tamanho) + " bytes"));
    arquivo_.close();
    return;
  }
  unsigned char magico[2];
  if (!arquivo_.seek(0) || !arquivo_.readExact(magico, sizeof magico) || Le16(magico) != kNumeroMagico) {
    falha(real + " não é um arquivo LP: o cabeçalho não começa com a marca de arquivo LP");
    arquivo_.close();
    return;
  }
  NumRegistros = n;
  NomeArquivo = real;
  Aberto = true;
  // Another file's header and events must not be saved into this one.
  if (real != cabecalhoDe_) descartaCabecalho();
}

void TArquivoDeSerie::FechaArquivo() {
  erro_.clear();
  Aberto = false;
  if (arquivo_.isOpen() && !arquivo_.close()) falha(arquivo_.errorText());
}

bool TArquivoDeSerie::FimDeArquivo() const { return arquivo_.position() >= arquivo_.size(); }

bool TArquivoDeSerie::CriaArquivo(const std::string& path) {
  erro_.clear();
  platform::File novo;
  if (!novo.open(path, platform::OpenMode::CreateTruncate))
    return falha("Erro na criação do arquivo " + path + ": " + causa(novo));
  if (path == cabecalhoDe_) descartaCabecalho();  // the loaded header described the old contents
  unsigned char cabecalho[kTamanhoCabecalho] = {};
  Poe16(kNumeroMagico, cabecalho);
  if (!novo.write(cabecalho, sizeof cabecalho) || !novo.close())
    return falha("Erro na gravação do cabeçalho de " + path + ": " + causa(novo));
  // An overflow file outliving an earlier series under this name would lend it its events.
  const auto extras = platform::findCaseInsensitive(path + "x");
  std::string motivoExtras;
  if (extras && !platform::writeFileAtomically(*extras, {}, motivoExtras)) return falha(motivoExtras);
  return true;
}

bool TArquivoDeSerie::SeekRegistro(int i) {
  erro_.clear();
  if (!exigeAberto()) return false;
  if (i < 1 || !arquivo_.seek(PosicaoDoRegistro(i)))
    return falha("O registro " + std::to_string(i) + " não existe em " + NomeArquivo);
  return true;
}

bool TArquivoDeSerie::leDia(int i, std::uint16_t& dia) {
  TRegistroLP registro;
  if (!SeekRegistro(i) || !LeRegistroCompleto(registro)) return false;
  dia = registro.Data;
  return true;
}

std::uint16_t TArquivoDeSerie::DiaDoRegistro(int i) {
  std::uint16_t dia = 0;
  return leDia(i, dia) ? dia : 0;
}

int TArquivoDeSerie::SeekDia(std::uint16_t dia) {
  erro_.clear();
  int lo = 1;
  int hi = NumRegistros + 1;
  int mid = lo + (hi - lo) / 2;
  bool achou = false;
  bool ultimo = false;
  std::string erroDeLeitura;
  do {
    if (mid == lo || mid == hi) ultimo = true;
    // Record n + 1 (only reached in an empty file) is never read, and an unreadable
    // record counts as day 0 without matching a search for day 0.
    std::uint16_t d = 0;
    const bool leu = mid <= NumRegistros && leDia(mid, d);
    if (!leu && mid <= NumRegistros && erroDeLeitura.empty()) erroDeLeitura = erro_;
    achou = leu && d == dia;
    if (achou) {
      ultimo = true;
    } else if (d > dia) {
      hi = mid;
    } else {
      lo = mid;
    }
    mid = lo + (hi - lo) / 2;
  } while (!ultimo);
  if (!SeekRegistro(mid)) return -1;
  erro_ = erroDeLeitura;  // a record that could not be read makes the answer doubtful
  return achou ? mid : -1;
}

bool TArquivoDeSerie::LeRegistroDisco(unsigned char* bytes32) {
  erro_.clear();
  if (!exigeAberto()) return false;
  if (arquivo_.readExact(bytes32, kTamanhoRegistro)) return true;
  return falha("Erro na leitura do registro " + std::to_string(registroAtual()) + " de " + NomeArquivo + ": " +
               motivo(kTamanhoRegistro));
}

bool TArquivoDeSerie::EscreveRegistroDisco(const unsigned char* bytes32) {
  erro_.clear();
  if (!exigeAberto()) return false;
  const int registro = registroAtual();
  if (arquivo_.write(bytes32, kTamanhoRegistro)) return true;
  return falha("Erro na gravação do registro " + std::to_string(registro) + " de " + NomeArquivo + ": " +
               causa(arquivo_));
}

bool TArquivoDeSerie::LeRegistro(TRegistroDia& registro) {
  RegistroDisco bytes;
  if (!LeRegistroDisco(bytes)) throw EInOutError(erro_);
  registro = DecodificaRegistroDia(bytes);
  return registro.Valido != 0;
}

bool TArquivoDeSerie::LeRegistroCompleto(TRegistroLP& registro) {
  RegistroDisco bytes;
  if (!LeRegistroDisco(bytes)) return false;
  const float reservado = registro.Reservado;
  registro = DecodificaRegistro(bytes);
  registro.Reservado = reservado;
  return true;
}

bool TArquivoDeSerie::EscreveRegistro(const TRegistroLP& registro) {
  RegistroDisco bytes;
  CodificaRegistro(registro, bytes);
  return EscreveRegistroDisco(bytes);
}

int TArquivoDeSerie::LeRegistrosDisco(int primeiro, int quantos, std::vector<unsigned char>& bytes) {
  if (!SeekRegistro(primeiro) || quantos <= 0) {
    const bool posicionado = erro_.empty();
    bytes.clear();
    return posicionado ? 0 : -1;
  }
  const auto inicio = arquivo_.position();
  // Sized by what is on disk, so a huge request allocates no more than the file.
  // Not cleared first: a reused buffer of the same size is then not zero-filled.
  const auto disponiveis = std::max<std::int64_t>(0, (arquivo_.size() - inicio) / kTamanhoRegistro);
  bytes.resize(static_cast<std::size_t>(std::min<std::int64_t>(quantos, disponiveis)) * kTamanhoRegistro);
  if (bytes.empty()) return 0;
  const auto lidos = arquivo_.read(bytes.data(), bytes.size());
  if (lidos < 0) {
    bytes.clear();
    falha("Erro na leitura dos registros de " + NomeArquivo + " a partir do " + std::to_string(primeiro) + ": " +
          causa(arquivo_));
    return -1;
  }
  // The file may have shrunk since its size was taken: keep whole records only.
  const int n = static_cast<int>(lidos / kTamanhoRegistro);
  bytes.resize(static_cast<std::size_t>(n) * kTamanhoRegistro);
  arquivo_.seek(inicio + std::int64_t{n} * kTamanhoRegistro);
  return n;
}

namespace {

// The raw bytes of a span read. Kept between calls: a fresh buffer of this size
// is mapped anew by the allocator each time, and the page faults cost more than
// the read itself.
std::vector<unsigned char>& bufferDeLeitura() {
  thread_local std::vector<unsigned char> bytes;
  return bytes;
}

}  // namespace

int TArquivoDeSerie::LeRegistros(int primeiro, int quantos, std::vector<TRegistroLP>& registros) {
  std::vector<unsigned char>& bytes = bufferDeLeitura();
  const int n = LeRegistrosDisco(primeiro, quantos, bytes);
  registros.resize(std::max(n, 0));
  for (int k = 0; k < n; ++k) registros[k] = DecodificaRegistro(bytes.data() + k * kTamanhoRegistro);
  return n;
}

int TArquivoDeSerie::LeRegistrosDia(int primeiro, int quantos, std::vector<TRegistroDia>& registros) {
  std::vector<unsigned char>& bytes = bufferDeLeitura();
  const int n = LeRegistrosDisco(primeiro, quantos, bytes);
  registros.resize(std::max(n, 0));
  for (int k = 0; k < n; ++k) registros[k] = DecodificaRegistroDia(bytes.data() + k * kTamanhoRegistro);
  return n;
}

// Copies records [de, de + quantos) to [para, para + quantos) in blocks, in the
// direction that reads every record before it is overwritten.
bool TArquivoDeSerie::moveRegistros(int de, int para, int quantos) {
  std::vector<unsigned char> bloco;
  for (int feitos = 0; feitos < quantos;) {
    const int n = std::min(kRegistrosPorBloco, quantos - feitos);
    const int desvio = para > de ? quantos - feitos - n : feitos;
    bloco.resize(static_cast<std::size_t>(n) * kTamanhoRegistro);
    if (!arquivo_.seek(PosicaoDoRegistro(de + desvio)) || !arquivo_.readExact(bloco.data(), bloco.size()))
      return falha("Erro ao mover os registros de " + NomeArquivo + ": a leitura do registro " +
                   std::to_string(de + desvio) + " falhou: " + motivo(std::ssize(bloco)));
    if (!arquivo_.seek(PosicaoDoRegistro(para + desvio)) || !arquivo_.write(bloco.data(), bloco.size()))
      return falha("Erro ao mover os registros de " + NomeArquivo + ": a gravação do registro " +
                   std::to_string(para + desvio) + " falhou: " + causa(arquivo_));
    feitos += n;
  }
  return true;
}

bool TArquivoDeSerie::InsereRegistro(int i, const TRegistroLP& registro) {
  erro_.clear();
  if (!exigeAberto()) return false;
  if (i < 1 || i > NumRegistros + 1)
    return falha("Não é possível inserir o registro " + std::to_string(i) + " em " + NomeArquivo + ", que tem " +
                 std::to_string(NumRegistros) + " registros");
  if (moveRegistros(i, i + 1, NumRegistros - i + 1) && SeekRegistro(i) && EscreveRegistro(registro)) {
    ++NumRegistros;
    return true;
  }
  // The file may or may not have grown: count what is there.
  NumRegistros = registrosNoDisco();
  return false;
}

bool TArquivoDeSerie::DeletaRange(int i, int j) {
  erro_.clear();
  if (!exigeAberto()) return false;
  const int n = NumRegistros;
  if (i < 1 || i > n || j < i) return true;
  j = std::min(j, n);
  const int k = j - i + 1;
  if (!moveRegistros(j + 1, i, n - j)) return false;
  if (!arquivo_.truncate(PosicaoDoRegistro(n - k + 1)))
    return falha("Erro ao encurtar " + NomeArquivo + " depois de apagar os registros " + std::to_string(i) + " a " +
                 std::to_string(j) + ": " + causa(arquivo_));
  NumRegistros = n - k;
  return true;
}

bool TArquivoDeSerie::DeletaRegistro(int i) { return DeletaRange(i, i); }

bool TArquivoDeSerie::AdicionaRegistros(const unsigned char* bloco, std::uint16_t bytes) {
  erro_.clear();
  if (!exigeAberto()) return false;
  if (bytes < kTamanhoRegistro)
    return falha("Nada a acrescentar a " + NomeArquivo + ": " + std::to_string(bytes) +
                 " bytes não formam um registro");
  // After the last whole record, so that stray bytes at the end cannot misalign the new ones.
  const int n = registrosNoDisco();
  int destino = n + 1;
  if (n > 0) {
    TRegistroLP ultimo;
    if (!LeUltimoRegistroCompleto(ultimo)) return false;
    if (DecodificaRegistro(bloco).Data == ultimo.Data) destino = n;
  }
  if (!SeekRegistro(destino)) return false;
  if (!arquivo_.write(bloco, bytes))
    return falha("Erro na gravação dos registros acrescentados a " + NomeArquivo + ": " + causa(arquivo_));
  return true;
}

bool TArquivoDeSerie::LeUltimoRegistro(unsigned char* bytes32) {
  erro_.clear();
  if (!exigeAberto()) return false;
  const int n = registrosNoDisco();
  if (n < 1) return falha(NomeArquivo + " não tem registros");
  return SeekRegistro(n) && LeRegistroDisco(bytes32);
}

bool TArquivoDeSerie::LeUltimoRegistroCompleto(TRegistroLP& registro) {
  RegistroDisco bytes;
  if (!LeUltimoRegistro(bytes)) return false;
  registro = DecodificaRegistro(bytes);
  return true;
}

std::uint16_t TArquivoDeSerie::DataUltimaAtualizacao() {
  TRegistroLP registro;
  return LeUltimoRegistroCompleto(registro) ? registro.Data : 0;
}

void TArquivoDeSerie::descartaCabecalho() {
  cabecalhoValido_ = false;
  cabecalhoDe_.clear();
  eventosCarregados_ = false;
  eventos_.clear();
  modificado_ = false;
}

bool TArquivoDeSerie::LoadHeader() {
  erro_.clear();
  if (!cabecalho_) cabecalho_ = std::make_unique<unsigned char[]>(kTamanhoCabecalho);
  descartaCabecalho();
  if (!exigeAberto()) return false;
  if (!arquivo_.seek(0) || !arquivo_.readExact(cabecalho_.get(), kTamanhoCabecalho))
    return falha("Erro na leitura do cabeçalho de " + NomeArquivo + ": " + motivo(kTamanhoCabecalho));
  eventos_.reserve(kMaximoEventos);
  const int m = std::min<int>(cabecalho_[kPosNumEventos], kEventosNoCabecalho);
  for (int k = 0; k < m; ++k) eventos_.push_back(DecodificaEvento(cabecalho_.get() + kPosEventos + kTamanhoEvento * k));
  eventosCarregados_ = true;
  if (!LeEventosExtras()) {
    descartaCabecalho();
    return false;
  }
  cabecalhoValido_ = true;
  cabecalhoDe_ = NomeArquivo;
  return true;
}

bool TArquivoDeSerie::LeEventosExtras() {
  erro_.clear();
  if (!eventosCarregados_) return falha("Os eventos de " + NomeArquivo + " não foram carregados");
  const auto extras = platform::findCaseInsensitive(caminhoExtras());
  if (!extras) return true;
  // An overflow file that exists but cannot be read must not pass for an absent
  // one: the next save would write the shorter list over it.
  platform::File arquivo;
  if (!arquivo.open(*extras, platform::OpenMode::Read))
    return falha("Erro na abertura do arquivo de eventos " + extras->string() + ": " + causa(arquivo));
  const auto tamanho = arquivo.size();
  if (tamanho < 0) return falha("Erro na leitura do arquivo de eventos " + extras->string() + ": " + causa(arquivo));
  const auto n = std::min<std::int64_t>(tamanho / kTamanhoEvento, kMaximoEventos);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(n) * kTamanhoEvento);
  if (!arquivo.readExact(bytes.data(), bytes.size()))
    return falha("Erro na leitura do arquivo de eventos " + extras->string() + ": " + causa(arquivo));
  eventos_.clear();
  for (std::int64_t k = 0; k < n; ++k) eventos_.push_back(DecodificaEvento(bytes.data() + k * kTamanhoEvento));
  return true;
}

bool TArquivoDeSerie::GravaEventosExtras() {
  erro_.clear();
  if (!eventosCarregados_) return falha("Os eventos de " + NomeArquivo + " não foram carregados");
  std::string bytes(eventos_.size() * kTamanhoEvento, '\0');
  for (std::size_t k = 0; k < eventos_.size(); ++k)
    CodificaEvento(eventos_[k], reinterpret_cast<unsigned char*>(bytes.data()) + k * kTamanhoEvento);
  // Replaced whole, so a failure leaves the previous list rather than part of the new one.
  const auto destino = platform::resolveCaseInsensitive(caminhoExtras());
  std::string motivoFalha;
  if (!platform::writeFileAtomically(destino, bytes, motivoFalha)) return falha(motivoFalha);
  return true;
}

bool TArquivoDeSerie::SaveHeader() {
  erro_.clear();
  if (!cabecalhoValido_) return falha("O cabeçalho de " + NomeArquivo + " não foi carregado; nada foi gravado");
  const int m = std::min(NumEventos(), kEventosNoCabecalho);
  cabecalho_[kPosNumEventos] = static_cast<unsigned char>(m);
  for (int k = 0; k < m; ++k) CodificaEvento(eventos_[k], cabecalho_.get() + kPosEventos + kTamanhoEvento * k);
  // An existing overflow file is rewritten even for a short list: left alone, its
  // old entries would come back at the next load.
  const bool comExtras = NumEventos() > kEventosNoCabecalho || platform::findCaseInsensitive(caminhoExtras());
  const bool extrasGravados = !comExtras || GravaEventosExtras();
  const std::string erroExtras = erro_;
  if (!exigeAberto()) return false;
  if (!arquivo_.seek(0) || !arquivo_.write(cabecalho_.get(), kTamanhoCabecalho))
    return falha("Erro na gravação do cabeçalho de " + NomeArquivo + ": " + causa(arquivo_) +
                 (extrasGravados ? "" : "; " + erroExtras));
  if (!extrasGravados) return falha(erroExtras);
  modificado_ = false;
  return true;
}

void TArquivoDeSerie::InsEvento(int i, std::uint16_t dia, char tipo, double fator) {
  if (!eventosCarregados_ || NumEventos() >= kMaximoEventos || i < 1 || i > NumEventos() + 1) return;
  eventos_.insert(eventos_.begin() + (i - 1), TEvento{static_cast<std::uint8_t>(tipo), dia, FatorParaShortReal(fator)});
  modificado_ = true;
}

void TArquivoDeSerie::AddEvento(std::uint16_t dia, char tipo, double fator) {
  if (fatorDesprezivel(fator)) return;
  InsEvento(NumEventos() + 1, dia, tipo, fator);
}

void TArquivoDeSerie::DelEvento(int i) {
  if (!eventosCarregados_ || i < 1 || i > NumEventos()) return;
  eventos_.erase(eventos_.begin() + (i - 1));
  modificado_ = true;
}

bool TArquivoDeSerie::AplicaEvento(std::uint16_t dia, double fator) {
  erro_.clear();
  if (!cabecalhoValido_ && !LoadHeader()) return false;
  if (fatorDesprezivel(fator)) return true;
  if (!exigeAberto()) return false;
  const bool volume = cabecalho_[kPosAjustaVolume] != 0;
  const bool precos = cabecalho_[kPosAjustaPrecos] != 0;
  const auto divide = [fator](float& v) { v = static_cast<float>(static_cast<double>(v) / fator); };
  for (int k = 1;; ++k) {
    TRegistroLP r;
    if (!SeekRegistro(k) || !LeRegistroCompleto(r)) {
      if (k > registrosNoDisco()) {
        erro_.clear();
        return true;
      }
      return falha(ajustados(k - 1, NomeArquivo) + "; a leitura do registro " + std::to_string(k) +
                   " falhou: " + causa(arquivo_));
    }
    if (r.Data > dia) return true;
    if (volume) divide(r.Volume);
    if (precos) {
      divide(r.Maximo);
      divide(r.Minimo);
      divide(r.Medio);
      divide(r.Fechamento);
      divide(r.Abertura);
    }
    if (!SeekRegistro(k) || !EscreveRegistro(r))
      return falha(ajustados(k - 1, NomeArquivo) + "; a gravação do registro " + std::to_string(k) +
                   " falhou: " + causa(arquivo_));
  }
}

bool TArquivoDeSerie::DesaplicaEvento(int i) {
  erro_.clear();
  if (!cabecalhoValido_ && !LoadHeader()) return false;
  if (i < 1 || i > NumEventos())
    return falha("O evento " + std::to_string(i) + " não existe em " + NomeArquivo + ", que tem " +
                 std::to_string(NumEventos()) + " eventos");
  const TEvento evento = eventos_[i - 1];
  const double fator = ShortRealParaFator(evento.Fator);
  if (fator == 0.0) return true;
  return AplicaEvento(evento.Data, 1.0 / fator);
}

double TArquivoDeSerie::PegaFatorDeNominalizacao(std::uint16_t dia) {
  double produto = 1.0;
  if (!eventosCarregados_) return produto;
  for (const auto& evento : eventos_)
    if (evento.Data >= dia) produto = ArredondaReal48(produto * ShortRealParaFator(evento.Fator));
  return produto;
}

std::uint16_t TArquivoDeSerie::DataUltimoEvento() {
  if (!eventosCarregados_ && !LoadHeader()) return 0;
  return eventos_.empty() ? 0 : eventos_.back().Data;
}

}  // namespace store
