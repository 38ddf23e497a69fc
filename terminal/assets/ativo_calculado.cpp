/*
 * Keeps the day's quotes of a computed asset in a 15-value layout. Each NovoValor records the last
 * price, updates the tendency, high, low, opening, close and variation, stamps the time and posts
 * an AssetChanged message. viraODia rolls the stored day over to store::Hoje by moving the last
 * price into the close and clearing the day's extremes; both Setup and NovoValor call it. The
 * stream form follows the TAtivo form with a little-endian 16-bit day, then each value as the 8
 * little-endian bytes of its double.
 */
#include "terminal/assets/ativo_calculado.h"

#include <array>
#include <bit>
#include <vector>

#include "store/calendar.h"
#include "store/little_endian.h"
#include "store/process_values.h"
#include "store/series/imsg_queue.h"
#include "store/series/stream.h"

namespace terminal {
namespace {

// The number of stored values, indexed 1 to 15; the indices below name the first seven.
constexpr int kValues = 15;
// Value indices of the computed layout.
constexpr int kUltimo = 1, kHora = 2, kVariacao = 3, kMaximo = 4, kMinimo = 5, kFechamento = 6, kAbertura = 7;

}  // namespace

TAtivoCalculado::TAtivoCalculado(std::string_view code) : TAtivo(code, kValues, 2) {}

TAtivoCalculado::TAtivoCalculado(store::Stream& stream) : TAtivo(stream) {
  std::array<unsigned char, 2> day{};
  stream.readOrThrow(day.data(), day.size(), "dia do ativo " + Nome());
  dia_ = store::readLe16(day.data());
  std::vector<unsigned char> bytes(static_cast<std::size_t>(NumValores()) * 8);
  stream.readOrThrow(bytes.data(), bytes.size(), "valores do ativo " + Nome());
  for (int i = 1; i <= NumValores(); ++i) {
    std::uint64_t raw = 0;
    // Value i sits in bytes (i-1)*8 to (i-1)*8+7, lowest byte first, so value 2 takes bytes 8-15.
    // The loop starts at the highest byte so that the left shifts leave byte 0 in the low bits.
    for (int k = 7; k >= 0; --k) raw = (raw << 8) | bytes[static_cast<std::size_t>((i - 1) * 8 + k)];
    setStoredValue(i, std::bit_cast<double>(raw));
  }
}

void TAtivoCalculado::Store(store::Stream& stream) const {
  TAtivo::Store(stream);
  std::vector<unsigned char> bytes(2 + static_cast<std::size_t>(NumValores()) * 8);
  store::writeLe16(dia_, bytes.data());
  for (int i = 1; i <= NumValores(); ++i) {
    auto raw = std::bit_cast<std::uint64_t>(storedValue(i));
    // This mirrors the reader, lowest byte first, after the 2 day bytes, so value 1 fills bytes
    // 2-9.
    for (int k = 0; k < 8; ++k, raw >>= 8) bytes[static_cast<std::size_t>(2 + (i - 1) * 8 + k)] = raw & 0xFF;
  }
  stream.writeOrThrow(bytes.data(), bytes.size(), "valores do ativo " + Nome());
}

void TAtivoCalculado::viraODia() {
  // A day that was already started is left alone, so repeated calls on the same day keep its high,
  // low and opening.
  if (dia_ == store::Hoje) return;
  setStoredValue(kFechamento, storedValue(kUltimo));
  // Zero marks these as unset, so the next NovoValor takes its price as the new high, low and
  // opening.
  for (int i : {kMaximo, kMinimo, kAbertura, kVariacao}) setStoredValue(i, 0);
  dia_ = store::Hoje;
}

void TAtivoCalculado::Setup() {
  TAtivo::Setup();
  viraODia();
}

void TAtivoCalculado::NovoValor(double x) {
  // A value of a new day starts the day even when no Setup ran since midnight.
  viraODia();
  const double previous = storedValue(kUltimo);
  // The tendency is only set once a previous last price exists, since zero means none. For
  // example, 10 then 12 gives 1, and 12 then 12 gives 0.
  if (previous != 0) setTendencia(previous < x ? 1 : previous > x ? -1 : 0);
  setStoredValue(kUltimo, x);
  if (!Indisponivel()) {
    contaAtualizacao();
    if (storedValue(kMaximo) == 0 || storedValue(kMaximo) < x) setStoredValue(kMaximo, x);
    if (storedValue(kAbertura) == 0) setStoredValue(kAbertura, x);
    if (storedValue(kFechamento) == 0) setStoredValue(kFechamento, x);
    // A zero price is never taken as the low, because zero means unset.
    if (x != 0 && (storedValue(kMinimo) == 0 || storedValue(kMinimo) > x)) setStoredValue(kMinimo, x);
    const double close = storedValue(kFechamento);
    // The variation is the percent change against the close. With a close of 10 and x of 11, it is
    // (1.1-1)*100 = 10.
    setStoredValue(kVariacao, close != 0 ? (x / close - 1) * 100 : 0);
  }
  setTemDados(!Indisponivel());
  // The time is stamped even when the asset is unavailable.
  setStoredValue(kHora, store::HoraMinutoAtual());
  PoeIMsg(store::imsg::AssetChanged);
}

}  // namespace terminal
