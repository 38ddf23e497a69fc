/*
 * Draws the program's built-in pictures with QPainter on in-memory images. The header logo is a
 * navy ground with white bars and an orange curve; each trend mark is a coloured disc on white
 * with one or two white arrows. trendPicture picks a colour and an angle from a table indexed by
 * the trend, disc paints the ground, and drawArrow rotates the arrow shape about the picture's
 * centre.
 */
#include "apps/assetreport/report_artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "apps/assetreport/asset_report_db.h"

namespace assetreport {
namespace {

const QColor kNavy(0, 0, 128);

// An arrow pointing right along the x axis, centred on the origin, 60 long.
QPolygonF arrow() { return QPolygonF({{-30, -8}, {6, -8}, {6, -22}, {30, 0}, {6, 22}, {6, 8}, {-30, 8}}); }

QImage disc(const QColor& colour) {
  QImage image(kTrendPictureSize, kTrendPictureSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour.darker(130), 3));
  p.setBrush(colour);
  p.drawEllipse(QRectF(4, 4, 92, 92));
  return image;
}

// The arrow is rotated about (50, 50) and then shifted by offset along the rotated y axis. For
// trend 3, 0° with offset -14 gives an arrow 14 above the centre pointing right, and 180° with -14
// gives one 14 below pointing left. A scale of 0.7 shortens the 60-long arrow to 42.
void drawArrow(QImage& image, double angle, double offset = 0, double scale = 1) {
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.translate(50, 50);
  p.rotate(angle);
  p.translate(0, offset);
  p.scale(scale, scale);
  p.drawPolygon(arrow());
}

}  // namespace

QImage logoPicture() {
  QImage image(93, 27, QImage::Format_RGB32);
  image.fill(kNavy);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255));
  const double heights[] = {7, 11, 9, 15, 13, 19};
  for (int i = 0; i < 6; ++i) p.drawRect(QRectF(6 + i * 8, 23 - heights[i], 5, heights[i]));
  QPainterPath line;
  line.moveTo(6, 18);
  line.cubicTo(30, 16, 45, 8, 88, 4);
  p.setPen(QPen(QColor(255, 160, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(line);
  return image;
}

QImage trendPicture(std::int32_t trend) {
  // This range check guards the kMarks index; any value outside it yields a null image.
  if (trend < 0 || trend >= kTrendCount) return {};
  // "Igual" points right, "Alta" up, "Baixa" down; "Indefinida" both ways.
  static const struct {
    QColor colour;
    double angle;
  } kMarks[] = {
      {QColor(40, 90, 200), 0}, {QColor(0, 150, 60), -45}, {QColor(200, 30, 30), 45}, {QColor(130, 130, 130), 0}};
  const auto& mark = kMarks[trend];
  QImage image = disc(mark.colour);
  // Trend 3 ignores its table angle and draws two half-size arrows instead of one.
  if (trend == 3) {
    drawArrow(image, 0, -14, 0.7);
    drawArrow(image, 180, -14, 0.7);
  } else {
    drawArrow(image, mark.angle);
  }
  return image;
}

}  // namespace assetreport
