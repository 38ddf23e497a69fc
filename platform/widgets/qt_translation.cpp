/*
 * Loads Qt's qtbase_pt_BR catalog from Qt's translations folder. On success the application owns
 * the translator; on any failure it is deleted again.
 */
#include "platform/widgets/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

bool installQtTranslation(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // Both the load and the install must succeed, or the translator is discarded.
  if (translator->load(QStringLiteral("qtbase_pt_BR"), folder) && app.installTranslator(translator)) return true;
  qWarning("Tradu\u00e7\u00e3o qtbase_pt_BR n\u00e3o encontrada em %s", qUtf8Printable(folder));
  delete translator;
  return false;
}

}  // namespace platform
