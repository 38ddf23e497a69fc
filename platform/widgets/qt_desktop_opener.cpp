/*
 * Opens local files and web addresses with the desktop's own handlers through QDesktopServices,
 * and reports whether opening succeeded.
 */
#include "platform/widgets/qt_desktop_opener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace platform {

bool QtDesktopOpener::showDocument(const std::filesystem::path& file) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

bool QtDesktopOpener::showWebAddress(const std::string& address) {
  // StrictMode parsing rejects a malformed address, which then reports false without reaching the
  // desktop.
  const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace platform
