/*
 * Keeps one download window per case-folded file name. Request refuses a name that is not bare or
 * was already asked for; otherwise it stores the folded name with a window from the factory and
 * starts that window on the target from downloadTarget. The destructor first clears the series'
 * downloader, if install set it, and then stops every window and waits for it.
 */
#include "net/lp_downloader_list.h"

#include <algorithm>

#include "net/lp_download.h"
#include "net/program_options.h"
#include "platform/case_fold.h"
#include "platform/paths.h"
#include "store/series/download_lp.h"

namespace net {

std::filesystem::path downloadTarget(const std::string& path) {
  const std::filesystem::path requested(path);
  // A path with a folder is fetched to itself. A bare name such as "X.lp" goes to DirLPs, for
  // example "/data/LPs/" + "X.lp".
  if (requested.has_parent_path()) return requested;
  return std::filesystem::path(TNqProgramOptions::instance().Value("DirLPs")) / requested;
}

TLPDownloaderList::TLPDownloaderList(WindowFactory makeWindow) : makeWindow_(std::move(makeWindow)) {}

TLPDownloaderList::~TLPDownloaderList() {
  if (installed_) store::setLpDownloader({});
  stopAll();
}

bool TLPDownloaderList::contains(std::string_view name) const {
  const std::string folded = platform::foldCase(name);
  return std::any_of(windows_.begin(), windows_.end(), [&](const auto& entry) { return entry.first == folded; });
}

void TLPDownloaderList::Request(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  if (!isBareFileName(name) || contains(name)) return;
  windows_.emplace_back(platform::foldCase(name), makeWindow_());
  windows_.back().second->StartDownload(downloadTarget(path));
}

void TLPDownloaderList::install() {
  installed_ = true;
  store::setLpDownloader([this](const std::string& path) { Request(path); });
}

void TLPDownloaderList::stopAll() {
  for (auto& entry : windows_) entry.second->stopAndWait();
}

}  // namespace net
