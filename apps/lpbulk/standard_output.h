#pragma once
// The process's standard output as a table output ("--output -").
#include "apps/lpbulk/table_output.h"

namespace lpbulk {

class StandardOutput : public TableOutput {
 public:
  // A terminal shows UTF-8: the table's Windows-1252 bytes are converted for it;
  // a pipe or a file gets them as they are.
  explicit StandardOutput(bool toTerminal) : toTerminal_(toTerminal) {}

  bool write(std::string_view bytes) override;
  bool writeText(std::string_view text) override;
  const std::string& errorText() const override { return error_; }

 private:
  bool put(std::string_view bytes);

  bool toTerminal_;
  std::string error_;
};

}  // namespace lpbulk
