#include "store/series/w_object.h"

#include "store/series/campo_de_texto.h"
#include "store/series/fluxo.h"
#include "store/series/imsg_queue.h"
#include "store/texto_curto.h"

namespace store {
namespace {

// Ids start at 1: 0 is what IdDoAtivo answers for "no object".
std::uint16_t g_ultimoId = 0;

std::uint16_t novoId() { return ++g_ultimoId; }

std::string nomeDoFluxo(TFluxo& fluxo) {
  std::array<unsigned char, TWObject::kBytesDoNome> campo{};
  fluxo.LeOuLevanta(campo.data(), campo.size(), "nome do objeto");
  return DecodificaCampoDeTexto(campo.data(), TWObject::kMaximoNome, "Nome");
}

}  // namespace

TWObject::TWObject(std::string_view nome) : id_(novoId()), nome_(PrimeirosCaracteres(nome, kMaximoNome)) {
  PoeIMsg(imsg::ObjetoCriado);
}

TWObject::TWObject(TFluxo& fluxo) : nome_(nomeDoFluxo(fluxo)) {
  id_ = novoId();
  PoeIMsg(imsg::ObjetoCriado);
}

TWObject::~TWObject() { PoeIMsg(imsg::ObjetoDestruido); }

void TWObject::Store(TFluxo& fluxo) const {
  const auto campo = CodificaNome();
  fluxo.EscreveOuLevanta(campo.data(), campo.size(), "nome do objeto " + nome_);
}

void TWObject::PoeIMsg(std::uint16_t codigo) const { IMsgQueue().Poe(MensagemI(codigo, id_)); }

void TWObject::DefineNome(std::string_view nome) { nome_ = PrimeirosCaracteres(nome, kMaximoNome); }

std::array<unsigned char, TWObject::kBytesDoNome> TWObject::CodificaNome() const {
  std::array<unsigned char, kBytesDoNome> campo{};
  CodificaCampoDeTexto(nome_, kMaximoNome, campo.data(), "Nome");
  return campo;
}

void ReiniciaIdsDeObjetos() { g_ultimoId = 0; }

}  // namespace store
