/*
 * Turns pipe-separated filter strings into Qt name filters and appends a default extension to a
 * file name whose last component has none.
 */
#include "platform/widgets/file_dialog_filter.h"

#include <QFileInfo>

namespace platform {

QStringList qtNameFilters(std::string_view filter) {
  const QStringList parts = QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns) {
      p = p.trimmed();
      if (p == "*.*") p = "*";
    }
    const QString name = parts[i].trimmed();
    const QString shown = QStringLiteral("(%1)").arg(patterns.join(' '));
    // Names such as "Série de Longo Prazo (*.LP)" already show their patterns.
    filters << (name.endsWith(shown) ? name : name + ' ' + shown);
  }
  return filters;
}

QString withDefaultExtension(const QString& fileName, const QString& extension) {
  // An empty name or one ending in '/' is returned as it is. Only the last component is checked
  // for a dot, so "dir.v2/data" with extension "LP" becomes "dir.v2/data.lp".
  if (fileName.isEmpty() || extension.isEmpty() || fileName.endsWith('/')) return fileName;
  if (QFileInfo(fileName).fileName().contains('.')) return fileName;
  return fileName + '.' + extension.toLower();
}

}  // namespace platform
