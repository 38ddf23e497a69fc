/*
 * The login window. Ok, or Enter in the password field, writes the settings; on success the window
 * closes and emits finished, and on failure it lists what was not written and stays open. Cancela
 * closes and emits finished without writing, and Limpa empties both fields. settings_ restores the
 * window's saved state at construction and saves it on every close.
 */
#include "apps/install/form_zovevidaras.h"

#include <QCloseEvent>

#include "apps/install/install_settings.h"
#include "platform/dialogs.h"
#include "platform/widgets/form_settings.h"
#include "platform/widgets/reporting_errors.h"
#include "platform/widgets/upper_case_edit.h"
#include "platform/widgets/window_flags.h"

namespace install {
namespace {

constexpr const char* kCaption = "Terminal Quorvel - Configura\u00e7\u00e3o de Login";

}  // namespace

// No minimize button and a fixed size.
TFormZovevidaras::TFormZovevidaras(QWidget* parent)
    : QWidget(parent, (platform::kMainWindowFlags & ~Qt::WindowMinimizeButtonHint) | Qt::MSWindowsFixedSizeDialogHint),
      settings_(new platform::FormSettings(this, "Software\\Quorvel\\ZovevidaRA\\CurrentVersion", {})) {
  setupUi(this);
  platform::typeInUpperCase(EdLogin);
  platform::typeInUpperCase(EdPassword);
  // Ok and Enter in the password field run the same handler.
  connect(BtnOk, &QPushButton::clicked, this, platform::reportingErrors(kCaption, this, &TFormZovevidaras::BtnOkClick));
  connect(EdPassword, &QLineEdit::returnPressed, this,
          platform::reportingErrors(kCaption, this, &TFormZovevidaras::BtnOkClick));
  connect(BtnLimpa, &QPushButton::clicked, this, &TFormZovevidaras::BtnLimpaClick);
  connect(BtnCancel, &QPushButton::clicked, this, &TFormZovevidaras::BtnCancelClick);
  settings_->restore();
  // The minimum width and the height the layout wants for it, grown to at least the minimum size
  // hint.
  setFixedSize(QSize(minimumWidth(), heightForWidth(minimumWidth())).expandedTo(minimumSizeHint()));
}

// The text goes as typed; the length and Windows-1252 check happens in writeInstallSettings.
void TFormZovevidaras::BtnOkClick() {
  std::vector<std::string> failures;
  if (!writeInstallSettings(EdLogin->text().toStdString(), EdPassword->text().toStdString(), failures)) {
    std::string text = "N\u00e3o foi poss\u00edvel gravar:";
    for (const std::string& failure : failures) text += "\n" + failure;
    platform::dialogs().showMessage(platform::MessageKind::Error, kCaption, text);
    return;
  }
  // close runs closeEvent, which saves settings_, before finished is emitted.
  close();
  emit finished();
}

void TFormZovevidaras::BtnLimpaClick() {
  EdLogin->clear();
  EdPassword->clear();
}

void TFormZovevidaras::BtnCancelClick() {
  close();
  emit finished();
}

// The close is accepted whatever the save gives.
void TFormZovevidaras::closeEvent(QCloseEvent* event) {
  settings_->saveOrWarn(kCaption);
  event->accept();
}

}  // namespace install
