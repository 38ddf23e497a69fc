#pragma once
#include <string>

#include "apps/lpbulk/table_output.h"

namespace lptest {

// Collects what an export writes, for comparing bytes.
class StringOutput : public lpbulk::TableOutput {
 public:
  bool write(std::string_view bytes) override {
    text.append(bytes);
    return true;
  }
  const std::string& errorText() const override { return noError_; }
  std::string text;

 private:
  std::string noError_;
};

}  // namespace lptest
