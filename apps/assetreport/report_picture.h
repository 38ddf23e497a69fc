#pragma once
// A report item's chart picture, held as the complete BMP file the report file
// carries. Pictures read from a report keep their bytes, so a report saved
// again gives back the file it was loaded from; a new picture is written in its
// own pixel format (1, 8, 24 or 32 bits).
#include <QImage>

#include <filesystem>
#include <optional>
#include <string>

namespace assetreport {

class ReportPicture {
 public:
  ReportPicture() = default;  // no picture

  // The image as a BMP of `bitCount` bits per pixel (1, 8, 24 or 32); 0 picks
  // the image's own format. A null image gives an empty picture.
  static ReportPicture fromImage(const QImage& image, int bitCount = 0);
  // BMP bytes as a report file holds them; nullopt, with the reason in `error`,
  // when Qt's reader cannot decode them within its allocation limit.
  static std::optional<ReportPicture> fromBmp(std::string bytes, std::string& error);
  // Any image file Qt reads; a BMP file keeps its bits per pixel.
  static std::optional<ReportPicture> fromImageFile(const std::filesystem::path& file, std::string& error);

  bool isEmpty() const { return bmp_.empty(); }
  const std::string& bmp() const { return bmp_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Decoded anew on each call: items keep only the file's bytes.
  QImage image() const;

  friend bool operator==(const ReportPicture&, const ReportPicture&) = default;

 private:
  std::string bmp_;
  int width_ = 0;
  int height_ = 0;
};

// The bits per pixel a new BMP of `image` gets: 1 and 8 for indexed and grey
// images, 32 for images with alpha, else 24.
int ownBitCount(const QImage& image);
// A BMP file (file header, info header, colour table, bottom-up rows).
std::string encodeBmp(const QImage& image, int bitCount);

}  // namespace assetreport
