#pragma once
// The arithmetic of the rectangle dragged on the screen and of the size label
// that follows the pointer.
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>

namespace screengrab {

// The screen rectangle between the two corners, whichever way the drag went:
// |dx| by |dy| pixels from the smaller coordinates. Empty for a click.
QRect selectionRect(QPoint start, QPoint end);
// "w=" dx " h=" dy, signed: negative when dragging left or up.
QString sizeLabelText(QPoint start, QPoint pointer);
// Where the size label stands: 3 pixels right of and below the pointer.
QPoint sizeLabelPosition(QPoint pointer);
// The rubber band's outline: start, (end.x, start.y), end, (start.x, end.y), start.
std::array<QPoint, 5> rubberBand(QPoint start, QPoint end);

}  // namespace screengrab
