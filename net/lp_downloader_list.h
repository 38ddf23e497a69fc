#pragma once
// One download window per LP file name for the whole run: a second request for
// a name already asked for (in any letter case), whatever became of the first,
// does nothing. The windows are made by the program; the list starts them and,
// at the end, stops every running transfer and waits for it.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

class DownloadWindow {
 public:
  virtual ~DownloadWindow() = default;
  // Shows the window and starts fetching `target`; a configuration error is
  // shown by the window, never thrown.
  virtual void StartDownload(const std::filesystem::path& target) = 0;
  // Cancels a running transfer and waits for its end.
  virtual void stopAndWait() = 0;
};

class TLPDownloaderList {
 public:
  using WindowFactory = std::function<std::unique_ptr<DownloadWindow>()>;
  explicit TLPDownloaderList(WindowFactory makeWindow);
  ~TLPDownloaderList();
  TLPDownloaderList(const TLPDownloaderList&) = delete;
  TLPDownloaderList& operator=(const TLPDownloaderList&) = delete;

  // The path a series looked for, or a bare name (fetched into option DirLPs).
  // A name that is not a bare file name is refused before any request.
  void Request(const std::string& path);
  bool contains(std::string_view name) const;
  // Makes this list the series' downloader, until it is destroyed.
  void install();
  // Stops every window's transfer and waits for it (at exit).
  void stopAll();

 private:
  WindowFactory makeWindow_;
  std::vector<std::pair<std::string, std::unique_ptr<DownloadWindow>>> windows_;  // folded name, window
  bool installed_ = false;
};

// Where a requested path is fetched to: itself, or DirLPs + the name.
std::filesystem::path downloadTarget(const std::string& path);

}  // namespace net
