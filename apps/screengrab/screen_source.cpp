/*
 * Grabs window 0, the whole primary screen, as a QImage; a null picture when Qt has no primary
 * screen.
 */
#include "apps/screengrab/screen_source.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace screengrab {

QImage grabPrimaryScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  return screen->grabWindow(0).toImage();
}

}  // namespace screengrab
