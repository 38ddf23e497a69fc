#pragma once
// The system clipboard through Qt, for programs with a QGuiApplication. On X11
// the clipboard lives with its owner: what a program puts there stays
// pasteable while the program runs.
#include <QImage>

#include "platform/clipboard.h"

namespace platform {

class QtClipboard : public Clipboard {
 public:
  void setText(const std::string& text) override;
  void setPicture(const ClipboardPicture& picture) override;
  std::optional<ClipboardPicture> picture() const override;
  bool hasPicture() const override;
  void clear() override;
};

// Conversions between Qt's pictures and the clipboard's; a null image gives an
// empty picture and back.
ClipboardPicture toClipboardPicture(const QImage& image);
QImage toQImage(const ClipboardPicture& picture);

}  // namespace platform
