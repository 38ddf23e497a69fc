#pragma once
// The whole screen as one picture. Programs grab it through Qt; tests hand in a
// picture of their own.
#include <QImage>

#include <functional>

namespace screengrab {

using ScreenSource = std::function<QImage()>;

// The primary screen as Qt grabs it (a null picture when there is none). Needs a
// QGuiApplication.
QImage grabPrimaryScreen();

}  // namespace screengrab
