#pragma once
// The system clipboard through Qt, for programs with a QGuiApplication.
#include "platform/clipboard.h"

namespace platform {

class QtClipboard : public Clipboard {
 public:
  void setText(const std::string& text) override;
};

}  // namespace platform
