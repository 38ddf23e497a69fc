/*
 * Builds fixed RGB32 test pictures and measures how two pictures differ. No clock or outside
 * random source is used, so every run draws the same pixels.
 */
#include "tests/screengrab/pictures.h"

#include <cstdlib>

namespace lptest {

QImage solidPicture(int width, int height, QRgb colour) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(colour);
  return picture;
}

QImage patternPicture(int width, int height, int colours) {
  QImage picture(width, height, QImage::Format_RGB32);
  unsigned state = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Runs of one colour, as windows and text give, with every colour present.
      const int n = (y * width + x) < colours ? (y * width + x) : static_cast<int>((state >> 16) % colours);
      if (x % 7 == 0) state = state * 1103515245u + 12345u;
      // 37 is odd, so n*37 mod 256 differs for each n below 256, and up to 256 indexes give
      // distinct colours.
      picture.setPixel(x, y, qRgb((n * 37) & 255, (n * 91 + n / 7) & 255, (n * 53 + n / 3) & 255));
    }
  return picture;
}

QImage gradientPicture(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x + y) & 255));
  return picture;
}

int differingPixels(const QImage& a, const QImage& b) {
  // A size mismatch returns both areas added, so it reads as differing unless both pictures have
  // no pixels.
  if (a.size() != b.size()) return a.width() * a.height() + b.width() * b.height();
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) count += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
  return count;
}

double meanDifference(const QImage& a, const QImage& b) {
  const QImage ra = a.convertToFormat(QImage::Format_RGB32);
  const QImage rb = b.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int y = 0; y < ra.height(); ++y)
    for (int x = 0; x < ra.width(); ++x) {
      const QRgb p = ra.pixel(x, y);
      const QRgb q = rb.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  // The sum covers every channel of every pixel of a, so blue off by 12 everywhere gives 4.
  return sum / (3.0 * ra.width() * ra.height());
}

}  // namespace lptest
