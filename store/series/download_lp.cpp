#include "store/series/download_lp.h"

namespace store {
namespace {

LpDownloader& installedDownloader() {
  static LpDownloader downloader;
  return downloader;
}

}  // namespace

void DownloadLP(const std::string& fileName) {
  if (const auto& downloader = installedDownloader()) downloader(fileName);
}

void setLpDownloader(LpDownloader downloader) { installedDownloader() = std::move(downloader); }

}  // namespace store
