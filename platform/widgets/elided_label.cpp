/*
 * A label that paints its own text, elided at the right to the width of its contents rectangle,
 * instead of letting QLabel draw it, and asks for no minimum width so layouts may narrow it.
 */
#include "platform/widgets/elided_label.h"

#include <QPainter>
#include <QStyle>

namespace platform {

// Ignored horizontally lets the layout give it any width; Fixed vertically keeps it at its
// one-line height.
ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) { setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed); }

QString ElidedLabel::shownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize ElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(), shownText(),
                        foregroundRole());
}

}  // namespace platform
