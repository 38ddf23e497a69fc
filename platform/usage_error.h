#pragma once
// Arguments a command line cannot run with. Programs tell it apart from a failed
// run: they print its message and exit with their usage status.
#include <stdexcept>

namespace platform {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace platform
