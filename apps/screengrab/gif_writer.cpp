#include "apps/screengrab/gif_writer.h"

#include <gif_lib.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace screengrab {
namespace {

constexpr const char* kCredit = "screengrab " LP_VERSION " (giflib)";
constexpr std::size_t kFlushBytes = 1 << 16;

// The picture's colours (0x00RRGGBB) and its pixels as indices into them, rows
// in interlaced order.
struct IndexedPicture {
  std::vector<std::uint32_t> colours;
  std::vector<GifByteType> indices;
};

// An open-addressing set of at most 256 colours: a screen's pixels are looked up
// millions of times, so no allocation or node walk per pixel.
class ColourTable {
 public:
  explicit ColourTable(std::vector<std::uint32_t>& colours) : colours_(colours) {}
  // The colour's index, adding it when new; -1 when a 257th colour comes.
  int indexOf(std::uint32_t rgb) {
    const std::uint32_t key = rgb | 0xFF000000u;  // never the empty slot's 0
    std::uint32_t slot = (key * 0x9E3779B1u) >> (32 - kBits);
    for (;; slot = (slot + 1) & (kSlots - 1)) {
      if (keys_[slot] == key) return values_[slot];
      if (keys_[slot] == 0) break;
    }
    if (colours_.size() == 256) return -1;
    keys_[slot] = key;
    values_[slot] = static_cast<std::uint8_t>(colours_.size());
    colours_.push_back(rgb & 0xFFFFFFu);
    return values_[slot];
  }

 private:
  static constexpr int kBits = 10;
  static constexpr std::uint32_t kSlots = 1u << kBits;
  std::vector<std::uint32_t>& colours_;
  std::array<std::uint32_t, kSlots> keys_{};
  std::array<std::uint8_t, kSlots> values_{};
};

// False when the picture holds more than 256 colours.
bool indexColours(const QImage& rgb, IndexedPicture& indexed) {
  const int width = rgb.width();
  indexed.colours.clear();
  indexed.indices.resize(static_cast<std::size_t>(width) * rgb.height());
  ColourTable table(indexed.colours);
  GifByteType* out = indexed.indices.data();
  // Neighbouring pixels of a screen mostly repeat: the last one is kept at hand.
  std::uint32_t last = 0;
  int lastIndex = -1;
  for (const int row : interlacedRows(rgb.height())) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(row));
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = line[x] & 0xFFFFFFu;
      if (pixel != last || lastIndex < 0) {
        lastIndex = table.indexOf(pixel);
        if (lastIndex < 0) return false;
        last = pixel;
      }
      *out++ = static_cast<GifByteType>(lastIndex);
    }
  }
  return true;
}

// Median cut down to 256 colours; the picture comes back in those colours.
QImage reduceTo256Colours(const QImage& rgb, std::string& error) {
  const std::size_t count = static_cast<std::size_t>(rgb.width()) * rgb.height();
  std::vector<GifByteType> red(count), green(count), blue(count), indices(count);
  std::size_t i = 0;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x, ++i) {
      red[i] = static_cast<GifByteType>(qRed(line[x]));
      green[i] = static_cast<GifByteType>(qGreen(line[x]));
      blue[i] = static_cast<GifByteType>(qBlue(line[x]));
    }
  }
  int size = 256;
  std::array<GifColorType, 256> map{};
  if (GifQuantizeBuffer(static_cast<unsigned>(rgb.width()), static_cast<unsigned>(rgb.height()), &size, red.data(),
                        green.data(), blue.data(), indices.data(), map.data()) != GIF_OK) {
    error = "não foi possível reduzir a imagem a 256 cores";
    return {};
  }
  QImage reduced(rgb.size(), QImage::Format_RGB32);
  i = 0;
  for (int y = 0; y < reduced.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(reduced.scanLine(y));
    for (int x = 0; x < reduced.width(); ++x, ++i) {
      const GifColorType& c = map[indices[i]];
      line[x] = qRgb(c.Red, c.Green, c.Blue);
    }
  }
  return reduced;
}

// giflib hands its output in small pieces; they reach the sink in large ones.
struct Output {
  const ByteSink& sink;
  std::string buffer;
  bool failed = false;

  bool flush() {
    if (!failed && !buffer.empty() && !sink(buffer)) failed = true;
    buffer.clear();
    return !failed;
  }
};

int writeToOutput(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* output = static_cast<Output*>(gif->UserData);
  output->buffer.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  if (output->buffer.size() >= kFlushBytes && !output->flush()) return 0;
  return length;
}

struct MapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

bool writeIndexed(int width, int height, const IndexedPicture& picture, Output& output, std::string& error) {
  int bits = 1;
  while ((std::size_t{1} << bits) < picture.colours.size()) ++bits;
  // Entries past the picture's colours stay zero.
  std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(1 << bits, nullptr));
  int code = E_GIF_ERR_NOT_ENOUGH_MEM;
  GifFileType* gif = map ? EGifOpen(&output, writeToOutput, &code) : nullptr;
  if (!gif) {
    error = GifErrorString(code);
    return false;
  }
  for (std::size_t i = 0; i < picture.colours.size(); ++i)
    map->Colors[i] = {static_cast<GifByteType>(picture.colours[i] >> 16),
                      static_cast<GifByteType>(picture.colours[i] >> 8), static_cast<GifByteType>(picture.colours[i])};
  // No disposal, no user input, no transparency (its index left 0), delay 0.
  const GifByteType controlBytes[4] = {0, 0, 0, 0};
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, width, height, bits, 0, map.get()) == GIF_OK &&
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof controlBytes, controlBytes) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, width, height, true, nullptr) == GIF_OK;
  // The indices are already in the file's row order.
  auto* row = const_cast<GifByteType*>(picture.indices.data());
  for (int y = 0; ok && y < height; ++y, row += width) ok = EGifPutLine(gif, row, width) == GIF_OK;
  ok = ok && EGifPutComment(gif, kCredit) == GIF_OK;
  if (!ok) code = gif->Error;
  int closeCode = E_GIF_SUCCEEDED;
  ok = EGifCloseFile(gif, &closeCode) == GIF_OK && ok;
  if (ok) return true;
  error = GifErrorString(code != E_GIF_SUCCEEDED ? code : closeCode);
  return false;
}

}  // namespace

std::vector<int> interlacedRows(int height) {
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(std::max(height, 0)));
  constexpr int kStart[] = {0, 4, 2, 1};
  constexpr int kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int row = kStart[pass]; row < height; row += kStep[pass]) rows.push_back(row);
  return rows;
}

bool encodeGif(const QImage& picture, const ByteSink& sink, std::string& error) {
  if (picture.isNull() || picture.width() > 0xFFFF || picture.height() > 0xFFFF) {
    error = picture.isNull() ? "não há imagem" : "a imagem passa de 65535 pontos, o limite do formato GIF";
    return false;
  }
  QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  IndexedPicture indexed;
  if (!indexColours(rgb, indexed)) {
    rgb = reduceTo256Colours(rgb, error);
    if (rgb.isNull()) return false;
    indexColours(rgb, indexed);
  }
  Output output{sink, {}, false};
  output.buffer.reserve(kFlushBytes + 256);
  if (!writeIndexed(rgb.width(), rgb.height(), indexed, output, error)) {
    if (output.failed) error.clear();  // the sink's own reason is the one to give
    return false;
  }
  return output.flush();
}

}  // namespace screengrab
