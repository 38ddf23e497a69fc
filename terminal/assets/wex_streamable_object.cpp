/*
 * Reads and writes the version byte that starts an object's stream form; descendants put their
 * data after it.
 */
#include "terminal/assets/wex_streamable_object.h"

#include "store/series/stream.h"

namespace terminal {

TWexStreamableObject::TWexStreamableObject(store::Stream& stream) {
  stream.readOrThrow(&versao_, 1, "versão do objeto");
}

void TWexStreamableObject::Store(store::Stream& stream) const { stream.writeOrThrow(&versao_, 1, "versão do objeto"); }

}  // namespace terminal
