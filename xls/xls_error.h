#pragma once
// Raised by the workbook writer. The texts are Portuguese, as the programs show
// them to the user in their standard error box.
#include <stdexcept>

namespace xls {

class EXlsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace xls
