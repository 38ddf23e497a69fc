#pragma once
// The process's standard output as a table output ("--output -").
#include "apps/lpbulk/table_output.h"

namespace lpbulk {

class StandardOutput : public TableOutput {
 public:
  bool write(std::string_view bytes) override;
  const std::string& errorText() const override { return error_; }

 private:
  std::string error_;
};

}  // namespace lpbulk
