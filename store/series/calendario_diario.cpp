#include "store/series/calendario_diario.h"

#include <algorithm>

#include "store/arquivo_de_serie.h"
#include "store/calendar.h"
#include "store/series/janela_de_registros.h"

namespace store {
namespace {

// Day 2 (1 January 1900) is the first Monday a day number can hold.
constexpr int kPrimeiraSegunda = 2;
constexpr int kMaximoDeDias = 0xFFFF;

int semana(int dia) { return dia - DiaDaSemana(static_cast<std::uint16_t>(dia)); }
int diaDaSemana(int dia) { return DiaDaSemana(static_cast<std::uint16_t>(dia)); }

// Business days from `inicio` to `dia`, both business days: 0 for the same day.
int diasUteisEntre(int inicio, int dia) {
  return (semana(dia) - semana(inicio)) / 7 * 5 + diaDaSemana(dia) - diaDaSemana(inicio);
}

// The business day `k` business days before the business day `dia`.
int recuaDiasUteis(int dia, int k) {
  const int alvo = dia - k / 5 * 7;
  const int resto = k % 5;
  return resto <= diaDaSemana(alvo) ? alvo - resto : alvo - resto - 2;
}

bool cotadoEmDiaUtil(const TRegistroDia& r) { return r.Valido != 0 && DiaUtil(r.Data); }

}  // namespace

bool LeCalendarioDiario(TArquivoDeSerie& arquivo, int capacidade, std::vector<TRegistroDia>& itens, std::string& erro) {
  itens.clear();
  if (capacidade <= 0 || arquivo.NumRegistros <= 0) return true;
  TRegistroDia ultimoCotado;
  const int numeroDoUltimo = UltimoRegistroQue(arquivo, arquivo.NumRegistros, cotadoEmDiaUtil, ultimoCotado);
  if (numeroDoUltimo < 0) {
    erro = arquivo.ErroUltimaOperacao();
    return false;
  }
  if (numeroDoUltimo == 0) return true;

  const int fim = ultimoCotado.Data;
  const int inicioDaJanela = std::max(kPrimeiraSegunda, recuaDiasUteis(fim, std::min(capacidade, kMaximoDeDias) - 1));
  int primeiroLido = 0;
  const auto registros = LeRegistrosDesde(arquivo, static_cast<std::uint16_t>(inicioDaJanela), numeroDoUltimo,
                                          ultimoCotado.Data, primeiroLido);
  if (primeiroLido < 0) {
    erro = arquivo.ErroUltimaOperacao();
    return false;
  }
  // A file that starts inside the window starts its calendar on that week's Monday.
  int inicio = inicioDaJanela;
  if (primeiroLido == 1 && !registros.empty())
    inicio = std::max({inicioDaJanela, kPrimeiraSegunda, semana(registros.front().Data)});
  if (inicio > fim) return true;

  itens.resize(static_cast<std::size_t>(diasUteisEntre(inicio, fim) + 1));
  int dia = inicio;
  for (int naSemana = diaDaSemana(inicio); auto& item : itens) {
    item.Data = static_cast<std::uint16_t>(dia);
    dia += naSemana == 4 ? 3 : 1;
    naSemana = naSemana == 4 ? 0 : naSemana + 1;
  }
  // Both are in ascending order: records on weekends or before the window match no item.
  auto item = itens.begin();
  for (const auto& r : registros) {
    while (item != itens.end() && item->Data < r.Data) ++item;
    if (item == itens.end()) break;
    if (item->Data == r.Data) *item = r;
  }
  return true;
}

}  // namespace store
