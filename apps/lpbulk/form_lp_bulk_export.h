#pragma once
// The program's only window: a directory, a date range, a list of asset codes and
// the values to take; "Exporta" writes them as one text table.
#include <QWidget>

#include <cstdint>

class QCloseEvent;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace platform {
class CheckListBox;
class DateEdit;
class DirectoryEdit;
class FormSettings;
class SaveFileDialog;
}  // namespace platform

namespace lpbulk {

class TFormLPBulkExport : public QWidget {
  Q_OBJECT
 public:
  explicit TFormLPBulkExport(QWidget* parent = nullptr);

  platform::DirectoryEdit* EdDirLPs;
  platform::DateEdit* EdDataIni;
  platform::DateEdit* EdDataFin;
  QPlainTextEdit* MemoAtivos;
  platform::CheckListBox* CLBTipos;
  QPushButton* BExporta;
  platform::SaveFileDialog* DlgSaveTXT;
  // What the last export wrote, and its progress while it runs.
  QLabel* LResultado;
  QProgressBar* PBExportacao;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void BExportaClick();
  void showProgress(std::int64_t done, std::int64_t total);

  platform::FormSettings* settings_;
};

}  // namespace lpbulk
