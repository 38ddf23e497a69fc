/*
 * Runs one LP download on a TDownloadLPThread and shows its state. tag_ is 1 while a download may
 * run, when Close cancels it, and 2 after enterCloseMode, when Close closes the window. The worker
 * reports status and progress with blocking queued calls, so it waits until this window's thread
 * has updated the labels. Its end sets workerDone_ and queues DownloadDone, which waits for the
 * thread, shows the result and drops the thread.
 */
#include "net/widgets/form_download_lp.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/dialogs.h"
#include "platform/widgets/reporting_errors.h"
#include "store/series/imsg_queue.h"

namespace net {
namespace {

constexpr const char* kCaption = "Download de s\u00e9rie LP";
// A strip of six frames, shown in turn.
const char* const kFrames[] = {"\u25d0", "\u25d3", "\u25d1", "\u25d2", "\u25cf", "\u25cb"};

}  // namespace

TFormDownloadLP::TFormDownloadLP(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  // Closing only hides the window; the object lives on.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // The program ends with its main window, as before; the list stops what still runs.
  setAttribute(Qt::WA_QuitOnClose, false);
  animation_.setInterval(200);
  connect(&animation_, &QTimer::timeout, this, &TFormDownloadLP::nextFrame);
  connect(BClose, &QPushButton::clicked, this,
          platform::reportingErrors(kCaption, this, &TFormDownloadLP::BCloseClick));
  Animate1->setText(QString::fromUtf8(kFrames[0]));
}

TFormDownloadLP::~TFormDownloadLP() { stopAndWait(); }

void TFormDownloadLP::nextFrame() {
  // Steps through frames 0 to 5 and wraps back to 0.
  frame_ = (frame_ + 1) % 6;
  Animate1->setText(QString::fromUtf8(kFrames[frame_]));
}

void TFormDownloadLP::enterCloseMode() {
  ProgressBar1->setVisible(false);
  BClose->setText("Fecha");
  tag_ = 2;
}

void TFormDownloadLP::StartDownload(const std::filesystem::path& target) {
  LPName = target.filename().string();
  show();
  DownloadSettings settings;
  std::string error;
  // With no settings no thread is made: the window goes straight to close mode, showing the error.
  if (!readDownloadSettings(settings, error)) {
    enterCloseMode();
    LStatus->setText(QString::fromStdString(error));
    platform::dialogs().showMessage(platform::MessageKind::Error, kCaption, error);
    return;
  }
  Thread = std::make_unique<TDownloadLPThread>();
  Thread->prepare(settings, target);
  Thread->observer = this;
  // Cleared before Start so the flag speaks only of this run.
  workerDone_ = false;
  Thread->Start([this] {
    // The atomic flag is all that the end callback touches directly; the rest of the work is
    // queued to this window's thread.
    workerDone_ = true;
    QMetaObject::invokeMethod(this, &TFormDownloadLP::DownloadDone, Qt::QueuedConnection);
  });
  animation_.start();
  ProgressBar1->setValue(0);
  ProgressBar1->setVisible(true);
  LOperacao->setText(QString::fromStdString("arquivo " + Thread->RemotePath));
}

void TFormDownloadLP::OnStatus(const std::string& text) {
  // The text is captured by value because the worker's string is not kept past the call.
  QMetaObject::invokeMethod(
      this, [this, text] { LStatus->setText(QString::fromStdString(text)); }, Qt::BlockingQueuedConnection);
}

void TFormDownloadLP::OnProgress(int percent) {
  QMetaObject::invokeMethod(
      this,
      [this, percent] {
        ProgressBar1->setValue(percent);
        LStatus->setText(QString::fromStdString("baixando " + LPName));
      },
      Qt::BlockingQueuedConnection);
}

void TFormDownloadLP::DownloadDone() {
  // DownloadDone may arrive after stopAndWait has already dropped the thread.
  if (!Thread) return;
  Thread->Wait();
  LStatus->setText(QString::fromStdString(downloadDoneText(*Thread, LPName)));
  const DownloadResult result = Thread->result();
  // Any result other than Failed posts the downloads-done message.
  if (result != DownloadResult::Failed) store::IMsgQueue().post(store::makeMessage(store::imsg::DownloadsDone, 0));
  LOperacao->setText({});
  Thread.reset();
  animation_.stop();
  frame_ = 0;
  Animate1->setText(QString::fromUtf8(kFrames[0]));
  // Only an installed file closes the window; otherwise it stays open in close mode so the status
  // can be read.
  if (result == DownloadResult::Installed) {
    enterCloseMode();
    close();
  } else {
    enterCloseMode();
  }
}

void TFormDownloadLP::BCloseClick() {
  if (tag_ == 1 && Thread) {
    Thread->Cancel();
    return;
  }
  if (tag_ == 2) close();
}

void TFormDownloadLP::closeEvent(QCloseEvent* event) {
  // After a Yes, cancels the download and pumps events for up to 10 s so that the queued
  // DownloadDone can drop Thread; the window closes even when that takes longer.
  if (tag_ == 1 && Thread) {
    const auto answer =
        platform::dialogs().ask(platform::MessageKind::Confirmation, kCaption, "Download em curso. Interromper ?",
                                {platform::Answer::Yes, platform::Answer::No}, platform::Answer::No);
    if (answer != platform::Answer::Yes) {
      event->ignore();
      return;
    }
    Thread->Cancel();
    QElapsedTimer waited;
    waited.start();
    while (Thread && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  event->accept();
}

void TFormDownloadLP::stopAndWait() {
  if (!Thread) return;
  Thread->Cancel();
  // The worker may be waiting for this thread to show its status.
  while (!workerDone_) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  // DownloadDone may have run during the event pumping and reset Thread.
  if (!Thread) return;  // its end was handled while waiting
  Thread->Wait();
  Thread.reset();
}

}  // namespace net
