#pragma once
// The toolbar's panel manager: a tab above the panel folds and unfolds it on
// a click, and dragging the tab away floats the panel in a small sizeable
// window, which docks it back when it is closed.
#include <QDockWidget>
#include <QPoint>

namespace lpforge {

class DockPanel : public QDockWidget {
  Q_OBJECT
 public:
  explicit DockPanel(QWidget* parent = nullptr);

  bool folded() const { return folded_; }
  void setFolded(bool folded);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  class Tab;
  void placedChanged(bool floating);

  Tab* tab_ = nullptr;
  bool folded_ = false;
};

}  // namespace lpforge
