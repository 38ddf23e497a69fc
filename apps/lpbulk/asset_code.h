#pragma once
// Lines of an asset list as the export reads them: one code a line.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lpbulk {

// The line without surrounding blanks and control characters, letters a to z in
// upper case (other letters are kept as typed).
std::string assetCode(std::string_view line);
// The codes of the non-empty lines, in list order; repeated codes are kept.
std::vector<std::string> assetCodes(const std::vector<std::string>& lines);
// The codes of the LP files in `folder` (names ending in ".lp" in any letter
// case), sorted and without repeats; none when the folder cannot be read.
std::vector<std::string> assetCodesInDirectory(const std::filesystem::path& folder);

// The lines of an asset list file, split at "\n" (a byte order mark at the start
// is dropped); nullopt when the bytes are not UTF-8.
std::optional<std::vector<std::string>> assetListLines(std::string_view bytes);

}  // namespace lpbulk
