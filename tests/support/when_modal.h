#pragma once
// Window tests answer a modal dialog from a timer that fires inside its loop.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace lptest {

// Runs `act` on the modal dialog once it is shown; closes anything left so that
// a failing test cannot hang.
inline void whenModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    act(modal);
    if (modal->isVisible()) modal->close();
  });
}

}  // namespace lptest
