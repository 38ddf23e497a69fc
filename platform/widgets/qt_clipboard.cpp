/*
 * Implements Clipboard on QGuiApplication's clipboard, and converts between QImage and
 * ClipboardPicture, whose pixels hold width × height 32-bit values with one row after another.
 * Images are brought to Format_ARGB32 and copied one scan line at a time in both directions.
 */
#include "platform/widgets/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <cstring>

namespace platform {

void QtClipboard::setText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void QtClipboard::setPicture(const ClipboardPicture& picture) {
  QGuiApplication::clipboard()->setImage(toQImage(picture));
}

std::optional<ClipboardPicture> QtClipboard::picture() const {
  const QImage image = QGuiApplication::clipboard()->image();
  if (image.isNull()) return std::nullopt;
  return toClipboardPicture(image);
}

// Looks only at the clipboard's MIME data, without decoding an image as picture() does.
bool QtClipboard::hasPicture() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasImage();
}

void QtClipboard::clear() { QGuiApplication::clipboard()->clear(); }

ClipboardPicture toClipboardPicture(const QImage& image) {
  if (image.isNull()) return {};
  // Converting first makes every source format yield 32-bit ARGB words in the picture.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  ClipboardPicture picture{argb.width(), argb.height(), {}};
  picture.pixels.resize(static_cast<std::size_t>(argb.width()) * argb.height());
  for (int y = 0; y < argb.height(); ++y)
    std::memcpy(picture.pixels.data() + static_cast<std::size_t>(y) * argb.width(), argb.constScanLine(y),
                static_cast<std::size_t>(argb.width()) * sizeof(std::uint32_t));
  return picture;
}

QImage toQImage(const ClipboardPicture& picture) {
  // A size that is not positive, or a pixel count other than width × height (3×2 with 5 pixels),
  // gives a null QImage.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height)
    return {};
  QImage image(picture.width, picture.height, QImage::Format_ARGB32);
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(image.scanLine(y), picture.pixels.data() + static_cast<std::size_t>(y) * picture.width,
                static_cast<std::size_t>(picture.width) * sizeof(std::uint32_t));
  return image;
}

}  // namespace platform
