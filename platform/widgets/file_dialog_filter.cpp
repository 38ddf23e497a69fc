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
    filters << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.join(' '));
  }
  return filters;
}

QString withDefaultExtension(const QString& fileName, const QString& extension) {
  if (fileName.isEmpty() || extension.isEmpty() || fileName.endsWith('/')) return fileName;
  if (QFileInfo(fileName).fileName().contains('.')) return fileName;
  return fileName + '.' + extension;
}

}  // namespace platform
