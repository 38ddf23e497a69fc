#pragma once
// The wizard: format, series and how they load, workbook fields, then save.
// In automatic mode it repeats the restored export as soon as it is shown and
// ends the program with the export's exit status.
#include <QStringList>
#include <QWidget>

#include <string>

#include "apps/lpsheet/export_progress.h"
#include "apps/lpsheet/export_request.h"
#include "apps/lpsheet/ui_form_lps2xls.h"

class QCloseEvent;
class QShowEvent;

namespace multiserie {
class TDlgMultiSerieLP;
}
namespace platform {
class FormSettings;
class SaveFileDialog;
}  // namespace platform

namespace lpsheet {

class TFormLPs2XLS : public QWidget, private Ui::TFormLPs2XLS {
  Q_OBJECT
 public:
  explicit TFormLPs2XLS(bool automatic = false, QWidget* parent = nullptr);

  // Lists the existing files among `names` on the series page; the others are
  // reported. Nothing changes when `names` is empty.
  void openWithSeries(const QStringList& names);

  bool Saved = true;
  bool AutoRun = false;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void CountSeries();
  std::vector<int> BuildFieldCodes() const;
  void BNextClick();
  void BPreviousClick();
  void BAddSeriesClick();
  // Appends `path` unless the list holds it in some letter case.
  void addSeriesPath(const QString& path);
  void BDeleteSerieClick();
  void CBIndexadasClick();
  void BSelecSeriesClick();
  // True when a file was written; errors are shown and answer false.
  bool BSalvaArquivoClick();
  bool ExportXLS();
  bool ExportMetastock();
  bool ExportXLSX();

  // Our additions: the unattended run and helpers of the handlers above.
  void runAutomatic();
  SheetExportRequest requestFromControls() const;
  bool chooseFile(platform::SaveFileDialog* dialog, const char* extension, std::string& file);
  void showGauge(int percent);
  ExportProgress workbookProgress();
  void showWorkbookWritten(int rows);

  platform::SaveFileDialog* SaveXLS;
  platform::SaveFileDialog* SaveTXTMetastock;
  platform::SaveFileDialog* SaveXLSX;
  multiserie::TDlgMultiSerieLP* DlgMultiSerieLP = nullptr;
  const bool automatic_;
  platform::FormSettings* settings_;
};

}  // namespace lpsheet
