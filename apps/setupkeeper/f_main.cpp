/*
 * On first show, and only once the event loop turns, the window runs the start-up plan. It then
 * either copies the installation under a progress dialog and closes, reports a failure and closes,
 * or shows its folder controls so the user can give a folder and press OK. Handlers are wrapped by
 * reportingErrors with the window's caption. Each outcome is reported through the platform's
 * dialogs.
 */
#include "apps/setupkeeper/f_main.h"

#include <QGuiApplication>
#include <QProgressDialog>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <string>
#include <system_error>
#include <vector>

#include "apps/setupkeeper/activation.h"
#include "apps/setupkeeper/backup_copy.h"
#include "apps/setupkeeper/backup_paths.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/widgets/reporting_errors.h"

namespace setupkeeper {
namespace {

const std::string kCaption = "Backup de arquivos";

void report(platform::MessageKind kind, const std::string& text) {
  platform::dialogs().showMessage(kind, kCaption, text);
}

}  // namespace

TfMain::TfMain(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
  setupUi(this);
  // The field starts at the default installation folder.
  edtdir->setText(QString::fromStdString(defaultInstallation().string()));
  edtdir->setDialogCaption(QString::fromUtf8("Selecione o diretório"));
  fitAndCentre();
  connect(btnOk, &QPushButton::clicked, this, platform::reportingErrors(kCaption, this, &TfMain::btnOkClick));
  connect(btnCancel, &QPushButton::clicked, this, platform::reportingErrors(kCaption, this, &TfMain::btnCancelClick));
}

void TfMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // showEvent runs each time the window is shown; the flag keeps the start-up plan to the first
  // time.
  if (activated_) return;
  activated_ = true;
  // Once the window is on the screen, so that the progress dialog has an owner to stand on.
  QTimer::singleShot(0, this, platform::reportingErrors(kCaption, this, &TfMain::FormActivate));
}

void TfMain::FormActivate() {
  const Activation plan = planActivation(platform::now());
  // Each note is shown as a warning before the step itself.
  for (const auto& note : plan.notes) report(platform::MessageKind::Warning, note);
  switch (plan.step) {
    case Activation::Step::Copy:
      copyWithProgress(plan.source, plan.backup);
      // The window closes after the copy whether it succeeded or not, since copyWithProgress
      // reports both.
      close();
      return;
    case Activation::Step::AskUser:
      // The label, field and buttons are shown, and the window is fitted to them again.
      for (QWidget* control : std::initializer_list<QWidget*>{lbldir, edtdir, btnOk, btnCancel}) control->show();
      fitAndCentre();
      edtdir->setFocus();
      return;
    case Activation::Step::Fail:
      report(platform::MessageKind::Error, plan.error);
      close();
      return;
  }
}

void TfMain::btnOkClick() {
  // Spaces are trimmed and the text is mapped as a dirini value would be; a text with no local
  // folder, or a folder that does not exist, gives the warning.
  const auto folder = localFolder(edtdir->text().trimmed().toStdString());
  std::error_code ec;
  if (!folder || !std::filesystem::is_directory(*folder, ec)) {
    report(platform::MessageKind::Warning, "Diretório não existe!");
    return;
  }
  // The window stays open after this copy, unlike the start-up copy.
  copyWithProgress(*folder, backupDirectory(platform::now()));
}

void TfMain::btnCancelClick() { close(); }

void TfMain::fitAndCentre() {
  setFixedSize(sizeHint());
  // Centres on the primary screen's available area; without a screen the window keeps its place.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

bool TfMain::copyWithProgress(const std::filesystem::path& source, const std::filesystem::path& backup) {
  // A range of 0 to 0 shows a busy indicator until the first callback sets the maximum.
  QProgressDialog progress(QString::fromStdString("Copiando " + source.string() + "\npara " + backup.string()),
                           QString::fromUtf8("Cancelar"), 0, 0, this);
  progress.setWindowTitle(QString::fromStdString(kCaption));
  progress.setWindowModality(Qt::WindowModal);
  // The dialog appears only if the copy lasts longer than half a second.
  progress.setMinimumDuration(500);
  std::vector<std::filesystem::path> skipped;
  std::string error;
  // Each callback moves the bar; setValue on a modal dialog processes events, which lets a press
  // of Cancel be seen. Returning false stops the copy.
  const bool done = copyToBackup(source, backup, skipped, error, [&](std::size_t copied, std::size_t total) {
    progress.setMaximum(static_cast<int>(total));
    progress.setValue(static_cast<int>(copied));
    return !progress.wasCanceled();
  });
  // reset hides the dialog before the result messages appear.
  progress.reset();
  if (!skipped.empty()) {
    std::string text = "Arquivos especiais não copiados:";
    for (const auto& path : skipped) text += "\n" + path.string();
    report(platform::MessageKind::Warning, text);
  }
  if (done)
    report(platform::MessageKind::Information, "Cópia feita: " + source.string() + "\ncopiada para " + backup.string());
  else
    report(platform::MessageKind::Error, error);
  return done;
}

}  // namespace setupkeeper
