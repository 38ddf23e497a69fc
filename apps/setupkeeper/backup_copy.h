#pragma once
// The copy of a whole folder into the backup folder: everything below it, hidden
// files and subfolders included. Files already in the backup are replaced without
// a question and files found only there stay. Contents, modification times and
// permission bits are kept; symbolic links are copied as links, never followed.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace setupkeeper {

// Called before each entry and once at the end with done == total; false stops
// the copy (what was copied stays).
using CopyProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Copies the content of `source` into `backup`, creating it. The source is
// checked before anything is created, and a backup inside the source is refused.
// Entries that are neither files, folders nor links (sockets, devices, FIFOs)
// are not copied and are listed in `skipped`. False with the reason in `error`
// when the copy could not start, failed or was stopped.
bool copyToBackup(const std::filesystem::path& source, const std::filesystem::path& backup,
                  std::vector<std::filesystem::path>& skipped, std::string& error, const CopyProgress& progress = {});

}  // namespace setupkeeper
