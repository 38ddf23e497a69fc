#pragma once
// The program's only window: a directory, a date range, a list of asset codes and
// the values to take; "Exporta" writes them as one text table.
#include <QWidget>

#include <cstdint>

#include "apps/lpbulk/ui_form_lp_bulk_export.h"

class QCloseEvent;

namespace platform {
class FormSettings;
class SaveFileDialog;
}  // namespace platform

namespace lpbulk {

class TFormLPBulkExport : public QWidget, private Ui::TFormLPBulkExport {
  Q_OBJECT
 public:
  explicit TFormLPBulkExport(QWidget* parent = nullptr);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void BExportaClick();
  // Our additions: the directory's codes offered while the list is empty, and the
  // export's progress shown while it runs.
  void updateFillCodes();
  void BFillCodesClick();
  void showProgress(std::int64_t done, std::int64_t total);

  platform::SaveFileDialog* DlgSaveTXT;
  platform::FormSettings* settings_;
};

}  // namespace lpbulk
