#include "store/series/serie_indexador.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

#include "store/series/janela_de_registros.h"

namespace store {
namespace {

bool cotado(const TRegistroDia& r) { return r.Valido != 0; }

}  // namespace

bool TSerieIndexador::falha() {
  erro_ = arqSerie_.ErroUltimaOperacao();
  arqSerie_.FechaArquivo();
  return false;
}

bool TSerieIndexador::CarregaSerie(const std::string& caminho, std::uint16_t desde) {
  carregado_ = false;
  entradas_.clear();
  erro_.clear();
  arqSerie_.AbreArquivo(caminho, TArquivoDeSerie::Acesso::SomenteLeitura);
  if (!arqSerie_.Aberto) {
    erro_ = arqSerie_.ErroUltimaOperacao();
    return false;
  }
  const int n = arqSerie_.NumRegistros;
  std::span<const TRegistroDia> registros;
  if (n > 0) {
    std::vector<TRegistroDia> ultimo;
    if (arqSerie_.LeRegistrosDia(n, 1, ultimo) != 1) return falha();
    int primeiro = 0;
    registros = LeRegistrosDesde(arqSerie_, desde, n, ultimo.front().Data, primeiro);
    if (primeiro < 0) return falha();
    // The value in force on `desde` may come from a quoted record further back.
    const bool temValorAte = std::any_of(registros.begin(), registros.end(),
                                         [desde](const TRegistroDia& r) { return r.Valido && r.Data <= desde; });
    TRegistroDia anterior;
    const int numeroDoAnterior = temValorAte ? 0 : UltimoRegistroQue(arqSerie_, primeiro - 1, cotado, anterior);
    if (numeroDoAnterior < 0) return falha();
    if (numeroDoAnterior > 0) entradas_.emplace_back(anterior.Data, anterior.Fechamento);
  }
  for (const auto& r : registros)
    if (r.Valido) entradas_.emplace_back(r.Data, r.Fechamento);
  // Only the last value on or before `desde` is needed of the earlier ones.
  const auto depois =
      std::find_if(entradas_.begin(), entradas_.end(), [desde](const auto& e) { return e.first > desde; });
  if (depois - entradas_.begin() > 1) entradas_.erase(entradas_.begin(), std::prev(depois));
  caminho_ = arqSerie_.NomeArquivo;
  carregado_ = true;
  arqSerie_.FechaArquivo();
  RessetaIndexador();
  return true;
}

void TSerieIndexador::RessetaIndexador() {
  cursor_ = 0;
  atual_ = entradas_.empty() ? 0 : entradas_.front().second;
}

bool TSerieIndexador::IndexadorValido(std::uint16_t dia, double& valor) {
  if (entradas_.empty()) return false;
  while (entradas_[cursor_].first < dia && cursor_ + 1 < entradas_.size()) {
    atual_ = entradas_[cursor_].second;
    ++cursor_;
  }
  if (cursor_ == 0 && dia < entradas_.front().first) return false;
  const double candidato = dia >= entradas_[cursor_].first ? entradas_[cursor_].second : 0;
  if (candidato != 0) atual_ = candidato;
  valor = atual_;
  return valor != 0;
}

bool TSerieIndexador::IndexadorOk(std::string& caminho) const {
  caminho = caminho_;
  return carregado_;
}

}  // namespace store
