#pragma once
// A one-line label that cuts its text with "…" where it does not fit, so that a
// long text never widens or heightens the window around it. Callers put the
// whole text in the tool tip.
#include <QLabel>

namespace platform {

class ElidedLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ElidedLabel(QWidget* parent = nullptr);

  // The text as it is drawn at the label's present width.
  QString shownText() const;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform
