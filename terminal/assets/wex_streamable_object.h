#pragma once
// A persistent object that carries a version byte; descendants append their data.
#include <cstdint>

namespace store {
class Stream;
}

namespace terminal {

class TWexStreamableObject {
 public:
  TWexStreamableObject() = default;
  // Raises EStoreError when the byte cannot be read.
  explicit TWexStreamableObject(store::Stream& stream);
  virtual ~TWexStreamableObject() = default;

  virtual void Store(store::Stream& stream) const;
  std::uint8_t versao() const { return versao_; }

 private:
  std::uint8_t versao_ = 1;
};

}  // namespace terminal
