/*
 * Gives a dock panel a small tab in place of its title bar, whose text follows the panel's window
 * title. A press on the tab notes where it happened; a move past the drag distance floats the
 * panel under the cursor, and a release without a drag folds or unfolds it, which hides only the
 * inner widget. When the panel floats or docks, placedChanged swaps the tab for the window's own
 * frame and back. Closing a floating panel docks it rather than closing it.
 */
#include "apps/lpforge/dock_panel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>

namespace lpforge {

// The small tab: a click folds, a drag floats.
class DockPanel::Tab : public QLabel {
 public:
  explicit Tab(DockPanel* panel) : QLabel(panel), panel_(panel) {
    setObjectName("PanelTab");
    setFixedHeight(12);
    setContentsMargins(6, 0, 6, 0);
    QFont small = font();
    // Three quarters of the usual font size.
    small.setPointSizeF(small.pointSizeF() * 0.75);
    setFont(small);
    setFrameShape(QFrame::StyledPanel);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    pressedAt_ = event->globalPosition().toPoint();
    dragging_ = false;
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    const QPoint at = event->globalPosition().toPoint();
    // Once dragging, later moves are ignored: the floating panel is placed a single time, just
    // above and left of the cursor.
    if (dragging_ || (at - pressedAt_).manhattanLength() < QApplication::startDragDistance()) return;
    dragging_ = true;
    panel_->setFloating(true);
    panel_->move(at - QPoint(10, 10));
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    // A release that ended a drag does not fold the panel.
    if (!dragging_) panel_->setFolded(!panel_->folded());
    dragging_ = false;
  }

 private:
  DockPanel* panel_;
  QPoint pressedAt_;
  bool dragging_ = false;
};

DockPanel::DockPanel(QWidget* parent) : QDockWidget(parent), tab_(new Tab(this)) {
  setTitleBarWidget(tab_);
  connect(this, &QDockWidget::topLevelChanged, this, &DockPanel::placedChanged);
  connect(this, &QDockWidget::windowTitleChanged, tab_, &QLabel::setText);
}

void DockPanel::setFolded(bool folded) {
  folded_ = folded;
  // Only the contents are hidden; the dock and its tab stay.
  if (widget()) widget()->setVisible(!folded);
}

// Floating, the panel takes the window's own frame, which closes and resizes it.
void DockPanel::placedChanged(bool floating) {
  tab_->setText(windowTitle());
  // A null title bar widget brings back the default one.
  setTitleBarWidget(floating ? nullptr : tab_);
  tab_->setVisible(!floating);
  // A floating panel is always shown unfolded.
  if (floating) setFolded(false);
}

void DockPanel::closeEvent(QCloseEvent* event) {
  // The close is always refused; a floating panel is docked back, a docked one stays as it is.
  event->ignore();
  if (isFloating()) setFloating(false);
}

}  // namespace lpforge
