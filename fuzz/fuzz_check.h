#pragma once
// The targets' property checks: a broken property stops the run, so libFuzzer
// keeps the input that broke it.
#include <cstdlib>

namespace fuzzing {

inline void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace fuzzing
