/*
 * Plain geometry for a drag: the rectangle between two corners, the signed size label and where it
 * stands, and the closed five-point outline.
 */
#include "apps/screengrab/selection.h"

#include <algorithm>
#include <cstdlib>

namespace screengrab {

QRect selectionRect(QPoint start, QPoint end) {
  // Example: start (10,20) and end (4,30) give x 4, y 20, width 6, height 10.
  return QRect(std::min(start.x(), end.x()), std::min(start.y(), end.y()), std::abs(start.x() - end.x()),
               std::abs(start.y() - end.y()));
}

QString sizeLabelText(QPoint start, QPoint pointer) {
  return QStringLiteral("w=%1 h=%2").arg(pointer.x() - start.x()).arg(pointer.y() - start.y());
}

QPoint sizeLabelPosition(QPoint pointer) { return pointer + QPoint(3, 3); }

std::array<QPoint, 5> rubberBand(QPoint start, QPoint end) {
  // The fifth point repeats start so that a polyline through all five closes the outline.
  return {start, QPoint(end.x(), start.y()), end, QPoint(start.x(), end.y()), start};
}

}  // namespace screengrab
