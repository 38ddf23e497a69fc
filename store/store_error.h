#pragma once
// Exceptions raised by the store's classes. Their texts are Portuguese, as the
// programs show them to the user in their standard error box.
#include <stdexcept>
#include <string>

namespace store {

class EStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A record read or write that the file could not satisfy (a read past the end).
class EInOutError : public EStoreError {
 public:
  using EStoreError::EStoreError;
};

}  // namespace store
