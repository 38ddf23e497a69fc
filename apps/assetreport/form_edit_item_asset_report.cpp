/*
 * The item dialog fills its controls from an item, lets the user change texts, trend and picture,
 * and writes only real changes back. shown_ keeps the item as loaded so that itemOfControls can
 * tell which texts the user altered, and pictureChanged_ marks a picture chosen in the dialog, as
 * opposed to one shown by the caller. BOKClick checks the changed texts before accepting, and the
 * caller then takes the result with applyTo.
 */
#include "apps/assetreport/form_edit_item_asset_report.h"

#include <QPixmap>

#include "apps/assetreport/item_text.h"
#include "apps/assetreport/rae_file.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/text_codec.h"
#include "platform/widgets/qt_clipboard.h"
#include "platform/widgets/reporting_errors.h"
#include "platform/widgets/upper_case_edit.h"

namespace assetreport {
namespace {

constexpr const char* kCaption = "assetreport";

QString qt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TFormEditItemAssetReport::TFormEditItemAssetReport(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  // These fields type in upper case, matching the upper-casing itemOfControls applies to them when
  // they change.
  for (QLineEdit* edit : {EdCodAtivo, EdSuporte, EdResistencia}) platform::typeInUpperCase(edit);
  connect(BOpenBMP, &QPushButton::clicked, this,
          platform::reportingErrors(kCaption, this, &TFormEditItemAssetReport::BOpenBMPClick));
  connect(BColaBMP, &QPushButton::clicked, this,
          platform::reportingErrors(kCaption, this, &TFormEditItemAssetReport::BColaBMPClick));
  connect(BOK, &QPushButton::clicked, this,
          platform::reportingErrors(kCaption, this, &TFormEditItemAssetReport::BOKClick));
}

void TFormEditItemAssetReport::setItem(const TItemAssetReport& item) {
  shown_ = item;
  EdCodAtivo->setText(qt(item.CodAtivo));
  EdNomeAtivo->setText(qt(item.NomeAtivo));
  EdSuporte->setText(qt(item.Suporte));
  EdResistencia->setText(qt(item.Resistencia));
  // The stored CR LF comment is shown with plain line ends.
  MemoComentario->setPlainText(qt(memoOfComment(item.Comentario)));
  RGTendencia->setItemIndex(item.Tendencia);
  showPicture(item.Grafico);
}

void TFormEditItemAssetReport::showPicture(const ReportPicture& picture) {
  // Leaves pictureChanged_ as it is, so a caller's picture is not taken for the user's choice.
  picture_ = picture;
  Image1->setPixmap(QPixmap::fromImage(picture.image()));
}

void TFormEditItemAssetReport::setPicture(const ReportPicture& picture) {
  showPicture(picture);
  pictureChanged_ = true;
}

// A text left as it was shown keeps the item's own bytes, as read from its file.
TItemAssetReport TFormEditItemAssetReport::itemOfControls() const {
  TItemAssetReport item = shown_;
  const auto take = [](const QString& typed, const std::string& before, std::string& into, bool upper) {
    // Compared with the text as shown: a field left alone keeps shown_'s bytes exactly, while a
    // changed one is taken from the control; e.g. typing "vale3" over "PETR4" stores "VALE3".
    if (typed.toStdString() != before)
      into = upper ? platform::upperCaseCp1252(typed.toStdString()) : typed.toStdString();
  };
  take(EdCodAtivo->text(), shown_.CodAtivo, item.CodAtivo, true);
  take(EdNomeAtivo->text(), shown_.NomeAtivo, item.NomeAtivo, false);
  take(EdSuporte->text(), shown_.Suporte, item.Suporte, true);
  take(EdResistencia->text(), shown_.Resistencia, item.Resistencia, true);
  const std::string memo = MemoComentario->toPlainText().toStdString();
  if (memo != memoOfComment(shown_.Comentario)) item.Comentario = commentOfMemo(memo);
  // The trend is always taken from the radio group, changed or not.
  item.Tendencia = RGTendencia->itemIndex();
  return item;
}

void TFormEditItemAssetReport::applyTo(TItemAssetReport& item) const {
  TItemAssetReport edited = itemOfControls();
  // Without a picture chosen here, the item keeps its own picture rather than shown_'s copy.
  edited.Grafico = pictureChanged_ ? picture_ : std::move(item.Grafico);
  item = std::move(edited);
}

void TFormEditItemAssetReport::BOpenBMPClick() {
  platform::FileDialogRequest request;
  request.caption = "Abre BMP";
  request.filter = "Bitmaps (*.bmp)|*.bmp";
  request.defaultExtension = "BMP";
  const auto name = platform::dialogs().openFileName(request);
  if (!name) return;
  std::string error;
  auto picture = ReportPicture::fromImageFile(*name, error);
  if (!picture) throw EReportError(error);
  setPicture(*picture);
}

void TFormEditItemAssetReport::BColaBMPClick() {
  const auto pasted = platform::clipboard().picture();
  const QImage image = pasted ? platform::toQImage(*pasted) : QImage();
  if (image.isNull()) throw EReportError("Clipboard não contém bitmap");
  setPicture(ReportPicture::fromImage(image));
}

// Texts a report file could not give back as typed are refused here, naming them;
// texts that came from a file and were left alone are kept as read.
void TFormEditItemAssetReport::BOKClick() {
  TItemAssetReport typed = itemOfControls();
  for (auto field : {&TItemAssetReport::CodAtivo, &TItemAssetReport::NomeAtivo, &TItemAssetReport::Suporte,
                     &TItemAssetReport::Resistencia, &TItemAssetReport::Comentario})
    if (typed.*field == shown_.*field) (typed.*field).clear();
  checkItemTexts(typed);
  accept();
}

}  // namespace assetreport
