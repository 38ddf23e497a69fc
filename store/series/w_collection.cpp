#include "store/series/w_collection.h"

#include <algorithm>

#include "platform/case_fold.h"
#include "store/series/imsg_queue.h"
#include "store/series/w_object.h"
#include "store/short_text.h"

namespace store {
namespace {

std::string chave(std::string_view nome) { return platform::foldCase(firstCharacters(nome, TWObject::kMaxName)); }

template <typename Lista>
auto primeiroNaoMenor(Lista& lista, const std::string& procurada) {
  return std::lower_bound(lista.begin(), lista.end(), procurada,
                          [](const auto& item, const std::string& k) { return item.first < k; });
}

}  // namespace

bool TWCollection::Adiciona(TWObject* objeto) {
  const std::string k = chave(objeto->Nome());
  const auto lugar = primeiroNaoMenor(byName_, k);
  if (lugar != byName_.end() && lugar->first == k) return false;
  byName_.insert(lugar, {k, objeto});
  const auto depoisDosIguais = std::upper_bound(byId_.begin(), byId_.end(), objeto->Id(),
                                                [](std::uint16_t id, const TWObject* o) { return id < o->Id(); });
  byId_.insert(depoisDosIguais, objeto);
  return true;
}

void TWCollection::Remove(TWObject* objeto) {
  std::erase_if(byName_, [objeto](const auto& item) { return item.second == objeto; });
  std::erase(byId_, objeto);
}

int TWCollection::indexOfName(std::string_view nome) const {
  const std::string k = chave(nome);
  const auto lugar = primeiroNaoMenor(byName_, k);
  if (lugar == byName_.end() || lugar->first != k) return -1;
  return static_cast<int>(lugar - byName_.begin());
}

TWObject* TWCollection::findName(std::string_view nome) const {
  const int i = indexOfName(nome);
  return i < 0 ? nullptr : object(i);
}

int TWCollection::idOfName(std::string_view nome) const {
  const auto fim = nome.find_last_not_of(' ');
  const TWObject* objeto = findName(nome.substr(0, fim == std::string_view::npos ? 0 : fim + 1));
  return objeto ? objeto->Id() : -1;
}

TWObject* TWCollection::findId(std::uint16_t id) const {
  const auto lugar = std::lower_bound(byId_.begin(), byId_.end(), id,
                                      [](const TWObject* o, std::uint16_t procurado) { return o->Id() < procurado; });
  return lugar != byId_.end() && (*lugar)->Id() == id ? *lugar : nullptr;
}

TWObject* TWCollection::findPrefix(std::string& texto) const {
  const std::string k = platform::foldCase(texto);
  const auto lugar = primeiroNaoMenor(byName_, k);
  if (lugar == byName_.end() || !lugar->first.starts_with(k)) return nullptr;
  texto = lugar->second->Nome();
  return lugar->second;
}

void TWCollection::DistribuiMensagem(std::uint32_t mensagem) const {
  // A handler may change the collection; the members at the start get the message.
  const auto membros = byName_;
  for (const auto& [nome, objeto] : membros) objeto->TrataIMsg(mensagem);
}

int TWCollection::DistribuiFila(TIMsgQueue& fila) const {
  int entregues = 0;
  for (std::uint32_t mensagem = 0; fila.take(mensagem); ++entregues) DistribuiMensagem(mensagem);
  return entregues;
}

}  // namespace store
