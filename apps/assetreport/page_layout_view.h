#pragma once
// The "Layout" tab: a drawing of the report page as designed, its header,
// both item cells with every element named, and its footer.
#include <QWidget>

namespace assetreport {

class PageLayoutView : public QWidget {
  Q_OBJECT
 public:
  explicit PageLayoutView(QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace assetreport
