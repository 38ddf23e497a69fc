#pragma once
// Where an export streams its bytes: a file being replaced, standard output, memory.
#include <string>
#include <string_view>

namespace lpbulk {

class TableOutput {
 public:
  virtual ~TableOutput() = default;
  virtual bool write(std::string_view bytes) = 0;
  // Text made in UTF-8 (the help, the version), which needs none of the
  // conversions write() may make for the table's bytes.
  virtual bool writeText(std::string_view text) { return write(text); }
  // Why the last write failed, naming the file ("" while none has).
  virtual const std::string& errorText() const = 0;
};

}  // namespace lpbulk
