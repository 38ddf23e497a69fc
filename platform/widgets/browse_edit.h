#pragma once
// A name typed in a line edit or picked with the browse button beside it. The
// kinds of name differ only in the dialog the button opens.
#include <QString>
#include <QWidget>

#include <optional>
#include <string>

class QLineEdit;
class QToolButton;

namespace platform {

class BrowseEdit : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
 public:
  QString text() const;
  void setText(const QString& text);
  QLineEdit* lineEdit() const { return edit_; }
  QToolButton* browseButton() const { return browse_; }

 signals:
  void textChanged(const QString& text);

 protected:
  explicit BrowseEdit(QWidget* parent);
  // Asks for a name through the kind's dialog, starting from text(); nullopt when cancelled.
  virtual std::optional<std::string> choose() = 0;

 private:
  void browse();

  QLineEdit* edit_;
  QToolButton* browse_;
};

}  // namespace platform
