/*
 * Loads, stores and values a portfolio asset and applies its operations. The stream constructor
 * reads the holdings after the computed-asset part, in the little-endian layout Store writes.
 * Setup resolves each code to an asset Id through the host, and Recalcula derives VALPAP, CUSPAP,
 * VALTOT and the quota value. AssetChanged messages refresh the matching holdings and recompute.
 * Opera, MovimentaCaixa and RegistraDividendo refuse non-finite results before changing anything,
 * then recompute and log a line through RegistraOperacao; resolve and chegaAEsta keep a portfolio
 * from holding itself through any chain of portfolios.
 */
#include "terminal/portfolio/ativo_carteira.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>

#include "platform/case_fold.h"
#include "platform/clock.h"
#include "platform/date_time_text.h"
#include "platform/file.h"
#include "platform/general_number.h"
#include "platform/paths.h"
#include "platform/private_folder.h"
#include "platform/text_codec.h"
#include "store/little_endian.h"
#include "store/series/imsg_queue.h"
#include "store/series/stream.h"
#include "store/store_error.h"
#include "terminal/portfolio/portfolio_host.h"

namespace terminal {
namespace {

// Raised for any short read or a holding count out of range while loading.
constexpr const char* kInvalida = "Carteira inválida.";
constexpr const char* kCodigoInvalido = "Código inválido";
constexpr const char* kLogNaoGravado = "Log de operações não gravado: ";
// Codes are read in pieces, so a forged length allocates no more than the
// stream holds.
constexpr std::size_t kCodePiece = 256;

// Maps the names CampoEspecial matches, without regard to case, to the field numbers ValorEspecial
// answers.
struct SpecialField {
  std::string_view name;
  int index;
};
constexpr std::array<SpecialField, 5> kSpecialFields{{{"VALTOT", kCampoValTot},
                                                      {"CUSPAP", kCampoCusPap},
                                                      {"NCOTAS", kCampoNCotas},
                                                      {"VALPAP", kCampoValPap},
                                                      {"CASH", kCampoCash}}};

// Every read goes through here, so a stream that ends early always raises the same "Carteira
// inválida." error.
void readPart(store::Stream& stream, void* target, std::size_t bytes) {
  if (!stream.read(target, bytes)) throw store::EStoreError(kInvalida);
}

std::int32_t readInt32(store::Stream& stream) {
  std::array<unsigned char, 4> b{};
  readPart(stream, b.data(), b.size());
  // Read as signed, so a huge stored count is negative and rejected by the constructor, and a
  // negative code length reads as an empty code.
  return static_cast<std::int32_t>(store::readLe32(b.data()));
}

double readDouble(store::Stream& stream) {
  std::array<unsigned char, 8> b{};
  readPart(stream, b.data(), b.size());
  std::uint64_t raw = 0;
  // Builds the 64 bits with b[0] as the lowest byte and reinterprets them, so the result does not
  // depend on the host's byte order.
  for (int k = 7; k >= 0; --k) raw = (raw << 8) | b[static_cast<std::size_t>(k)];
  return std::bit_cast<double>(raw);
}

std::string readCode(store::Stream& stream, std::int32_t length) {
  std::string bytes;
  // The code comes in pieces of at most kCodePiece bytes: a length of 600 reads 256, 256, then 88,
  // and a short stream raises before allocating the rest.
  for (auto left = static_cast<std::size_t>(std::max(length, 0)); left > 0;) {
    const std::size_t piece = std::min(left, kCodePiece);
    const std::size_t at = bytes.size();
    bytes.resize(at + piece);
    readPart(stream, bytes.data() + at, piece);
    left -= piece;
  }
  // Codes are stored in Windows-1252 and held in memory as UTF-8; Store converts them back.
  return platform::cp1252ToUtf8(bytes);
}

void appendInt32(std::string& out, std::int32_t value) {
  std::array<unsigned char, 4> b{};
  store::writeLe32(static_cast<std::uint32_t>(value), b.data());
  out.append(b.begin(), b.end());
}

// Mirrors readDouble: the double's bits go out lowest byte first.
void appendDouble(std::string& out, double value) {
  auto raw = std::bit_cast<std::uint64_t>(value);
  for (int k = 0; k < 8; ++k, raw >>= 8) out.push_back(static_cast<char>(raw & 0xFF));
}

// True only when none of the values is NaN or infinite.
bool finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double x) { return std::isfinite(x); });
}

}  // namespace

TAtivoCarteira::TAtivoCarteira(std::string_view code, PortfolioHost& host) : TAtivoCalculado(code), host_(host) {
  setSubtype(subtype::Carteira);
}

// The reads must follow Store's order: count, then length, code, quantity and average cost for
// each holding, then NCOTAS and CASH. IdAtivo and Cotacao stay 0 until Setup resolves the
// holdings.
TAtivoCarteira::TAtivoCarteira(store::Stream& stream, PortfolioHost& host) : TAtivoCalculado(stream), host_(host) {
  setSubtype(subtype::Carteira);
  const std::int32_t count = readInt32(stream);
  if (count < 0 || count > kMaxPapeis) throw store::EStoreError(kInvalida);
  Papeis.resize(static_cast<std::size_t>(count));
  for (auto& papel : Papeis) {
    papel.Codigo = readCode(stream, readInt32(stream));
    papel.Quantidade = readDouble(stream);
    papel.CustoMedio = readDouble(stream);
  }
  NCOTAS = readDouble(stream);
  CASH = readDouble(stream);
}

void TAtivoCarteira::Store(store::Stream& stream) const {
  // Checked before the base part is written, so an oversized portfolio writes nothing.
  if (Papeis.size() > static_cast<std::size_t>(kMaxPapeis))
    throw store::EStoreError("A carteira " + Nome() + " tem mais de 1000 ativos");
  TAtivoCalculado::Store(stream);
  // The holdings part is built whole in memory, so a code with no Windows-1252 form raises before
  // any of that part reaches the stream.
  std::string bytes;
  appendInt32(bytes, static_cast<std::int32_t>(Papeis.size()));
  for (const auto& papel : Papeis) {
    const auto code = platform::utf8ToCp1252(papel.Codigo);
    if (!code)
      throw store::EStoreError("O código " + papel.Codigo + " da carteira " + Nome() + " não pode ser gravado");
    appendInt32(bytes, static_cast<std::int32_t>(code->size()));
    bytes += *code;
    appendDouble(bytes, papel.Quantidade);
    appendDouble(bytes, papel.CustoMedio);
  }
  appendDouble(bytes, NCOTAS);
  appendDouble(bytes, CASH);
  stream.writeOrThrow(bytes.data(), bytes.size(), "carteira " + Nome());
}

// Resolving a holding whose asset reaches this portfolio leaves it with IdAtivo 0 and Cotacao 0;
// Recalcula then runs with every holding's current price.
void TAtivoCarteira::Setup() {
  TAtivoCalculado::Setup();
  for (auto& papel : Papeis) resolve(papel);
  Recalcula();
}

std::vector<std::uint16_t> TAtivoCarteira::listensTo() const { return {store::imsg::AssetChanged}; }

void TAtivoCarteira::TrataIMsg(std::uint32_t message) {
  if (store::messageCode(message) != store::imsg::AssetChanged) return;
  const std::uint16_t id = store::messageId(message);
  bool held = false;
  // Every holding of the asset: codes differing in case alone resolve alike.
  for (auto& papel : Papeis)
    if (papel.IdAtivo == id) {
      papel.AtualizaCotacao(host_);
      held = true;
    }
  // Only a change to a held asset recomputes, so unrelated assets never set a new value here.
  if (held) Recalcula();
}

void TAtivoCarteira::Copia(const TAtivo& other) {
  // Copying from itself would clear Papeis before reading them, so it returns first.
  if (&other == this) return;
  TAtivoCalculado::Copia(other);
  const auto* o = dynamic_cast<const TAtivoCarteira*>(&other);
  // A source that is not a portfolio copies only the computed-asset part.
  if (!o) return;
  NCOTAS = o->NCOTAS;
  CASH = o->CASH;
  Papeis.clear();
  for (const auto& from : o->Papeis) {
    TPapelDeCarteira& papel = Papeis.emplace_back();
    papel.Quantidade = from.Quantidade;
    papel.CustoMedio = from.CustoMedio;
    papel.Codigo = from.Codigo;
    // Ids and prices are not copied but resolved again through this portfolio's host; an empty
    // code stays unresolved.
    if (!papel.Codigo.empty()) resolve(papel);
  }
  // The totals are copied as they stand rather than recomputed.
  VALTOT = o->VALTOT;
  VALPAP = o->VALPAP;
  CUSPAP = o->CUSPAP;
}

int TAtivoCarteira::CampoEspecial(std::string_view name) const {
  // The name is cut to kMaxName characters, then compared without regard to case; 0 means no
  // special field.
  const std::string_view cut = name.substr(0, kMaxName);
  for (const auto& f : kSpecialFields)
    if (platform::equalsIgnoreCase(cut, f.name)) return f.index;
  return 0;
}

double TAtivoCarteira::ValorEspecial(int field) const {
  switch (field) {
    case kCampoValTot: return VALTOT;
    case kCampoCusPap: return CUSPAP;
    case kCampoNCotas: return NCOTAS;
    case kCampoValPap: return VALPAP;
    case kCampoCash: return CASH;
    default: return 0;
  }
}

bool TAtivoCarteira::Indisponivel() const {
  // A holding with Cotacao 0 (not yet priced, unresolved, or left out as a cycle) makes the
  // portfolio unavailable; an empty portfolio is available.
  return std::any_of(Papeis.begin(), Papeis.end(), [](const TPapelDeCarteira& p) { return p.Cotacao == 0; });
}

// VALTOT is the holdings' market value plus cash, and the quota is VALTOT over NCOTAS, or VALTOT
// itself when NCOTAS is 0. For example, 100 shares at 10 plus 500 in cash with 150 quotas gives
// VALTOT 1500 and a quota of 10.
void TAtivoCarteira::Recalcula() {
  VALPAP = 0;
  CUSPAP = 0;
  for (const auto& papel : Papeis) {
    VALPAP += papel.ValorDeMercado();
    CUSPAP += papel.CustoTotal();
  }
  VALTOT = VALPAP + CASH;
  NovoValor(NCOTAS != 0 ? VALTOT / NCOTAS : VALTOT);
}

bool TAtivoCarteira::Opera(int kind, std::string_view code, double price, double quantity, double brokerage) {
  error_.clear();
  // A line end in a code would forge log lines.
  if (!host_.codigoAceito(code)) return refuse(kCodigoInvalido);
  // Codes are found as the collection finds them, without regard to case.
  auto held = std::find_if(Papeis.begin(), Papeis.end(),
                           [code](const TPapelDeCarteira& p) { return platform::equalsIgnoreCase(p.Codigo, code); });
  const bool isNew = held == Papeis.end();
  // A new holding is built aside and added only when the trade leaves a nonzero quantity, so a
  // refused trade adds nothing.
  TPapelDeCarteira fresh;
  if (isNew) {
    if (Papeis.size() >= static_cast<std::size_t>(kMaxPapeis)) return refuse("Carteira com 1000 ativos");
    fresh.Codigo = code;
    // Resolving asks the host for the code's Id, which may create a feed asset even when the trade
    // is then refused.
    if (!resolve(fresh)) return refuse("Carteira não pode conter a si mesma");
  }
  TPapelDeCarteira& papel = isNew ? fresh : *held;
  // f is the signed quantity: sells are negative.
  const double f = kind == 1 ? -quantity : quantity;
  const double g = papel.Quantidade + f;
  // The weighted average cost: holding 100 at 10 and buying 50 at 13 gives g 150 and cost (1000 +
  // 650) / 150 = 11.
  const double custo = g != 0 ? (papel.Quantidade * papel.CustoMedio + price * f) / g : 0;
  // Cash falls by price times the signed quantity and by the brokerage in both directions; the buy
  // above with brokerage 5 takes 655.
  const double cash = CASH - price * f - brokerage;
  if (!finite({g, custo, cash})) return refuse("Operação com resultado que não é um número finito");
  // A resulting quantity of 0 removes a held position; a new code ending at 0 adds no holding, but
  // the cash change still applies.
  if (g != 0) {
    papel.CustoMedio = custo;
    papel.Quantidade = g;
    if (isNew) Papeis.push_back(std::move(fresh));
  } else if (!isNew) {
    Papeis.erase(held);
  }
  CASH = cash;
  Recalcula();
  // The log line carries the signed quantity, so a sell shows a negative number.
  return applied(std::string(kind == 1 ? "Venda;" : "Compra;") + std::string(code) + "; " +
                 platform::formatGeneral15(f) + "; " + platform::formatGeneral15(price) + "; " +
                 platform::formatGeneral15(brokerage));
}

bool TAtivoCarteira::MovimentaCaixa(double amount) {
  error_.clear();
  // Recalcula runs first. The new quotas are amount divided by ValorDaCota, so the quota value
  // holds: with quota 10 and 150 quotas, adding 200 gives 170 quotas. A quota value of 0 leaves
  // NCOTAS unchanged.
  Recalcula();
  const double cota = ValorDaCota();
  const double ncotas = cota != 0 ? NCOTAS + amount / cota : NCOTAS;
  const double cash = CASH + amount;
  if (!finite({ncotas, cash})) return refuse("Movimento de caixa com resultado que não é um número finito");
  NCOTAS = ncotas;
  CASH = cash;
  Recalcula();
  return applied((amount >= 0 ? "Adição no caixa;" : "Retirada de caixa;") + platform::formatGeneral15(amount));
}

bool TAtivoCarteira::RegistraDividendo(std::string_view code, double amount) {
  error_.clear();
  // An empty code is allowed and logged as empty. The cash rises with no new quotas, which raises
  // the quota value.
  if (!code.empty() && !host_.codigoAceito(code)) return refuse(kCodigoInvalido);
  const double cash = CASH + amount;
  if (!finite({cash})) return refuse("Dividendo com resultado que não é um número finito");
  CASH = cash;
  Recalcula();
  return applied("Dividendo;" + std::string(code) + ";" + platform::formatGeneral15(amount));
}

std::filesystem::path TAtivoCarteira::ArquivoDeLogDaCarteira() const {
  const std::filesystem::path path = host_.DirMisc() / (Nome() + ".LOG");
  // When no existing file matches the name without regard to case, the exact path is used.
  return platform::findFileIgnoringCase(path).value_or(path);
}

bool TAtivoCarteira::RegistraOperacao(std::string_view text) {
  error_.clear();
  // The log's name is built only from a code the collection accepts.
  if (!host_.codigoAceito(Nome())) return refuse(kLogNaoGravado + std::string("código da carteira inválido"));
  if (host_.DirMisc().empty()) return refuse(kLogNaoGravado + std::string("pasta DirMisc não definida"));
  std::string folderError;
  if (!platform::makePrivateFolder(host_.DirMisc(), folderError)) return refuse(kLogNaoGravado + folderError);
  const std::filesystem::path path = ArquivoDeLogDaCarteira();
  const std::string stamp = platform::shortDateTimeText(platform::now());
  // Both texts are converted before the file is opened, so text without a Windows-1252 form writes
  // nothing.
  const auto entry = platform::utf8ToCp1252(stamp + ":" + std::string(text) + "\r\n");
  const auto header =
      platform::utf8ToCp1252("Log de operações - Carteira " + Nome() + " - iniciado em " + stamp + "\r\n");
  if (!entry || !header) return refuse(kLogNaoGravado + path.string() + ": texto sem forma em Windows-1252");
  platform::File file;
  // Appended to, never rewritten; a new log is made whole, with its header.
  if (!file.open(path, platform::OpenMode::ReadWrite)) {
    if (file.errorNumber() != ENOENT) return refuse(kLogNaoGravado + file.errorText());
    platform::AtomicFileWriter writer(path);
    // commitWithoutReplacing keeps a log created meanwhile by another writer; when that happens,
    // the entry is appended to that log instead.
    if (writer.open() && writer.write(*header + *entry) && writer.commitWithoutReplacing()) return true;
    if (!writer.targetExists()) return refuse(kLogNaoGravado + writer.errorText());
    // Made by another writer meanwhile: append to theirs.
    if (!file.open(path, platform::OpenMode::ReadWrite)) return refuse(kLogNaoGravado + file.errorText());
  }
  const std::int64_t size = file.size();
  // A negative size means the size could not be read. The entry is written at the end, and a
  // failed close also counts as a failure.
  if (size < 0 || !file.seek(size) || !file.write(entry->data(), entry->size()) || !file.close())
    return refuse(kLogNaoGravado + file.errorText());
  return true;
}

// Matches the exact case, unlike the search in Opera. The pointer goes into Papeis and is invalid
// after any change to the vector.
TPapelDeCarteira* TAtivoCarteira::PapelDoCodigo(std::string_view code) {
  const auto p = std::find_if(Papeis.begin(), Papeis.end(), [code](const auto& x) { return x.Codigo == code; });
  return p == Papeis.end() ? nullptr : &*p;
}

TPapelDeCarteira* TAtivoCarteira::PapelDoId(std::uint16_t id) {
  const auto p = std::find_if(Papeis.begin(), Papeis.end(), [id](const auto& x) { return x.IdAtivo == id; });
  return p == Papeis.end() ? nullptr : &*p;
}

// A depth-first walk over the holdings of portfolios, using an explicit stack. seen stops cycles
// among other portfolios, and Id 0 is skipped. For example, when B holds A, adding B to A reaches
// A through B, so the answer is true.
bool TAtivoCarteira::chegaAEsta(std::uint16_t id) const {
  std::vector<std::uint16_t> pending{id};
  std::vector<std::uint16_t> seen;
  while (!pending.empty()) {
    const std::uint16_t next = pending.back();
    pending.pop_back();
    if (next == Id()) return true;
    if (next == 0 || std::find(seen.begin(), seen.end(), next) != seen.end()) continue;
    seen.push_back(next);
    if (const auto* other = dynamic_cast<const TAtivoCarteira*>(host_.ativo(next)))
      for (const auto& papel : other->Papeis) pending.push_back(papel.IdAtivo);
  }
  return false;
}

bool TAtivoCarteira::resolve(TPapelDeCarteira& papel) {
  papel.ResolveAtivo(host_);
  if (papel.IdAtivo == 0 || !chegaAEsta(papel.IdAtivo)) return true;
  // Clearing the price as well makes Indisponivel true while the holding is kept.
  papel.IdAtivo = 0;
  papel.Cotacao = 0;
  return false;
}

// Sets error_ and answers false.
bool TAtivoCarteira::refuse(std::string reason) {
  error_ = std::move(reason);
  return false;
}

bool TAtivoCarteira::applied(std::string_view entry) {
  // Any log failure leaves its reason in error_, but the operation stays applied and the answer is
  // true.
  RegistraOperacao(entry);
  return true;
}

}  // namespace terminal
