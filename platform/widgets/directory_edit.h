#pragma once
// A folder name typed in a line edit or picked with the browse button beside it.
#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace platform {

class DirectoryEdit : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
 public:
  explicit DirectoryEdit(QWidget* parent = nullptr);

  QString text() const;
  void setText(const QString& text);
  // The caption of the folder dialog.
  void setDialogCaption(const QString& caption) { caption_ = caption; }
  QLineEdit* lineEdit() const { return edit_; }
  QToolButton* browseButton() const { return browse_; }

 signals:
  void textChanged(const QString& text);

 private:
  void browse();

  QLineEdit* edit_;
  QToolButton* browse_;
  QString caption_;
};

}  // namespace platform
