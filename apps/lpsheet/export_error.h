#pragma once
// The wizard's own refusals. Their Portuguese texts reach the user as they are.
#include <stdexcept>

namespace lpsheet {

class ESheetExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace lpsheet
