#pragma once
// A save-file dialog placed on a window: it keeps the last chosen name in its
// fileName property (which form settings store) and asks through platform::dialogs().
#include <QObject>
#include <QString>

#include <string>

namespace platform {

class SaveFileDialog : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString fileName READ fileName WRITE setFileName)
 public:
  // `filter` as "Arquivo de texto|*.txt"; `defaultExtension` without the point.
  SaveFileDialog(QObject* parent, std::string filter, std::string defaultExtension);

  QString fileName() const { return fileName_; }
  void setFileName(const QString& name) { fileName_ = name; }
  // False when the user cancels; otherwise the chosen name becomes fileName.
  // Without `confirmOverwrite` the caller asks about an existing name itself.
  bool execute(bool confirmOverwrite = true);

 private:
  std::string filter_;
  std::string defaultExtension_;
  QString fileName_;
};

}  // namespace platform
