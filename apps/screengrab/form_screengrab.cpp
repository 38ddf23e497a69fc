#include "apps/screengrab/form_screengrab.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <filesystem>
#include <optional>

#include "apps/screengrab/form_transparente.h"
#include "apps/screengrab/image_format.h"
#include "apps/screengrab/picture_file.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/widgets/qt_clipboard.h"
#include "platform/widgets/reporting_errors.h"
#include "platform/widgets/wait_cursor.h"
#include "platform/widgets/window_flags.h"

namespace screengrab {
namespace {

constexpr const char* kCaption = "screengrab";
// Time for the window manager and a compositor to take the hidden window off
// the screen before it is grabbed.
constexpr int kHideMilliseconds = 300;

// Hides the progress bar on every way out of a save.
class BusyBar {
 public:
  explicit BusyBar(QProgressBar* bar) : bar_(bar) {
    bar_->setRange(0, 0);  // the encoder reports no percentage
    bar_->show();
    bar_->repaint();
  }
  ~BusyBar() {
    bar_->hide();
    bar_->setRange(0, 100);
  }
  BusyBar(const BusyBar&) = delete;
  BusyBar& operator=(const BusyBar&) = delete;

 private:
  QProgressBar* bar_;
};

// Where the capture is drawn in `area`: at its top left, at its own size or
// scaled down to fit, never stretched out of its proportions.
QRect pictureRect(QSize picture, QRect area) {
  const QSize shown = picture.width() <= area.width() && picture.height() <= area.height()
                          ? picture
                          : picture.scaled(area.size(), Qt::KeepAspectRatio);
  return QRect(area.topLeft(), shown);
}

}  // namespace

TFormScreengrab::TFormScreengrab(ScreenSource screen, QWidget* parent)
    : QWidget(parent, platform::kMainWindowFlags | Qt::WindowMaximizeButtonHint), screen_(std::move(screen)) {
  setupUi(this);
  FormTransparente = new TFormTransparente(this);
  FormTransparente->setObjectName("FormTransparente");
  connect(BIniciaCaptura, &QToolButton::clicked, this,
          platform::reportingErrors(kCaption, this, &TFormScreengrab::BIniciaCapturaClick));
  connect(BLimpaCLipboard, &QToolButton::clicked, this,
          platform::reportingErrors(kCaption, this, &TFormScreengrab::BLimpaCLipboardClick));
  connect(BSalvaBMP, &QToolButton::clicked, this,
          platform::reportingErrors(kCaption, this, &TFormScreengrab::BSalvaBMPClick));
  connect(FormTransparente, &TFormTransparente::captureEnded, this,
          platform::reportingErrors(kCaption, this, &TFormScreengrab::captureEnded));
  // Anyone may change the clipboard; the window follows.
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    connect(clipboard, &QClipboard::dataChanged, this, &TFormScreengrab::clipboardChanged);
  clipboardChanged();
  placeOnScreen();
}

void TFormScreengrab::clipboardChanged() {
  const auto picture = platform::clipboard().picture();
  picture_ = picture ? platform::toQImage(*picture) : QImage();
  LStatus->clear();  // the last save was of another picture
  LStatus->setToolTip({});
  update();
}

void TFormScreengrab::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const int top = Panel1->geometry().bottom() + 1;
  painter.drawImage(pictureRect(picture_.size(), QRect(0, top, width(), height() - top)), picture_);
}

// A window manager may put a new window partly off the screen: it starts
// centred on the free area of the screen, no larger than that area.
void TFormScreengrab::placeOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  resize(size().boundedTo(area.size()));
  move(area.center() - rect().center());
}

void TFormScreengrab::BIniciaCapturaClick() {
  hide();
  QTimer::singleShot(kHideMilliseconds, this,
                     platform::reportingErrors(kCaption, this, &TFormScreengrab::grabAndSelect));
}

void TFormScreengrab::grabAndSelect() {
  const QImage shot = screen_();
  if (shot.isNull()) {
    show();
    platform::dialogs().showMessage(platform::MessageKind::Error, kCaption, "Não foi possível capturar a tela.");
    return;
  }
  FormTransparente->startCapture(shot);
}

void TFormScreengrab::captureEnded() {
  show();
  raise();
  activateWindow();
  clipboardChanged();
}

void TFormScreengrab::BLimpaCLipboardClick() {
  platform::clipboard().clear();
  clipboardChanged();
}

void TFormScreengrab::BSalvaBMPClick() {
  if (!platform::clipboard().hasPicture()) {
    platform::dialogs().beep();
    return;
  }
  platform::FileDialogRequest request;
  request.caption = "Salvar Imagem como...";
  request.filter = "Formato GIF|*.gif|Formato Windows BMP|*.bmp|Formato JPEG|*.jpg";
  request.defaultExtension = "gif";
  if (!lastFile_.empty()) {
    const std::filesystem::path last(lastFile_);
    request.directory = last.parent_path().string();
    request.fileName = last.filename().string();
  }
  const auto file = platform::dialogs().saveFileName(request);
  if (!file) return;
  lastFile_ = *file;
  const auto picture = platform::clipboard().picture();
  if (!picture) {
    platform::dialogs().beep();
    return;
  }
  const auto format = formatOfFileName(*file);
  if (!format) {
    platform::dialogs().showMessage(platform::MessageKind::Information, kCaption, kInvalidExtension);
    return;
  }
  std::string error;
  bool written = false;
  {
    platform::WaitCursor wait;
    std::optional<BusyBar> busy;
    if (*format == ImageFormat::Jpeg) busy.emplace(ProgressBar1);
    written = writePicture(platform::toQImage(*picture), *file, *format, error);
  }
  if (!written) return platform::dialogs().showMessage(platform::MessageKind::Error, kCaption, error);
  // The whole path in the tooltip: the label is cut at the window's width.
  const QString saved = QString::fromStdString("Gravado em " + *file);
  LStatus->setText(saved);
  LStatus->setToolTip(saved);
}

}  // namespace screengrab
