#pragma once
// Where a series asks for an LP file it did not find. Programs that download
// series install their fetcher at start; until then (and in programs without
// downloads) a request does nothing.
#include <functional>
#include <string>

namespace store {

// Receives the path the series looked for ("/home/ana/LPs/ABCD4.LP"): the file
// belongs in that folder, where the series finds it on reload.
using LpDownloader = std::function<void(const std::string& path)>;

void DownloadLP(const std::string& path);
// An empty function restores the silent default.
void setLpDownloader(LpDownloader downloader);

}  // namespace store
