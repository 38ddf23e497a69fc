#pragma once
// One LP file's download: the worker runs on its own thread and hands its
// status and progress to this window with blocking calls; the end arrives
// queued. Closing only hides the window: the list keeps it for the run.
#include <QDialog>
#include <QTimer>

#include <atomic>
#include <memory>
#include <string>

#include "net/lp_download.h"
#include "net/lp_downloader_list.h"
#include "net/widgets/ui_form_download_lp.h"

class QCloseEvent;

namespace net {

class TFormDownloadLP : public QDialog, public DownloadWindow, public DownloadObserver, private Ui::TFormDownloadLP {
  Q_OBJECT
 public:
  explicit TFormDownloadLP(QWidget* parent = nullptr);
  ~TFormDownloadLP() override;

  std::string LPName;

  void StartDownload(const std::filesystem::path& target) override;
  void stopAndWait() override;

  // Our additions, free to change: for tests and the list.
  bool running() const { return Thread != nullptr; }
  int closeTag() const { return tag_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnStatus(const std::string& text) override;
  void OnProgress(int percent) override;
  void DownloadDone();
  void BCloseClick();
  void enterCloseMode();
  void nextFrame();

  std::unique_ptr<TDownloadLPThread> Thread;
  std::atomic<bool> workerDone_{false};
  int tag_ = 1;
  int frame_ = 0;
  QTimer animation_;
};

}  // namespace net
