#pragma once
// Folders of the user's own files, readable by no one else.
#include <filesystem>
#include <string>

namespace platform {

// Makes `dir` (mode 0700) and its missing parents; true when it is there,
// false with the reason in `error`.
bool makePrivateFolder(const std::filesystem::path& dir, std::string& error);

}  // namespace platform
