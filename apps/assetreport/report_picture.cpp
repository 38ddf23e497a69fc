/*
 * Converts between QImage and the BMP bytes a ReportPicture holds. Bytes taken from a report are
 * only decoded to check them and learn the size, then kept unchanged; pictures made from an image
 * or an image file are encoded by encodeBmp as an uncompressed BMP, with a colour table at 1 and 8
 * bits. Every decode goes through Qt's reader under the allocation limit, and image() decodes the
 * held bytes again on each call.
 */
#include "apps/assetreport/report_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "apps/assetreport/le_bytes.h"

namespace assetreport {
namespace {

// Qt's reader refuses pictures that would take more memory than this.
constexpr int kAllocationLimitMb = 256;
// The BMP file header and info header sizes; the pixels start after both plus four bytes for each
// colour table entry.
constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

// An empty `format` lets Qt detect the format from the data; a failed read or a null image leaves
// Qt's error string in `error`.
std::optional<QImage> decode(QIODevice& device, const QByteArray& format, std::string& error) {
  QImageReader reader(&device, format);
  reader.setAllocationLimit(kAllocationLimitMb);
  QImage image;
  if (!reader.read(&image) || image.isNull()) {
    error = reader.errorString().toStdString();
    return std::nullopt;
  }
  return image;
}

// The indexed image a 1- or 8-bit BMP is written from.
QImage indexedFor(const QImage& image, int bitCount) {
  // MonoLSB is converted as well: its bit order within a byte differs from the
  // most-significant-first order of a 1-bit BMP row.
  if (bitCount == 1) return image.format() == QImage::Format_Mono ? image : image.convertToFormat(QImage::Format_Mono);
  if (image.format() == QImage::Format_Indexed8) return image;
  return image.convertToFormat(QImage::Format_Indexed8);
}

}  // namespace

// Grayscale8 counts as 8 bits; indexedFor later converts it to Indexed8 so that it gets a colour
// table.
int ownBitCount(const QImage& image) {
  switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return 1;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8: return 8;
    default: return image.hasAlphaChannel() ? 32 : 24;
  }
}

std::string encodeBmp(const QImage& source, int bitCount) {
  QImage image;
  QList<QRgb> table;
  if (bitCount == 1 || bitCount == 8) {
    image = indexedFor(source, bitCount);
    table = image.colorTable();
    // A 1-bit table always has exactly two entries, padded with zero colours or cut; an 8-bit
    // table gets at least one entry.
    table.resize(bitCount == 1 ? 2 : std::max<qsizetype>(table.size(), 1));
  } else {
    // 24 and 32 bits both go through 32-bit QRgb formats so that each scan line can be read as
    // QRgb values; RGB32 drops the alpha for 24 bits.
    image = source.convertToFormat(bitCount == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  }
  const int width = image.width();
  const int height = image.height();
  // Rows are padded to a multiple of four bytes: width 10 at 24 bits gives (240 + 31) / 32 = 8
  // words, 32 bytes for 30 bytes of pixels; at 1 bit it gives 4 bytes.
  const std::uint32_t rowBytes = ((static_cast<std::uint32_t>(width) * bitCount + 31) / 32) * 4;
  const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
  // For example, 8 bits with 256 table entries put the pixels at 14 + 40 + 1024 = 1078.
  const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize + static_cast<std::uint32_t>(table.size()) * 4;

  std::string out;
  out.reserve(offset + imageBytes);
  out += "BM";
  // The file size, then the two reserved 16-bit fields written as one zero.
  appendLe32(out, offset + imageBytes);
  appendLe32(out, 0);
  appendLe32(out, offset);
  appendLe32(out, kInfoHeaderSize);
  appendLe32(out, static_cast<std::uint32_t>(width));
  // A positive height marks the rows as stored bottom-up.
  appendLe32(out, static_cast<std::uint32_t>(height));
  appendLe16(out, 1);
  appendLe16(out, static_cast<std::uint16_t>(bitCount));
  appendLe32(out, 0);  // uncompressed
  appendLe32(out, imageBytes);
  // Zero pixels per metre on both axes, then the number of table colours, then zero important
  // colours.
  appendLe32(out, 0);
  appendLe32(out, 0);
  appendLe32(out, static_cast<std::uint32_t>(table.size()));
  appendLe32(out, 0);
  // Table entries are stored as blue, green, red and a zero byte.
  for (QRgb c : table) {
    out.push_back(static_cast<char>(qBlue(c)));
    out.push_back(static_cast<char>(qGreen(c)));
    out.push_back(static_cast<char>(qRed(c)));
    out.push_back('\0');
  }
  const std::size_t start = out.size();
  // Zero-filled first, so row padding and any bytes beyond the pixels stay zero.
  out.resize(start + imageBytes, '\0');
  char* pixels = out.data() + start;
  for (int y = 0; y < height; ++y) {
    // Bottom-up: with height 3, image row 0 lands in file row 2.
    char* row = pixels + static_cast<std::size_t>(height - 1 - y) * rowBytes;
    const uchar* line = image.constScanLine(y);
    if (bitCount == 1 || bitCount == 8) {
      // Only the bytes the pixels use are copied, e.g. width 10 at 1 bit copies 2 bytes; the row's
      // padding keeps its zeros.
      std::memcpy(row, line, (static_cast<std::size_t>(width) * bitCount + 7) / 8);
      continue;
    }
    const auto* rgb = reinterpret_cast<const QRgb*>(line);
    const int step = bitCount / 8;
    for (int x = 0; x < width; ++x) {
      char* p = row + static_cast<std::size_t>(x) * step;
      p[0] = static_cast<char>(qBlue(rgb[x]));
      p[1] = static_cast<char>(qGreen(rgb[x]));
      p[2] = static_cast<char>(qRed(rgb[x]));
      if (step == 4) p[3] = static_cast<char>(qAlpha(rgb[x]));
    }
  }
  return out;
}

// Width and height come from the source image; the indexed conversion keeps its size.
ReportPicture ReportPicture::fromImage(const QImage& image, int bitCount) {
  ReportPicture picture;
  if (image.isNull()) return picture;
  picture.bmp_ = encodeBmp(image, bitCount == 0 ? ownBitCount(image) : bitCount);
  picture.width_ = image.width();
  picture.height_ = image.height();
  return picture;
}

// The QByteArray wraps the storage of `bytes` without copying it, so `bytes` is moved into the
// picture only after decoding is over.
std::optional<ReportPicture> ReportPicture::fromBmp(std::string bytes, std::string& error) {
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  const auto image = decode(buffer, "bmp", error);
  if (!image) return std::nullopt;
  ReportPicture picture;
  picture.width_ = image->width();
  picture.height_ = image->height();
  picture.bmp_ = std::move(bytes);
  return picture;
}

std::optional<ReportPicture> ReportPicture::fromImageFile(const std::filesystem::path& file, std::string& error) {
  QFile device(QString::fromStdString(file.string()));
  if (!device.open(QIODevice::ReadOnly)) {
    error = file.string() + ": " + device.errorString().toStdString();
    return std::nullopt;
  }
  // A BMP's bits per pixel sit at a fixed place of its header; Qt widens 24 bits to 32.
  int bitCount = 0;
  // peek leaves the device at its start, so decode still reads the whole file.
  const QByteArray head = device.peek(kFileHeaderSize + 16);
  if (head.size() >= kFileHeaderSize + 16 && head.startsWith("BM")) {
    // biBitCount, little-endian at byte 28: the 14-byte file header, then the info header's size,
    // width, height and planes. Values other than 1, 8, 24 and 32 leave 0, so ownBitCount picks
    // the depth.
    const int bits = static_cast<unsigned char>(head[28]) | (static_cast<unsigned char>(head[29]) << 8);
    if (bits == 1 || bits == 8 || bits == 24 || bits == 32) bitCount = bits;
  }
  std::string reason;
  const auto image = decode(device, QByteArray(), reason);
  if (!image) {
    error = file.string() + ": " + reason;
    return std::nullopt;
  }
  return fromImage(*image, bitCount);
}

// A decode failure gives a null QImage; its reason is dropped.
QImage ReportPicture::image() const {
  if (isEmpty()) return {};
  QByteArray data = QByteArray::fromRawData(bmp_.data(), static_cast<qsizetype>(bmp_.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  std::string error;
  return decode(buffer, "bmp", error).value_or(QImage());
}

}  // namespace assetreport
