#include "store/series/w_object.h"

#include "store/series/imsg_queue.h"
#include "store/series/stream.h"
#include "store/series/text_field.h"
#include "store/short_text.h"

namespace store {
namespace {

// Ids start at 1: 0 is what IdDoAtivo answers for "no object".
std::uint16_t g_ultimoId = 0;

std::uint16_t novoId() { return ++g_ultimoId; }

std::string nomeDoFluxo(Stream& fluxo) {
  std::array<unsigned char, TWObject::kNameBytes> campo{};
  fluxo.readOrThrow(campo.data(), campo.size(), "nome do objeto");
  return decodeTextField(campo.data(), TWObject::kMaxName, "Nome");
}

}  // namespace

TWObject::TWObject(std::string_view nome) : id_(novoId()), nome_(firstCharacters(nome, kMaxName)) {
  PoeIMsg(imsg::ObjectCreated);
}

TWObject::TWObject(Stream& fluxo) : nome_(nomeDoFluxo(fluxo)) {
  id_ = novoId();
  PoeIMsg(imsg::ObjectCreated);
}

TWObject::~TWObject() { PoeIMsg(imsg::ObjectDestroyed); }

void TWObject::Store(Stream& fluxo) const {
  const auto campo = encodeName();
  fluxo.writeOrThrow(campo.data(), campo.size(), "nome do objeto " + nome_);
}

void TWObject::PoeIMsg(std::uint16_t codigo) const { IMsgQueue().post(makeMessage(codigo, id_)); }

void TWObject::setNome(std::string_view nome) { nome_ = firstCharacters(nome, kMaxName); }

std::array<unsigned char, TWObject::kNameBytes> TWObject::encodeName() const {
  std::array<unsigned char, kNameBytes> campo{};
  encodeTextField(nome_, kMaxName, campo.data(), "Nome");
  return campo;
}

void resetObjectIds() { g_ultimoId = 0; }

}  // namespace store
