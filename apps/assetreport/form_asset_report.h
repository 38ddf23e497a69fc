#pragma once
// The main window: the report's items, pasted from the clipboard or read from a
// picture file and edited one by one, the report file loaded and saved, and the
// PDF written.
#include <QMainWindow>

#include <string>

#include "apps/assetreport/asset_report_db.h"
#include "apps/assetreport/ui_form_asset_report.h"

class QCloseEvent;

namespace platform {
class SaveFileDialog;
}

namespace assetreport {

class TFormAssetReport : public QMainWindow, private Ui::TFormAssetReport {
  Q_OBJECT
 public:
  explicit TFormAssetReport(QWidget* parent = nullptr);

  const TAssetReportDB& report() const { return report_; }
  // Loads the report file given to the program (from the file manager).
  void openReport(const std::string& file);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CarregaRAEClick();
  void SalvaRAEClick();
  void ermina1Click();
  void NovoRelatorio1Click();
  void ColaGrafico1Click();
  void AbreImagem1Click();
  void CreatePDF1Click();
  void About1Click();
  void BEditaItemClick();
  void BExcluiItemClick();
  // Our additions.
  void refillList();
  // Asks for the new item's texts beside `picture` and adds it.
  void addItemWithPicture(const ReportPicture& picture);
  void showStatus(const std::string& text);
  // False when the file was not saved (cancelled or failed).
  bool saveReportFile();
  void loadReportFile(const std::string& file);
  // True to go on with what drops the report: nothing unsaved, saved now, or
  // the user lets it go; `question` asks whether to save first.
  bool unsavedReportLetGo(const std::string& question);

  TAssetReportDB report_;
  bool modified_ = false;   // changes not saved yet
  std::string reportFile_;  // where the report was loaded from or saved to; empty for a new one
  platform::SaveFileDialog* DlgSalvaRAE;
  platform::SaveFileDialog* SaveDialog1;
};

}  // namespace assetreport
