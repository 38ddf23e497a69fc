#pragma once
// The wizard: format, series and how they load, workbook fields, then save.
// In automatic mode it repeats the restored export as soon as it is shown and
// ends the program with the export's exit status.
#include <QWidget>

#include <string>

#include "apps/lpsheet/export_request.h"

class QCheckBox;
class QCloseEvent;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QShowEvent;
class QSpinBox;
class QStackedWidget;

namespace multiserie {
class TDlgMultiSerieLP;
}
namespace platform {
class FileNameEdit;
class FormSettings;
class RadioGroup;
class SaveFileDialog;
}  // namespace platform

namespace lpsheet {

class TFormLPs2XLS : public QWidget {
  Q_OBJECT
 public:
  explicit TFormLPs2XLS(bool automatic = false, QWidget* parent = nullptr);

  // The notebook and its pages "SelTipoArquivo", "SelSeries", "SelFields", "Finish".
  QStackedWidget* Notebook;
  platform::RadioGroup* RGFormato;
  QListWidget* LBSeries;
  QLabel* LNSeries;
  QPushButton* BAddSeries;
  QPushButton* BDeleteSerie;
  QSpinBox* EdNPeriodos;
  QCheckBox* CBTiraFeriados;
  QCheckBox* CBIndexadas;
  platform::FileNameEdit* EdIndexador;
  platform::RadioGroup* RGPeriodicidade;
  QPushButton* BSelecSeries;
  QListWidget* LBFieldsFora;
  QListWidget* LBFieldsDentro;
  QPushButton* BAddField;
  QPushButton* BAddAllFields;
  QPushButton* BDelAllFields;
  QPushButton* BDelField;
  QProgressBar* Gauge1;
  QLabel* LStatusGravacao;
  QPushButton* BSalvaArquivo;
  QPushButton* BPrevious;
  QPushButton* BNext;
  QPushButton* BFecha;
  platform::SaveFileDialog* SaveXLS;
  platform::SaveFileDialog* SaveTXTMetastock;
  multiserie::TDlgMultiSerieLP* DlgMultiSerieLP;

  bool Saved = true;
  bool AutoRun = false;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildFormatPage();
  QWidget* buildSeriesPage();
  QWidget* buildFieldsPage();
  QWidget* buildFinishPage();
  void FormCreate();
  void RunAutomatic();
  void CountSeries();
  std::vector<int> BuildFieldCodes() const;
  SheetExportRequest requestFromControls() const;
  void BNextClick();
  void BPreviousClick();
  void BAddSeriesClick();
  void BDeleteSerieClick();
  void CBIndexadasClick();
  void BSelecSeriesClick();
  // True when a file was written; errors are shown and answer false.
  bool BSalvaArquivoClick();
  bool ExportXLS();
  bool ExportMetastock();
  bool chooseFile(platform::SaveFileDialog* dialog, const char* extension, std::string& file);
  void showGauge(int percent);

  const bool automatic_;
  platform::FormSettings* settings_;
};

}  // namespace lpsheet
