#pragma once
// A file name typed in a line edit or picked with the browse button beside it.
#include <QString>
#include <QWidget>

#include <string>

class QLineEdit;
class QToolButton;

namespace lpsheet {

class FileNameEdit : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
 public:
  // `filter` as "Série de Longo Prazo (*.LP)|*.LP"; `defaultExtension` without the point.
  FileNameEdit(std::string filter, std::string defaultExtension, QWidget* parent = nullptr);

  QString text() const;
  void setText(const QString& text);
  QLineEdit* lineEdit() const { return edit_; }
  QToolButton* browseButton() const { return browse_; }

 signals:
  void textChanged(const QString& text);

 private:
  void browse();

  std::string filter_;
  std::string defaultExtension_;
  QLineEdit* edit_;
  QToolButton* browse_;
};

}  // namespace lpsheet
