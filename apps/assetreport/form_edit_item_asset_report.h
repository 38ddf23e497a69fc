#pragma once
// The item dialog: the asset's code, name, levels, trend and comment, and its
// chart picture, opened from a BMP file or pasted from the clipboard.
#include <QDialog>

#include "apps/assetreport/asset_report_db.h"
#include "apps/assetreport/ui_form_edit_item_asset_report.h"

namespace assetreport {

class TFormEditItemAssetReport : public QDialog, private Ui::TFormEditItemAssetReport {
  Q_OBJECT
 public:
  explicit TFormEditItemAssetReport(QWidget* parent = nullptr);

  // The controls from the item, its picture in Image1.
  void setItem(const TItemAssetReport& item);
  // Shows a picture that the dialog did not choose (the picture-changed flag stays clear).
  void showPicture(const ReportPicture& picture);
  // The texts and trend back into the item, and the picture when the user chose one here.
  void applyTo(TItemAssetReport& item) const;
  bool pictureChanged() const { return pictureChanged_; }

 private:
  void BOpenBMPClick();
  void BColaBMPClick();
  void BOKClick();
  // Our additions.
  TItemAssetReport itemOfControls() const;
  void setPicture(const ReportPicture& picture);

  TItemAssetReport shown_;  // the texts the controls were filled with
  ReportPicture picture_;
  bool pictureChanged_ = false;
};

}  // namespace assetreport
