/*
 * Saves a picture in the chosen format. GIF bytes are streamed from encodeGif into an
 * AtomicFileWriter and committed at the end. BMP and JPEG are encoded by Qt into memory and then
 * passed to writeFileAtomically. Every failure leaves its reason in `error`.
 */
#include "apps/screengrab/picture_file.h"

#include <QBuffer>
#include <QImageWriter>

#include "apps/screengrab/gif_writer.h"
#include "platform/file.h"

namespace screengrab {
namespace {

// A picture with no alpha channel returns true at once; otherwise every pixel is checked, stopping
// at the first one whose alpha is below 255.
bool isOpaque(const QImage& picture) {
  if (!picture.hasAlphaChannel()) return true;
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(line[x]) != 255) return false;
  }
  return true;
}

bool writeWithQt(const QImage& picture, const std::filesystem::path& file, const char* format, std::string& error) {
  // The encoding goes into memory first, so the file is written only after Qt's writer succeeded.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  // Clipboard pictures carry an alpha channel even when every pixel is opaque;
  // a screen's picture is written as the 24-bit bitmap it is.
  if (!writer.write(isOpaque(picture) ? picture.convertToFormat(QImage::Format_RGB32) : picture)) {
    error = "Erro na gravação do arquivo " + file.string() + ": " + writer.errorString().toStdString();
    return false;
  }
  return platform::writeFileAtomically(file, std::string_view(bytes.constData(), bytes.size()), error);
}

bool writeGif(const QImage& picture, const std::filesystem::path& file, std::string& error) {
  platform::AtomicFileWriter writer(file);
  if (!writer.open()) {
    error = writer.errorText();
    return false;
  }
  if (!encodeGif(
          picture, [&writer](std::string_view bytes) { return writer.write(bytes); }, error)) {
    // encodeGif leaves `error` empty when the sink refused, and then the writer's own error text
    // is used instead.
    error = error.empty() ? writer.errorText() : "Erro na gravação do arquivo " + file.string() + ": " + error;
    return false;
  }
  // The commit happens only after every byte was written; a failed commit reports the writer's
  // error text.
  if (writer.commit()) return true;
  error = writer.errorText();
  return false;
}

}  // namespace

bool writePicture(const QImage& picture, const std::filesystem::path& file, ImageFormat format, std::string& error) {
  switch (format) {
    case ImageFormat::Gif: return writeGif(picture, file, error);
    case ImageFormat::Bmp: return writeWithQt(picture, file, "bmp", error);
    case ImageFormat::Jpeg: return writeWithQt(picture, file, "jpeg", error);
  }
  // Reached only when `format` holds a value outside the enum's three cases.
  return false;
}

}  // namespace screengrab
