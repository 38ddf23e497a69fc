#pragma once
// Where a series asks for an LP file it did not find. Programs that download
// series install their fetcher at start; until then (and in programs without
// downloads) a request does nothing.
#include <functional>
#include <string>

namespace store {

// Receives a file name without its directory ("ABCD4.LP").
using LpDownloader = std::function<void(const std::string& fileName)>;

void DownloadLP(const std::string& fileName);
// An empty function restores the silent default.
void setLpDownloader(LpDownloader downloader);

}  // namespace store
