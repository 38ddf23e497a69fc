#include "store/series/serie_indexador.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

#include "store/series/record_window.h"

namespace store {
namespace {

bool cotado(const TRegistroDia& r) { return r.Valido != 0; }

}  // namespace

bool TSerieIndexador::fail() {
  error_ = seriesFile_.errorText();
  seriesFile_.FechaArquivo();
  return false;
}

bool TSerieIndexador::CarregaSerie(const std::string& caminho, std::uint16_t desde) {
  carregado_ = false;
  entries_.clear();
  error_.clear();
  seriesFile_.AbreArquivo(caminho, TArquivoDeSerie::Access::ReadOnly);
  if (!seriesFile_.Aberto) {
    error_ = seriesFile_.errorText();
    return false;
  }
  const int n = seriesFile_.NumRegistros;
  std::span<const TRegistroDia> registros;
  if (n > 0) {
    std::vector<TRegistroDia> ultimo;
    if (seriesFile_.readDayRecords(n, 1, ultimo) != 1) return fail();
    int primeiro = 0;
    registros = readRecordsFrom(seriesFile_, desde, n, ultimo.front().Data, primeiro);
    if (primeiro < 0) return fail();
    // The value in force on `desde` may come from a quoted record further back.
    const bool temValorAte = std::any_of(registros.begin(), registros.end(),
                                         [desde](const TRegistroDia& r) { return r.Valido && r.Data <= desde; });
    TRegistroDia anterior;
    const int numeroDoAnterior = temValorAte ? 0 : lastRecordWhere(seriesFile_, primeiro - 1, cotado, anterior);
    if (numeroDoAnterior < 0) return fail();
    if (numeroDoAnterior > 0) entries_.emplace_back(anterior.Data, anterior.Fechamento);
  }
  for (const auto& r : registros)
    if (r.Valido) entries_.emplace_back(r.Data, r.Fechamento);
  // Only the last value on or before `desde` is needed of the earlier ones.
  const auto depois =
      std::find_if(entries_.begin(), entries_.end(), [desde](const auto& e) { return e.first > desde; });
  if (depois - entries_.begin() > 1) entries_.erase(entries_.begin(), std::prev(depois));
  caminho_ = seriesFile_.NomeArquivo;
  carregado_ = true;
  seriesFile_.FechaArquivo();
  RessetaIndexador();
  return true;
}

void TSerieIndexador::RessetaIndexador() {
  cursor_ = 0;
  atual_ = entries_.empty() ? 0 : entries_.front().second;
}

bool TSerieIndexador::IndexadorValido(std::uint16_t dia, double& valor) {
  if (entries_.empty()) return false;
  while (entries_[cursor_].first < dia && cursor_ + 1 < entries_.size()) {
    atual_ = entries_[cursor_].second;
    ++cursor_;
  }
  if (cursor_ == 0 && dia < entries_.front().first) return false;
  const double candidato = dia >= entries_[cursor_].first ? entries_[cursor_].second : 0;
  if (candidato != 0) atual_ = candidato;
  valor = atual_;
  return valor != 0;
}

bool TSerieIndexador::IndexadorOk(std::string& caminho) const {
  caminho = caminho_;
  return carregado_;
}

}  // namespace store
