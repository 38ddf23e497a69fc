#pragma once
// Keeps a window's position and size and a list of named control properties
// between runs, under a registry key (for example "Software\Quorvel\lpbulk\CurrentVersion").
// Property names are "<objectName>.<property>", as the windows list them:
//   Text            QLineEdit, editable QComboBox, directory edit (its line edit)
//   Lines.Strings   QPlainTextEdit / QTextEdit, one item per line
//   Items.Strings   QListWidget (check list box too) / QComboBox items, one per line
//   ItemIndex       QComboBox, radio group (property "itemIndex"), QListWidget
//   Checked         QAbstractButton
//   Date            QDateEdit (stored as dd/MM/yyyy)
//   FileName        any QObject with a "fileName" property (the file dialog stand-ins)
//   Value           QSpinBox / QDoubleSpinBox
//   anything else   the Qt property of that name with a lower-case first letter
//                   ("MiniChart.BackColor" is property "backColor"), kept as text
// A restored window is moved back onto a visible screen.
#include <QObject>
#include <QString>
#include <QStringList>

#include <string>

class QWidget;

namespace platform {

class FormSettings : public QObject {
  Q_OBJECT
 public:
  FormSettings(QWidget* form, QString registryKey, QStringList properties);

  void restore();  // missing values leave the controls as they are
  bool save();     // false when the registry could not store them; errorText() says why
  // save(), and a warning box under `caption` with the reason when it fails.
  void saveOrWarn(const std::string& caption);
  const std::string& errorText() const { return error_; }

 private:
  QWidget* form_;
  QString key_;
  QStringList properties_;
  std::string error_;
};

}  // namespace platform
