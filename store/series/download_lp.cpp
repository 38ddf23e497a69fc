/*
 * Keeps one process-wide downloader in a function-local static: DownloadLP calls it only when one
 * is set, and setLpDownloader replaces it.
 */
#include "store/series/download_lp.h"

namespace store {
namespace {

LpDownloader& installedDownloader() {
  static LpDownloader downloader;
  return downloader;
}

}  // namespace

void DownloadLP(const std::string& path) {
  if (const auto& downloader = installedDownloader()) downloader(path);
}

void setLpDownloader(LpDownloader downloader) { installedDownloader() = std::move(downloader); }

}  // namespace store
