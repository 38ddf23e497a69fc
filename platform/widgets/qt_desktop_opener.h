#pragma once
// The desktop's viewers and browser through Qt's desktop services, which hand
// the file or address to the desktop's own opener.
#include "platform/desktop_opener.h"

namespace platform {

class QtDesktopOpener : public DesktopOpener {
 public:
  bool showDocument(const std::filesystem::path& file) override;
  bool showWebAddress(const std::string& address) override;
};

}  // namespace platform
