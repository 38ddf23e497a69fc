/*
 * Gives each store object a serial Id from a counter shared by the whole process and a name of at
 * most 15 characters. Creation and destruction are posted on the notification queue with that Id.
 * Names are stored as 16-byte text fields through encodeTextField and decodeTextField.
 */
#include "store/series/w_object.h"

#include "store/series/imsg_queue.h"
#include "store/series/stream.h"
#include "store/series/text_field.h"
#include "store/short_text.h"

namespace store {
namespace {

// Ids start at 1: 0 is what IdDoAtivo answers for "no object".
std::uint16_t g_lastId = 0;

// Pre-increment makes the first Id 1; being 16-bit, the counter wraps to 0 after 65535.
std::uint16_t nextId() { return ++g_lastId; }

std::string nameFromStream(Stream& stream) {
  std::array<unsigned char, TWObject::kNameBytes> field{};
  stream.readOrThrow(field.data(), field.size(), "nome do objeto");
  // A length byte above 15 raises EStoreError.
  return decodeTextField(field.data(), TWObject::kMaxName, "Nome");
}

}  // namespace

TWObject::TWObject(std::string_view name) : id_(nextId()), nome_(firstCharacters(name, kMaxName)) {
  PoeIMsg(imsg::ObjectCreated);
}

// The name is read before the Id is taken, so a stream that fails does not use up an Id.
TWObject::TWObject(Stream& stream) : nome_(nameFromStream(stream)) {
  id_ = nextId();
  PoeIMsg(imsg::ObjectCreated);
}

TWObject::~TWObject() { PoeIMsg(imsg::ObjectDestroyed); }

void TWObject::Store(Stream& stream) const {
  const auto field = encodeName();
  stream.writeOrThrow(field.data(), field.size(), "nome do objeto " + nome_);
}

void TWObject::PoeIMsg(std::uint16_t code) const { IMsgQueue().post(makeMessage(code, id_)); }

// The name is cut to 15 characters, like the one the constructor keeps.
void TWObject::setNome(std::string_view name) { nome_ = firstCharacters(name, kMaxName); }

std::array<unsigned char, TWObject::kNameBytes> TWObject::encodeName() const {
  std::array<unsigned char, kNameBytes> field{};
  // Raises EStoreError when the name cannot be encoded in Windows-1252.
  encodeTextField(nome_, kMaxName, field.data(), "Nome");
  return field;
}

void resetObjectIds() { g_lastId = 0; }

}  // namespace store
