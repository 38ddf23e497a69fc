#pragma once
// The process's standard output as a table output ("--output -").
#include "apps/lpbulk/table_output.h"

namespace lpbulk {

class StandardOutput : public TableOutput {
 public:
  bool write(std::string_view bytes) override;
  std::string failure() const override { return failure_; }

 private:
  std::string failure_;
};

}  // namespace lpbulk
