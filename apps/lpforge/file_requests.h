#pragma once
// The editor's file dialogs: a caption, the file types and the extension added
// to a name typed without one.
#include <string>

#include "platform/dialogs.h"

namespace lpforge {

inline platform::FileDialogRequest fileRequest(std::string caption, std::string filter = {},
                                               std::string defaultExtension = {}) {
  platform::FileDialogRequest request;
  request.caption = std::move(caption);
  request.filter = std::move(filter);
  request.defaultExtension = std::move(defaultExtension);
  return request;
}

}  // namespace lpforge
