/*
 * Paints the report page's template as a diagram: a dashed, named box for each page::Box of the
 * header, of every item cell and of the footer, plus the real logo and title in the header. Child
 * boxes are placed by adding their parent's left and top, and the whole page is drawn 10 pixels in
 * from the widget's edge.
 */
#include "apps/assetreport/page_layout_view.h"

#include <QPainter>

#include <string_view>

#include "apps/assetreport/page_template.h"
#include "apps/assetreport/report_artwork.h"

namespace assetreport {
namespace {

// Box coordinates are relative to a parent; left and top are that parent's origin.
QRectF rectOf(const page::Box& box, double left = 0, double top = 0) {
  return QRectF(left + box.left, top + box.top, box.width, box.height);
}

// Panels and frames name themselves at their lower right, out of their children's way.
void drawElement(QPainter& p, const page::Box& box, double left, double top, const QColor& fill = Qt::transparent,
                 Qt::Alignment where = Qt::AlignLeft | Qt::AlignTop) {
  const QRectF r = rectOf(box, left, top);
  p.setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
  p.setBrush(fill);
  p.drawRect(r);
  p.setPen(QColor(60, 60, 120));
  p.drawText(r.adjusted(2, 1, -2, -1), where | Qt::TextWrapAnywhere, QString::fromLatin1(box.name));
}

}  // namespace

PageLayoutView::PageLayoutView(QWidget* parent) : QWidget(parent) {
  // The fixed size is the page plus a 10-pixel margin on each side, matching the translate in
  // paintEvent.
  setFixedSize(sizeHint());
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Dark);
}

QSize PageLayoutView::sizeHint() const {
  return QSize(static_cast<int>(page::kWidth) + 20, static_cast<int>(page::kHeight) + 20);
}

void PageLayoutView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.translate(10, 10);
  p.fillRect(QRectF(0, 0, page::kWidth, page::kHeight), Qt::white);
  QFont small = font();
  small.setPointSizeF(7);
  p.setFont(small);

  const page::Box& header = page::kHeader;
  drawElement(p, header, 0, 0, Qt::transparent, Qt::AlignRight | Qt::AlignBottom);
  p.drawImage(rectOf(page::kLogo, header.left, header.top), logoPicture());
  QFont title = font();
  title.setPointSizeF(15 * 0.75);
  title.setBold(true);
  p.setFont(title);
  p.setPen(Qt::black);
  p.drawText(rectOf(page::kTitle, header.left, header.top), Qt::AlignLeft | Qt::AlignTop,
             QString::fromUtf8(page::kTitleText));
  p.setFont(small);

  for (int cell = 0; cell < page::kCellsPerPage; ++cell) {
    const double left = page::kGrid.left;
    // Cells stack down from the grid's top, one kCellHeight apart, and each cell's elements are
    // placed from that cell's origin.
    const double top = page::kGrid.top + cell * page::kCellHeight;
    p.setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(left, top, page::kGrid.width, page::kCellHeight));
    for (const page::Box& element : page::kCellElements) {
      const std::string_view name = element.name;
      // The asset and comment frames hold other elements, so they name themselves at the lower
      // right; the comment frame is filled with the comment grey.
      const bool frame = name == page::kRectAtivo.name || name == page::kRectComentario.name;
      const QColor fill = name == page::kRectComentario.name
                              ? QColor(page::kCommentGrey, page::kCommentGrey, page::kCommentGrey)
                              : QColor(Qt::transparent);
      drawElement(p, element, left, top, fill, frame ? Qt::AlignRight | Qt::AlignBottom : Qt::AlignLeft | Qt::AlignTop);
    }
  }
  const page::Box& footer = page::kFooter;
  drawElement(p, footer, 0, 0, Qt::transparent, Qt::AlignHCenter | Qt::AlignBottom);
  // The date-time and credit boxes are placed relative to the footer.
  drawElement(p, page::kDateTime, footer.left, footer.top);
  drawElement(p, page::kCredit, footer.left, footer.top);
}

}  // namespace assetreport
